#!/usr/bin/env bash
# The project's one entry point. See README.md.
#
#   ./dev.sh run     install what is missing, build, pack the sample payload and run the installer
#   ./dev.sh test    install what is missing, build, run every test
#   ./dev.sh build   build only (both the Windows and the native build)
#   ./dev.sh deps    install the build and run dependencies only
#   ./dev.sh bench   build, then print the benchmarks' figures
#   ./dev.sh screenshots  build, walk the installer on a private display, refresh docs/screenshots/
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
# BUILD_ROOT lets two checkouts' builds (or two people's) live side by side.
build_root=${BUILD_ROOT:-$root/build}
win_build="$build_root/win32"
native_build="$build_root/native"

packages=(
    cmake make g++ pkg-config clang libclang-rt-14-dev libgtest-dev googletest liblzma-dev xz-utils
    g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
    wine wine32:i386 fonts-wine xvfb xauth imagemagick
    openssl osslsigncode
)

deps() {
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
}

build() {
    local jobs
    jobs=$(nproc)
    cmake -S . -B "$win_build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake > /dev/null
    cmake --build "$win_build" -j "$jobs" > "$build_root/win32.log" 2>&1 || { cat "$build_root/win32.log"; return 1; }
    CC=clang CXX=clang++ cmake -S . -B "$native_build" -DWINDOWS_BUILD_DIR="$win_build" > /dev/null
    cmake --build "$native_build" -j "$jobs" > "$build_root/native.log" 2>&1 || { cat "$build_root/native.log"; return 1; }
    echo "Built $win_build/Setup.exe ($(stat -c %s "$win_build/Setup.exe") bytes)"
}

run() {
    "$root/tools/run_installer.sh" "$win_build"
}

unit_tests() {
    (cd "$native_build" && ctest --output-on-failure -j "$(nproc)")
}

# A short libFuzzer run of each target, to catch what the tables missed. Each
# starts from its seeds (fuzz_seeds: installers, segments, command lines,
# records) and reports the coverage points reached: at start, from the seeds
# alone, and at the end of the run.
fuzz_smoke() {
    local status=0 work corpus log start final
    work=$(mktemp -d)
    "$native_build/tests/fuzz/fuzz_seeds" "$work/seeds" "$root"/sample/*.txt "$root"/sample/*.htm \
        "$win_build/TarnixFTP.exe" || { rm -rf "$work"; return 1; }
    for target in payload_scan_fuzz decoder_fuzz command_line_fuzz install_record_fuzz; do
        corpus="$work/$target" log="$work/$target.log"
        cp -r "$work/seeds/$target" "$corpus"
        if "$native_build/tests/fuzz/$target" -max_total_time="${FUZZ_SECONDS:-10}" -print_final_stats=1 \
            "$corpus" > "$log" 2>&1; then
            start=$(grep -o 'INITED cov: [0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
            final=$(grep -o 'DONE   *cov: [0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
            echo "[fuzz] PASS $target ($(grep -o 'Done [0-9]* runs' "$log"); coverage $start from the seeds, $final at the end)"
        else
            echo "[fuzz] FAIL $target"; tail -40 "$log"; status=1
        fi
    done
    rm -rf "$work"
    return $status
}

wine_tests() {
    "$root/tests/wine/run_wine_tests.sh" "$win_build" "${1:-*}"
}

command=${1:-}
case "$command" in
    deps) deps ;;
    build) deps; mkdir -p "$build_root"; build ;;
    run) deps; mkdir -p "$build_root"; build; run ;;
    test)
        deps; mkdir -p "$build_root"; build
        status=0
        python3 "$root/tools/check_layering.py" || status=1
        unit_tests || status=1
        fuzz_smoke || status=1
        wine_tests "${2:-*}" || status=1
        exit $status
        ;;
    unit) unit_tests ;;
    fuzz) fuzz_smoke ;;
    wine) wine_tests "${2:-*}" ;;
    bench) deps; mkdir -p "$build_root"; build; "$root/bench/run_benchmarks.sh" "$win_build" "$native_build" ;;
    screenshots) deps; mkdir -p "$build_root"; build; "$root/tools/refresh_readme_screenshots.sh" "$win_build" ;;
    *) sed -n '2,9p' "$0"; exit 2 ;;
esac
