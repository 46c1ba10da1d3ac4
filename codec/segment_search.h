// The smallest segment for an element: it is compressed several ways and the
// shortest result is kept. What varies is what the segment header records
// (which x86 filter, lc/lp/pb) and how hard liblzma looks for matches (match
// finder, nice length, depth); the decoder takes every result alike.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/segment_encoder.h"

// executableHint: the element looks like an executable (LooksLikeExecutable),
// where the search starts with the x86 filter in its code sections and tries
// the others. Never larger than EncodeSegment(data, executableHint); the same
// data always gives the same segment.
SegmentEncoding EncodeSegmentSmallest(const std::vector<uint8_t>& data, bool executableHint);
