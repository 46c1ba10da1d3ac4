// Times the stub's own payload loader on an installer file, inside Wine (or
// Windows): the whole load, the file read alone and the decompressor's calls
// alone, so start-up time can be split into its parts; and how much the
// first load raised this process's peak working set, the loader's own peak
// memory. Prints; never judges.
//
//   payload_load_timer RUNS INSTALLER
#include <windows.h>
#include <psapi.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "codec/payload_format.h"
#include "payload/decompressor.h"
#include "payload/payload_loader.h"
#include "payload/payload_scan.h"

namespace {
double g_ticksPerMillisecond;

double NowMilliseconds() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / g_ticksPerMillisecond;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD length = GetFileSize(file, nullptr), read = 0;
    bytes->resize(length);
    bool ok = ReadFile(file, bytes->data(), length, &read, nullptr) && read == length;
    CloseHandle(file);
    return ok;
}

// The decompressor's calls alone, as the loader makes them: each compressed
// segment from a private copy into the one output area.
double DecodeMilliseconds(const std::vector<uint8_t>& image, uint32_t* decodedBytes) {
    PayloadPieceScanner scanner(image.data(), static_cast<uint32_t>(image.size()));
    PayloadPiece stub, decompressorPiece, raw, piece;
    if (!scanner.Next(&stub) || !scanner.Next(&decompressorPiece) || !scanner.Next(&raw)) return -1;
    Decompressor decompressor;
    if (!decompressor.Load(image.data() + decompressorPiece.start, decompressorPiece.length)) return -1;
    std::vector<uint8_t> output(kSegmentMaxOutput);
    double total = 0;
    *decodedBytes = 0;
    while (scanner.Next(&piece)) {
        std::vector<uint8_t> copy(image.begin() + piece.start, image.begin() + piece.start + piece.length);
        double start = NowMilliseconds();
        uint32_t count = decompressor.Decode(copy.data(), output.data());
        total += NowMilliseconds() - start;
        if (count > kSegmentMaxOutput) return -1;
        *decodedBytes += count;
    }
    return total;
}

// Under Wine: the peak and current resident set, and the anonymous (private)
// resident memory as PagefileUsage.
PROCESS_MEMORY_COUNTERS Memory() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: payload_load_timer RUNS INSTALLER\n");
        return 2;
    }
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    g_ticksPerMillisecond = static_cast<double>(frequency.QuadPart) / 1000.0;
    int runs = atoi(argv[1]);
    const char* path = argv[2];

    std::vector<double> loads, reads, decodes;
    size_t elements = 0, unpackedBytes = 0, fileBytes = 0;
    uint32_t decodedBytes = 0;
    PROCESS_MEMORY_COUNTERS before = Memory(), loaded = {}, released = {};
    for (int i = 0; i <= runs; ++i) {  // run 0 warms the file cache
        double start = NowMilliseconds();
        PayloadArray payload;
        if (!LoadPayloadFile(path, &payload)) {
            printf("the loader refused %s\n", path);
            return 1;
        }
        double load = NowMilliseconds() - start;
        if (i == 0) {
            loaded = Memory();
            elements = payload.GetSize();
            for (size_t element = 1; element < payload.GetSize(); ++element) unpackedBytes += payload[element].size;
            payload.ReleaseElements();
            released = Memory();
        }

        std::vector<uint8_t> image;
        start = NowMilliseconds();
        if (!ReadWholeFile(path, &image)) return 1;
        double read = NowMilliseconds() - start;
        double decode = DecodeMilliseconds(image, &decodedBytes);
        if (decode < 0) {
            printf("cannot decode %s\n", path);
            return 1;
        }
        if (i == 0) {
            fileBytes = image.size();
            continue;
        }
        loads.push_back(load);
        reads.push_back(read);
        decodes.push_back(decode);
    }
    printf("installer_bytes %zu\n", fileBytes);
    printf("elements %zu\n", elements);
    printf("unpacked_payload_bytes %zu\n", unpackedBytes);
    printf("decoded_bytes %u\n", decodedBytes);
    // Counted from the resident set before the load: exact when the load sets
    // the process's peak, which it does as soon as it needs more than start-up.
    printf("loader_peak_bytes %ld\n", static_cast<long>(loaded.PeakWorkingSetSize - before.WorkingSetSize));
    printf("private_before_bytes %lu\n", static_cast<unsigned long>(before.PagefileUsage));
    printf("private_loaded_bytes %lu\n", static_cast<unsigned long>(loaded.PagefileUsage));
    printf("private_released_bytes %lu\n", static_cast<unsigned long>(released.PagefileUsage));
    printf("median_load_ms %.1f\n", Median(loads));
    printf("median_read_ms %.1f\n", Median(reads));
    printf("median_decode_ms %.1f\n", Median(decodes));
    return 0;
}
