#!/usr/bin/env bash
# The installer's start-up under Wine: the time from starting Setup.exe to its
# welcome page (median of several runs, the payload's decompression included),
# split into process start, payload loading and the rest, and the peak memory
# at that moment. Prints figures; nothing here passes or fails.
#
#   bench/startup_bench.sh WINDOWS_BUILD_DIR NATIVE_BUILD_DIR [RUNS]
#
# The payload is about 2 MB of real executables and documents from the
# installed Debian packages (Wine's own PE files, licence texts, package
# documentation), packed with the built stub. Everything runs on an Xvfb
# display and in a Wine prefix and HOME of this script's own under /tmp,
# removed at the end; only processes started here are ended.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tests/wine/wine_bench.sh
. "$root/tests/wine/wine_bench.sh"
win_build=$(cd "${1:?usage: $0 WINDOWS_BUILD_DIR NATIVE_BUILD_DIR [RUNS]}" && pwd)
native_build=$(cd "${2:?usage: $0 WINDOWS_BUILD_DIR NATIVE_BUILD_DIR [RUNS]}" && pwd)
runs=${3:-9}
wine_pe=/usr/lib/i386-linux-gnu/wine/i386-windows

work=$(mktemp -d /tmp/tarnix-bench.XXXXXX)
xvfb_pid=""
cleanup() {
    if [ -d "$work/prefix" ]; then
        # Our prefix's own wineserver: it only knows the processes started here.
        timeout 20 wineserver -w 2>/dev/null || wineserver -k 2>/dev/null
    fi
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work/home" WINEPREFIX="$work/prefix" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
mkdir -p "$HOME" "$work/payload"

# --- the payload and the installers under test
zcat /usr/share/doc/wine/changelog.Debian.gz > "$work/payload/changelog.txt" 2>/dev/null
payload=(
    --program "$wine_pe/notepad.exe"
    --document "$work/payload/changelog.txt"
    --licence /usr/share/common-licenses/GPL-3
    --whats-new /usr/share/doc/gcc-12-base/NEWS.html
    --ad-licence /usr/share/common-licenses/LGPL-2.1
    --ad-image "$wine_pe/bcrypt.dll"
    --ad-ipc-client "$wine_pe/dnsapi.dll"
    --ad-setup "$wine_pe/msiexec.exe"
    --ad-tfde "$wine_pe/msvcp_win.dll"
    --ad-htmdeng "$wine_pe/odbccp32.dll"
)
for item in "${payload[@]}"; do
    case "$item" in --*) ;; *) [ -s "$item" ] || { echo "payload file missing: $item (skipped)"; exit 0; } ;; esac
done
packer="$native_build/tools/packer"
common=(--decompressor "$win_build/decompressor.bin")
pack() {
    "$packer" --output "$@" "${common[@]}" > "$work/pack.log" 2>&1 || { cat "$work/pack.log"; exit 1; }
}
pack "$work/Setup.exe" --stub "$win_build/Setup.exe" "${payload[@]}"
pack "$work/ProbePacked.exe" --stub "$win_build/PayloadProbe.exe" "${payload[@]}"
cp "$win_build/PayloadProbe.exe" "$work/ProbeAlone.exe"
# The same installer with the sample's few kilobytes of payload: what the
# program and Wine cost without a payload to speak of.
pack "$work/SmallSetup.exe" --stub "$win_build/Setup.exe" --program "$win_build/TarnixFTP.exe" \
    --document "$root/sample/VO3Zevade.txt" --licence "$root/sample/EULA.txt" --whats-new "$root/sample/WhatsNew.htm"

# --- the measuring programs, cross-built here; the load timer links the
# stub's own compiled objects, so it times exactly the shipped loader. The
# stub's own run-time (entry, heap, C library names) stays out: the timer
# has the C run-time library's.
cxx=i686-w64-mingw32-g++
objects=()
for object in $(cat "$win_build/CMakeFiles/Setup.dir/objects1"); do
    case "$object" in
        */bare_entry.cpp.obj | */process_heap.cpp.obj | */c_library_names.cpp.obj) ;;
        *.obj) objects+=("$win_build/$object") ;;
    esac
done
i686-w64-mingw32-ar rcs "$work/stub_objects.a" "${objects[@]}" &&
    $cxx -O2 -static -s "$root/bench/startup_timer.cpp" -o "$work/startup_timer.exe" -lpsapi &&
    $cxx -O2 -static -s -I"$root" "$root/bench/payload_load_timer.cpp" "$work/stub_objects.a" \
        -o "$work/payload_load_timer.exe" || { echo "cannot build the measuring programs"; exit 1; }

# --- display and prefix; a virtual desktop of the screen's size, so that the
# frame is maximized as on Windows (without a window manager Wine does not).
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
wineboot -i > "$work/wineboot.log" 2>&1
link_wine_fonts "$WINEPREFIX"
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f > /dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f > /dev/null 2>&1
wineserver -w

# Wine's console output ends its lines with CR LF.
value() { tr -d '\r' < "$2" | sed -n "s/^$1 //p" | head -n1; }
z() { echo "Z:${1//\//\\}"; }

# --- Wine's own start, once the prefix is booted but no wineserver runs:
# what every Windows program pays first, whatever it does.
cold=()
for _ in 1 2 3; do
    wineserver -w
    start=$(date +%s%N)
    wine "$work/ProbeAlone.exe" > /dev/null 2>&1
    cold+=($((($(date +%s%N) - start) / 1000000)))
done
cold_median=$(printf '%s\n' "${cold[@]}" | sort -n | sed -n 2p)

# Each measuring run below keeps one wineserver (and Wine's services) alive
# for all its runs: the prefix is booted and running, as when a user starts
# an installer on a desktop that is already up.
wine "$work/startup_timer.exe" exit "$runs" "$(z "$work/ProbeAlone.exe")" > "$work/alone.txt" 2>/dev/null
wine "$work/startup_timer.exe" exit "$runs" "$(z "$work/ProbePacked.exe")" > "$work/packed.txt" 2>/dev/null
wine "$work/payload_load_timer.exe" "$runs" "$(z "$work/Setup.exe")" > "$work/load.txt" 2>/dev/null
wine "$work/startup_timer.exe" page 3 "$(z "$work/SmallSetup.exe")" > "$work/small.txt" 2>/dev/null
wine "$work/startup_timer.exe" page "$runs" "$(z "$work/Setup.exe")" > "$work/page.txt" 2>/dev/null
wineserver -w

stub_size=$(stat -c %s "$win_build/Setup.exe")
installer_size=$(stat -c %s "$work/Setup.exe")
unpacked=$(value unpacked_payload_bytes "$work/load.txt")
never() { case "$1" in "" | -*) return 0 ;; esac; return 1; }  # -1: never happened
shown() { never "$1" && echo "never" || echo "$1 ms"; }

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) (other work on the machine slows every figure)"
echo "payload: $(value elements "$work/load.txt") elements, ${unpacked:-?} bytes unpacked;" \
     "installer $installer_size bytes, stub $stub_size bytes"
tr -d '\r' < "$work/page.txt" | grep '^run' | sed 's/^/  /'
page=$(value median_page_ms "$work/page.txt")
echo "Setup.exe to its welcome page, Wine already running (median of $runs; fastest in brackets):"
if never "$page"; then
    echo "  welcome page            never appeared; first window $(shown "$(value median_first_window_ms "$work/page.txt")")," \
         "frame $(shown "$(value median_frame_ms "$work/page.txt")")"
else
    echo "  welcome page            $page ms [$(value fastest_page_ms "$work/page.txt")] in" \
         "$(value page_runs "$work/page.txt") runs (goal: about 450 ms)"
    echo "  frame shown             $(value median_frame_ms "$work/page.txt") ms [$(value fastest_frame_ms "$work/page.txt")]"
    awk -v page="$page" -v decode="$(value median_decode_ms "$work/load.txt")" \
        -v load="$(value median_load_ms "$work/load.txt")" 'BEGIN {
        printf "  decoding takes          %.0f%% of the time to the page (the whole payload load %.0f%%)\n",
            100 * decode / page, 100 * load / page }'
fi
echo "  with the sample payload $(shown "$(value median_page_ms "$work/small.txt")") to the welcome page (3 runs)"
echo "  parts: a process that starts and ends     $(value median_exit_ms "$work/alone.txt") ms [$(value fastest_exit_ms "$work/alone.txt")]"
echo "         the same loading the 2 MB payload  $(value median_exit_ms "$work/packed.txt") ms [$(value fastest_exit_ms "$work/packed.txt")]"
echo "         the loader in-process              $(value median_load_ms "$work/load.txt") ms: file read" \
     "$(value median_read_ms "$work/load.txt") ms, decoder $(value median_decode_ms "$work/load.txt") ms" \
     "for $(value decoded_bytes "$work/load.txt") bytes" \
     "($(awk -v ms="$(value median_decode_ms "$work/load.txt")" -v bytes="$(value decoded_bytes "$work/load.txt")" \
        'BEGIN { if (ms > 0) printf "%.1f", bytes / ms / 1000; else printf "?" }') MB/s)"
echo "  Wine's own first start (prefix booted, no wineserver running): $cold_median ms, paid once by any program"

peak=$(value median_peak_working_set_mb "$work/page.txt")
never "$peak" && { echo "peak memory: not read (the welcome page never appeared)"; exit 0; }
awk -v peak="$peak" -v private="$(value median_private_mb "$work/page.txt")" \
    -v small_peak="$(value median_peak_working_set_mb "$work/small.txt")" \
    -v small_private="$(value median_private_mb "$work/small.txt")" \
    -v loader="$(value loader_peak_bytes "$work/load.txt")" -v unpacked="${unpacked:-0}" \
    -v private_before="$(value private_before_bytes "$work/load.txt")" \
    -v private_loaded="$(value private_loaded_bytes "$work/load.txt")" \
    -v private_released="$(value private_released_bytes "$work/load.txt")" 'BEGIN {
    mb = 1048576
    printf "memory at the welcome page (Wine: peak resident set, system DLLs included; private = anonymous now)\n"
    printf "  2 MB payload            peak %.1f MB, private %.1f MB\n", peak, private
    printf "  sample payload          peak %.1f MB, private %.1f MB\n", small_peak, small_private
    printf "  the payload costs       %.1f MB of peak, %.1f MB of private memory\n", peak - small_peak,
        private - small_private
    printf "  the loader alone        peaks %.1f MB above its start; private %.1f MB before, %.1f MB loaded,",
        loader / mb, private_before / mb, private_loaded / mb
    printf " %.1f MB with the elements freed\n", private_released / mb
    printf "  goal: below 2 x %.1f MB + 8 MB = %.1f MB; Wine itself takes %.1f MB of that peak before any payload\n",
        unpacked / mb, 2 * unpacked / mb + 8, small_peak
}'
