// The global anisotropy limits: stored first, checked after.
#include <gtest/gtest.h>

#include "Runtime/Textures/AnisoLimits.h"
#include "Tests/Support/LogCapture.h"

// Sets limits of 0 and 20, which each log one message yet read back unchanged, then 1 and 16, the
// outermost values that log nothing.
TEST(AnisoLimits, OutOfRangeLimitsAreLoggedAndKept)
{
    LogCapture log;
    SetAnisoLimits(0, 20);
    int minimum = -1;
    int maximum = -1;
    GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(0, minimum);
    EXPECT_EQ(20, maximum);
    EXPECT_EQ(1u, log.Count("gUserMinAniso < 1"));
    EXPECT_EQ(1u, log.Count("gUserMaxAniso > 16"));

    // The two earlier messages would otherwise fail the check for silence.
    log.Clear();
    SetAnisoLimits(1, 16);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(1, GetAnisoLimits().minimum);
    EXPECT_EQ(16, GetAnisoLimits().maximum);
}
