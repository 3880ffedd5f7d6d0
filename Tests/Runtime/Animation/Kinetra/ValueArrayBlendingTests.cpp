// Value-set blending: the weighted blend with and without defaults, layers
// stacked over override and additive, the additive differences, and the
// normalisation of rotations.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Runtime/Animation/Kinetra/ValueArrayBlending.h"
#include "Tests/Runtime/Animation/Kinetra/ValueSetFixtures.h"

namespace
{
using namespace kinetra;
using valuesets::RecordedAllocator;
using valuesets::ValueSet;

// Fills value arrays with known numbers, runs the blending functions on them and compares the
// results with hand-worked ones. WeightedBlendValues mixes several inputs at once.
// ApplyLayerToValues stacks one layer per call, and the `unwritten` mask carries from call to call
// which values still start from the defaults. SubtractReferenceValues makes the differences that
// AddWeightedValueDifference puts back. Rotations are mostly compared lane by lane, so a result of
// the opposite sign fails even though it is the same rotation.
constexpr float kTolerance = 1e-6f;
// Sine and cosine of 45 degrees: with this in one axis and in w, a quaternion is a quarter turn.
const float kHalfRoot2 = std::sqrt(0.5f);

// One value of each blended kind, and a bool the blends leave alone.
class ValueBlending : public testing::Test
{
protected:
    ValueBlending()
        : set({{1, kPositionValueType, 0},
               {2, kRotationValueType, 0},
               {3, kScaleValueType, 0},
               {4, kFloatValueType, 0},
               {5, kIntValueType, 0},
               {6, kBoolValueType, 0}},
              allocator)
    {}
    // A set whose values are all `v` (rotation `q`, integer `n`).
    ValueArray& Filled(float v, math::float4 q, int32_t n)
    {
        // Each call takes another array from the set, so earlier ones stay usable as separate
        // inputs. The bool is not set here; tests that watch it set it themselves.
        ValueArray& values = set.Values();
        values.m_PositionValues[0] = {v, v, v, 0};
        values.m_QuaternionValues[0] = q;
        values.m_ScaleValues[0] = {v, v, v, 1};
        values.m_FloatValues[0] = v;
        values.m_IntValues[0] = n;
        return values;
    }

    RecordedAllocator allocator;
    ValueSet set;
};

void ExpectNear(const math::float4& expected, const math::float4& actual, float tolerance = kTolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
    EXPECT_NEAR(expected.w, actual.w, tolerance);
}

// The distance in units of the last place between two floats of one sign.
int64_t UlpDistance(float a, double exact)
{
    // The exact value is rounded to float first, so a distance of 0 means the correctly rounded
    // result.
    const auto expected = static_cast<float>(exact);
    // Floats of one sign are ordered like their bit patterns, so neighbours differ by 1. The
    // subtraction needs 64 bits because patterns of different sign can be too far apart for
    // int32_t: 0 and -0 differ by 2^31.
    return std::abs(int64_t(std::bit_cast<int32_t>(a)) - int64_t(std::bit_cast<int32_t>(expected)));
}

TEST_F(ValueBlending, WeightsBelowOneAreCompletedByTheDefaults)
{
    const math::float4 identity{0, 0, 0, 1};
    ValueArray& defaults = Filled(8.0f, identity, 0);
    ValueArray& a = Filled(2.0f, identity, 1);
    ValueArray& b = Filled(4.0f, identity, 2);
    const ValueArray* inputs[] = {&a, &b};
    ValueArrayMask& mask = set.Mask();
    struct Case
    {
        float weights[2];
        const ValueArray* defaults;
        float expected;
    };
    // The inputs give 0.25 × 2 + 0.25 × 4 = 1.5, and the defaults fill the missing 0.5 with 4,
    // making 5.5. When the weights sum to 2, the defaults' share stops at 0; a share of -1 would
    // give 6 - 8 = -2.
    const Case cases[] = {
        {{0.25f, 0.25f}, &defaults, 0.25f * 2 + 0.25f * 4 + 0.5f * 8},
        {{0.25f, 0.25f}, nullptr, 0.25f * 2 + 0.25f * 4},
        {{0.5f, 0.5f}, &defaults, 3.0f},
        // Above 1 the sum is not rescaled.
        {{1.0f, 1.0f}, &defaults, 6.0f},
    };
    for (const Case& c : cases)
    {
        ValueArray& output = set.Values();
        output.m_BoolValues[0] = true;
        WeightedBlendValues(c.defaults, output, inputs, c.weights, 2, mask);
        SCOPED_TRACE(testing::Message() << c.weights[0] << " + " << c.weights[1]
                                        << (c.defaults ? " and defaults" : ""));
        EXPECT_FLOAT_EQ(c.expected, output.m_PositionValues[0].x);
        EXPECT_FLOAT_EQ(c.expected, output.m_ScaleValues[0].y);
        EXPECT_FLOAT_EQ(c.expected, output.m_FloatValues[0]);
        EXPECT_TRUE(output.m_BoolValues[0]);
        // The rotation is normalised whatever the weights sum to, so it stays of unit length even
        // at 0.5 without defaults.
        ExpectNear(identity, output.m_QuaternionValues[0]);
    }
}

TEST_F(ValueBlending, IntegersComeFromTheHeaviestInput)
{
    ValueArray& a = Filled(0, {0, 0, 0, 1}, 10);
    ValueArray& b = Filled(0, {0, 0, 0, 1}, 20);
    ValueArray& c = Filled(0, {0, 0, 0, 1}, 30);
    const ValueArray* inputs[] = {&a, &b, &c};
    ValueArrayMask& mask = set.Mask();
    // The second and third inputs tie at 0.5 and the earlier one wins, so the result is 20 and not
    // 30.
    const float weights[] = {0.3f, 0.5f, 0.5f};
    ValueArray& output = set.Values();
    WeightedBlendValues(nullptr, output, inputs, weights, 3, mask);
    EXPECT_EQ(20, output.m_IntValues[0]);
    // One input gives its integers whatever its weight; an unmasked one is kept.
    const float none[] = {0.0f};
    WeightedBlendValues(nullptr, output, inputs + 2, none, 1, mask);
    EXPECT_EQ(30, output.m_IntValues[0]);
    mask.masks[kIntValues][0] = 0;
    // The sole input is now `a`, whose 10 would replace the 30 if the mask were ignored.
    WeightedBlendValues(nullptr, output, inputs, weights, 1, mask);
    EXPECT_EQ(30, output.m_IntValues[0]);
}

TEST_F(ValueBlending, OppositeQuaternionsBlendToTheirRotation)
{
    const math::float4 q{0, kHalfRoot2, 0, kHalfRoot2};
    ValueArray& a = Filled(0, q, 0);
    // Added as they stand, the two quaternions cancel to zero, so one has to be flipped to the
    // other's sign before summing. The result keeps the sign of the first input.
    ValueArray& b = Filled(0, {-q.x, -q.y, -q.z, -q.w}, 0);
    const ValueArray* inputs[] = {&a, &b};
    const float weights[] = {0.5f, 0.5f};
    ValueArray& output = set.Values();
    WeightedBlendValues(nullptr, output, inputs, weights, 2, set.Mask());
    ExpectNear(q, output.m_QuaternionValues[0]);
}

// All weights zero and no defaults leave nothing to normalise: the result
// is the identity, not a quaternion of NaNs that later frames would carry.
TEST_F(ValueBlending, AZeroSumOfRotationsIsTheIdentity)
{
    ValueArray& a = Filled(1, {0, 1, 0, 0}, 0);
    const ValueArray* inputs[] = {&a};
    // The weighted sum has length 0, so dividing by its length would be 0 / 0.
    const float weights[] = {0.0f};
    ValueArray& output = set.Values();
    WeightedBlendValues(nullptr, output, inputs, weights, 1, set.Mask());
    const math::float4& q = output.m_QuaternionValues[0];
    EXPECT_EQ(0.0f, q.x);
    EXPECT_EQ(0.0f, q.y);
    EXPECT_EQ(0.0f, q.z);
    EXPECT_EQ(1.0f, q.w);
}

// The refined reciprocal square root lands within 2 ulp of exact arithmetic.
TEST_F(ValueBlending, NormalisedRotationsAreWithinTwoUlpOfExact)
{
    const math::float4 rotations[] = {{1, 2, 3, 4}, {0.001f, 0, 0, 0.002f}, {-300, 20, 0.5f, 7}, {0, 0, 5, 0}};
    for (const math::float4& r : rotations)
    {
        ValueArray& a = Filled(0, r, 0);
        const ValueArray* inputs[] = {&a};
        const float weights[] = {1.0f};
        ValueArray& output = set.Values();
        WeightedBlendValues(nullptr, output, inputs, weights, 1, set.Mask());
        // Worked in double, whose rounding error is far below one float ulp, so it can stand for
        // the exact length.
        const double length = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z + double(r.w) * r.w);
        const math::float4& q = output.m_QuaternionValues[0];
        const float lanes[] = {q.x, q.y, q.z, q.w};
        const float given[] = {r.x, r.y, r.z, r.w};
        for (int c = 0; c < 4; ++c)
            EXPECT_LE(UlpDistance(lanes[c], given[c] / length), 2) << r.x << " lane " << c;
    }
}

TEST_F(ValueBlending, AFullWeightOverrideCopiesTheLayerBitForBit)
{
    ValueArray& defaults = Filled(1.0f, {0, 0, 0, 1}, 1);
    // Not of unit length: a normalisation would show.
    ValueArray& layer = Filled(0.1f, {0.1f, 0.2f, 0.3f, 0.4f}, 5);
    ValueArray& output = Filled(3.0f, {0, 0, 0, 1}, 3);
    output.m_BoolValues[0] = true;
    // Flags of 0 say that earlier layers wrote everything, so the base is the output's 3 and not
    // the default 1. Computing 3 + (0.1 - 3) would lose low bits of 0.1, which is why full weight
    // has to copy.
    ValueArrayMask& unwritten = set.Mask(0);
    ApplyLayerToValues(defaults, layer, set.Mask(), false, output, unwritten, 1.0f);
    EXPECT_EQ(std::bit_cast<uint32_t>(0.1f), std::bit_cast<uint32_t>(output.m_PositionValues[0].y));
    EXPECT_EQ(std::bit_cast<uint32_t>(0.3f), std::bit_cast<uint32_t>(output.m_QuaternionValues[0].z));
    EXPECT_EQ(std::bit_cast<uint32_t>(0.1f), std::bit_cast<uint32_t>(output.m_FloatValues[0]));
    EXPECT_EQ(5, output.m_IntValues[0]);
    EXPECT_TRUE(output.m_BoolValues[0]);
}

TEST_F(ValueBlending, LayersBlendAgainstTheDefaultsUntilWritten)
{
    ValueArray& defaults = Filled(10.0f, {0, 0, 0, 1}, 1);
    ValueArray& layer = Filled(20.0f, {0, 0, 0, 1}, 2);
    ValueArray& output = Filled(0.0f, {0, 0, 0, 1}, 0);
    // Flags of 1 make the defaults the base: 10 + 0.25 × (20 - 10) = 12.5. The output's own 0
    // takes no part; as the base it would give 5.
    ValueArrayMask& unwritten = set.Mask(1);
    ValueArrayMask& everything = set.Mask();
    ApplyLayerToValues(defaults, layer, everything, false, output, unwritten, 0.25f);
    EXPECT_FLOAT_EQ(12.5f, output.m_PositionValues[0].x);
    EXPECT_FLOAT_EQ(12.5f, output.m_FloatValues[0]);
    // A weight of 0.25 is too low for the layer's 2, so the default 1 is written, and the
    // integer's flag is cleared like the others.
    EXPECT_EQ(1, output.m_IntValues[0]);
    for (uint32_t slot = kIntValues; slot < kValueArraySlotCount; ++slot)
        EXPECT_EQ(0, unwritten.masks[slot][0]) << slot;
    // A second, additive layer adds onto what the first wrote.
    ApplyLayerToValues(defaults, layer, everything, true, output, unwritten, 0.5f);
    // The base is now the output: 12.5 + 0.5 × 20 = 22.5. Had the first call left the flags set,
    // the defaults would be the base again and the result 20.
    EXPECT_FLOAT_EQ(22.5f, output.m_PositionValues[0].x);
    EXPECT_FLOAT_EQ(22.5f, output.m_ScaleValues[0].z);
    EXPECT_FLOAT_EQ(22.5f, output.m_FloatValues[0]);
    // A layer's unmasked values stay as they were, unwritten or not.
    ValueArrayMask& nothing = set.Mask(0);
    ValueArrayMask& fresh = set.Mask(1);
    // Even at full weight, a masked-out value is not changed and its flag is not cleared, so a
    // later layer still starts it from the defaults.
    ApplyLayerToValues(defaults, layer, nothing, false, output, fresh, 1.0f);
    EXPECT_FLOAT_EQ(22.5f, output.m_FloatValues[0]);
    EXPECT_EQ(1, fresh.masks[kFloatValues][0]);
}

TEST_F(ValueBlending, IntegersTakeTheLayerAboveHalfWeightOnly)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The layer must weigh strictly more than a half, so 0.5 keeps the default 1. NaN fails the
    // comparison and keeps it too.
    const std::pair<float, int32_t> cases[] = {{0.5f, 1}, {0.5001f, 2}, {nan, 1}};
    ValueArray& defaults = Filled(0, {0, 0, 0, 1}, 1);
    ValueArray& layer = Filled(0, {0, 0, 0, 1}, 2);
    for (const auto& [weight, expected] : cases)
    {
        for (bool additive : {false, true})
        {
            ValueArray& output = set.Values();
            // Each pass needs fresh flags: ones cleared by an earlier pass would make the output's
            // own integer the base in place of the default.
            ApplyLayerToValues(defaults, layer, set.Mask(), additive, output, set.Mask(1), weight);
            EXPECT_EQ(expected, output.m_IntValues[0]) << weight << (additive ? " additive" : "");
        }
    }
}

TEST_F(ValueBlending, AdditiveRotationsComposeOnTheBase)
{
    const math::float4 aboutZ{0, 0, kHalfRoot2, kHalfRoot2};
    const math::float4 aboutX{kHalfRoot2, 0, 0, kHalfRoot2};
    ValueArray& defaults = Filled(0, aboutZ, 0);
    ValueArray& layer = Filled(0, aboutX, 0);
    struct Case
    {
        float weight;
        math::float4 expected;
    };
    // base ⊗ layer, with the base on the left; weight 0 leaves the base.
    const Case cases[] = {{1.0f, {0.5f, 0.5f, 0.5f, 0.5f}}, {0.0f, aboutZ}};
    for (const Case& c : cases)
    {
        ValueArray& output = set.Values();
        ApplyLayerToValues(defaults, layer, set.Mask(), true, output, set.Mask(1), c.weight);
        // With the factors swapped, y would be -0.5, so the first case pins down the order.
        ExpectNear(c.expected, output.m_QuaternionValues[0]);
    }
    // A partial override takes the shorter way to a layer of the other sign.
    ValueArray& negated = Filled(0, {-aboutZ.x, -aboutZ.y, -aboutZ.z, -aboutZ.w}, 0);
    ValueArray& output = set.Values();
    // At weight 0.5 a plain mix of the two would be zero; turning the layer to the base's sign
    // first gives the base back.
    ApplyLayerToValues(defaults, negated, set.Mask(), false, output, set.Mask(1), 0.5f);
    ExpectNear(aboutZ, output.m_QuaternionValues[0]);
}

TEST_F(ValueBlending, DifferencesAreTakenAndAddedBack)
{
    const math::float4 aboutZ{0, 0, kHalfRoot2, kHalfRoot2};
    const math::float4 aboutX{kHalfRoot2, 0, 0, kHalfRoot2};
    ValueArray& reference = Filled(2.0f, aboutZ, 4);
    ValueArray& values = Filled(5.0f, {0.5f, 0.5f, 0.5f, 0.5f}, 9);
    // Works in place: from here on `values` holds differences, 5 - 2 = 3 for the floats, while the
    // integer keeps its 9.
    SubtractReferenceValues(reference, values, set.Mask());
    EXPECT_FLOAT_EQ(3.0f, values.m_PositionValues[0].x);
    EXPECT_FLOAT_EQ(3.0f, values.m_ScaleValues[0].x);
    EXPECT_FLOAT_EQ(0.0f, values.m_ScaleValues[0].w);
    EXPECT_FLOAT_EQ(3.0f, values.m_FloatValues[0]);
    EXPECT_EQ(9, values.m_IntValues[0]);
    // conj(about z) ⊗ (about z ⊗ about x) is about x.
    ExpectNear(aboutX, values.m_QuaternionValues[0]);

    ValueArray& output = Filled(1.0f, aboutZ, 7);
    ValueArray& zero = Filled(0.0f, {0, 0, 0, 1}, 0);
    // The difference is measured from the zero array, so the output's 1 gains 0.5 × (3 - 0) = 1.5.
    AddWeightedValueDifference(values, zero, output, set.Mask(), 0.5f);
    EXPECT_FLOAT_EQ(2.5f, output.m_PositionValues[0].y);
    EXPECT_FLOAT_EQ(2.5f, output.m_FloatValues[0]);
    EXPECT_EQ(7, output.m_IntValues[0]);
    // Half of about x, (0.5·√½, 0, 0, √½) normalised, after about z.
    const float halfX = 0.5f / std::sqrt(1.25f);
    // The length is √½ × √1.25, so √½ cancels. Only the vector part is halved, which makes a turn
    // of about 53 degrees, not the 45 that halving the angle would give.
    const float halfW = 1.0f / std::sqrt(1.25f);
    ExpectNear({kHalfRoot2 * halfX, kHalfRoot2 * halfX, kHalfRoot2 * halfW, kHalfRoot2 * halfW},
               output.m_QuaternionValues[0]);
    ValueArray& unchanged = Filled(1.0f, aboutZ, 7);
    // At weight 0 the vector part vanishes and the rest normalises to the identity, which leaves
    // the output's rotation as it was.
    AddWeightedValueDifference(values, zero, unchanged, set.Mask(), 0.0f);
    ExpectNear(aboutZ, unchanged.m_QuaternionValues[0]);
}
}  // namespace
