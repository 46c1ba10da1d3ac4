// For the native builds (tests, fuzzers, tools): single-byte text unless a
// test asks for the lead bytes of a double-byte code page like Shift-JIS's
// (0x81-0x9F and 0xE0-0xFC).
#pragma once

void SimulateDoubleByteCodePage(bool on);
