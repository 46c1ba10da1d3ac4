#include "install/ad_choice_rule.h"

#include <gtest/gtest.h>

#include "install/ad_runtime_state.h"

// Every payload size the loader can hand over (1 to 11 elements; the packer
// makes 5 or 11) against every probe result.
TEST(AdChoiceRule, Table) {
    const struct {
        int state;
        size_t smallestAvailable;  // the choice is available from this many elements on
    } cases[] = {
        {kAdRuntimeAbsent, 11},          // licence and the five files
        {kAdRuntimeOlderInstalled, 11},  // licence and the five files
        {kAdRuntimeNewerInstalled, 6},   // the licence only
        {kAdRuntimeSameInstalled, 6},    // the licence only
        {kAdRuntimeNotCarried, 6},       // the licence only
    };
    for (const auto& c : cases) {
        for (size_t elements = 0; elements <= 12; ++elements) {
            EXPECT_EQ(AdChoiceAvailable(elements, c.state), elements >= c.smallestAvailable)
                << "state " << c.state << ", " << elements << " elements";
        }
    }
}

TEST(AdChoiceRule, ProductOnlyPayloadNeverOffersTheRuntime) {
    for (int state = kAdRuntimeAbsent; state <= kAdRuntimeNotCarried; ++state)
        EXPECT_FALSE(AdChoiceAvailable(5, state)) << state;
}

TEST(AdChoiceRule, FullPayloadAlwaysOffersTheRuntime) {
    for (int state = kAdRuntimeAbsent; state <= kAdRuntimeNotCarried; ++state)
        EXPECT_TRUE(AdChoiceAvailable(11, state)) << state;
}
