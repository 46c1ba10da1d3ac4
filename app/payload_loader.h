// Reading an installer file into its payload elements.
#pragma once

#include "app/payload_segment.h"

// Appends the elements of the file at path to payload (which starts empty):
// a file without separators is one element, the whole file; otherwise the
// stub, the raw segment and every compressed segment, decompressed.
// False when the file cannot be read or its payload is damaged (one or two
// separators, a segment whose header disagrees with its size, a decoding
// failure). Elements appended before the failure stay in payload; their
// bytes belong to the caller like all others.
bool LoadPayloadFile(const char* path, PayloadArray* payload);
