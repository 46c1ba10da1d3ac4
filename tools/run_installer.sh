#!/usr/bin/env bash
# Runs the built installer under Wine, in a Wine prefix of its own (so the
# user's own ~/.wine is never touched), on the user's display when there is
# one and otherwise on a private Xvfb display, saving screenshots of what it
# showed into build/screenshots.
#
#   tools/run_installer.sh WINDOWS_BUILD_DIR
set -u
build_dir=$(cd "${1:?usage: $0 WINDOWS_BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
shots="$root/build/screenshots"
mkdir -p "$shots"

export WINEPREFIX="$root/build/run-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
export WINEARCH=win32

xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
    display_file=$(mktemp)
    exec 3> "$display_file"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 1 100); do [ -s "$display_file" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$display_file")"
    rm -f "$display_file"
    echo "No display: running on Xvfb $DISPLAY; screenshots go to $shots"
fi
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null' EXIT

[ -d "$WINEPREFIX" ] || wineboot -i > /dev/null 2>&1

setup="$build_dir/dist/Setup.exe"
echo "Running $setup"
wine "$setup" &
setup_pid=$!
for _ in $(seq 1 50); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 0.1; done
import -display "$DISPLAY" -window root "$shots/setup.png" 2>/dev/null || true
wait "$setup_pid"
echo "Setup.exe ended with exit code $? (the wizard is not part of this build yet); screenshot: $shots/setup.png"
wineserver -w
