#include "tools/pack_command.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "codec/payload_format.h"
#include "codec/segment_encoder.h"
#include "tools/element_encoding.h"
#include "tools/file_io.h"
#include "tools/packer_layout.h"
#include "tools/packer_usage.h"

namespace {
int Fail(const std::string& message) {
    std::fprintf(stderr, "packer: %s\n", message.c_str());
    return 1;
}

// A mistake on the command line: the message, then the usage.
int UsageFail(const std::string& message) { return Fail(message + "\n" + kPackerUsage); }

struct Options {
    std::string output;
    std::string stub = DEFAULT_STUB_PATH;
    std::string decompressor = DEFAULT_DECOMPRESSOR_PATH;
    std::map<int, std::string> files;  // element number -> path
    bool fast = false;                 // one encoding per element instead of the search
    unsigned threads = 0;              // 0: one per core
    bool help = false;
};

bool ParseThreads(const std::string& value, unsigned* threads) {
    char* end = nullptr;
    unsigned long parsed = std::strtoul(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || parsed == 0 || parsed > 64) return false;
    *threads = static_cast<unsigned>(parsed);
    return true;
}

// Takes one option (and its value) at argv[*i]; false after saying why.
bool TakeOption(int argc, char** argv, int* i, Options* options) {
    const std::string option = argv[*i];
    if (option == "--help" || option == "-h") {
        options->help = true;
        return true;
    }
    if (option == "--fast") {
        options->fast = true;
        return true;
    }
    if (*i + 1 >= argc) {
        UsageFail(option + " needs a value");
        return false;
    }
    const std::string value = argv[++*i];
    if (option == "--output") options->output = value;
    else if (option == "--stub") options->stub = value;
    else if (option == "--decompressor") options->decompressor = value;
    else if (option == "--threads") {
        if (!ParseThreads(value, &options->threads)) {
            UsageFail("--threads takes a count from 1 to 64, not " + value);
            return false;
        }
    } else {
        for (const PackerRole& role : PackerRoles()) {
            if (option != role.option) continue;
            options->files[role.element] = value;
            return true;
        }
        UsageFail("unknown option " + option);
        return false;
    }
    return true;
}

// Returns 0 when the options make a complete request (or ask for help), an
// exit code otherwise.
int ParseOptions(int argc, char** argv, int first, Options* options) {
    for (int i = first; i < argc && !options->help; ++i)
        if (!TakeOption(argc, argv, &i, options)) return 1;
    if (options->help) return 0;
    if (options->output.empty()) return UsageFail("--output is required");
    for (const PackerRole& role : PackerRoles()) {
        bool required = role.element < kProductElementCount || options->files.size() >= kProductElementCount;
        if (required && !options->files.count(role.element))
            return Fail(std::string(role.option) + " is required" +
                        (role.element >= kProductElementCount ? " (the advertising runtime's files come all together)" : ""));
    }
    return 0;
}

struct LoadedPieces {
    std::vector<PackerPiece> pieces;  // stub, decompressor, then elements 1, 2, ...
    std::vector<size_t> rawSizes;
    std::vector<std::string> settings;  // how each piece is stored, for the summary
};

bool LoadPiece(const std::string& path, const std::string& role, LoadedPieces* loaded) {
    PackerPiece piece{path, role, {}};
    if (!ReadWholeFile(path, &piece.bytes)) return false;
    loaded->rawSizes.push_back(piece.bytes.size());
    loaded->settings.push_back("stored");
    loaded->pieces.push_back(std::move(piece));
    return true;
}

// Compresses every piece after the raw segment, in place.
int CompressElements(const Options& options, LoadedPieces* loaded) {
    const size_t kFirstCompressedPiece = 3;  // after the stub, the decompressor and the raw segment
    std::vector<const std::vector<uint8_t>*> elements;
    for (size_t i = kFirstCompressedPiece; i < loaded->pieces.size(); ++i) elements.push_back(&loaded->pieces[i].bytes);
    std::vector<SegmentEncoding> encoded = EncodeElements(elements, options.fast, options.threads);
    for (size_t k = 0; k < encoded.size(); ++k) {
        PackerPiece& piece = loaded->pieces[kFirstCompressedPiece + k];
        if (!encoded[k].ok) return Fail(piece.name + " (" + piece.role + "): " + encoded[k].error);
        piece.bytes = std::move(encoded[k].segment);
        loaded->settings[kFirstCompressedPiece + k] = DescribeSettings(encoded[k].settings);
    }
    return 0;
}

void PrintSummary(const LoadedPieces& loaded, size_t total, const std::string& output) {
    std::printf("%-8s %-34s %-24s %10s %10s  %s\n", "element", "role", "file", "raw", "stored", "stored as");
    for (size_t i = 0; i < loaded.pieces.size(); ++i) {
        const PackerPiece& piece = loaded.pieces[i];
        std::string element = i == 0 ? "0" : i == 1 ? "-" : std::to_string(i - 1);
        std::string name = piece.name.substr(piece.name.find_last_of('/') + 1);
        std::printf("%-8s %-34s %-24s %10zu %10zu  %s\n", element.c_str(), piece.role.c_str(), name.c_str(),
                    loaded.rawSizes[i], piece.bytes.size(), loaded.settings[i].c_str());
    }
    std::printf("wrote %s: %zu bytes\n", output.c_str(), total);
}
}  // namespace

int RunPack(int argc, char** argv, int first) {
    Options options;
    if (int failed = ParseOptions(argc, argv, first, &options)) return failed;
    if (options.help) {
        std::fputs(kPackerUsage, stdout);
        return 0;
    }

    LoadedPieces loaded;
    if (!LoadPiece(options.stub, "stub", &loaded)) return Fail(options.stub + " (stub): cannot be read");
    std::string error;
    if (!CheckStub(loaded.pieces.back().bytes, options.stub, &error)) return Fail(error);
    if (!LoadPiece(options.decompressor, "decompressor", &loaded))
        return Fail(options.decompressor + " (decompressor): cannot be read");
    for (const PackerRole& role : PackerRoles()) {
        auto file = options.files.find(role.element);
        if (file == options.files.end()) continue;
        if (!LoadPiece(file->second, role.role, &loaded))
            return Fail(file->second + " (" + role.role + "): cannot be read");
    }
    if (int failed = CompressElements(options, &loaded)) return failed;

    std::vector<uint8_t> image;
    if (!BuildInstaller(loaded.pieces, &image, &error)) return Fail(error);
    if (!WriteAtomically(options.output, image, &error)) return Fail(error);
    PrintSummary(loaded, image.size(), options.output);
    return 0;
}
