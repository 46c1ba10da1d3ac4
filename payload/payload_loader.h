// Reading an installer file into its payload elements.
#pragma once

#include "core/payload_segment.h"

// Appends the elements of the file at path to payload (which starts empty):
// a bare stub (exactly its own program image) is one element; an installer
// is checked whole against its integrity record (payload/payload_check.h)
// before anything of it is used, then yields the stub, the raw segment and
// every compressed segment, decompressed.
// False when the file cannot be read or anything in it is damaged. Elements
// appended before a failure stay in payload, which owns them like all others.
bool LoadPayloadFile(const char* path, PayloadArray* payload);
