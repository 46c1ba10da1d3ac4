// Fits a linked program's headers into one 512-byte block of the file.
//
//   compact_pe_headers PROGRAM.exe
//
// The linker writes the MS-DOS header (64 bytes), then the MS-DOS stub
// program (64 bytes: "This program cannot be run in DOS mode."), then the
// PE headers and the section table. With five sections that is 576 bytes,
// and since the sections start on the file alignment (512 bytes), the
// headers take 1,024 bytes, nearly half of it padding. This moves the stub
// program into the padding at the end of a section, where no loader looks
// (a section's raw data beyond its virtual size is never used), and the PE
// headers right behind the MS-DOS header, where its e_lfanew field points;
// the headers then end within the first 512 bytes and every section moves
// 512 bytes towards the front. The MS-DOS header is pointed at the moved stub
// (its load image and code segment), so that MS-DOS still runs the stub and
// prints its message. The checksum is computed anew.
//
// Anything unexpected (a layout this does not know, headers that still do
// not fit, no padding large enough) leaves the file as it is and says why:
// the program is then only larger. Running it twice changes nothing more.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

const uint32_t kBlock = 512;           // the file alignment, and the headers' new size
const uint32_t kDosHeaderSize = 0x40;  // where the PE headers go
const uint32_t kStubStart = 0x40;      // where the linker put the stub program
const uint32_t kStubSize = 0x40;
const uint32_t kLinkersHeaders = 0x400;

uint32_t U32(const Bytes& b, uint32_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }
uint16_t U16(const Bytes& b, uint32_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
void Put32(Bytes& b, uint32_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}
void Put16(Bytes& b, uint32_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The PE checksum: 16-bit sums with the carries folded back in, the
// checksum field itself counted as zero, plus the file's length.
uint32_t PeChecksum(const Bytes& image, uint32_t checksumAt) {
    uint32_t sum = 0;
    for (uint32_t at = 0; at < image.size(); at += 2) {
        if (at == checksumAt || at == checksumAt + 2) continue;
        uint32_t word = image[at] | (at + 1 < image.size() ? image[at + 1] << 8 : 0);
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return sum + static_cast<uint32_t>(image.size());
}

int LeaveAsItIs(const char* path, const char* why) {
    std::printf("compact_pe_headers: %s left as it is: %s\n", path, why);
    return 0;
}

struct Section {
    uint32_t header;      // file offset of its entry in the section table (in the new file)
    uint32_t virtualSize;
    uint32_t rawSize;
    uint32_t rawStart;    // in the new file
};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: compact_pe_headers PROGRAM.exe\n");
        return 2;
    }
    const char* path = argv[1];
    Bytes in;
    {
        std::ifstream file(path, std::ios::binary);
        in.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    if (in.size() < kLinkersHeaders || in[0] != 'M' || in[1] != 'Z') {
        std::fprintf(stderr, "compact_pe_headers: %s is no program\n", path);
        return 1;
    }
    const uint32_t linkersPe = U32(in, 0x3C);
    if (linkersPe == kDosHeaderSize) return 0;  // done before
    if (linkersPe != kStubStart + kStubSize || U32(in, linkersPe) != 0x4550)
        return LeaveAsItIs(path, "not the linker's layout");
    const uint32_t optional = linkersPe + 24;
    const uint32_t sectionCount = U16(in, linkersPe + 6);
    const uint32_t peSize = 24 + U16(in, linkersPe + 20) + 40 * sectionCount;
    if (U16(in, optional) != 0x10B || U32(in, optional + 36) != kBlock || U32(in, optional + 60) != kLinkersHeaders)
        return LeaveAsItIs(path, "not a 32-bit program with 512-byte file alignment and 1,024 bytes of headers");
    if (kDosHeaderSize + peSize > kBlock) return LeaveAsItIs(path, "the PE headers do not fit in one block");

    // The new file: the MS-DOS header, the PE headers right behind it, then
    // every section one block earlier.
    Bytes out(kBlock, 0);
    std::copy(in.begin(), in.begin() + kDosHeaderSize, out.begin());
    std::copy(in.begin() + linkersPe, in.begin() + linkersPe + peSize, out.begin() + kDosHeaderSize);
    out.insert(out.end(), in.begin() + kLinkersHeaders, in.end());
    const uint32_t pe = kDosHeaderSize, table = pe + peSize - 40 * sectionCount;
    Put32(out, 0x3C, pe);
    Put32(out, pe + 24 + 60, kBlock);  // SizeOfHeaders

    std::vector<Section> sections;
    for (uint32_t i = 0; i < sectionCount; ++i) {
        Section s = {table + 40 * i, U32(out, table + 40 * i + 8), U32(out, table + 40 * i + 16),
                     U32(out, table + 40 * i + 20)};
        if (s.rawSize == 0) continue;
        if (s.rawStart < kLinkersHeaders || s.rawStart + s.rawSize > in.size())
            return LeaveAsItIs(path, "a section outside the file");
        s.rawStart -= kLinkersHeaders - kBlock;
        Put32(out, s.header + 20, s.rawStart);
        sections.push_back(s);
    }

    // The stub program at a paragraph boundary in the first padding that
    // holds it; it expects to start at offset 0 of its code segment.
    uint32_t stub = 0;
    for (const Section& s : sections) {
        uint32_t free = (s.rawStart + s.virtualSize + 15) & ~15u;
        if (s.virtualSize < s.rawSize && free + kStubSize <= s.rawStart + s.rawSize) {
            stub = free;
            break;
        }
    }
    if (stub == 0) return LeaveAsItIs(path, "no section has room for the MS-DOS stub in its padding");
    std::copy(in.begin() + kStubStart, in.begin() + kStubStart + kStubSize, out.begin() + stub);

    // The MS-DOS header: the load image runs from the end of the header
    // (e_cparhdr paragraphs) to the end of the stub, and CS:IP is the stub.
    // The stack stays where the linker put it, near the start of the image,
    // which now holds the PE headers: MS-DOS has no use for them.
    const uint32_t imageEnd = stub + kStubSize;
    const uint16_t stubSegment = static_cast<uint16_t>((stub - U16(in, 0x08) * 16) / 16);
    Put16(out, 0x02, static_cast<uint16_t>(imageEnd % 512));  // e_cblp
    Put16(out, 0x04, static_cast<uint16_t>((imageEnd + 511) / 512));  // e_cp
    Put16(out, 0x14, 0);            // e_ip
    Put16(out, 0x16, stubSegment);  // e_cs

    const uint32_t checksumAt = pe + 24 + 64;
    Put32(out, checksumAt, PeChecksum(out, checksumAt));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        std::fprintf(stderr, "compact_pe_headers: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
