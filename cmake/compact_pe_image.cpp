// Takes out of a linked program what only costs file blocks, each section
// still starting on the file alignment (512 bytes):
//
//   compact_pe_image PROGRAM.exe
//
// 1. The headers in one block. The linker writes the MS-DOS header (64
//    bytes), the MS-DOS stub program (64 bytes: "This program cannot be run
//    in DOS mode."), then the PE headers and the section table; with five
//    sections that is 576 bytes, so the headers take two blocks. The stub
//    program moves into the padding behind a section's data, where no
//    loader looks (raw data beyond a section's virtual size is never used),
//    and the PE headers right behind the MS-DOS header, where its e_lfanew
//    points. The MS-DOS header is pointed at the moved stub (its load image
//    and code segment), so that MS-DOS still runs it and prints its message.
// 2. No import lookup tables. Each imported DLL has two equal lists of the
//    functions it is asked for: the lookup table, which only describes, and
//    the address table, which the loader fills in. Without the first
//    (OriginalFirstThunk 0) every loader reads the names from the second, as
//    it always has for programs of linkers that never wrote lookup tables.
//    The linker script (cmake/stub.ld) puts the lookup tables at the end of
//    the import section, so that cutting them moves nothing else there.
//
// Every section then moves towards the front, and the checksum is computed
// anew. Anything unexpected (a layout this does not know, headers that
// still do not fit, no padding large enough for the stub) leaves the file as
// it is and says why: the program is then only larger. The result is
// checked by tests/unit/stub_image_test.cpp.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

const uint32_t kBlock = 512;           // the file alignment; the headers' new size
const uint32_t kDosHeaderSize = 0x40;  // where the PE headers go
const uint32_t kLinkersStub = 0x40;    // where the linker put the MS-DOS stub program
const uint32_t kStubSize = 0x40;
const uint32_t kLinkersHeaders = 0x400;
const uint32_t kDescriptorSize = 20;   // one DLL's entry in the import directory

uint32_t U32(const Bytes& b, uint32_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }
uint16_t U16(const Bytes& b, uint32_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
void Put32(Bytes& b, uint32_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}
void Put16(Bytes& b, uint32_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
uint32_t AlignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

struct Section {
    uint32_t virtualSize, virtualAddress, rawSize, rawStart;
};

// The linker's file, understood.
struct Image {
    Bytes bytes;
    uint32_t pe;          // offset of "PE\0\0"
    uint32_t peSize;      // signature, file header, optional header, section table
    uint32_t optional;    // offset of the optional header
    std::vector<Section> sections;
};

// The PE checksum: 16-bit sums with the carries folded back in, the
// checksum field itself counted as zero, plus the file's length.
uint32_t PeChecksum(const Bytes& image, uint32_t checksumAt) {
    uint32_t sum = 0;
    for (uint32_t at = 0; at < image.size(); at += 2) {
        if (at == checksumAt || at == checksumAt + 2) continue;
        sum += image[at] | (at + 1 < image.size() ? image[at + 1] << 8 : 0);
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return sum + static_cast<uint32_t>(image.size());
}

// Null when the file is laid out as this tool expects, else why not.
const char* Understand(Image& image) {
    const Bytes& b = image.bytes;
    if (b.size() < kLinkersHeaders || b[0] != 'M' || b[1] != 'Z') return "no program";
    image.pe = U32(b, 0x3C);
    if (image.pe != kLinkersStub + kStubSize || U32(b, image.pe) != 0x4550) return "not the linker's layout";
    image.optional = image.pe + 24;
    const uint32_t sectionCount = U16(b, image.pe + 6);
    image.peSize = 24 + U16(b, image.pe + 20) + 40 * sectionCount;
    if (U16(b, image.optional) != 0x10B || U32(b, image.optional + 36) != kBlock ||
        U32(b, image.optional + 60) != kLinkersHeaders)
        return "not a 32-bit program with 512-byte file alignment and 1,024 bytes of headers";
    if (kDosHeaderSize + image.peSize > kBlock) return "the PE headers do not fit in one block";
    const uint32_t table = image.pe + image.peSize - 40 * sectionCount;
    for (uint32_t i = 0; i < sectionCount; ++i) {
        const uint32_t at = table + 40 * i;
        Section s = {U32(b, at + 8), U32(b, at + 12), U32(b, at + 16), U32(b, at + 20)};
        if (s.rawSize && (s.rawStart < kLinkersHeaders || s.rawStart + s.rawSize > b.size()))
            return "a section outside the file";
        image.sections.push_back(s);
    }
    return nullptr;
}

Section* SectionAt(Image& image, uint32_t rva) {
    for (Section& s : image.sections)
        if (rva >= s.virtualAddress && rva < s.virtualAddress + s.virtualSize) return &s;
    return nullptr;
}

uint32_t FileOffset(const Section& s, uint32_t rva) { return s.rawStart + (rva - s.virtualAddress); }

// Zeroes every OriginalFirstThunk and shrinks the import section to what
// precedes the lookup tables. False, changing nothing, when they are not
// the section's last bytes or differ from the address tables.
bool DropImportLookupTables(Image& image) {
    Bytes& b = image.bytes;
    const uint32_t directory = U32(b, image.optional + 96 + 8);
    Section* imports = directory ? SectionAt(image, directory) : nullptr;
    if (!imports) return false;
    const uint32_t sectionEnd = imports->virtualAddress + imports->virtualSize;
    std::vector<uint32_t> descriptors;
    uint32_t tablesStart = sectionEnd;
    for (uint32_t rva = directory;; rva += kDescriptorSize) {
        if (rva + kDescriptorSize > sectionEnd) return false;
        const uint32_t at = FileOffset(*imports, rva);
        const uint32_t lookup = U32(b, at), address = U32(b, at + 16);
        if (lookup == 0 && address == 0) break;
        if (lookup == 0 || address == 0) return false;
        // Both lists, entry for entry, up to the null that ends them.
        for (uint32_t k = 0;; k += 4) {
            if (lookup + k + 4 > sectionEnd || address + k + 4 > sectionEnd) return false;
            const uint32_t entry = U32(b, FileOffset(*imports, lookup + k));
            if (entry != U32(b, FileOffset(*imports, address + k))) return false;
            if (entry == 0) break;
        }
        tablesStart = std::min(tablesStart, lookup);
        descriptors.push_back(at);
    }
    if (descriptors.empty()) return false;
    // Nothing but the lookup tables (and the end of the last one) may follow
    // the first of them: every descriptor, address table and name lies before.
    for (uint32_t at : descriptors) {
        if (U32(b, at + 12) >= tablesStart || U32(b, at + 16) >= tablesStart) return false;
        for (uint32_t entry = U32(b, at + 16);; entry += 4) {
            const uint32_t name = U32(b, FileOffset(*imports, entry));
            if (name == 0) break;
            if (!(name & 0x80000000u) && name >= tablesStart) return false;
        }
    }
    for (uint32_t at : descriptors) Put32(b, at, 0);
    imports->virtualSize = tablesStart - imports->virtualAddress;
    imports->rawSize = AlignUp(imports->virtualSize, kBlock);
    return true;
}

int LeaveAsItIs(const char* path, const char* why) {
    std::printf("compact_pe_image: %s left as it is: %s\n", path, why);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: compact_pe_image PROGRAM.exe\n");
        return 2;
    }
    const char* path = argv[1];
    Image image;
    {
        std::ifstream file(path, std::ios::binary);
        image.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    if (image.bytes.size() >= 0x40 && U32(image.bytes, 0x3C) == kDosHeaderSize) return 0;  // done before
    if (const char* why = Understand(image)) return LeaveAsItIs(path, why);
    const Bytes& in = image.bytes;
    if (!DropImportLookupTables(image)) std::printf("compact_pe_image: %s keeps its import lookup tables\n", path);

    // The new file: the MS-DOS header, the PE headers right behind it, then
    // every section's raw data, one after another.
    Bytes out(kBlock, 0);
    std::copy(in.begin(), in.begin() + kDosHeaderSize, out.begin());
    std::copy(in.begin() + image.pe, in.begin() + image.pe + image.peSize, out.begin() + kDosHeaderSize);
    const uint32_t pe = kDosHeaderSize, optional = pe + 24;
    const uint32_t table = pe + image.peSize - 40 * static_cast<uint32_t>(image.sections.size());
    Put32(out, 0x3C, pe);
    Put32(out, optional + 60, kBlock);  // SizeOfHeaders
    for (size_t i = 0; i < image.sections.size(); ++i) {
        Section& s = image.sections[i];
        const uint32_t at = table + 40 * static_cast<uint32_t>(i);
        Put32(out, at + 8, s.virtualSize);
        if (s.rawSize == 0) continue;
        const uint32_t from = s.rawStart;
        s.rawStart = static_cast<uint32_t>(out.size());
        Put32(out, at + 16, s.rawSize);
        Put32(out, at + 20, s.rawStart);
        out.insert(out.end(), in.begin() + from, in.begin() + from + s.rawSize);
        // Padding is zeros, also where the lookup tables were.
        if (s.virtualSize < s.rawSize) std::fill(out.end() - (s.rawSize - s.virtualSize), out.end(), 0);
    }

    // The stub program at a paragraph boundary in the first padding that
    // holds it; it expects to start at offset 0 of its code segment.
    uint32_t stub = 0;
    for (const Section& s : image.sections) {
        const uint32_t free = AlignUp(s.rawStart + s.virtualSize, 16);
        if (s.rawSize && s.virtualSize < s.rawSize && free + kStubSize <= s.rawStart + s.rawSize) {
            stub = free;
            break;
        }
    }
    if (stub == 0) return LeaveAsItIs(path, "no section has room for the MS-DOS stub in its padding");
    std::copy(in.begin() + kLinkersStub, in.begin() + kLinkersStub + kStubSize, out.begin() + stub);

    // The MS-DOS header: the load image runs from the end of the header
    // (e_cparhdr paragraphs) to the end of the stub, and CS:IP is the stub.
    // The stack stays where the linker put it, near the start of the image,
    // which now holds the PE headers: MS-DOS has no use for them.
    const uint32_t imageEnd = stub + kStubSize;
    const uint16_t stubSegment = static_cast<uint16_t>((stub - U16(in, 0x08) * 16) / 16);
    Put16(out, 0x02, static_cast<uint16_t>(imageEnd % 512));          // e_cblp
    Put16(out, 0x04, static_cast<uint16_t>((imageEnd + 511) / 512));  // e_cp
    Put16(out, 0x14, 0);                                              // e_ip
    Put16(out, 0x16, stubSegment);                                    // e_cs

    const uint32_t checksumAt = optional + 64;
    Put32(out, checksumAt, PeChecksum(out, checksumAt));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        std::fprintf(stderr, "compact_pe_image: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
