#include "codec/x86_filter.h"

#include "codec/code_ranges.h"
#include "codec/payload_format.h"
#include "codec/x86_branch_conversion.h"

/* The decompressor segment is built by GCC, where room before its entry is
 * short: this code runs once per element, and its size counts more than
 * its speed there. */
#if defined(__GNUC__) && !defined(__clang__)
#define COMPACT_CODE __attribute__((optimize("Os")))
#else
#define COMPACT_CODE
#endif

/* One copy of the conversion for both filters. */
static __attribute__((noinline)) COMPACT_CODE void ConvertBack(uint8_t* buffer, uint32_t start, uint32_t end) {
    ConvertBranches(buffer, start, end, 0);
}

COMPACT_CODE void UndoX86Filter(uint8_t filter, uint8_t* buffer, uint32_t size) {
    if (filter == kSegmentFilterX86) {
        ConvertBack(buffer, 0, size);
    } else if (filter == kSegmentFilterX86CodeSections || filter == kSegmentFilterX86CodeSectionsJcc) {
        CodeRanges walk;
        BeginCodeRanges(&walk, buffer, size);
        while (NextCodeRange(&walk)) {
            if (filter == kSegmentFilterX86CodeSectionsJcc)
                ConvertConditionalJumps(buffer, walk.start, walk.end, size, 0);
            ConvertBack(buffer, walk.start, walk.end);
        }
    }
}
