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

bool Decompressor::Load(const uint8_t* segment, uint32_t size) {
    if (m_code || size <= DECOMPRESSOR_ENTRY_OFFSET) return false;
    uint8_t* code = static_cast<uint8_t*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!code) return false;
    memcpy(code, segment, size);
    DWORD previous;
    if (!VirtualProtect(code, size, PAGE_EXECUTE_READ, &previous)) {
        VirtualFree(code, 0, MEM_RELEASE);
        return false;
    }
    FlushInstructionCache(GetCurrentProcess(), code, size);
    m_code = code;
    return true;
}

uint32_t Decompressor::Decode(const uint8_t* segment, uint8_t* output) const {
    if (!m_code) return SEGMENT_DAMAGED;
    DecompressorEntry entry = reinterpret_cast<DecompressorEntry>(m_code + DECOMPRESSOR_ENTRY_OFFSET);
    return entry(segment, output);
}
