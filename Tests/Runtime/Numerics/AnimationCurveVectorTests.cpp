// The three-component and quaternion curves: each component follows the
// float curve's rules, stepped tangents per component or for the whole
// rotation, and no renormalisation.
#include "Runtime/Numerics/AnimationCurveTpl.h"

#include <gtest/gtest.h>

#include <vector>

#include "Tests/Runtime/Numerics/CurveTestSupport.h"
#include "Tests/Runtime/Numerics/NumericsTestSupport.h"

namespace
{
// Declared without a body, so using a value type that has no list of components fails to compile.
// The lists run in x, y, z, w order, which Spread relies on when it adds its steps.
template <class T>
struct Components;

template <>
struct Components<Vector3f>
{
    static constexpr float Vector3f::*kAll[] = {&Vector3f::x, &Vector3f::y, &Vector3f::z};
};

template <>
struct Components<Quaternionf>
{
    static constexpr float Quaternionf::*kAll[] = {&Quaternionf::x, &Quaternionf::y, &Quaternionf::z, &Quaternionf::w};
};

// A value whose component i is base + i·step.
template <class T>
T Spread(float base, float step)
{
    T value{};
    float offset = 0.0f;
    // Spread<Vector3f>(2, −1) gives (2, 1, 0), and the quaternion form goes on to w = −1. A
    // non-zero step makes the components differ, so a mix-up between them shows.
    for (float T::*component : Components<T>::kAll)
    {
        value.*component = base + offset;
        offset += step;
    }
    return value;
}

// T cannot be deduced from a braced list of keys, so such calls name it, as in
// MakeVectorCurve<Vector3f>({...}).
template <class T>
AnimationCurveTpl<T> MakeVectorCurve(const std::vector<KeyframeTpl<T>>& keys)
{
    AnimationCurveTpl<T> curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

// Empty on purpose: typed tests need a class template that the framework can instantiate once per
// value type.
template <class T>
class MultiComponentCurve : public testing::Test
{
};

using CurveValueTypes = testing::Types<Vector3f, Quaternionf>;
// The type list goes through an alias because the comma inside testing::Types<...> would split the
// macro's arguments.
TYPED_TEST_SUITE(MultiComponentCurve, CurveValueTypes);

TYPED_TEST(MultiComponentCurve, EachComponentFollowsTheFloatCurve)
{
    using T = TypeParam;
    // The segments have different lengths, 1 and 1.5, so a tangent that is not scaled by the
    // segment's length gives a wrong value.
    const std::vector<KeyframeTpl<T>> keys = {
        MakeKey(0.0f, Spread<T>(0.0f, 1.0f), Spread<T>(0.0f, 0.5f), Spread<T>(1.0f, -0.5f)),
        MakeKey(1.0f, Spread<T>(2.0f, -1.0f), Spread<T>(-1.0f, 0.25f), Spread<T>(0.5f, 0.5f)),
        MakeKey(2.5f, Spread<T>(-1.0f, 2.0f), Spread<T>(0.0f, 1.0f), Spread<T>(0.0f, 0.0f)),
    };
    AnimationCurveTpl<T> curve = MakeVectorCurve(keys);
    for (float T::*component : Components<T>::kAll)
    {
        // Rebuilds the curve of one component as a float curve from the same times, values and
        // slopes. The float curve thus serves as the reference, and no expected numbers need to be
        // kept here.
        std::vector<Keyframe> floatKeys;
        for (const KeyframeTpl<T>& key : keys)
            floatKeys.push_back(MakeKey(key.time, key.value.*component, key.inSlope.*component, key.outSlope.*component));
        AnimationCurve floatCurve = MakeCurve(floatKeys);
        // The times cover both sides of the range, each key exactly and the inside of both
        // segments. The vector curve is shared by all components, so its time jumps from 4 back to
        // −1 between passes and the order of queries must not matter.
        for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 1.7f, 2.5f, 4.0f})
            EXPECT_NEAR(floatCurve.EvaluateClamp(t), curve.EvaluateClamp(t).*component, 1e-5f) << t;
    }
    EXPECT_EQ(std::make_pair(0.0f, 2.5f), curve.GetRange());
}

TYPED_TEST(MultiComponentCurve, NoKeysGiveZeroAndOneKeyItsValue)
{
    using T = TypeParam;
    AnimationCurveTpl<T> empty;
    EXPECT_EQ(T{}, empty.EvaluateClamp(1.0f));
    // The inverted pair is an empty range: no time is both at or above the first and at or below
    // the second.
    EXPECT_EQ(std::make_pair(kInfinity, -kInfinity), empty.GetRange());
    AnimationCurveTpl<T> single = MakeVectorCurve<T>({MakeKey(3.0f, Spread<T>(4.0f, 1.0f))});
    // With one key there is no segment to interpolate, so even a time 13 units before it gives the
    // key's value.
    EXPECT_EQ(Spread<T>(4.0f, 1.0f), single.EvaluateClamp(-10.0f));
}

TEST(AnimationCurveVec3, SteppedComponentHoldsWhileTheOthersMove)
{
    KeyframeTpl<Vector3f> first = MakeKey(0.0f, Vector3f(0, 0, 0));
    first.outSlope.y = kInfinity;
    AnimationCurveVec3 curve = MakeVectorCurve<Vector3f>({first, MakeKey(1.0f, Vector3f(1, 2, 4))});
    // Flat tangents put x and z halfway at 0.5, giving 0.5 and 2. The infinite outSlope keeps y at
    // 0 until the next key, where it jumps to 2.
    ExpectVectorNear(Vector3f(0.5f, 0.0f, 2.0f), curve.EvaluateClamp(0.5f), 1e-6f);
    ExpectVectorNear(Vector3f(1.0f, 2.0f, 4.0f), curve.EvaluateClamp(1.0f), 1e-6f);
}

TEST(AnimationCurveQuaternion, OneSteppedComponentHoldsTheWholeRotation)
{
    // Runs 4 components on 2 sides of the segment, 8 cases. Without the step the middle would be
    // (0, 0, 0.5, 0.5), so holding just the marked component would still change the result.
    for (float Quaternionf::*component : Components<Quaternionf>::kAll)
    {
        for (bool onOut : {true, false})
        {
            KeyframeTpl<Quaternionf> first = MakeKey(0.0f, Quaternionf(0, 0, 0, 1));
            KeyframeTpl<Quaternionf> second = MakeKey(1.0f, Quaternionf(0, 0, 1, 0));
            // Refers to the local key, so it must be written before the curve is built: the list
            // below copies both keys.
            Quaternionf& slope = onOut ? first.outSlope : second.inSlope;
            slope.*component = kInfinity;
            AnimationCurveQuaternion curve = MakeVectorCurve<Quaternionf>({first, second});
            EXPECT_EQ(Quaternionf(0, 0, 0, 1), curve.EvaluateClamp(0.5f));
        }
    }
}

TEST(AnimationCurveQuaternion, ValuesAreNotRenormalised)
{
    AnimationCurveQuaternion curve =
        MakeVectorCurve<Quaternionf>({MakeKey(0.0f, Quaternionf(0, 0, 0, 1)), MakeKey(1.0f, Quaternionf(0, 0, 1, 0))});
    const Quaternionf half = curve.EvaluateClamp(0.5f);
    // Each component is halfway between 0 and 1. The length is therefore about 0.707, and
    // renormalising would raise both z and w to that number. Code that needs a unit rotation has
    // to normalise the result itself.
    EXPECT_FLOAT_EQ(0.5f, half.z);
    EXPECT_FLOAT_EQ(0.5f, half.w);
}
} // namespace
