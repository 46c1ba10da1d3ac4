// The packer: builds an installer from the stub, the decompressor segment and
// the product's files, and reads one back (list, verify, extract). See --help.
#include <cstdio>
#include <string>

#include "tools/inspect_commands.h"
#include "tools/pack_command.h"
#include "tools/packer_usage.h"

namespace {
int UsageError(const std::string& message) {
    std::fprintf(stderr, "packer: %s\n%s", message.c_str(), kPackerUsage);
    return 1;
}

int List(int argc, char** argv) {
    bool json = argc == 4 && std::string(argv[2]) == "--json";
    if (argc != 3 + json) return UsageError("list takes [--json] and one installer");
    return RunList(argv[argc - 1], json);
}
}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kPackerUsage, stdout);
        return 0;
    }
    if (command == "list") return List(argc, argv);
    if (command == "verify") return argc == 3 ? RunVerify(argv[2]) : UsageError("verify takes one installer");
    if (command == "extract")
        return argc == 4 ? RunExtract(argv[2], argv[3]) : UsageError("extract takes an installer and a folder");
    // Packing needs no command word: build scripts call `packer --output ...`.
    if (command == "pack") return RunPack(argc, argv, 2);
    return RunPack(argc, argv, 1);
}
