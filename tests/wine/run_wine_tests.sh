#!/usr/bin/env bash
# Runs the cross-built end-to-end tests under Wine, each test in a Wine prefix
# and HOME of its own, on an Xvfb display of its own run.
#
#   tests/wine/run_wine_tests.sh BUILD_DIR [GTEST_FILTER]
#
# BUILD_DIR is the Windows build folder (holding wine_tests.exe, Setup.exe, ...).
# Only processes this script started are ended: its Xvfb by process id and
# each test's Wine processes through that test's own wineserver.
set -u

build_dir=$(cd "${1:?usage: $0 BUILD_DIR [GTEST_FILTER]}" && pwd)
filter=${2:-*}
tests_exe="$build_dir/wine_tests.exe"
[ -f "$tests_exe" ] || { echo "missing $tests_exe: build first" >&2; exit 2; }

work=$(mktemp -d /tmp/tarnix-wine.XXXXXX)
xvfb_pid=""
small_drive=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -n "$small_drive" ] && umount "$small_drive" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
export WINEARCH=win32
export TARNIX_BUILD_DIR="Z:${build_dir//\//\\}"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
export TARNIX_SOURCE_DIR="Z:${source_dir//\//\\}"

# Xvfb picks a free display number itself and tells it through -displayfd.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$work/display")"

# One template prefix a run (creating one takes seconds); each test gets a copy.
template="$work/template"
mkdir -p "$template/home"
HOME="$template/home" WINEPREFIX="$template/prefix" wineboot -i > "$work/wineboot.log" 2>&1
HOME="$template/home" WINEPREFIX="$template/prefix" wine "$tests_exe" --gtest_list_tests \
    --gtest_filter="$filter" > "$work/list.txt" 2> /dev/null
HOME="$template/home" WINEPREFIX="$template/prefix" wineserver -w

tests=()
suite=""
while IFS= read -r line; do
    line=${line%%#*}
    line=${line%"${line##*[![:space:]]}"}
    [ -z "$line" ] && continue
    case "$line" in
        " "*) tests+=("$suite${line#"${line%%[![:space:]]*}"}") ;;
        *) suite=$line ;;
    esac
done < "$work/list.txt"

# A small tmpfs becomes drive T: in every test's prefix, for the tests of a
# full disk. Mounting needs root; without it those tests skip.
if [ "$(id -u)" -eq 0 ] && mkdir -p "$work/small_drive" &&
    mount -t tmpfs -o size=256k tmpfs "$work/small_drive" 2>/dev/null; then
    small_drive="$work/small_drive"
fi

passed=0
failed=0
failed_names=()
for name in "${tests[@]}"; do
    case_dir="$work/case"
    cp -a "$template" "$case_dir"
    export HOME="$case_dir/home" WINEPREFIX="$case_dir/prefix"
    if [ -n "$small_drive" ]; then
        find "$small_drive" -mindepth 1 -delete
        ln -sfn "$small_drive" "$WINEPREFIX/dosdevices/t:"
    fi
    start=$(date +%s)
    timeout 300 wine "$tests_exe" --gtest_filter="$name" --gtest_brief=1 > "$work/out.txt" 2>&1
    rc=$?
    wineserver -k 2> /dev/null
    wineserver -w 2> /dev/null
    if [ $rc -eq 0 ] && grep -q '\[  PASSED  \] 1 test' "$work/out.txt"; then
        passed=$((passed + 1))
        echo "[wine] PASS $name ($(( $(date +%s) - start ))s)"
    else
        failed=$((failed + 1))
        failed_names+=("$name")
        echo "[wine] FAIL $name (exit $rc)"
        sed 's/^/    /' "$work/out.txt"
    fi
    rm -rf "$case_dir"
done

echo
for name in "${failed_names[@]}"; do echo "failed: $name"; done
echo "wine: $passed passed, $failed failed"
[ $failed -eq 0 ] && [ $passed -gt 0 ]
