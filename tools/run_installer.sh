#!/usr/bin/env bash
# Runs the packed sample installer (WINDOWS_BUILD_DIR/dist/Setup.exe) under
# Wine, in a Wine prefix and HOME of its own beside the build (never in your
# ~/.wine or your home's desktop and menus).
#
#   tools/run_installer.sh [--walk] WINDOWS_BUILD_DIR
#
# With a display (DISPLAY set) and no --walk, the installer appears on it for
# you to click through. Without one, or with --walk, it runs on a private
# Xvfb display inside a Wine virtual desktop of the screen's size
# (RUN_SCREEN_SIZE, default 1024x768), and WizardWalker.exe walks it as a user
# would: welcome page, options page, Finish, licence, finish dialog, the
# product, then the uninstall through the group's Uninstall.lnk. Every step
# is saved as BUILD_ROOT/screenshots/NN-step.png. The walker goes as far as
# the windows exist, says where it stopped, and ends 0 only after the whole
# round trip. Each run starts from a fresh copy of a template prefix that is
# made once (BUILD_ROOT/wine-run/template).
set -u
walk=no
if [ "${1:-}" = "--walk" ]; then walk=yes; shift; fi
build_dir=$(cd "${1:?usage: $0 [--walk] WINDOWS_BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tests/wine/wine_bench.sh
. "$root/tests/wine/wine_bench.sh"
[ -n "${DISPLAY:-}" ] || walk=yes

build_root=$(dirname "$build_dir")
run_dir="$build_root/wine-run"
shots="$build_root/screenshots"
setup="$build_dir/dist/Setup.exe"
walker="$build_dir/WizardWalker.exe"
size=${RUN_SCREEN_SIZE:-1024x768}
[ -f "$setup" ] || { echo "missing $setup: build first" >&2; exit 2; }
wine_bench_environment

# The template prefix, made again only when Wine or the way it is made
# (tests/wine/wine_bench.sh) changed.
template_stamp="$(wine --version) $(cksum < "$root/tests/wine/wine_bench.sh")"
if [ "$(cat "$run_dir/template/made-with" 2> /dev/null)" != "$template_stamp" ]; then
    echo "Making a Wine prefix for the installer (once, about 10 s)"
    rm -rf "$run_dir/template"
    make_wine_template "$run_dir/template" "$size" || { cat "$run_dir/template/wineboot.log" >&2; exit 2; }
    echo "$template_stamp" > "$run_dir/template/made-with"
fi
rm -rf "$run_dir/current"
cp -a "$run_dir/template" "$run_dir/current"
export WINEPREFIX="$run_dir/current/prefix" HOME="$run_dir/current/home"

if [ $walk = no ]; then
    # Your window manager places and maximizes the windows: no virtual desktop.
    remove_virtual_desktop "$WINEPREFIX"
    echo "Running $setup on $DISPLAY"
    wine "$setup"
    status=$?
    wineserver -w
    echo "Setup.exe ended with exit code $status."
    echo "Its Wine prefix stays in $WINEPREFIX until the next run; to uninstall:"
    echo "  WINEPREFIX='$WINEPREFIX' HOME='$HOME' wine 'C:\\Program Files\\TarnixFTP\\Uninstall.exe'"
    exit $status
fi

[ -f "$walker" ] || { echo "missing $walker: build first" >&2; exit 2; }
set_desktop_size "$WINEPREFIX" "$size"
mkdir -p "$shots"
rm -f "$shots"/[0-9][0-9]-*.png
xvfb_pid=""
trap 'WINEPREFIX="$WINEPREFIX" wineserver -k 2> /dev/null; stop_xvfb "$xvfb_pid"' EXIT
start_xvfb "$size" "$run_dir/xvfb.log" || { echo "Xvfb did not start" >&2; cat "$run_dir/xvfb.log" >&2; exit 2; }
echo "Walking the installer on a private display ($xvfb_display, $size); screenshots go to $shots"
DISPLAY="$xvfb_display" TARNIX_SCREENSHOT_DIR=$(unix_to_wine_path "$shots") \
    timeout 600 wine "$walker" "$(unix_to_wine_path "$setup")"
status=$?
[ $status -eq 124 ] && echo "[walk] stopped: the walk took longer than 600 s"
WINEPREFIX="$WINEPREFIX" wineserver -k 2> /dev/null
WINEPREFIX="$WINEPREFIX" wineserver -w 2> /dev/null
exit $status
