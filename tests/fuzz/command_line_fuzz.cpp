// Any command line, through both splits: the run choice's pieces must lie
// inside it, in order; the argument split must stay inside its buffer of
// the line's length plus one (AddressSanitizer watches) and write as many
// NUL-ended texts as it counts.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/command_line.h"
#include "framework/argument_split.h"

namespace {
void CheckArgumentSplit(const std::string& line) {
    std::vector<char> text(line.size() + 1);
    int count = SplitArguments(line.c_str(), text.data());
    if (count < 1) std::abort();
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        const void* end = std::memchr(&text[at], 0, text.size() - at);
        if (end == nullptr) std::abort();
        at = static_cast<const char*>(end) - text.data() + 1;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();  // a command line ends at its first NUL
    CommandLinePieces split = SplitCommandLine(text.c_str());
    if (split.count < 0 || split.count > 3) std::abort();
    for (int i = 0; i < split.count; ++i)
        if (split.piece[i].start + split.piece[i].length > text.size()) std::abort();
    CheckArgumentSplit(text);
    return 0;
}
