// Compressing a payload's elements side by side.
#include "tools/element_encoding.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/unit/encoding_samples.h"

namespace {
using namespace encoding_samples;

// Threads change when an element is encoded, never its bytes or their order.
TEST(EncodeElements, TheSameSegmentsInTheSameOrderWhateverTheThreads) {
    const std::vector<Bytes> data = {Prose(30000, 1), OwnExecutable(40000), {}, Random(5000, 2), Prose(90000, 4)};
    std::vector<const Bytes*> elements;
    for (const Bytes& d : data) elements.push_back(&d);
    for (bool fast : {true, false}) {
        std::vector<SegmentEncoding> one = EncodeElements(elements, fast, 1);
        std::vector<SegmentEncoding> three = EncodeElements(elements, fast, 3);
        ASSERT_EQ(one.size(), data.size());
        ASSERT_EQ(three.size(), data.size());
        for (size_t k = 0; k < data.size(); ++k) {
            EXPECT_TRUE(one[k].segment == three[k].segment) << k << (fast ? " fast" : "");
            EXPECT_TRUE(DecodesTo(one[k].segment, data[k])) << k;
            if (fast) EXPECT_TRUE(one[k].segment == EncodeSegment(data[k], LooksLikeExecutable(data[k])).segment) << k;
        }
    }
}

TEST(EncodeElements, AnElementOverTheOutputAreaIsRefusedAlone) {
    const Bytes small = Prose(2000, 5), huge(kSegmentMaxOutput + 1, 'h');
    std::vector<SegmentEncoding> results = EncodeElements({&small, &huge, &small}, false, 2);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].ok && results[2].ok);
    EXPECT_FALSE(results[1].ok);
    EXPECT_NE(results[1].error.find("is 500001 bytes"), std::string::npos) << results[1].error;
}
}  // namespace
