// The packer's side of the segment format: compressing one element with
// liblzma into a segment that the decompressor takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SegmentEncoding {
    bool ok = false;
    std::string error;  // why it failed, when it did
    std::vector<uint8_t> segment;  // header followed by the LZMA stream
};

// useX86Filter: apply the branch/call/jump filter first (for executables).
SegmentEncoding EncodeSegment(const std::vector<uint8_t>& data, bool useX86Filter);

// True for a Windows executable image (an MZ header leading to a PE header).
bool LooksLikeExecutable(const std::vector<uint8_t>& data);
