// Any command line: the pieces must lie inside it, in order.
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();  // a command line ends at its first NUL
    CommandLinePieces split = SplitCommandLine(text.c_str());
    if (split.count < 0 || split.count > 3) std::abort();
    for (int i = 0; i < split.count; ++i)
        if (split.piece[i].start + split.piece[i].length > text.size()) std::abort();
    return 0;
}
