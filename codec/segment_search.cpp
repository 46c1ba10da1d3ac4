#include "codec/segment_search.h"

#include <map>
#include <tuple>

#include "codec/payload_format.h"

namespace {
// What the segment header records: the part of the settings the decoder sees.
struct HeaderChoice {
    uint8_t filter;
    uint8_t lc, lp, pb;

    bool operator<(const HeaderChoice& other) const {
        return std::tie(filter, lc, lp, pb) < std::tie(other.filter, other.lc, other.lp, other.pb);
    }
};

SegmentSettings WithHeader(SegmentSettings settings, const HeaderChoice& header) {
    settings.filter = header.filter;
    settings.literalContextBits = header.lc;
    settings.literalPositionBits = header.lp;
    settings.positionBits = header.pb;
    return settings;
}

// A quicker stand-in for a thorough encoding while the header is chosen:
// which filter and literal/position bits suit the data hardly depends on how
// long the encoder looks for matches, and this looks little.
SegmentSettings ProbeSettings(const HeaderChoice& header) {
    SegmentSettings probe;
    probe.matchFinder = MatchFinder::Bt4;
    probe.niceLength = 16;
    probe.depth = 4;
    return WithHeader(probe, header);
}

SegmentSettings Thorough(MatchFinder finder, uint16_t niceLength, uint32_t depth) {
    SegmentSettings settings;
    settings.matchFinder = finder;
    settings.niceLength = niceLength;
    settings.depth = depth;
    return settings;
}

// The match searches tried for the chosen header, the strongest preset's
// first. Which one wins varies from file to file with no pattern worth
// predicting (shorter nice lengths often parse better than the longest);
// these six gained most over executables, licences, change logs and HTML
// manuals, and more gain little for their time.
const SegmentSettings kMatchSearches[] = {
    Thorough(MatchFinder::Bt4, 273, 512), Thorough(MatchFinder::Bt2, 80, 0), Thorough(MatchFinder::Bt4, 152, 0),
    Thorough(MatchFinder::Bt2, 56, 0),    Thorough(MatchFinder::Bt4, 96, 0), Thorough(MatchFinder::Bt4, 64, 0),
};

// Every filter an executable may gain from: none, x86 over the whole file
// (it suits an executable without sections it can read), x86 in its code
// sections, and there with the conditional jumps too.
const uint8_t kExecutableFilters[] = {kSegmentFilterNone, kSegmentFilterX86, kSegmentFilterX86CodeSections,
                                      kSegmentFilterX86CodeSectionsJcc};

// Where the header search starts: the usual best for the kind of data, so
// that it mostly only confirms. x86 code is predicted better from fewer
// previous-byte bits, and gains most from the filter kept to its code;
// text bytes do not depend on their position.
HeaderChoice StartingHeader(bool executableHint) {
    if (executableHint) return {kSegmentFilterX86CodeSections, 2, 0, 0};
    return {kSegmentFilterNone, 3, 0, 0};
}

// lc, lp and pb one step either way.
std::vector<HeaderChoice> BitNeighbours(const HeaderChoice& header) {
    std::vector<HeaderChoice> neighbours;
    auto add = [&](HeaderChoice candidate) {
        if (candidate.lc + candidate.lp <= kSegmentMaxLiteralBits && candidate.pb <= kLzmaMaxPositionBits)
            neighbours.push_back(candidate);
    };
    HeaderChoice h = header;
    if (h.lc > 0) add({h.filter, uint8_t(h.lc - 1), h.lp, h.pb});
    add({h.filter, uint8_t(h.lc + 1), h.lp, h.pb});
    if (h.lp > 0) add({h.filter, h.lc, uint8_t(h.lp - 1), h.pb});
    add({h.filter, h.lc, uint8_t(h.lp + 1), h.pb});
    if (h.pb > 0) add({h.filter, h.lc, h.lp, uint8_t(h.pb - 1)});
    add({h.filter, h.lc, h.lp, uint8_t(h.pb + 1)});
    return neighbours;
}

// Every other filter with the same bits.
std::vector<HeaderChoice> FilterNeighbours(const HeaderChoice& header) {
    std::vector<HeaderChoice> neighbours;
    for (uint8_t filter : kExecutableFilters)
        if (filter != header.filter) neighbours.push_back({filter, header.lc, header.lp, header.pb});
    return neighbours;
}

class Search {
public:
    Search(const std::vector<uint8_t>& data, bool executableHint) : m_data(data), m_executableHint(executableHint) {}

    // From the starting header, the filter that probes smallest (for an
    // executable; other data never gains from one), then lc, lp and pb
    // moved towards the neighbour that probes smallest until none does;
    // then the filters again, with those bits, and so on until the filter
    // stays. The filter hardly changes which bits suit the data, so trying
    // it apart saves a quarter of the probes of trying it at every step,
    // and finds the same headers on the corpus.
    HeaderChoice ChooseHeader() {
        HeaderChoice current = StartingHeader(m_executableHint);
        size_t currentSize = ProbeSize(current);
        for (bool first = true;; first = false) {
            bool filterMoved = m_executableHint && MoveToSmallest(FilterNeighbours(current), &current, &currentSize);
            if (!first && !filterMoved) break;
            while (MoveToSmallest(BitNeighbours(current), &current, &currentSize)) {
            }
        }
        return current;
    }

    // The smallest of the thorough encodings with the chosen header, and the
    // strongest preset with the hint's header, which the search never loses to.
    SegmentEncoding Smallest(const HeaderChoice& header) {
        SegmentEncoding best = EncodeSegment(m_data, m_executableHint);
        for (const SegmentSettings& search : kMatchSearches) {
            SegmentEncoding candidate = EncodeSegmentWith(m_data, WithHeader(search, header));
            if (candidate.ok && candidate.segment.size() < best.segment.size()) best = std::move(candidate);
        }
        return best;
    }

private:
    // Moves *current to the candidate that probes smallest, when one probes
    // smaller than *currentSize.
    bool MoveToSmallest(const std::vector<HeaderChoice>& candidates, HeaderChoice* current, size_t* currentSize) {
        bool moved = false;
        for (const HeaderChoice& candidate : candidates) {
            size_t size = ProbeSize(candidate);
            if (size < *currentSize) {
                *currentSize = size;
                *current = candidate;
                moved = true;
            }
        }
        return moved;
    }

    size_t ProbeSize(const HeaderChoice& header) {
        auto known = m_probed.find(header);
        if (known != m_probed.end()) return known->second;
        SegmentEncoding probe = EncodeSegmentWith(m_data, ProbeSettings(header));
        size_t size = probe.ok ? probe.segment.size() : SIZE_MAX;
        m_probed[header] = size;
        return size;
    }

    const std::vector<uint8_t>& m_data;
    const bool m_executableHint;
    std::map<HeaderChoice, size_t> m_probed;
};
}  // namespace

SegmentEncoding EncodeSegmentSmallest(const std::vector<uint8_t>& data, bool executableHint) {
    if (data.size() > kSegmentMaxOutput) return EncodeSegment(data, executableHint);  // refused, nothing encoded
    Search search(data, executableHint);
    return search.Smallest(search.ChooseHeader());
}
