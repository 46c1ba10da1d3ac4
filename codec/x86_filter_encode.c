#include "codec/code_ranges.h"
#include "codec/payload_format.h"
#include "codec/x86_branch_conversion.h"
#include "codec/x86_filter.h"

static void Convert(uint8_t* buffer, uint32_t start, uint32_t end) { ConvertBranches(buffer, start, end, 1); }

/* Converting one range before finding the next reads the same table the
 * decoder will: no range covers the headers. */
void ApplyX86Filter(uint8_t filter, uint8_t* buffer, uint32_t size) {
    if (filter == kSegmentFilterX86) {
        Convert(buffer, 0, size);
    } else if (filter == kSegmentFilterX86CodeSections || filter == kSegmentFilterX86CodeSectionsJcc) {
        CodeRanges walk;
        BeginCodeRanges(&walk, buffer, size);
        while (NextCodeRange(&walk)) {
            Convert(buffer, walk.start, walk.end);
            if (filter == kSegmentFilterX86CodeSectionsJcc)
                ConvertConditionalJumps(buffer, walk.start, walk.end, size, 1);
        }
    }
}
