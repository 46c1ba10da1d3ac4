// A test program that links the installer's own payload loader: packed like
// Setup.exe, it reads its own file and writes every element it found into
// the folder named on its command line, so a test can compare them byte for
// byte. Exit code: the element count, or 1000 when the loader refused the file.
#include <windows.h>

#include <cstdio>
#include <string>

#include "payload/payload_loader.h"

int main(int argc, char** argv) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    PayloadArray payload;
    if (!LoadPayloadFile(path, &payload)) return 1000;
    if (argc > 1) {
        for (size_t i = 0; i < payload.GetSize(); ++i) {
            char name[32];
            std::snprintf(name, sizeof(name), "\\element%02u.bin", static_cast<unsigned>(i));
            std::string target = std::string(argv[1]) + name;
            FILE* out = std::fopen(target.c_str(), "wb");
            if (!out) return 2000;
            std::fwrite(payload[i].data, 1, payload[i].size, out);
            std::fclose(out);
        }
    }
    return static_cast<int>(payload.GetSize());
}
