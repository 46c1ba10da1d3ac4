// The packer: builds an installer from the stub, the decompressor segment and
// the product's files. See --help.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "codec/segment_encoder.h"
#include "codec/payload_format.h"
#include "tools/packer_layout.h"

namespace {
const char kUsage[] =
    "usage: packer --output FILE --program FILE --document FILE --licence FILE --whats-new FILE\n"
    "              [--ad-licence FILE --ad-image FILE --ad-ipc-client FILE --ad-setup FILE\n"
    "               --ad-tfde FILE --ad-htmdeng FILE] [--stub FILE] [--decompressor FILE]\n"
    "\n"
    "Builds an installer: the stub, then the decompressor segment, the program\n"
    "stored as is, and every other file compressed (executables through the x86\n"
    "filter), each behind the payload separator. The advertising runtime's six\n"
    "files are optional but come all together.\n"
    "\n"
    "  --stub FILE          the stub (default: the built Setup.exe)\n"
    "  --decompressor FILE  the decompressor segment (default: the built decompressor.bin)\n"
    "\n"
    "The decompressor segment ends with an integrity record (the CRC-32 of every\n"
    "piece, the length and the element count) that the installer checks before\n"
    "it uses anything. To sign the installer, sign the output file (for instance\n"
    "with osslsigncode); the installer accepts its own signature at its end.\n"
    "\n"
    "Refuses (exit 1, nothing written) a missing file, a stub that is not an\n"
    "unsigned program image, a decompressor too short for its entry jump, a\n"
    "compressed element over 500000 bytes and any piece that holds the separator\n"
    "itself. The output is written under a temporary name and renamed when\n"
    "complete; identical inputs give identical output.\n";

bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::string temporary = path + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            *error = path + ": cannot be written";
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        *error = path + ": cannot be replaced";
        return false;
    }
    return true;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "packer: %s\n", message.c_str());
    return 1;
}

struct Options {
    std::string output;
    std::string stub = DEFAULT_STUB_PATH;
    std::string decompressor = DEFAULT_DECOMPRESSOR_PATH;
    std::map<int, std::string> files;  // element number -> path
};

// Returns 0 on success, an exit code otherwise (having said why).
int ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            return -1;
        }
        if (i + 1 >= argc) return Fail(option + " needs a value\n" + kUsage);
        std::string value = argv[++i];
        if (option == "--output") options->output = value;
        else if (option == "--stub") options->stub = value;
        else if (option == "--decompressor") options->decompressor = value;
        else {
            bool known = false;
            for (const PackerRole& role : PackerRoles()) {
                if (option != role.option) continue;
                options->files[role.element] = value;
                known = true;
            }
            if (!known) return Fail("unknown option " + option + "\n" + kUsage);
        }
    }
    if (options->output.empty()) return Fail(std::string("--output is required\n") + kUsage);
    for (const PackerRole& role : PackerRoles()) {
        bool required = role.element < kProductElementCount || options->files.size() >= kProductElementCount;
        if (required && !options->files.count(role.element))
            return Fail(std::string(role.option) + " is required" +
                        (role.element >= kProductElementCount ? " (the advertising runtime's files come all together)" : ""));
    }
    return 0;
}

void PrintSummary(const std::vector<PackerPiece>& pieces, const std::vector<size_t>& rawSizes, size_t total,
                  const std::string& output) {
    std::printf("%-8s %-34s %-28s %10s %10s\n", "element", "role", "file", "raw", "stored");
    for (size_t i = 0; i < pieces.size(); ++i) {
        std::string element = i == 0 ? "0" : i == 1 ? "-" : std::to_string(i - 1);
        std::string name = pieces[i].name.substr(pieces[i].name.find_last_of('/') + 1);
        std::printf("%-8s %-34s %-28s %10zu %10zu\n", element.c_str(), pieces[i].role.c_str(), name.c_str(),
                    rawSizes[i], pieces[i].bytes.size());
    }
    std::printf("wrote %s: %zu bytes\n", output.c_str(), total);
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    int parsed = ParseOptions(argc, argv, &options);
    if (parsed != 0) return parsed < 0 ? 0 : parsed;

    std::vector<PackerPiece> pieces;
    std::vector<size_t> rawSizes;
    auto load = [&](const std::string& path, const std::string& role) -> bool {
        PackerPiece piece{path, role, {}};
        if (!ReadFile(path, &piece.bytes)) return false;
        rawSizes.push_back(piece.bytes.size());
        pieces.push_back(std::move(piece));
        return true;
    };
    if (!load(options.stub, "stub")) return Fail(options.stub + " (stub): cannot be read");
    std::string error;
    if (!CheckStub(pieces.back().bytes, options.stub, &error)) return Fail(error);
    if (!load(options.decompressor, "decompressor")) return Fail(options.decompressor + " (decompressor): cannot be read");

    for (const PackerRole& role : PackerRoles()) {
        auto file = options.files.find(role.element);
        if (file == options.files.end()) continue;
        if (!load(file->second, role.role)) return Fail(file->second + " (" + role.role + "): cannot be read");
        if (role.element == kElementProgram) continue;  // the program is stored as is
        PackerPiece& piece = pieces.back();
        SegmentEncoding encoded = EncodeSegment(piece.bytes, LooksLikeExecutable(piece.bytes));
        if (!encoded.ok) return Fail(piece.name + " (" + piece.role + "): " + encoded.error);
        piece.bytes = std::move(encoded.segment);
    }

    std::vector<uint8_t> image;
    if (!BuildInstaller(pieces, &image, &error)) return Fail(error);
    if (!WriteAtomically(options.output, image, &error)) return Fail(error);
    PrintSummary(pieces, rawSizes, image.size(), options.output);
    return 0;
}
