/*
 * The x86 filter: before compressing an executable, the packer turns the
 * relative targets of its E8 (call) and E9 (jmp) instructions into absolute
 * ones, which repeat more (every call of a function then carries the same
 * four bytes) and so compress better; the decompressor turns them back, in
 * place, after LZMA decoding. The conversion is the branch/call/jump filter
 * of the xz tools (codec/x86_branch_conversion.h), with positions counted
 * from the element's start.
 *
 * The segment header's filter byte (codec/payload_format.h) says where it
 * was applied:
 * - kSegmentFilterX86: over the whole element, as xz --x86;
 * - kSegmentFilterX86CodeSections: only inside the executable's code
 *   sections (codec/code_ranges.h), so that data, resources and debugging
 *   information, where an E8 or E9 byte is rarely an instruction, are left
 *   as they are;
 * - kSegmentFilterX86CodeSectionsJcc: the same, and then in the same ranges
 *   the conditional near jumps whose targets lie inside the element get
 *   absolute targets too. That helps code where many jumps share a target
 *   (a common exit), and hurts where the short relative distances repeat
 *   more than the targets: the packer tries both.
 *
 * Both read and write only buffer[0, size), whatever its bytes say: damaged
 * headers change what is converted, never where memory is touched, and the
 * segment's CRC-32 then reports the damage. size is at most
 * kSegmentMaxOutput.
 */
#ifndef CODEC_X86_FILTER_H
#define CODEC_X86_FILTER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Undoes what ApplyX86Filter(filter, ...) did to buffer[0, size): nothing
 * for kSegmentFilterNone or a filter the format does not have. */
void UndoX86Filter(uint8_t filter, uint8_t* buffer, uint32_t size);

/* The packer's side, in codec/x86_filter_encode.c (never in the
 * decompressor segment). */
void ApplyX86Filter(uint8_t filter, uint8_t* buffer, uint32_t size);

#ifdef __cplusplus
}
#endif

#endif
