// The probe's managed half: flat indexing, arithmetic, exact == and the hash.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Managed/Engine/SphericalHarmonicsL2.h"
#include "Tests/Managed/Engine/ValueTestSupport.h"

namespace
{
using MoxelEngine::Rendering::SphericalHarmonicsL2;
using valuetests::Box;
using valuetests::Raised;

// Fills a probe through channel 0 with the numbers 0 to 26, so that each coefficient's value is
// its own flat index. The tests read that probe back by name and by index pair, add and scale it,
// and compare and hash probes.
SphericalHarmonicsL2 CountingCoefficients()
{
    SphericalHarmonicsL2 sh;
    for (int i = 0; i < 27; ++i)
        sh(0, i) = static_cast<float>(i);
    return sh;
}

TEST(SphericalHarmonicsIndexing, UsesOneFlatIndexOverAllChannels)
{
    SphericalHarmonicsL2 sh = CountingCoefficients();
    // The last blue coefficient is at 2 * 9 + 8 = 26.
    EXPECT_EQ(26.0f, sh.shb8);
    EXPECT_EQ(sh.shb8, sh(2, 8));
    EXPECT_EQ(sh(1, 0), sh(0, 9));  // the parts are not checked separately
    EXPECT_EQ(sh.shg0, sh(1, 0));
    // Channel 3 starts at 27, one past the end, and channel -1 at -9. (2, 9) below also comes to
    // 27.
    for (int rgb : {3, -1})
        EXPECT_EQ("IndexOutOfRangeException: Invalid index!", Raised([&] { sh(rgb, 0) = 1; }));
    EXPECT_EQ("IndexOutOfRangeException: Invalid index!", Raised([&] { return sh(2, 9); }));
    EXPECT_TRUE(sh == CountingCoefficients());
}

TEST(SphericalHarmonicsArithmetic, WorksPerCoefficient)
{
    const SphericalHarmonicsL2 sh = CountingCoefficients();
    const SphericalHarmonicsL2 doubled = sh + sh;
    EXPECT_TRUE(doubled == sh * 2.0f);
    EXPECT_TRUE(doubled == 2.0f * sh);
    EXPECT_EQ(52.0f, doubled.shb8);
}

TEST(SphericalHarmonicsEquality, IsExactSoNaNIsNotEqualToItself)
{
    SphericalHarmonicsL2 sh = CountingCoefficients();
    EXPECT_TRUE(sh.Equals(Box(sh).Get()));
    // NaN differs from itself, so one such coefficient is enough to make both == and Equals fail.
    sh.shg4 = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(sh == sh);
    EXPECT_FALSE(sh.Equals(Box(sh).Get()));
}

TEST(SphericalHarmonicsHash, FoldsEveryCoefficientFromSeventeenByTwentyThree)
{
    SphericalHarmonicsL2 zero{};
    // Each step multiplies by 23 and adds the coefficient's bits. 0.0f has no bits set, so just
    // the 27 multiplications remain; unsigned arithmetic lets them wrap.
    uint32_t expected = 17;
    for (int i = 0; i < 27; ++i)
        expected *= 23;
    EXPECT_EQ(static_cast<int32_t>(expected), zero.GetHashCode());
    // shb8 is folded in last, so the bits of 1.0f are added without a further multiplication.
    zero.shb8 = 1.0f;
    EXPECT_EQ(static_cast<int32_t>(expected + 0x3F800000u), zero.GetHashCode());
}
}  // namespace
