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
echo "decompressor segment:    $blob_size bytes (entry at byte $(sed -n "s/^#define DECOMPRESSOR_ENTRY_OFFSET \([0-9]*\)u$/\1/p" "$(dirname "$0")/../codec/payload_format.h"))"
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

echo
echo "== start-up under Wine (about a minute)"
"$root/bench/startup_bench.sh" "$win_build" "$native_build"
