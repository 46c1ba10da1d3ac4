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

// Code-like bytes: calls, jumps and conditional jumps to nearby and far
// targets between other instructions, and now and then opcodes packed closer
// than an instruction's length, so that every path of the x86 filter runs.
inline Bytes CodeLike(size_t size, uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes bytes;
    while (bytes.size() < size) {
        uint32_t kind = generator() % 8;
        uint32_t displacement = kind == 7 ? generator() : generator() % 8192 - 4096;
        if (kind < 3) bytes.push_back(0xE8);
        else if (kind < 4) bytes.push_back(0xE9);
        else if (kind < 6) bytes.insert(bytes.end(), {0x0F, uint8_t(0x80 | generator() % 16)});
        else bytes.insert(bytes.end(), {0xE8, 0x0F, 0x84});
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(displacement >> (8 * k)));
        bytes.insert(bytes.end(), {0x8B, 0x45, uint8_t(generator() % 3 ? 0x08 : 0xE8), 0x85, 0xC0});
    }
    bytes.resize(size);
    return bytes;
}

// A 32-bit Windows executable image made up for the x86 filter: the DOS
// header, the PE signature and file header, an optional header and the
// section table as described, and code-like bytes everywhere else. Every
// field may lie: a header that does not fit is written as far as it fits.
struct SectionEntry {
    uint32_t rawOffset, rawSize, characteristics;
};
const uint32_t kCodeSection = 0x60000020;  // code, executable, readable
const uint32_t kDataSection = 0xC0000040;  // initialized data, readable, writable

struct ExecutableLayout {
    size_t size = 0x3000;
    uint32_t peOffset = 0x80;
    uint16_t optionalHeaderSize = 0xE0;
    std::vector<SectionEntry> sections;
    int sectionCount = -1;  // the count written, when it is not sections.size()
};

inline Bytes MadeUpExecutable(const ExecutableLayout& layout, uint32_t seed = 1) {
    Bytes image = CodeLike(layout.size, seed);
    auto put = [&](uint64_t at, uint32_t value, int size) {
        for (int k = 0; k < size; ++k)
            if (at + k < image.size()) image[at + k] = static_cast<uint8_t>(value >> (8 * k));
    };
    put(0, 'M' | 'Z' << 8, 2);
    put(0x3C, layout.peOffset, 4);
    const uint64_t pe = layout.peOffset;
    put(pe, 0x4550, 4);
    put(pe + 4, 0x14C, 2);  // i386
    put(pe + 6, layout.sectionCount >= 0 ? uint32_t(layout.sectionCount) : uint32_t(layout.sections.size()), 2);
    put(pe + 20, layout.optionalHeaderSize, 2);
    for (uint64_t at = pe + 24; at < pe + 24 + layout.optionalHeaderSize && at < image.size(); ++at) image[at] = 0;
    uint64_t entry = pe + 24 + layout.optionalHeaderSize;
    for (const SectionEntry& section : layout.sections) {
        for (uint64_t at = entry; at < entry + 40 && at < image.size(); ++at) image[at] = 0;
        put(entry, '.' | 't' << 8 | 'x' << 16 | 't' << 24, 4);
        put(entry + 16, section.rawSize, 4);
        put(entry + 20, section.rawOffset, 4);
        put(entry + 36, section.characteristics, 4);
        entry += 40;
    }
    return image;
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
