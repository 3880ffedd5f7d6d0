// Baking, ranges and evaluation of the particle value types.
#include "Runtime/ParticleSystem/MinMaxCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Numerics/OptimizedGradient.h"
#include "Runtime/ParticleSystem/ParticleRandom.h"

namespace
{
// How far the first and last key may lie from 0 and 1 for a curve still to be baked.
constexpr float kEndTimeTolerance = 0.0001f;
// Floor for a segment's length, so that two keys at the same time don't divide by zero.
constexpr float kMinSegmentLength = 0.0001f;
constexpr float kRootTolerance = 0.00001f;

struct Cubic
{
    float a, b, c, d;
    float At(float x) const { return ((a * x + b) * x + c) * x + d; }
};

Cubic SegmentCubic(const Keyframe& from, const Keyframe& to)
{
    float c[4];
    GetSegmentCubic(from, to, c);
    return Cubic{c[0], c[1], c[2], c[3]};
}

// Two keys, at exactly 0 and 1, satisfy the end-time test of CanBuild.
AnimationCurve ConstantCurve(float value)
{
    AnimationCurve curve;
    const Keyframe keys[2] = {Keyframe(0.0f, value), Keyframe(1.0f, value)};
    curve.Assign(keys, keys + 2);
    return curve;
}

float LerpFloat(float a, float b, float r) { return (1.0f - r) * a + r * b; }
}  // namespace

// Hermite form: the cubic meets both key values and both slopes. Keys (0, 0) and (1, 1) with flat
// slopes give {-2, 3, 0, 0}, which is 0.5 at u = 0.5. A stepped segment holds the first key's
// value throughout.
void GetSegmentCubic(const Keyframe& from, const Keyframe& to, float out[4])
{
    if (IsStepTangent(from.outSlope, to.inSlope))
    {
        out[0] = out[1] = out[2] = 0.0f;
        out[3] = from.value;
        return;
    }
    const float dt = std::max(to.time - from.time, kMinSegmentLength);
    const float dv = to.value - from.value;
    out[0] = (dt * from.outSlope + dt * to.inSlope - 2.0f * dv) / (dt * dt * dt);
    out[1] = (3.0f * dv - 2.0f * dt * from.outSlope - dt * to.inSlope) / (dt * dt);
    out[2] = from.outSlope;
    out[3] = from.value;
}

// Increments before returning, so the first seed is 4920; the unsigned counter wraps to 0 after
// its largest value.
uint32_t NextAutoSeed()
{
    static uint32_t s_Seed = 4919;
    return ++s_Seed;
}

bool BakedCurve::CanBuild(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count < 2)
        return true;
    if (count > 3)
        return false;
    return std::fabs(curve.GetKey(0).time) <= kEndTimeTolerance &&
           std::fabs(curve.GetKey(count - 1).time - 1.0f) <= kEndTimeTolerance;
}

bool BakedCurve::Build(const AnimationCurve& curve, float scale)
{
    // Checked before the reset below, so a refused curve leaves the earlier form intact.
    if (!CanBuild(curve))
        return false;
    *this = BakedCurve{};
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        // Both segments hold the constant, so either side of the split reads the same value.
        segment0[3] = segment1[3] = curve.GetKey(0).value * scale;
        return true;
    }
    GetSegmentCubic(curve.GetKey(0), curve.GetKey(1), segment0);
    std::copy(segment0, segment0 + 4, segment1);
    // With two keys the split sits at the end, so every t up to 1 reads segment0.
    splitTime = 1.0f;
    if (count == 3)
    {
        GetSegmentCubic(curve.GetKey(1), curve.GetKey(2), segment1);
        splitTime = curve.GetKey(1).time;
    }
    // Scaling the four coefficients scales the cubic's value, so readers of the baked form must
    // not apply the scalar again.
    for (int i = 0; i < 4; ++i)
    {
        segment0[i] *= scale;
        segment1[i] *= scale;
    }
    return true;
}

// Extremes of a cubic segment lie at its ends or where its slope is zero, so those points are
// enough and no sampling is needed. An empty curve returns min = +infinity and max = -infinity,
// which a merge with another range ignores.
ValueRange GetCurveRange(const AnimationCurve& curve)
{
    ValueRange range{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    const int count = curve.GetKeyCount();
    if (count == 0)
        return range;
    auto include = [&range](float value) {
        range.min = std::min(range.min, value);
        range.max = std::max(range.max, value);
    };
    include(curve.GetKey(0).value);
    for (int i = 0; i + 1 < count; ++i)
    {
        const Keyframe& from = curve.GetKey(i);
        const Keyframe& to = curve.GetKey(i + 1);
        const Cubic cubic = SegmentCubic(from, to);
        const float length = to.time - from.time;
        // A turning point outside the segment belongs to the cubic but not to the curve.
        auto includeRoot = [&](float x) {
            if (x >= 0.0f && from.time + x < to.time)
                include(cubic.At(x));
        };
        const float a3 = 3.0f * cubic.a, b2 = 2.0f * cubic.b;
        // Without a cubic term the slope 2b·x + c is linear and has one root at most; without the
        // quadratic term too, the segment is straight and its ends suffice.
        if (std::fabs(a3) < kRootTolerance)
        {
            if (std::fabs(b2) > kRootTolerance)
                includeRoot(-cubic.c / b2);
        }
        else
        {
            // Discriminant of the slope 3a·x² + 2b·x + c; when negative, the segment never turns.
            // For {-2, 3, 0, 0} it is 36, and the roots are 0 and 1.
            const float discriminant = 4.0f * cubic.b * cubic.b - 12.0f * cubic.a * cubic.c;
            if (discriminant >= 0.0f)
            {
                const float root = std::sqrt(discriminant);
                includeRoot((root - b2) / (6.0f * cubic.a));
                includeRoot((-root - b2) / (6.0f * cubic.a));
            }
        }
        // Uses the same length floor as GetSegmentCubic, so the cubic is read at the end it was
        // built for.
        include(cubic.At(std::max(length, kMinSegmentLength)));
    }
    return range;
}

// Builds the forms directly and leaves `baked` false, so Evaluate reads the key curves until a
// caller sets the flag from Bake.
MinMaxCurve::MinMaxCurve() : maxCurve(ConstantCurve(1.0f)), minCurve(ConstantCurve(0.0f))
{
    bakedMax.Build(maxCurve, 1.0f);
    bakedMin.Build(minCurve, 1.0f);
}

bool DropNonFiniteKeys(AnimationCurve& curve)
{
    std::vector<Keyframe> kept;
    kept.reserve(static_cast<size_t>(curve.GetKeyCount()));
    bool changed = false;
    for (int i = 0; i < curve.GetKeyCount(); ++i)
    {
        Keyframe key = curve.GetKey(i);
        if (!std::isfinite(key.time) || !std::isfinite(key.value))
        {
            changed = true;
            continue;
        }
        for (float* slope : {&key.inSlope, &key.outSlope})
        {
            if (std::isnan(*slope))
            {
                *slope = 0.0f;
                changed = true;
            }
        }
        kept.push_back(key);
    }
    // When every key was dropped the curve becomes empty, which Build accepts and bakes to zero.
    if (changed)
        curve.Assign(kept.data(), kept.data() + kept.size());
    return changed;
}

// In the one-sided modes the min form is built from the max curve, so blending the two forms gives
// the same value for any r. The forms depend on the mode, the scalar and the keys: bake again
// after changing one of them.
bool MinMaxCurve::Bake(float scale)
{
    if (!bakedMax.Build(maxCurve, scale))
        return false;
    const bool twoSided = minMaxState == kMinMaxTwoCurves || minMaxState == kMinMaxTwoScalars;
    return bakedMin.Build(twoSided ? minCurve : maxCurve, scale);
}

ValueRange MinMaxCurve::GetRange() const
{
    ValueRange range = GetCurveRange(maxCurve);
    if (minMaxState == kMinMaxTwoCurves || minMaxState == kMinMaxTwoScalars)
    {
        const ValueRange other = GetCurveRange(minCurve);
        range.min = std::min(range.min, other.min);
        range.max = std::max(range.max, other.max);
    }
    // A negative scalar swaps the ends: [1, 3] times -2 gives -2 and -6, returned as {-6, -2}.
    const float low = range.min * scalar, high = range.max * scalar;
    return ValueRange{std::min(low, high), std::max(low, high)};
}

float MinMaxCurve::FirstKeyValue(const AnimationCurve& curve) const
{
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}

// The constant modes come first because they need no time: two constants are the first keys of the
// curves, so scalar 5, keys 0.2 and 1 and r = 0.25 give 2. The baked forms already contain the
// scalar; the key curves are multiplied by it here.
float MinMaxCurve::Evaluate(float t, float r)
{
    if (minMaxState == kMinMaxTwoScalars)
        return LerpFloat(scalar * FirstKeyValue(minCurve), scalar * FirstKeyValue(maxCurve), r);
    if (minMaxState == kMinMaxScalar)
        return scalar;
    if (baked)
        return LerpFloat(bakedMin.Evaluate(t), bakedMax.Evaluate(t), r);
    const float high = scalar * maxCurve.Evaluate(t);
    if (minMaxState == kMinMaxTwoCurves)
        return LerpFloat(scalar * minCurve.Evaluate(t), high, r);
    return high;
}

// Gives what Evaluate gives at r = 1.
float MinMaxCurve::EvaluateMax(float t)
{
    if (minMaxState == kMinMaxScalar)
        return scalar;
    if (minMaxState == kMinMaxTwoScalars)
        return scalar * FirstKeyValue(maxCurve);
    return baked ? bakedMax.Evaluate(t) : scalar * maxCurve.Evaluate(t);
}

// Factor 0 returns a exactly, but factor 255 stops just short of b: from 0 to 255 it gives 254.
ColorRGBA32 LerpColor(ColorRGBA32 a, ColorRGBA32 b, uint8_t factor)
{
    const uint32_t f = factor, g = 256u - factor;
    auto mix = [&](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * g + y * f) >> 8); };
    return ColorRGBA32(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a));
}

ColorRGBA32 MultiplyColor(ColorRGBA32 c, ColorRGBA32 k)
{
    auto product = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * (y + 1u)) >> 8); };
    return ColorRGBA32(product(c.r, k.r), product(c.g, k.g), product(c.b, k.b), product(c.a, k.a));
}

// The modes read differently from those of MinMaxCurve: kMinMaxTwoCurves blends the two plain
// colours, and kMinMaxTwoScalars blends the two gradients. Any other value falls back to maxColor.
ColorRGBA32 MinMaxGradient::Evaluate(uint32_t time, uint8_t b) const
{
    switch (minMaxState)
    {
        case kMinMaxCurve:
            return maxGradient.Evaluate(time);
        case kMinMaxTwoCurves:
            return LerpColor(minColor, maxColor, b);
        case kMinMaxTwoScalars:
            return LerpColor(minGradient.Evaluate(time), maxGradient.Evaluate(time), b);
        default:
            return maxColor;
    }
}

// The caller provides room for two tables in kMinMaxTwoScalars; in the other modes tables[1] is
// left untouched.
void MinMaxGradient::PrepareEvaluation(OptimizedGradient* tables) const
{
    maxGradient.BuildOptimized(tables[0]);
    if (minMaxState == kMinMaxTwoScalars)
        minGradient.BuildOptimized(tables[1]);
}
