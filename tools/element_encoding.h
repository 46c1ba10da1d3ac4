// Compressing the payload's elements side by side: each on its own is
// independent of the others, so they are spread over threads, largest first.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/segment_encoder.h"

// fast: one encoding per element with the strongest preset's settings (the
// x86 filter for executables); otherwise the search of codec/segment_search.h.
// threads: 0 for one per core. Results are in the order of elements, and the
// same whatever the thread count.
std::vector<SegmentEncoding> EncodeElements(const std::vector<const std::vector<uint8_t>*>& elements, bool fast,
                                            unsigned threads);
