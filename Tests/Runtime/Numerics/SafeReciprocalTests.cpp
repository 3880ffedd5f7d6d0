// The guarded reciprocal.
#include <gtest/gtest.h>

#include "Runtime/Numerics/MathConstants.h"

namespace
{
// Divides for 0.25, giving 4, but falls back to 1 for 0.00001, zero and -2.
TEST(SafeReciprocal, SmallAndNegativeValuesGiveOne)
{
    EXPECT_EQ(4.0f, SafeReciprocal(0.25f));
    EXPECT_EQ(1.0f, SafeReciprocal(0.00001f));
    EXPECT_EQ(1.0f, SafeReciprocal(0.0f));
    EXPECT_EQ(1.0f, SafeReciprocal(-2.0f));
}
}  // namespace
