#!/usr/bin/env bash
# Prints the project's figures. Nothing here passes or fails: read the numbers.
#
#   bench/run_benchmarks.sh WINDOWS_BUILD_DIR NATIVE_BUILD_DIR [FILE_OR_FOLDER...]
#
# Without files it measures the sample payload (the product stand-in, the
# texts, and the payload probe as a larger executable).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
win_build=${1:?usage: $0 WINDOWS_BUILD_DIR NATIVE_BUILD_DIR [FILE_OR_FOLDER...]}
native_build=${2:?usage: $0 WINDOWS_BUILD_DIR NATIVE_BUILD_DIR [FILE_OR_FOLDER...]}
shift 2

echo "== sizes"
stub_size=$(stat -c %s "$win_build/Setup.exe")
blob_size=$(stat -c %s "$win_build/decompressor.bin")
echo "stub Setup.exe:          $stub_size bytes (goal: at most 40960)"
entry=$(sed -n "s/^#define DECOMPRESSOR_ENTRY_OFFSET \([0-9]*\)u$/\1/p" "$root/codec/payload_format.h")
# The linker fills the gap between the decoder's code and the entry's
# section (two bytes before the entry) with no-op bytes: that fill is the
# room the decoder may still grow into.
room=$(python3 -c 'import sys
code = open(sys.argv[1], "rb").read()[:int(sys.argv[2]) - 2]
print(len(code) - len(code.rstrip(b"\x90\x66")))' "$win_build/decompressor.bin" "$entry")
echo "decompressor segment:    $blob_size bytes (entry at byte $entry; $room bytes of room left before it)"
[ -f "$win_build/dist/Setup.exe" ] && echo "sample Setup.exe:        $(stat -c %s "$win_build/dist/Setup.exe") bytes"

echo
echo "== where the stub's bytes come from"
python3 "$root/bench/stub_size_map.py" "$win_build" --objects 25

files=()
if [ $# -eq 0 ]; then
    files=("$win_build/TarnixFTP.exe" "$root/sample/VO3Zevade.txt" "$root/sample/EULA.txt"
           "$root/sample/WhatsNew.htm" "$win_build/PayloadProbe.exe")
else
    for item in "$@"; do
        if [ -d "$item" ]; then
            while IFS= read -r -d '' file; do files+=("$file"); done < <(find "$item" -type f -print0 | sort -z)
        else
            files+=("$item")
        fi
    done
fi

segments=$(mktemp -d /tmp/tarnix-segments.XXXXXX)
trap 'rm -rf "$segments"' EXIT

echo
echo "== compression and decoding"
"$native_build/bench/payload_bench" --segments "$segments" "${files[@]}" | tee "$segments/native.txt"

echo
echo "== the decompressor segment under Wine, on the same segments"
"$root/bench/blob_bench.sh" "$win_build" "$segments" "$segments/native.txt"

# The packing corpus: about 3.5 MB of real executables, licences, a change
# log and an HTML manual from this machine (bench/corpus.sh), each compressed
# element against xz -9e, then the whole installer packed and timed with the
# search and with --fast.
echo
echo "== compression of the packing corpus"
corpus=$(mktemp -d /tmp/tarnix-corpus.XXXXXX)
if "$root/bench/corpus.sh" "$corpus"; then
    compressed=(VO3Zevade.txt EULA.txt WhatsNew.htm AdRuntimeLicence.txt AdImage.dll IPCClient.dll msipcsv.exe
                tfde.dll htmdeng.exe)
    "$native_build/bench/payload_bench" "${compressed[@]/#/$corpus/}"
    payload=(--program "$corpus/TarnixFTP.exe" --document "$corpus/VO3Zevade.txt" --licence "$corpus/EULA.txt"
             --whats-new "$corpus/WhatsNew.htm" --ad-licence "$corpus/AdRuntimeLicence.txt"
             --ad-image "$corpus/AdImage.dll" --ad-ipc-client "$corpus/IPCClient.dll" --ad-setup "$corpus/msipcsv.exe"
             --ad-tfde "$corpus/tfde.dll" --ad-htmdeng "$corpus/htmdeng.exe")
    echo "packing it ($(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); goal: under 10 s with the search):"
    for mode in search --fast; do
        flags=()
        [ "$mode" = --fast ] && flags=(--fast)
        TIMEFORMAT='%R %U %S'
        { time "$native_build/tools/packer" --output "$corpus/Setup.exe" --decompressor "$win_build/decompressor.bin" \
            --stub "$win_build/Setup.exe" "${payload[@]}" "${flags[@]}" > "$corpus/pack.log" 2>&1; } 2> "$corpus/time"
        read -r wall user system < "$corpus/time"
        stored=$("$native_build/tools/packer" list --json "$corpus/Setup.exe" | python3 -c 'import json, sys
print(sum(e["stored_size"] for e in json.load(sys.stdin)["elements"] if e["number"] >= 2))')
        awk -v mode="$mode" -v wall="$wall" -v user="$user" -v kernel="$system" -v stored="$stored" 'BEGIN {
            printf "  %-8s %6.2f s wall, %6.2f s CPU; the nine compressed elements stored in %s bytes\n",
                mode, wall, user + kernel, stored }'
    done
fi
rm -rf "$corpus"

echo
echo "== start-up under Wine (about a minute)"
"$root/bench/startup_bench.sh" "$win_build" "$native_build"
