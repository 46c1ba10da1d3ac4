// What the payload's readers need from the stub's own PE headers: where the
// program image ends (the first separator must begin there), and the two
// header fields that signing rewrites. Platform-free: it reads a file image.
#pragma once

#include <stdint.h>

struct StubHeaders {
    uint32_t imageEnd;                // end of the last section's raw data (or of the headers)
    uint32_t checksumOffset;          // file offset of the optional header's CheckSum
    uint32_t certificateEntryOffset;  // file offset of the certificate table's 8-byte entry
    uint32_t certificateStart;        // the table that entry names: a file offset,
    uint32_t certificateSize;         // both 0 in an unsigned file
};

const uint32_t kCertificateEntrySize = 8;

// False when the image does not begin with 32-bit PE headers that lie wholly
// inside it. imageEnd may lie beyond length (a file cut short): the caller
// decides what that means.
bool ReadStubHeaders(const uint8_t* image, uint32_t length, StubHeaders* headers);
