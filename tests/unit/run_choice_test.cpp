#include "core/run_choice.h"

#include <gtest/gtest.h>

namespace {
struct ChoiceCase {
    int pieces;
    size_t elements;
    SetupRun run;
};

TEST(ChooseRun, Table) {
    const ChoiceCase cases[] = {
        {3, 0, SetupRun::Cleanup},   {3, 1, SetupRun::Cleanup},   {3, 11, SetupRun::Cleanup},
        {0, 1, SetupRun::Uninstall}, {1, 1, SetupRun::Uninstall}, {2, 1, SetupRun::Uninstall},
        {1, 5, SetupRun::Install},   {1, 11, SetupRun::Install},  {0, 2, SetupRun::Install},
        {2, 11, SetupRun::Install},
    };
    for (const ChoiceCase& c : cases)
        EXPECT_EQ(ChooseRun(c.pieces, c.elements), c.run) << c.pieces << " pieces, " << c.elements << " elements";
}

TEST(IsCleanupCommandLine, OnlyThreePieces) {
    for (int pieces = 0; pieces <= 3; ++pieces) EXPECT_EQ(IsCleanupCommandLine(pieces), pieces == 3);
}
}  // namespace
