// The float animation curve: evaluation inside and outside its keys by every
// wrap mode, the segment search, both caches, and key editing.
#include "Runtime/Numerics/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Tests/Runtime/Numerics/CurveKeyTimes.h"
#include "Tests/Runtime/Numerics/CurveTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
TEST(AnimationCurve, EvaluatesKeysTangentsAndWrapModes)
{
    struct Case
    {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    } cases[] = {
        {"no keys", MakeCurve({}), 0.5f, 0.0f},
        {"one key before it", MakeCurve({MakeKey(2.0f, 5.0f)}), -3.0f, 5.0f},
        {"one key after it", MakeCurve({MakeKey(2.0f, 5.0f)}), 10.0f, 5.0f},
        {"flat tangents halfway", SmoothStep(), 0.5f, 0.5f},
        {"flat tangents a quarter in", SmoothStep(), 0.25f, 0.15625f},
        {"tangents along the line", MakeCurve({MakeKey(0.0f, 0.0f, 1.0f, 1.0f), MakeKey(1.0f, 1.0f, 1.0f, 1.0f)}), 0.3f,
         0.3f},
        // 1 + 2t − t³/4 between keys (0, 1) leaving with slope 2 and (2, 3) arriving with slope −1.
        {"Hermite tangents", MakeCurve({MakeKey(0.0f, 1.0f, 0.0f, 2.0f), MakeKey(2.0f, 3.0f, -1.0f, 0.0f)}), 1.0f,
         2.75f},
        {"second of three segments",
         MakeCurve({MakeKey(0.0f, 0.0f), MakeKey(1.0f, 1.0f), MakeKey(3.0f, 5.0f)}), 2.0f, 3.0f},
        {"stepped out tangent holds the key",
         MakeCurve({MakeKey(0.0f, 2.0f, 0.0f, kInfinity), MakeKey(1.0f, 7.0f)}), 0.99f, 2.0f},
        {"stepped in tangent holds the earlier key",
         MakeCurve({MakeKey(0.0f, 2.0f), MakeKey(1.0f, 7.0f, kInfinity, 0.0f)}), 0.5f, 2.0f},
        {"step ends at the next key",
         MakeCurve({MakeKey(0.0f, 2.0f, 0.0f, kInfinity), MakeKey(1.0f, 7.0f), MakeKey(2.0f, 7.0f)}), 1.0f, 7.0f},
        {"clamp after", SmoothStep(kWrapClamp, kWrapClamp), 2.0f, 1.0f},
        {"clamp before", SmoothStep(kWrapClamp, kWrapClamp), -5.0f, 0.0f},
        {"repeat after", SmoothStep(kWrapClamp, kWrapRepeat), 1.25f, 0.15625f},
        {"repeat before", SmoothStep(kWrapRepeat, kWrapClamp), -0.75f, 0.15625f},
        {"repeat of later keys",
         MakeCurve({MakeKey(2.0f, 0.0f), MakeKey(4.0f, 1.0f)}, kWrapClamp, kWrapRepeat), 7.0f, 0.5f},
        {"ping-pong after", SmoothStep(kWrapClamp, kWrapPingPong), 1.25f, SmoothStepValue(0.75f)},
        {"ping-pong before", SmoothStep(kWrapPingPong, kWrapClamp), -0.25f, 0.15625f},
        {"ping-pong before, second bounce", SmoothStep(kWrapPingPong, kWrapClamp), -1.25f, SmoothStepValue(0.75f)},
        {"unknown mode repeats", SmoothStep(kWrapClamp, 7), 1.25f, 0.15625f},
        // With no period to wrap, repeat lands on the keys' one time: the first key there.
        {"repeat with every key at one time",
         MakeCurve({MakeKey(1.0f, 3.0f), MakeKey(1.0f, 8.0f)}, kWrapRepeat, kWrapRepeat), 5.0f, 3.0f},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.expected, c.curve.EvaluateWithoutCache(c.time), 1e-5f);
        EXPECT_NEAR(c.expected, c.curve.Evaluate(c.time), 1e-5f);
        // Again from the cache the first call filled.
        EXPECT_NEAR(c.expected, c.curve.Evaluate(c.time), 1e-5f);
    }
}

TEST(AnimationCurve, EvaluateClampIgnoresTheWrapModes)
{
    struct Case
    {
        float time;
        float expected;
    } cases[] = {{-3.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.15625f}, {1.0f, 1.0f}, {1.25f, 1.0f}, {40.0f, 1.0f}};
    AnimationCurve curve = SmoothStep(kWrapPingPong, kWrapRepeat);
    for (const Case& c : cases)
        EXPECT_NEAR(c.expected, curve.EvaluateClamp(c.time), 1e-6f) << c.time;
    EXPECT_EQ(0.0f, MakeCurve({}).EvaluateClamp(1.0f));
    EXPECT_EQ(4.0f, MakeCurve({MakeKey(1.0f, 4.0f)}).EvaluateClamp(-1.0f));
}

TEST(AnimationCurve, WrapTimeBringsTimesIntoTheKeys)
{
    struct Case
    {
        int32_t mode;
        float time;
        float expected;
    } cases[] = {
        {kWrapClamp, -1.0f, 1.0f},    {kWrapClamp, 9.0f, 3.0f},     {kWrapRepeat, 3.5f, 1.5f},
        {kWrapRepeat, 0.5f, 2.5f},    {kWrapRepeat, -4.5f, 1.5f},   {kWrapPingPong, 3.5f, 2.5f},
        {kWrapPingPong, 5.5f, 1.5f},  {kWrapPingPong, 0.5f, 1.5f},  {kWrapPingPong, -1.5f, 2.5f},
        {kWrapRepeat, 2.0f, 2.0f},
    };
    for (const Case& c : cases)
    {
        const AnimationCurve curve = MakeCurve({MakeKey(1.0f, 0.0f), MakeKey(3.0f, 0.0f)}, c.mode, c.mode);
        EXPECT_FLOAT_EQ(c.expected, curve.WrapTime(c.time)) << "mode " << c.mode << " time " << c.time;
    }
}

TEST(AnimationCurve, RangeIsTheFirstAndLastKeyTime)
{
    EXPECT_EQ(std::make_pair(kInfinity, -kInfinity), MakeCurve({}).GetRange());
    EXPECT_EQ(std::make_pair(-1.0f, 4.0f), MakeCurve({MakeKey(-1.0f, 0.0f), MakeKey(4.0f, 0.0f)}).GetRange());
}

TEST(AnimationCurve, SegmentSearchGivesTheSameKeysWhateverTheCacheHint)
{
    const AnimationCurve curve = MakeCurve({MakeKey(0.0f, 0.0f), MakeKey(1.0f, 0.0f), MakeKey(2.0f, 0.0f),
                                            MakeKey(3.0f, 0.0f), MakeKey(4.0f, 0.0f), MakeKey(5.0f, 0.0f)});
    struct Case
    {
        float time;
        int lhs, rhs;
    } cases[] = {{-1.0f, 0, 0}, {0.0f, 0, 1},  {0.5f, 0, 1}, {1.0f, 1, 2},
                 {2.5f, 2, 3},  {4.99f, 4, 5}, {5.0f, 5, 5}, {7.0f, 5, 5}};
    for (int hint : {-1, 0, 1, 2, 3, 4, 5, 99})
    {
        CurveCache cache;
        cache.index = hint;
        for (const Case& c : cases)
        {
            int lhs = -2, rhs = -2;
            curve.FindIndexForSampling(cache, c.time, lhs, rhs);
            EXPECT_EQ(c.lhs, lhs) << "hint " << hint << " time " << c.time;
            EXPECT_EQ(c.rhs, rhs) << "hint " << hint << " time " << c.time;
        }
    }
}

TEST(AnimationCurve, SegmentOutsideTheKeysIsRefused)
{
    const AnimationCurve curve = SmoothStep();
    for (auto [lhs, rhs] : {std::pair{-1, 0}, std::pair{0, 2}, std::pair{2, 1}})
    {
        CurveCache cache;
        cache.index = 1;
        cache.constant = 3.0f;
        LogCapture log;
        curve.CalculateCacheData(cache, lhs, rhs, 0.0f);
        EXPECT_EQ(1u, log.Count("is outside its 2 keys"));
        EXPECT_EQ(0, cache.index);
        EXPECT_EQ(kInfinity, cache.time);
        EXPECT_EQ(0.0f, cache.constant);
    }
}

class AnimationCurveCache : public testing::Test
{
protected:
    AnimationCurve m_Curve = MakeCurve({MakeKey(0.0f, 0.0f), MakeKey(1.0f, 1.0f), MakeKey(3.0f, 5.0f)});

    void ExpectCache(const CurveCache& cache, int index, float time, float timeEnd)
    {
        EXPECT_EQ(index, cache.index);
        EXPECT_FLOAT_EQ(time, cache.time);
        EXPECT_FLOAT_EQ(timeEnd, cache.timeEnd);
    }

    void ExpectBothReset()
    {
        ExpectCache(m_Curve.GetCache(), 0, kInfinity, kInfinity);
        ExpectCache(m_Curve.GetClampCache(), 0, kInfinity, kInfinity);
    }

    void FillBoth()
    {
        m_Curve.Evaluate(2.0f);
        m_Curve.EvaluateClamp(0.5f);
    }
};

TEST_F(AnimationCurveCache, HoldsTheSegmentOfTheLastTime)
{
    ExpectBothReset();
    m_Curve.Evaluate(2.0f);
    ExpectCache(m_Curve.GetCache(), 1, 1.0f, 3.0f);
    m_Curve.Evaluate(0.5f);
    ExpectCache(m_Curve.GetCache(), 0, 0.0f, 1.0f);
    // The clamp cache is separate.
    ExpectCache(m_Curve.GetClampCache(), 0, kInfinity, kInfinity);
    m_Curve.EvaluateClamp(2.0f);
    ExpectCache(m_Curve.GetClampCache(), 1, 1.0f, 3.0f);
    ExpectCache(m_Curve.GetCache(), 0, 0.0f, 1.0f);
}

TEST_F(AnimationCurveCache, IsReusedWhileItHoldsTheTime)
{
    // Before the keys the clamp cache reaches 1000 back from the first miss,
    // so a later time inside it must not move it.
    m_Curve.Evaluate(-1.0f);
    ExpectCache(m_Curve.GetCache(), 0, -1001.0f, 0.0f);
    EXPECT_EQ(0.0f, m_Curve.Evaluate(-5.0f));
    ExpectCache(m_Curve.GetCache(), 0, -1001.0f, 0.0f);
    m_Curve.Evaluate(-2000.0f);
    ExpectCache(m_Curve.GetCache(), 0, -3000.0f, 0.0f);

    m_Curve.EvaluateClamp(7.0f);
    ExpectCache(m_Curve.GetClampCache(), 0, 3.0f, kInfinity);
    EXPECT_EQ(5.0f, m_Curve.EvaluateClamp(1e9f));
}

TEST_F(AnimationCurveCache, RepeatedSegmentsAreCachedWhereTheTimeLies)
{
    m_Curve.SetPostInfinity(kWrapRepeat);
    EXPECT_NEAR(SmoothStepValue(0.5f), m_Curve.Evaluate(3.5f), 1e-6f);
    ExpectCache(m_Curve.GetCache(), 0, 3.0f, 4.0f);
    EXPECT_NEAR(SmoothStepValue(0.75f), m_Curve.Evaluate(3.75f), 1e-6f);
}

TEST_F(AnimationCurveCache, PingPongLeavesTheCacheAlone)
{
    m_Curve.SetPostInfinity(kWrapPingPong);
    m_Curve.Evaluate(0.5f);
    EXPECT_NEAR(5.0f - 4.0f * SmoothStepValue(0.25f), m_Curve.Evaluate(3.5f), 1e-5f);
    ExpectCache(m_Curve.GetCache(), 0, 0.0f, 1.0f);
}

TEST_F(AnimationCurveCache, EveryChangeOfTheKeysResetsBothCaches)
{
    FillBoth();
    EXPECT_EQ(1, m_Curve.AddKey(MakeKey(0.5f, 0.0f)));
    ExpectBothReset();

    FillBoth();
    m_Curve.RemoveKeys(1, 2);
    ExpectBothReset();

    FillBoth();
    ScaleCurveTime(m_Curve, 2.0f);
    ExpectBothReset();

    FillBoth();
    const Keyframe key = MakeKey(0.0f, 1.0f);
    m_Curve.Assign(&key, &key + 1);
    ExpectBothReset();
}

TEST(AnimationCurve, AddKeyInsertsInTimeOrderOnce)
{
    AnimationCurve curve = MakeCurve({MakeKey(0.0f, 0.0f), MakeKey(2.0f, 0.0f)});
    EXPECT_EQ(1, curve.AddKey(MakeKey(1.0f, 5.0f)));
    EXPECT_EQ(3, curve.AddKey(MakeKey(3.0f, 0.0f)));
    EXPECT_EQ(0, curve.AddKey(MakeKey(-1.0f, 0.0f)));
    EXPECT_EQ(-1, curve.AddKey(MakeKey(1.0f, 9.0f)));
    EXPECT_EQ((std::vector<float>{-1, 0, 1, 2, 3}), KeyTimes(curve));
    EXPECT_EQ(5.0f, curve.GetKey(2).value);

    for (float time : {std::nanf(""), kInfinity, -kInfinity})
    {
        LogCapture log;
        EXPECT_EQ(-1, curve.AddKey(MakeKey(time, 0.0f)));
        EXPECT_EQ(1u, log.Count("Cannot add an animation curve key"));
    }
    EXPECT_EQ(5, curve.GetKeyCount());
}

TEST(AnimationCurve, RemoveKeysTakesAValidRangeOnly)
{
    struct Case
    {
        int first, end;
        std::vector<float> remaining;
    } cases[] = {
        {1, 3, {0, 3, 4}}, {0, 5, {}}, {2, 2, {0, 1, 2, 3, 4}},
        {-1, 1, {0, 1, 2, 3, 4}}, {3, 2, {0, 1, 2, 3, 4}}, {4, 6, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases)
    {
        AnimationCurve curve = MakeCurve({MakeKey(0.0f, 0.0f), MakeKey(1.0f, 0.0f), MakeKey(2.0f, 0.0f),
                                          MakeKey(3.0f, 0.0f), MakeKey(4.0f, 0.0f)});
        LogCapture log;
        curve.RemoveKeys(c.first, c.end);
        const bool valid = c.first >= 0 && c.first <= c.end && c.end <= 5;
        EXPECT_EQ(c.remaining, KeyTimes(curve)) << c.first << ", " << c.end;
        EXPECT_EQ(valid ? 0u : 1u, log.Count("Cannot remove animation curve keys")) << c.first << ", " << c.end;
    }
}

TEST(AnimationCurve, ScaleCurveTimeStretchesTheSameShape)
{
    AnimationCurve curve = MakeCurve({MakeKey(0.0f, 1.0f, 0.0f, 2.0f), MakeKey(2.0f, 3.0f, -1.0f, kInfinity),
                                      MakeKey(3.0f, 0.0f)});
    const AnimationCurve original = curve;
    ScaleCurveTime(curve, 4.0f);
    EXPECT_EQ((std::vector<float>{0, 8, 12}), KeyTimes(curve));
    EXPECT_EQ(0.5f, curve.GetKey(0).outSlope);
    EXPECT_EQ(-0.25f, curve.GetKey(1).inSlope);
    EXPECT_EQ(kInfinity, curve.GetKey(1).outSlope);
    for (float t : {0.0f, 0.7f, 1.0f, 1.9f, 2.5f, 3.0f})
        EXPECT_NEAR(original.EvaluateWithoutCache(t), curve.EvaluateWithoutCache(4.0f * t), 1e-5f) << t;

    for (float factor : {0.0f, -1.0f, std::nanf(""), kInfinity})
    {
        LogCapture log;
        ScaleCurveTime(curve, factor);
        EXPECT_EQ(1u, log.Count("Cannot scale an animation curve's time")) << factor;
        EXPECT_EQ((std::vector<float>{0, 8, 12}), KeyTimes(curve));
    }
}

// Keys read from a file need not be in order or even numbers: evaluation
// must stay inside the keys whatever they hold.
TEST(AnimationCurve, KeysOutOfOrderOrNotNumbersEvaluateSafely)
{
    const float nan = std::nanf("");
    const std::vector<Keyframe> keySets[] = {
        {MakeKey(3.0f, 1.0f), MakeKey(1.0f, 2.0f), MakeKey(2.0f, 3.0f), MakeKey(0.0f, 4.0f)},
        {MakeKey(nan, 1.0f), MakeKey(1.0f, 2.0f), MakeKey(nan, 3.0f)},
        {MakeKey(0.0f, 1.0f), MakeKey(nan, nan, nan, nan), MakeKey(-1.0f, 2.0f)},
    };
    for (const std::vector<Keyframe>& keys : keySets)
    {
        for (int32_t mode : {kWrapPingPong, kWrapRepeat, kWrapClamp})
        {
            AnimationCurve curve = MakeCurve(keys, mode, mode);
            for (float t : {-7.5f, -1.0f, 0.0f, 0.5f, 1.5f, 2.5f, 3.0f, 9.0f, nan, kInfinity, -kInfinity})
            {
                curve.Evaluate(t);
                curve.EvaluateClamp(t);
                curve.EvaluateWithoutCache(t);
            }
            ASSERT_GE(curve.GetCache().index, 0);
            ASSERT_LT(curve.GetCache().index, curve.GetKeyCount());
        }
    }
}
}  // namespace
