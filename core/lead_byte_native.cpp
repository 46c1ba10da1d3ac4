#include "core/lead_byte_native.h"

#include "core/ansi_text.h"

namespace {
bool g_doubleByte = false;
}  // namespace

void SimulateDoubleByteCodePage(bool on) { g_doubleByte = on; }

bool IsLeadByte(char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    return g_doubleByte && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}
