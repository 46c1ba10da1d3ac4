// Times the real decompressor segment (decompressor.bin as built) inside Wine
// (or Windows), called exactly as the stub calls it: loaded by the stub's own
// Decompressor class (memory from VirtualAlloc, made read-and-execute, entered
// at byte 8426) and called once per segment with a private copy of it and
// the 500,000-byte output area. The segments are the files payload_bench
// writes with --segments, so that this figure and the native ones describe
// the same work. Prints; never judges.
//
//   blob_timer SECONDS DECOMPRESSOR_BIN SEGMENT...
//
// Rounds (every segment once) repeat for about SECONDS; the figure is the
// fastest round, the one least disturbed by other work on the machine, as in
// payload_bench.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "codec/payload_format.h"
#include "payload/decompressor.h"

namespace {
typedef std::vector<uint8_t> Bytes;

double g_ticksPerSecond;

double NowSeconds() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / g_ticksPerSecond;
}

bool ReadWholeFile(const char* path, Bytes* bytes) {
    FILE* in = fopen(path, "rb");
    if (!in) return false;
    uint8_t buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), in)) > 0) bytes->insert(bytes->end(), buffer, buffer + got);
    fclose(in);
    return true;
}

uint32_t StatedLength(const Bytes& segment) {
    SegmentHeader header;
    if (segment.size() < kSegmentHeaderSize || !ReadSegmentHeader(segment.data(), &header)) return SEGMENT_DAMAGED;
    return header.uncompressedLength;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: blob_timer SECONDS DECOMPRESSOR_BIN SEGMENT...\n");
        return 2;
    }
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    g_ticksPerSecond = static_cast<double>(frequency.QuadPart);
    double seconds = atof(argv[1]);

    Bytes code;
    Decompressor decompressor;
    if (!ReadWholeFile(argv[2], &code) || !decompressor.Load(code.data(), static_cast<uint32_t>(code.size()))) {
        printf("cannot load the decompressor segment %s\n", argv[2]);
        return 1;
    }
    std::vector<Bytes> segments(argc - 3);
    double totalBytes = 0;
    for (int i = 3; i < argc; ++i) {
        if (!ReadWholeFile(argv[i], &segments[i - 3]) || StatedLength(segments[i - 3]) > kSegmentMaxOutput) {
            printf("cannot read the segment %s\n", argv[i]);
            return 1;
        }
        totalBytes += StatedLength(segments[i - 3]);
    }

    // Private copies, made before the clock starts: the loader copies each
    // segment too, but that is the loader's time, not the decompressor's.
    std::vector<Bytes> copies = segments;
    Bytes output(kSegmentMaxOutput);
    std::vector<double> rounds;
    double spent = 0;
    bool refused = false;
    while (spent < seconds || rounds.size() < 3) {
        double start = NowSeconds();
        for (size_t i = 0; i < copies.size(); ++i)
            refused |= decompressor.Decode(copies[i].data(), output.data()) != StatedLength(segments[i]);
        double elapsed = NowSeconds() - start;
        rounds.push_back(elapsed);
        spent += elapsed;
    }
    std::sort(rounds.begin(), rounds.end());
    if (refused) printf("the decompressor REFUSED a valid segment: its figure means nothing\n");
    printf("blob_bytes %zu\n", code.size());
    printf("decoded_bytes %.0f\n", totalBytes);
    printf("rounds %zu\n", rounds.size());
    printf("fastest_megabytes_per_second %.1f\n", totalBytes / rounds.front() / 1e6);
    printf("median_megabytes_per_second %.1f\n", totalBytes / rounds[rounds.size() / 2] / 1e6);
    return refused ? 1 : 0;
}
