#include "tools/element_encoding.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <system_error>
#include <thread>

#include "codec/segment_search.h"

namespace {
SegmentEncoding EncodeOne(const std::vector<uint8_t>& data, bool fast) {
    const bool executable = LooksLikeExecutable(data);
    return fast ? EncodeSegment(data, executable) : EncodeSegmentSmallest(data, executable);
}
}  // namespace

std::vector<SegmentEncoding> EncodeElements(const std::vector<const std::vector<uint8_t>*>& elements, bool fast,
                                            unsigned threads) {
    std::vector<SegmentEncoding> results(elements.size());
    // Largest first, so that no thread starts a long element when the others are done.
    std::vector<size_t> order(elements.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return elements[a]->size() > elements[b]->size(); });

    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k; (k = next++) < order.size();) results[order[k]] = EncodeOne(*elements[order[k]], fast);
    };
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned>(threads, static_cast<unsigned>(elements.size()));
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t) {
        // A thread the system refuses only slows packing: this one does the rest.
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& worker : workers) worker.join();
    return results;
}
