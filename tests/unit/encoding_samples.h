// Data to compress in the encoder's tests, and the check that a segment
// decodes, with the decompressor's own code, to exactly what was packed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "codec/payload_format.h"

namespace encoding_samples {
using Bytes = std::vector<uint8_t>;

inline Bytes Random(size_t size, uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(generator());
    return bytes;
}

// English-like text whose words repeat irregularly, so that literals and
// matches both matter.
inline Bytes Prose(size_t size, uint32_t seed) {
    static const char* const kWords[] = {"the ", "installer ", "writes ", "every ", "file ", "of ", "TarnixFTP ",
                                         "into ", "its ", "folder, ", "and ", "an ", "uninstaller. ", "Licence "};
    std::mt19937 generator(seed);
    Bytes bytes;
    while (bytes.size() < size) {
        const char* word = kWords[generator() % (sizeof(kWords) / sizeof(kWords[0]))];
        bytes.insert(bytes.end(), word, word + std::char_traits<char>::length(word));
    }
    bytes.resize(size);
    return bytes;
}

inline Bytes OwnExecutable(size_t limit) {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() > limit) bytes.resize(limit);
    return bytes;
}

// Decodes with the decompressor's own code, from a buffer of exactly the
// segment's size into the loader's output area.
inline bool DecodesTo(const Bytes& segment, const Bytes& original) {
    Bytes input(segment);
    Bytes output(kSegmentMaxOutput);
    uint32_t count = DecodeSegment(input.data(), output.data());
    return count == original.size() && std::equal(original.begin(), original.end(), output.begin());
}
}  // namespace encoding_samples
