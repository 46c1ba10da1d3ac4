#include "payload/decompressor.h"

#include <string.h>
#include <windows.h>

#include "codec/payload_format.h"

namespace {
typedef uint32_t(__cdecl* DecompressorEntry)(const uint8_t* segment, uint8_t* output);
}

Decompressor::~Decompressor() {
    if (m_code) VirtualFree(m_code, 0, MEM_RELEASE);
}

bool Decompressor::Load(const uint8_t* code, uint32_t size) {
    if (m_code || size < DECOMPRESSOR_ENTRY_OFFSET + DECOMPRESSOR_ENTRY_JUMP_SIZE) return false;
    uint8_t* runnable = static_cast<uint8_t*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!runnable) return false;
    memcpy(runnable, code, size);
    DWORD previous;
    if (!VirtualProtect(runnable, size, PAGE_EXECUTE_READ, &previous)) {
        VirtualFree(runnable, 0, MEM_RELEASE);
        return false;
    }
    FlushInstructionCache(GetCurrentProcess(), runnable, size);
    m_code = runnable;
    return true;
}

uint32_t Decompressor::Decode(const uint8_t* segment, uint8_t* output) const {
    if (!m_code) return SEGMENT_DAMAGED;
    DecompressorEntry entry = reinterpret_cast<DecompressorEntry>(m_code + DECOMPRESSOR_ENTRY_OFFSET);
    return entry(segment, output);
}
