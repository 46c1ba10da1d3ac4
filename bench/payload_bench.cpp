// Compression and decompression figures for a set of files: our stored size
// against `xz --format=raw --lzma1=preset=9e` (with --x86 first for
// executables), and our decoder's throughput against liblzma's on the same
// streams in the same run. Prints; never fails on a figure.
//
//   payload_bench FILE...
#include <lzma.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "codec/segment_encoder.h"
#include "codec/payload_format.h"

namespace {
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

long XzSize(const std::string& path, bool x86) {
    std::string command = "xz --format=raw " + std::string(x86 ? "--x86 " : "") +
                          "--lzma1=preset=9e --stdout '" + path + "' | wc -c";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    long size = -1;
    if (fscanf(pipe, "%ld", &size) != 1) size = -1;
    pclose(pipe);
    return size;
}

bool LiblzmaDecode(const Bytes& segment, uint8_t* output) {
    SegmentHeader header;
    ReadSegmentHeader(segment.data(), &header);
    lzma_options_lzma options = {};
    lzma_lzma_preset(&options, 6);
    options.lc = header.lzmaProperties % 9;
    options.lp = (header.lzmaProperties / 9) % 5;
    options.pb = header.lzmaProperties / 45;
    options.dict_size = 1 << 20;
    options.ext_flags = 0;
    options.ext_size_low = header.uncompressedLength;
    options.ext_size_high = 0;
    lzma_filter filters[3];
    int count = 0;
    if (header.filter == kSegmentFilterX86) filters[count++] = {LZMA_FILTER_X86, nullptr};
    filters[count++] = {LZMA_FILTER_LZMA1EXT, &options};
    filters[count] = {LZMA_VLI_UNKNOWN, nullptr};
    size_t inPosition = 0, outPosition = 0;
    lzma_ret status = lzma_raw_buffer_decode(filters, nullptr, segment.data() + kSegmentHeaderSize, &inPosition,
                                             header.compressedLength, output, &outPosition, kSegmentMaxOutput);
    return status == LZMA_OK && outPosition == header.uncompressedLength;
}

template <typename Decode>
double MegabytesPerSecond(const std::vector<Bytes>& segments, size_t totalRaw, Decode decode) {
    std::unique_ptr<uint8_t[]> output(new uint8_t[kSegmentMaxOutput]);
    int rounds = 0;
    Clock::time_point start = Clock::now();
    double seconds = 0;
    do {
        for (const Bytes& segment : segments) decode(segment, output.get());
        ++rounds;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < 1.0);
    return totalRaw * double(rounds) / seconds / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
        return 2;
    }
    std::printf("%-28s %9s %9s %9s %8s\n", "file", "raw", "ours", "xz -9e", "ours/xz");
    std::vector<Bytes> segments;
    size_t totalRaw = 0, totalOurs = 0;
    long totalXz = 0;
    for (int i = 1; i < argc; ++i) {
        std::string path = argv[i];
        Bytes data = ReadFile(path);
        bool x86 = LooksLikeExecutable(data);
        SegmentEncoding encoded = EncodeSegment(data, x86);
        std::string name = path.substr(path.find_last_of('/') + 1) + (x86 ? " (x86)" : "");
        if (!encoded.ok) {
            std::printf("%-28s %9zu   refused: %s\n", name.c_str(), data.size(), encoded.error.c_str());
            continue;
        }
        long xz = XzSize(path, x86);
        std::printf("%-28s %9zu %9zu %9ld %7.2f%%\n", name.c_str(), data.size(), encoded.segment.size(), xz,
                    xz > 0 ? 100.0 * encoded.segment.size() / xz : 0.0);
        totalRaw += data.size();
        totalOurs += encoded.segment.size();
        totalXz += xz;
        segments.push_back(encoded.segment);
    }
    std::printf("%-28s %9zu %9zu %9ld %7.2f%%  (goal: within 1%% of xz)\n", "total", totalRaw, totalOurs, totalXz,
                totalXz > 0 ? 100.0 * totalOurs / totalXz : 0.0);
    if (segments.empty()) return 0;

    double ours = MegabytesPerSecond(segments, totalRaw, [](const Bytes& s, uint8_t* out) { DecodeSegment(s.data(), out); });
    double theirs = MegabytesPerSecond(segments, totalRaw, [](const Bytes& s, uint8_t* out) { LiblzmaDecode(s, out); });
    std::printf("decoder throughput: ours %.1f MB/s, liblzma %.1f MB/s, ratio %.2f (goal: at least 0.80)\n", ours,
                theirs, ours / theirs);
    return 0;
}
