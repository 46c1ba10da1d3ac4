#!/usr/bin/env bash
# The decompressor segment's own speed: the real decompressor.bin, 32-bit
# i586 code, run under Wine exactly as the stub calls it, on the segments
# payload_bench has just timed natively (payload_bench --segments FOLDER).
# Prints figures; nothing here passes or fails.
#
#   bench/blob_bench.sh WINDOWS_BUILD_DIR SEGMENT_FOLDER [PAYLOAD_BENCH_OUTPUT]
#
# Wine runs the blob's instructions directly on the processor (it stands in
# for Windows' system calls, it does not emulate), so the figure is this
# processor's speed for the blob's code. There is no 32-bit Windows build of
# liblzma to race it against, so the reference is the native figures of the
# same segments from payload_bench's output, when given: liblzma's 64-bit
# build (which has twice the registers to work with) and our own decoder
# built natively.
#
# The Wine prefix and HOME are this script's own, under /tmp, removed at the
# end; no display is needed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
win_build=$(cd "${1:?usage: $0 WINDOWS_BUILD_DIR SEGMENT_FOLDER [PAYLOAD_BENCH_OUTPUT]}" && pwd)
segments=$(cd "${2:?usage: $0 WINDOWS_BUILD_DIR SEGMENT_FOLDER [PAYLOAD_BENCH_OUTPUT]}" && pwd)
native=${3:-}
seconds=${BLOB_BENCH_SECONDS:-4}

work=$(mktemp -d /tmp/tarnix-blob-bench.XXXXXX)
cleanup() {
    # Our prefix's own wineserver: it only knows the processes started here.
    [ -d "$work/prefix" ] && { timeout 20 wineserver -w 2>/dev/null || wineserver -k 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" WINEPREFIX="$work/prefix" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
unset DISPLAY
mkdir -p "$HOME"

# The timer links the stub's own compiled Decompressor (and segment header
# reader), so the blob is loaded and entered by the very code that ships.
objects=()
for object in $(cat "$win_build/CMakeFiles/Setup.dir/objects1"); do
    case "$object" in
        */payload/decompressor.cpp.obj | */codec/segment_header.c.obj) objects+=("$win_build/$object") ;;
    esac
done
[ ${#objects[@]} -eq 2 ] || { echo "the stub's decompressor objects are missing: build first"; exit 0; }
i686-w64-mingw32-g++ -O2 -static -s -I"$root" "$root/bench/blob_timer.cpp" "${objects[@]}" \
    -o "$work/blob_timer.exe" || { echo "cannot build the blob timer"; exit 0; }

z() { echo "Z:${1//\//\\}"; }
files=()
shopt -s nullglob
for file in "$segments"/*.segment; do files+=("$(z "$file")"); done
[ ${#files[@]} -gt 0 ] || { echo "no segments in $segments"; exit 0; }
wineboot -i > "$work/wineboot.log" 2>&1
wine "$work/blob_timer.exe" "$seconds" "$(z "$win_build/decompressor.bin")" "${files[@]}" 2>/dev/null |
    tr -d '\r' > "$work/blob.txt"
wineserver -w

value() { sed -n "s/^$1 //p" "$2" | head -n1; }
fastest=$(value fastest_megabytes_per_second "$work/blob.txt")
[ -n "$fastest" ] || { echo "the blob timer gave no figure:"; cat "$work/blob.txt"; exit 0; }
grep -q REFUSED "$work/blob.txt" && grep REFUSED "$work/blob.txt"
echo "decompressor.bin ($(value blob_bytes "$work/blob.txt") bytes, 32-bit i586) under Wine, called as the stub calls it:"
echo "  $fastest MB/s (fastest of $(value rounds "$work/blob.txt") rounds; median" \
     "$(value median_megabytes_per_second "$work/blob.txt") MB/s) over $(value decoded_bytes "$work/blob.txt") bytes"
if [ -n "$native" ] && [ -f "$native" ]; then
    # decoder throughput: ours X MB/s, liblzma Y MB/s, ratio Z ...
    line=$(grep '^decoder throughput:' "$native")
    ours=$(echo "$line" | sed -n 's/.*ours \([0-9.]*\) MB\/s.*/\1/p')
    liblzma=$(echo "$line" | sed -n 's/.*liblzma \([0-9.]*\) MB\/s.*/\1/p')
    [ -n "$ours" ] && [ -n "$liblzma" ] && awk -v blob="$fastest" -v ours="$ours" -v liblzma="$liblzma" 'BEGIN {
        printf "  against the native figures above: %.2f x liblzma (64-bit), %.2f x our decoder built natively\n",
            blob / liblzma, blob / ours }'
fi
