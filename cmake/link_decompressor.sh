#!/usr/bin/env bash
# Links the decompressor's objects into the flat segment and proves what the
# loader relies on, failing the build otherwise:
#   - it runs from any address: linked at two bases, the bytes are identical;
#   - it is code only: the linked image has no section but .text;
#   - its entry lies at DECOMPRESSOR_ENTRY_OFFSET (codec/payload_format.h);
#   - it holds no payload separator (00 01 02 ... 18).
#
#   link_decompressor.sh CC OBJCOPY OBJDUMP NM LINKER_SCRIPT OUTPUT OBJECT...
set -euo pipefail
cc=$1 objcopy=$2 objdump=$3 nm=$4 script=$5 output=$6
shift 6
work="$output.d"
mkdir -p "$work"

header="$(dirname "$script")/payload_format.h"
entry_offset=$(sed -n 's/^#define DECOMPRESSOR_ENTRY_OFFSET \([0-9]*\)u$/\1/p' "$header")
[ -n "$entry_offset" ] || { echo "decompressor segment: no DECOMPRESSOR_ENTRY_OFFSET in $header" >&2; exit 1; }
sed "s/@ENTRY_SECTION_START@/$((entry_offset - 2))/" "$script" > "$work/blob.ld"

for base in 0x10000000 0x30000000; do
    "$cc" -nostdlib -Wl,-T,"$work/blob.ld" -Wl,--image-base,$base -Wl,-e,_DecompressorEntry \
        -o "$work/blob_$base.exe" "$@" -lgcc
    "$objcopy" -O binary -j .text "$work/blob_$base.exe" "$work/blob_$base.bin"
done

fail() { echo "decompressor segment: $*" >&2; exit 1; }

cmp -s "$work/blob_0x10000000.bin" "$work/blob_0x30000000.bin" ||
    fail "its bytes depend on the load address (an absolute reference crept in)"

sections=$("$objdump" -h "$work/blob_0x10000000.exe" | awk '$1 ~ /^[0-9]+$/ {print $2}' | tr '\n' ' ')
[ "$sections" = ".text " ] || fail "sections other than .text: $sections(no data may be used)"

entry=$("$nm" "$work/blob_0x10000000.exe" | awk '$3 == "_DecompressorEntry" {print $1}')
offset=$(( 16#$entry - 0x10001000 ))
[ "$offset" -eq "$entry_offset" ] || fail "entry at offset $offset, not $entry_offset"

separator='\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18'
if LC_ALL=C grep -qaP "$separator" "$work/blob_0x10000000.bin"; then fail "contains the payload separator"; fi

cp "$work/blob_0x10000000.bin" "$output"
echo "decompressor segment: $(stat -c %s "$output") bytes, entry at $entry_offset"
