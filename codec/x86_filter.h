/*
 * Undoing the x86 branch/call/jump filter that the packer applies to
 * executables before compressing them: the relative targets of E8 (call) and
 * E9 (jmp) instructions were turned into absolute ones, which repeat more
 * and so compress better. Decoding turns them back, in place, exactly as the
 * encoder of the xz tools expects a decoder to (start offset 0).
 */
#ifndef CODEC_X86_FILTER_H
#define CODEC_X86_FILTER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void X86FilterDecode(uint8_t* buffer, uint32_t size);

#ifdef __cplusplus
}
#endif

#endif
