#!/usr/bin/env bash
# Runs the cross-built end-to-end tests under Wine, two at a time.
#
#   tests/wine/run_wine_tests.sh BUILD_DIR [GTEST_FILTER]
#
# BUILD_DIR is the Windows build folder (holding wine_tests.exe, Setup.exe, ...).
#
# Every test runs alone in wine_tests.exe, in a Wine prefix and HOME of its own
# (an overlay on, or without root a copy of, one template prefix made per run),
# on an Xvfb display of its own that the test's screenshots see and nothing
# else draws on, inside a Wine virtual desktop as large as that display (so
# that Wine maximizes windows and draws title bars itself; see wine_bench.sh).
#
# Screen size: 1280x1024 unless the test's full name ends in WIDTHxHEIGHT,
# for instance "Backdrop.BandsOn800x600" or, from a parameterized suite with a
# name generator, "Screens/BackdropPixels.Bands/1024x768". The test reads the
# size it was given from TARNIX_SCREEN_SIZE (RequestedScreenSize() in
# driver/test_environment.h); GetSystemMetrics agrees with it.
#
# What a test finds in its environment (all paths in Windows form):
#   TARNIX_BUILD_DIR        the Windows build folder
#   TARNIX_SOURCE_DIR       the source tree
#   TARNIX_SCREEN_SIZE      "WIDTHxHEIGHT" of its display and virtual desktop
#   TARNIX_SCREENSHOT_DIR   where SaveScreenshot(name) writes name.png; the
#                           folder outlives the run (default: screenshots/wine
#                           beside BUILD_DIR); a failed test's last screen is
#                           saved there too, as FAILED-<test>.png
#   drive T:                a 256 KiB tmpfs of its own, for the full-disk
#                           tests (only when run as root; they skip otherwise)
#
# A test that calls GTEST_SKIP counts as skipped. The last line reads
# "wine: N passed, N failed", with ", N skipped" when any were.
#
# Settings: WINE_TEST_JOBS (tests at a time, default 2), WINE_TEST_SCREEN_SIZE
# (the default size), WINE_TEST_TIMEOUT (seconds a test may take, default 300),
# WINE_TEST_SCREENSHOTS (a Unix folder instead of the default).
#
# Only processes this script started are ended: each Xvfb by its process id
# and each test's Wine processes through that test's own wineserver.
set -u

build_dir=$(cd "${1:?usage: $0 BUILD_DIR [GTEST_FILTER]}" && pwd)
filter=${2:-*}
tests_exe="$build_dir/wine_tests.exe"
[ -f "$tests_exe" ] || { echo "missing $tests_exe: build first" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
# shellcheck source=tests/wine/wine_bench.sh
. "$here/wine_bench.sh"

jobs=${WINE_TEST_JOBS:-2}
default_size=${WINE_TEST_SCREEN_SIZE:-1280x1024}
test_timeout=${WINE_TEST_TIMEOUT:-300}
shots=${WINE_TEST_SCREENSHOTS:-$(dirname "$build_dir")/screenshots/wine}
mkdir -p "$shots"
shots=$(cd "$shots" && pwd)
rm -f "$shots"/FAILED-*.png

work=$(mktemp -d /tmp/tarnix-wine.XXXXXX)
worker_pids=()
cleanup() {
    trap - EXIT INT TERM
    local pid dir
    for pid in "${worker_pids[@]}"; do kill "$pid" 2> /dev/null; done
    for dir in "$work"/worker*; do
        [ -d "$dir" ] || continue
        [ -s "$dir/xvfb.pid" ] && kill "$(cat "$dir/xvfb.pid")" 2> /dev/null
        [ -d "$dir/case/root/prefix" ] && WINEPREFIX="$dir/case/root/prefix" wineserver -k 2> /dev/null
    done
    wait 2> /dev/null
    # Overlays and tmpfs drives, innermost first.
    awk -v work="$work/" 'index($2, work) == 1 { print $2 }' /proc/mounts | sort -r |
        while read -r mount_point; do umount "$mount_point" 2> /dev/null || umount -l "$mount_point"; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

wine_bench_environment
export TARNIX_BUILD_DIR TARNIX_SOURCE_DIR TARNIX_SCREENSHOT_DIR
TARNIX_BUILD_DIR=$(unix_to_wine_path "$build_dir")
TARNIX_SOURCE_DIR=$(unix_to_wine_path "$source_dir")
TARNIX_SCREENSHOT_DIR=$(unix_to_wine_path "$shots")

# One template prefix a run (creating one takes about 10 s); each test gets
# an overlay on it or a copy of it.
template="$work/template"
make_wine_template "$template" "$default_size" || { echo "wineboot failed" >&2; cat "$template/wineboot.log" >&2; exit 2; }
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

# Overlays need root; without it every test copies the template (about 600 MB).
use_overlay=no
if [ "$(id -u)" -eq 0 ]; then
    mkdir -p "$work/probe/upper" "$work/probe/work" "$work/probe/root"
    mount -t overlay overlay -o "lowerdir=$template,upperdir=$work/probe/upper,workdir=$work/probe/work" \
        "$work/probe/root" 2> /dev/null && umount "$work/probe/root" && use_overlay=yes
    rm -rf "$work/probe"
fi

screen_size_of() {
    if [[ $1 =~ ([0-9]+)x([0-9]+)$ ]]; then echo "${BASH_REMATCH[1]}x${BASH_REMATCH[2]}"; else echo "$default_size"; fi
}

# The next test's index from the shared queue, or nothing when it is empty.
next_test_index() {
    local index
    {
        flock 9
        index=$(cat "$work/next")
        echo $((index + 1)) > "$work/next"
    } 9> "$work/next.lock"
    [ "$index" -lt ${#tests[@]} ] && echo "$index"
}

# Prints one test's outcome without interleaving with the other worker.
report() {
    { flock 8; cat; } 8> "$work/print.lock"
}

# prepare_case DIR: the test's own prefix and HOME in DIR/root.
prepare_case() {
    local dir=$1
    mkdir -p "$dir"
    if [ $use_overlay = yes ]; then
        mkdir -p "$dir/upper" "$dir/work" "$dir/root"
        mount -t overlay overlay -o "lowerdir=$template,upperdir=$dir/upper,workdir=$dir/work" "$dir/root" && return
    fi
    cp -a "$template" "$dir/root"
}

remove_case() {
    local dir=$1
    if mountpoint -q "$dir/root"; then umount "$dir/root" 2> /dev/null || umount -l "$dir/root"; fi
    rm -rf "$dir"
}

# run_test WORKER_DIR SMALL_DRIVE INDEX
run_test() {
    local dir=$1 small_drive=$2 index=$3
    local name=${tests[$index]} size case_dir="$1/case" rc start outcome
    size=$(screen_size_of "$name")
    prepare_case "$case_dir"
    local prefix="$case_dir/root/prefix"
    [ "$size" = "$default_size" ] || set_desktop_size "$prefix" "$size"
    if [ -n "$small_drive" ]; then
        find "$small_drive" -mindepth 1 -delete
        ln -sfn "$small_drive" "$prefix/dosdevices/t:"
    fi
    if ! start_xvfb "$size" "$dir/xvfb.log"; then
        echo fail > "$work/results/$index"
        { echo "[wine] FAIL $name (Xvfb did not start)"; sed 's/^/    /' "$dir/xvfb.log"; } | report
        remove_case "$case_dir"
        return
    fi
    echo "$xvfb_pid" > "$dir/xvfb.pid"

    start=$(date +%s)
    HOME="$case_dir/root/home" WINEPREFIX="$prefix" DISPLAY="$xvfb_display" TARNIX_SCREEN_SIZE="$size" \
        timeout "$test_timeout" wine "$tests_exe" --gtest_filter="$name" --gtest_brief=1 > "$dir/out.txt" 2>&1
    rc=$?
    if [ $rc -eq 0 ] && grep -q '^\[  PASSED  \] 1 test' "$dir/out.txt"; then
        outcome=pass
    elif [ $rc -eq 0 ] && grep -q '^\[  SKIPPED \] 1 test' "$dir/out.txt"; then
        outcome=skip
    else
        outcome=fail
        # What was on the screen when it failed (or hung), before Wine ends.
        import -display "$xvfb_display" -window root "$shots/FAILED-${name//\//_}.png" 2> /dev/null
    fi
    WINEPREFIX="$prefix" wineserver -k 2> /dev/null
    WINEPREFIX="$prefix" wineserver -w 2> /dev/null
    stop_xvfb "$xvfb_pid"
    : > "$dir/xvfb.pid"
    echo $outcome > "$work/results/$index"

    case $outcome in
        pass) echo "[wine] PASS $name ($(($(date +%s) - start))s)" | report ;;
        skip)
            { echo "[wine] SKIP $name"; grep -v -e '^\[' -e '^Running main' -e '^$' "$dir/out.txt" | sed 's/^/    /'; } | report ;;
        fail)
            local why="exit $rc"
            [ $rc -eq 124 ] && why="timed out after ${test_timeout}s"
            { echo "[wine] FAIL $name ($why)"; sed 's/^/    /' "$dir/out.txt"; } | report ;;
    esac
    remove_case "$case_dir"
}

# One worker: its own tmpfs drive T:, then tests from the queue until none is left.
run_worker() {
    local dir="$work/worker$1" small_drive="" index
    mkdir -p "$dir"
    # A small tmpfs becomes drive T: in each of this worker's prefixes, for the
    # tests of a full disk. Mounting needs root; without it those tests skip.
    if [ "$(id -u)" -eq 0 ] && mkdir -p "$dir/small_drive" &&
        mount -t tmpfs -o size=256k tmpfs "$dir/small_drive" 2> /dev/null; then
        small_drive="$dir/small_drive"
    fi
    while index=$(next_test_index); do
        run_test "$dir" "$small_drive" "$index"
    done
}

mkdir -p "$work/results"
echo 0 > "$work/next"
for worker in $(seq 1 "$jobs"); do
    run_worker "$worker" &
    worker_pids+=($!)
done
wait "${worker_pids[@]}"
worker_pids=()

passed=0 failed=0 skipped=0
failed_names=()
for index in "${!tests[@]}"; do
    case $(cat "$work/results/$index" 2> /dev/null) in
        pass) passed=$((passed + 1)) ;;
        skip) skipped=$((skipped + 1)) ;;
        *) failed=$((failed + 1)); failed_names+=("${tests[$index]}") ;;
    esac
done

echo
for name in "${failed_names[@]}"; do echo "failed: $name"; done
summary="wine: $passed passed, $failed failed"
[ $skipped -gt 0 ] && summary+=", $skipped skipped"
echo "$summary"
[ $failed -eq 0 ] && [ $passed -gt 0 ]
