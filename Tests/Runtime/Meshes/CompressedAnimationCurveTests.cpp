// Compressed rotation curves: key times in hundredths, one slope set when
// the slopes agree, and curves with keys before 0 left uncompressed.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Meshes/CompressedAnimationCurve.h"

namespace
{
// All keys share one unit quaternion (0.36 + 0.64 = 1) and one in-slope. The out-slope either
// equals it or has the opposite sign, which decides whether one slope set is enough. The two wrap
// modes differ, so swapping them would be noticed.
AnimationCurveQuaternion MakeCurve(const std::vector<float>& times, bool equalSlopes)
{
    std::vector<AnimationCurveQuaternion::Key> keys;
    for (size_t i = 0; i < times.size(); ++i)
    {
        AnimationCurveQuaternion::Key key(times[i], Quaternionf(0, 0.6f, 0, 0.8f));
        key.inSlope = Quaternionf(0.5f, 0, 0, 0);
        key.outSlope = equalSlopes ? key.inSlope : Quaternionf(-0.5f, 0, 0, 0);
        keys.push_back(key);
    }
    AnimationCurveQuaternion curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    curve.SetPreInfinity(kWrapRepeat);
    curve.SetPostInfinity(kWrapPingPong);
    return curve;
}
}  // namespace

TEST(CompressedAnimationCurve, RoundTripKeepsTimesValuesSlopesAndModes)
{
    for (bool equalSlopes : {true, false})
    {
        SCOPED_TRACE(equalSlopes);
        // The times are whole hundredths (0, 50 and 125), so they come back exactly, unlike the
        // quantised values and slopes.
        const AnimationCurveQuaternion curve = MakeCurve({0.0f, 0.5f, 1.25f}, equalSlopes);
        CompressedAnimationCurve compressed;
        ASSERT_TRUE(compressed.CompressQuaternionCurve(curve));
        // Three keys with four components make 12 items for one slope set and 24 when in and out
        // slopes are stored apart.
        EXPECT_EQ(equalSlopes ? 12u : 24u, compressed.m_Slopes.numItems);
        AnimationCurveQuaternion decoded;
        ASSERT_TRUE(compressed.DecompressQuaternionCurve(decoded));
        ASSERT_EQ(3, decoded.GetKeyCount());
        EXPECT_FLOAT_EQ(1.25f, decoded.GetKey(2).time);
        EXPECT_NEAR(0.6f, decoded.GetKey(1).value.y, 0.002f);
        EXPECT_NEAR(0.8f, decoded.GetKey(1).value.w, 0.002f);
        EXPECT_NEAR(0.5f, decoded.GetKey(0).inSlope.x, 0.02f);
        // With a single set stored, the out-slope has to be filled from the in-slopes.
        EXPECT_NEAR(equalSlopes ? 0.5f : -0.5f, decoded.GetKey(0).outSlope.x, 0.02f);
        EXPECT_EQ(kWrapRepeat, decoded.GetPreInfinity());
        EXPECT_EQ(kWrapPingPong, decoded.GetPostInfinity());
    }
}

TEST(CompressedAnimationCurve, KeysBeforeZeroStayUncompressed)
{
    CompressedAnimationCurve compressed;
    EXPECT_FALSE(compressed.CompressQuaternionCurve(MakeCurve({-0.5f, 1.0f}, true)));
    // The refusal leaves the record empty and not half packed.
    EXPECT_EQ(0u, compressed.m_Times.numItems);
    EXPECT_EQ(0u, compressed.m_Values.numItems);
}

TEST(CompressedAnimationCurve, DisagreeingCountsAreRefused)
{
    CompressedAnimationCurve compressed;
    ASSERT_TRUE(compressed.CompressQuaternionCurve(MakeCurve({0.0f, 1.0f}, true)));
    // Two key times now face three value items where two quaternions are expected.
    compressed.m_Values.numItems = 3;
    // The target starts with a single key of its own, so the count below shows that a refused
    // record leaves the curve alone.
    AnimationCurveQuaternion decoded = MakeCurve({2.0f}, true);
    EXPECT_FALSE(compressed.DecompressQuaternionCurve(decoded));
    EXPECT_EQ(1, decoded.GetKeyCount());
}
