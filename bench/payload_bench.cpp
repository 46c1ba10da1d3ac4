// Compression and decompression figures for a set of files: our stored size
// (the smallest of the packer's search) against
// `xz --format=raw --lzma1=preset=9e` (with --x86 first for
// executables), and our decoder's throughput against liblzma's on the same
// streams in the same run. Prints; never fails on a figure.
//
//   payload_bench [--segments FOLDER] FILE...
//
// --segments writes the segments it measured into FOLDER (NNN.segment), for
// the decompressor segment's own timing under Wine.
#include <lzma.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "codec/segment_encoder.h"
#include "codec/segment_search.h"
#include "codec/payload_format.h"
#include "codec/x86_filter.h"

namespace {
using Bytes = std::vector<uint8_t>;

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
    // liblzma has no filter for code sections alone: its side of the race
    // undoes filters 2 and 3 with ours, the same work in both.
    if (header.filter == kSegmentFilterX86CodeSections || header.filter == kSegmentFilterX86CodeSectionsJcc)
        UndoX86Filter(header.filter, output, header.uncompressedLength);
    return status == LZMA_OK && outPosition == header.uncompressedLength;
}

// The decoding thread's own processor time: on a shared machine, wall time
// also counts the moments another process had the processor.
double ThreadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The two decoders take turns, round after round, on the same segments, so
// that a busy moment of the machine slows both alike; each figure is the
// decoder's median round. A round is every segment once, from the segment as
// the loader hands it over into an output area of the loader's size.
struct Throughput {
    double oursMegabytesPerSecond = 0, liblzmaMegabytesPerSecond = 0;
    size_t rounds = 0;
    bool oursRefusedOne = false;
};

Throughput CompareDecoders(const std::vector<Bytes>& segments, size_t totalRaw, double seconds) {
    std::unique_ptr<uint8_t[]> output(new uint8_t[kSegmentMaxOutput]);
    std::vector<double> ours, liblzma;
    Throughput result;
    double spent = 0;
    auto timeRound = [&](bool isOurs) {
        double start = ThreadSeconds();
        for (const Bytes& segment : segments) {
            if (isOurs)
                result.oursRefusedOne |= DecodeSegment(segment.data(), output.get()) > kSegmentMaxOutput;
            else
                LiblzmaDecode(segment, output.get());
        }
        double elapsed = ThreadSeconds() - start;
        spent += elapsed;
        (isOurs ? ours : liblzma).push_back(elapsed);
    };
    while (spent < seconds || ours.size() < 5) {
        bool oursFirst = ours.size() % 2 == 0;  // neither always meets a warmer cache
        timeRound(oursFirst);
        timeRound(!oursFirst);
    }
    result.rounds = ours.size();
    result.oursMegabytesPerSecond = totalRaw / Median(ours) / 1e6;
    result.liblzmaMegabytesPerSecond = totalRaw / Median(liblzma) / 1e6;
    return result;
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths(argv + 1, argv + argc);
    std::string segmentFolder;
    if (paths.size() >= 2 && paths[0] == "--segments") {
        segmentFolder = paths[1];
        paths.erase(paths.begin(), paths.begin() + 2);
    }
    if (paths.empty()) {
        std::fprintf(stderr, "usage: %s [--segments FOLDER] FILE...\n", argv[0]);
        return 2;
    }
    std::printf("%-28s %9s %9s %9s %8s\n", "file", "raw", "ours", "xz -9e", "ours/xz");
    std::vector<Bytes> segments;
    size_t totalRaw = 0, totalOurs = 0;
    long totalXz = 0;
    for (const std::string& path : paths) {
        Bytes data = ReadFile(path);
        bool x86 = LooksLikeExecutable(data);
        // What the packer stores: the smallest of its search.
        SegmentEncoding encoded = EncodeSegmentSmallest(data, x86);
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
    std::printf("%-28s %9zu %9zu %9ld %7.2f%%  (goal: at least 0.5%% under xz -9e)\n", "total", totalRaw, totalOurs,
                totalXz, totalXz > 0 ? 100.0 * totalOurs / totalXz : 0.0);
    if (segments.empty()) return 0;

    // The same segments for the decompressor segment's own timing under Wine
    // (bench/blob_timer.cpp), so that both figures describe the same work.
    for (size_t i = 0; !segmentFolder.empty() && i < segments.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "/%03zu.segment", i);
        if (!WriteFile(segmentFolder + name, segments[i])) {
            std::fprintf(stderr, "cannot write %s%s\n", segmentFolder.c_str(), name);
            return 1;
        }
    }

    Throughput throughput = CompareDecoders(segments, totalRaw, 3.0);
    if (throughput.oursRefusedOne) std::printf("our decoder REFUSED a segment it should take: its figure means nothing\n");
    std::printf("decoder throughput: ours %.1f MB/s, liblzma %.1f MB/s, ratio %.2f (goal: at least 1.0)\n",
                throughput.oursMegabytesPerSecond, throughput.liblzmaMegabytesPerSecond,
                throughput.oursMegabytesPerSecond / throughput.liblzmaMegabytesPerSecond);
    std::printf("  (median of %zu rounds each by thread time, taking turns; ours includes its CRC-32 check, liblzma "
                "checks nothing)\n",
                throughput.rounds);
    return 0;
}
