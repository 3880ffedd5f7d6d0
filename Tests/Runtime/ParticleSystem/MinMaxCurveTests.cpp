// Min-max curves, gradients and the particle random numbers: defaults, the
// baked two-segment form and when a curve qualifies for it, ranges, the
// mode-3 constants, the seeded per-particle values, the automatic seed and
// the range map, and both stored forms with the rebake after a read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include "Runtime/Numerics/OptimizedGradient.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/ParticleRandom.h"
#include "Tests/Runtime/ParticleSystem/ParticleTolerances.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{

// An empty list is allowed and gives a curve without keys, a case the baking test relies on.
AnimationCurve CurveOf(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    curve.Assign(keys.begin(), keys.end());
    return curve;
}

TEST(MinMaxCurve, ADefaultCurveIsOneEverywhereInModesZeroAndOne)
{
    for (int16_t mode : {kMinMaxScalar, kMinMaxCurve})
    {
        MinMaxCurve curve;
        curve.minMaxState = mode;
        // The baked form belongs to one mode and one scalar, so it is built again after the mode
        // changes. The random value 0.7 passed below must have no effect, as neither mode picks
        // between two values.
        curve.baked = curve.Bake(curve.scalar);
        EXPECT_TRUE(curve.baked);
        for (float t : {0.0f, 0.3f, 1.0f})
            EXPECT_FLOAT_EQ(1.0f, curve.Evaluate(t, 0.7f)) << mode << " " << t;
        const ValueRange range = curve.GetRange();
        EXPECT_FLOAT_EQ(1.0f, range.min);
        EXPECT_FLOAT_EQ(1.0f, range.max);
    }
}

TEST(BakedCurve, QualifiesWithAtMostThreeKeysFromAboutZeroToAboutOne)
{
    // Two segments can hold three keys at most. Curves with no key or one key are constant, so the
    // key's time does not matter. From two keys on, the ends must lie near 0 and 1: 0.00005 off is
    // accepted, a last key at 0.9 is not.
    const struct
    {
        AnimationCurve curve;
        bool bakes;
    } cases[] = {
        {CurveOf({}), true},
        {CurveOf({Keyframe(0.4f, 2.0f)}), true},
        {CurveOf({Keyframe(0.00005f, 1.0f), Keyframe(0.99995f, 2.0f)}), true},
        {CurveOf({Keyframe(0.0f, 1.0f), Keyframe(0.9f, 2.0f)}), false},
        {CurveOf({Keyframe(0.0f, 1.0f), Keyframe(0.5f, 3.0f), Keyframe(1.0f, 2.0f)}), true},
        {CurveOf({Keyframe(0.0f, 1.0f), Keyframe(0.3f, 2.0f), Keyframe(0.6f, 3.0f), Keyframe(1.0f, 2.0f)}), false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.bakes, BakedCurve::CanBuild(c.curve)) << c.curve.GetKeyCount();
        BakedCurve baked;
        // 42 is a marker in the target. If a refused build had already written some coefficients,
        // it would be gone.
        baked.segment0[3] = 42.0f;
        EXPECT_EQ(c.bakes, baked.Build(c.curve, 1.0f));
        if (!c.bakes)
        {
            EXPECT_EQ(42.0f, baked.segment0[3]) << "a refused build leaves the target as it was";
        }
    }
}

TEST(BakedCurve, FollowsTheCurveItWasBuiltFromTimesTheScale)
{
    Keyframe middle(0.4f, 3.0f);
    // Equal slopes on both sides of the middle key make the curve smooth there, while the two
    // segments still have different coefficients. Picking the wrong segment near the split at 0.4
    // would therefore show in the sampling below.
    middle.inSlope = middle.outSlope = 2.0f;
    AnimationCurve curve = CurveOf({Keyframe(0.0f, 1.0f), middle, Keyframe(1.0f, -1.0f)});
    BakedCurve baked;
    // The scale is folded into the coefficients, so the baked value is compared with twice the
    // curve and nothing is multiplied afterwards.
    ASSERT_TRUE(baked.Build(curve, 2.0f));
    EXPECT_FLOAT_EQ(0.4f, baked.splitTime);
    for (float t = 0.0f; t <= 1.0f; t += 0.05f)
        EXPECT_NEAR(2.0f * curve.Evaluate(t), baked.Evaluate(t), 1e-4f) << t;
}

TEST(MinMaxCurve, FourKeysAreNeverBakedAndEvaluateThroughTheCurve)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxCurve;
    curve.scalar = 2.0f;
    curve.maxCurve = CurveOf({Keyframe(0.0f, 1.0f), Keyframe(0.3f, 2.0f), Keyframe(0.6f, 3.0f), Keyframe(1.0f, 4.0f)});
    curve.baked = curve.Bake(curve.scalar);
    EXPECT_FALSE(curve.baked);
    // Without a baked form the scalar has to be applied during evaluation. The factor 2 would be
    // missing here if only the baked path knew about it.
    EXPECT_NEAR(2.0f * curve.maxCurve.Evaluate(0.45f), curve.Evaluate(0.45f, 0.0f), kTolerance);
}

TEST(MinMaxCurve, TwoConstantsComeFromTheFirstKeysTimesTheScalar)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxTwoScalars;
    curve.scalar = 0.5f;
    // Only the first keys count: 2 * 0.5 = 1 and 6 * 0.5 = 3 are the two ends. The second keys of
    // 100 and -100 would push the value far out of that range if the time 0.9 were used to read
    // the curves.
    curve.minCurve = CurveOf({Keyframe(0.0f, 2.0f), Keyframe(1.0f, 100.0f)});
    curve.maxCurve = CurveOf({Keyframe(0.0f, 6.0f), Keyframe(1.0f, -100.0f)});
    curve.baked = curve.Bake(curve.scalar);
    for (uint32_t seed = 0; seed < 200; ++seed)
    {
        const float value = curve.Evaluate(0.9f, ParticleRandom01(seed, 0x1234));
        EXPECT_GE(value, 1.0f);
        // The upper bound is strict because the random value stays below 1, so the maximum
        // constant itself is not reached.
        EXPECT_LT(value, 3.0f);
    }
    EXPECT_FLOAT_EQ(3.0f, curve.EvaluateMax(0.5f)) << "the rate reads the maximum constant";
}

TEST(MinMaxCurve, TheRangeFindsTheCurvesTurningPoint)
{
    // Both end keys are 0, so a range taken from the keys alone would be 0 to 0. The peak is found
    // only by solving for the turning point inside the segment.
    Keyframe start(0.0f, 0.0f), end(1.0f, 0.0f);
    start.outSlope = 4.0f;
    end.inSlope = -4.0f;
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxCurve;
    curve.scalar = -2.0f;
    curve.maxCurve = CurveOf({start, end});
    // The hump 4t(1 − t) peaks at 1 for t = 0.5; the negative scalar turns it over.
    const ValueRange range = curve.GetRange();
    // A negative scalar swaps the roles: the peak 1 * -2 becomes the minimum and the ends at 0
    // become the maximum. Scaling without the swap would return a range with min above max.
    EXPECT_NEAR(-2.0f, range.min, kTolerance);
    EXPECT_NEAR(0.0f, range.max, kTolerance);
}

TEST(ParticleRandom, IsAPureFunctionOfSeedAndOffset)
{
    EXPECT_EQ(ParticleRandom01(77, 0x96AA4DE3u), ParticleRandom01(77, 0x96AA4DE3u));
    EXPECT_EQ(ParticleRandomByte(77, 5), ParticleRandomByte(77, 5));
    std::set<float> values;
    // The multiplication wraps around in 32 bits, which is well defined for unsigned values and
    // spreads the offsets over the whole range. A few equal results among the 64 are tolerated
    // below.
    for (uint32_t offset = 0; offset < 64; ++offset)
    {
        const float value = ParticleRandom01(77, offset * 0x9E3779B9u);
        EXPECT_GE(value, 0.0f);
        EXPECT_LT(value, 1.0f);
        values.insert(value);
    }
    EXPECT_GT(values.size(), 60u) << "different offsets give different values";
    // The generator's first output from a seed is the one-step value.
    ParticleRandomState state;
    // Seed and offset are simply added, so seed 77 with offset 5 starts the generator at 82.
    // Changing how the two are combined would change every value drawn from a stored seed.
    state.Seed(77 + 5u);
    EXPECT_EQ(ParticleRandomBits(77, 5), state.Next());
}

TEST(ParticleRandomDeathTest, TheFirstAutomaticSeedOfAProcessIs4920)
{
    // The threadsafe style runs the binary again for the child, so its seed counter starts fresh.
    // A plain fork would inherit whatever seeds earlier tests in this process had already taken.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const uint32_t first = NextAutoSeed();
            const uint32_t second = NextAutoSeed();
            std::exit(first == 4920u && second == 4921u ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ParticleRandom, LinearRangeMapMapsTheEndsToZeroAndOne)
{
    // The scale is 1 / (6 - 2) = 0.25 and the offset -2 * 0.25 = -0.5, so 2 maps to 0 and 6 to 1.
    const LinearRange map = LinearRangeMap(2.0f, 6.0f);
    EXPECT_FLOAT_EQ(0.25f, map.scale);
    EXPECT_FLOAT_EQ(-0.5f, map.offset);
    EXPECT_FLOAT_EQ(1.0f, 6.0f * map.scale + map.offset);
}

// The stored form of a curve whose scalar and keys differ from the defaults.
struct StoredCurve
{
    float scalar = 3.0f;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;
    int16_t minMaxState = kMinMaxCurve;
    // The type string is the one of the real curve, so the stored data passes for a MinMaxCurve
    // when it is read back.
    static const char* GetTypeString() { return "MinMaxCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(scalar);
        TRANSFER(maxCurve);
        TRANSFER(minCurve);
        TRANSFER(minMaxState);
        // The mode is only two bytes long, so the data is padded here to bring whatever follows
        // back onto an aligned position.
        transfer.Align();
    }
};

TEST(MinMaxCurve, EveryReadBakesAgainWithTheStoredScalar)
{
    for (bool bigEndian : {false, true})
    {
        StoredCurve stored;
        stored.maxCurve = CurveOf({Keyframe(0.0f, 1.0f), Keyframe(1.0f, 3.0f)});
        stored.minCurve = CurveOf({Keyframe(0.0f, 0.0f), Keyframe(1.0f, 0.0f)});
        MinMaxCurve read;
        // The stored form has no baked coefficients, so the read has to build them. Halfway
        // between 1 and 3 the curve is 2, and the scalar 3 makes it 6, both through Evaluate and
        // straight from bakedMax.
        Convert(stored, read, bigEndian);
        EXPECT_EQ(kMinMaxCurve, read.minMaxState);
        EXPECT_TRUE(read.baked);
        EXPECT_NEAR(3.0f * 2.0f, read.Evaluate(0.5f, 0.0f), kTolerance) << bigEndian;
        EXPECT_NEAR(3.0f * 2.0f, read.bakedMax.Evaluate(0.5f), kTolerance) << bigEndian;
    }
}

TEST(MinMaxCurve, AReadLeavesOutKeysThatAreNotFiniteAndFlattensNaNSlopes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    for (bool bigEndian : {false, true})
    {
        StoredCurve stored;
        Keyframe nanSlope(0.5f, 2.0f);
        nanSlope.inSlope = nan;
        Keyframe step(1.0f, 1.0f);
        step.inSlope = infinity;
        // Of the five keys, the ones at 0.25 and 0.75 have values that are not finite and are
        // dropped. The three left, at 0, 0.5 and 1, are few enough to bake, so the read ends up in
        // the baked form after all.
        stored.maxCurve =
            CurveOf({Keyframe(0.0f, 1.0f), Keyframe(0.25f, nan), nanSlope, Keyframe(0.75f, infinity), step});
        stored.minCurve = CurveOf({Keyframe(nan, 0.0f), Keyframe(1.0f, 0.0f)});
        MinMaxCurve read;
        LogCapture log;
        Convert(stored, read, bigEndian);
        EXPECT_TRUE(log.Contains("not finite numbers were left out")) << bigEndian;
        ASSERT_EQ(3, read.maxCurve.GetKeyCount()) << bigEndian;
        EXPECT_EQ(0.5f, read.maxCurve.GetKey(1).time);
        EXPECT_EQ(0.0f, read.maxCurve.GetKey(1).inSlope) << "a NaN slope reads as flat";
        EXPECT_EQ(infinity, read.maxCurve.GetKey(2).inSlope) << "a step stays a step";
        EXPECT_EQ(1, read.minCurve.GetKeyCount());
        EXPECT_TRUE(read.baked);
        // An infinite slope put through the cubic would give NaN, so both paths are sampled
        // before, at and after the middle key and at the step itself.
        for (float t : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f})
        {
            EXPECT_TRUE(std::isfinite(read.Evaluate(t, 0.5f))) << t;
            EXPECT_TRUE(std::isfinite(read.bakedMax.Evaluate(t))) << t;
        }
    }
    StoredCurve clean;
    clean.maxCurve = CurveOf({Keyframe(0.0f, 1.0f), Keyframe(1.0f, 3.0f)});
    MinMaxCurve read;
    LogCapture log;
    Convert(clean, read, false);
    EXPECT_FALSE(log.Contains("not finite")) << "finite keys pass without a word";
}

TEST(MinMaxGradient, ReadsItsModeAndColoursAndAtMostEightKeys)
{
    for (bool bigEndian : {false, true})
    {
        MinMaxGradient stored;
        stored.minMaxState = kMinMaxTwoCurves;
        stored.minColor = ColorRGBA32(0, 0, 0, 0);
        stored.maxColor = ColorRGBA32(200, 100, 50, 255);
        // Twelve and nine keys are more than the table can hold. The read has to cut both counts
        // back to kMaxKeys, or evaluation would run past the end of the key array.
        stored.maxGradient.m_NumColorKeys = 12;
        stored.maxGradient.m_NumAlphaKeys = 9;
        MinMaxGradient read;
        Convert(stored, read, bigEndian);
        EXPECT_EQ(kMinMaxTwoCurves, read.minMaxState);
        EXPECT_EQ(stored.maxColor, read.maxColor);
        EXPECT_EQ(Gradient::kMaxKeys, read.maxGradient.GetColorKeyCount());
        EXPECT_EQ(Gradient::kMaxKeys, read.maxGradient.GetAlphaKeyCount());
        // Mode 2 lerps between the two colours by the random byte.
        EXPECT_EQ(stored.minColor, read.Evaluate(0, 0));
        // The byte 128 weighs as 128/256, a half rounded down: 200, 100 and 50 give 100, 50 and
        // 25, and alpha 255 gives 127 rather than 128.
        EXPECT_EQ(ColorRGBA32(100, 50, 25, 127), read.Evaluate(0, 128));
    }
}

TEST(MinMaxGradient, PreparesTheSecondTableOnlyBetweenTwoGradients)
{
    MinMaxGradient gradient;
    OptimizedGradient tables[2];
    // In its default mode the gradient needs one table, and the second stays at a count of 0, so
    // no work goes into a table that is not read.
    gradient.PrepareEvaluation(tables);
    EXPECT_GT(tables[0].m_Count, 0u);
    EXPECT_EQ(0u, tables[1].m_Count);
    // Gradients share the mode values with curves, but the names do not carry over: for a gradient
    // this mode picks between two gradients, while kMinMaxTwoCurves picks between two colours.
    gradient.minMaxState = kMinMaxTwoScalars;
    gradient.PrepareEvaluation(tables);
    EXPECT_GT(tables[1].m_Count, 0u);
}
}  // namespace
