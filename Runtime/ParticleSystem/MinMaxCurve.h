// MinMaxCurve: a particle setting that is a constant, a curve over
// normalized time, or a random choice between two constants or two curves,
// all times one scalar; with the two-segment cubic form the per-particle
// loops evaluate without a key search. MinMaxGradient is the same for
// colours.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/AnimationCurve.h"
#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Gradient.h"

struct OptimizedGradient;

enum MinMaxState : int16_t
{
    kMinMaxScalar = 0,
    kMinMaxCurve = 1,
    kMinMaxTwoCurves = 2,
    kMinMaxTwoScalars = 3,
};

// The cubic a·u³ + b·u² + c·u + d of the segment between two keys, in the
// segment's own time u (flat for a stepped segment), as {a, b, c, d}.
void GetSegmentCubic(const Keyframe& from, const Keyframe& to, float out[4]);

// A curve of at most three keys on [0, 1] as two cubics split at the middle key.
struct BakedCurve
{
    float segment0[4] = {0, 0, 0, 0};
    float segment1[4] = {0, 0, 0, 0};
    float splitTime = 1.0f;
    float segment0Integral = 0.0f;

    // Fewer than two keys, or two or three keys from about 0 to about 1.
    static bool CanBuild(const AnimationCurve& curve);
    // False, leaving this as it was, for a curve that cannot be built.
    bool Build(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const
    {
        if (t <= splitTime)
            return ((segment0[0] * t + segment0[1]) * t + segment0[2]) * t + segment0[3];
        const float u = t - splitTime;
        return ((segment1[0] * u + segment1[1]) * u + segment1[2]) * u + segment1[3];
    }

    // In place (CurveIntegration.cpp): after Integrate, EvaluateIntegral(t)
    // is the integral from 0 to t of the curve as it stood; after
    // PrepareDoubleIntegral, EvaluateDoubleIntegral(t) is the double one.
    void Integrate();
    void PrepareDoubleIntegral();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
};

struct PiecewiseCubic;

struct ValueRange
{
    float min;
    float max;
};

class MinMaxCurve
{
public:
    static const char* GetTypeString() { return "MinMaxCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve();

    // Rebuilds both baked forms scaled by `scale`; the result is the baked flag.
    bool Bake(float scale);
    // Smallest and largest value over [0, 1] of the max curve, with the min
    // curve in the two random modes, times the scalar, whatever the mode.
    ValueRange GetRange() const;
    // Both curves as piecewise cubics scaled by the scalar, the min form from
    // the min curve in the two random modes; false when a curve needs more
    // segments than the form holds (CurveIntegration.cpp).
    bool BuildPiecewise(PiecewiseCubic& max, PiecewiseCubic& min) const;
    // The smallest and largest value over t in [0, 1] of the integral, and
    // of the double integral, from 0 to t of either side of the curve.
    ValueRange GetIntegralRange() const;
    ValueRange GetDoubleIntegralRange() const;

    // The full evaluation at normalized time t with random value r.
    float Evaluate(float t, float r);
    // The maximum side only, no random value (the emission rate's reading).
    float EvaluateMax(float t);

    static constexpr float kDefaultScalar = 1.0f;
    float scalar = kDefaultScalar;
    int16_t minMaxState = kMinMaxScalar;
    bool baked = false;
    BakedCurve bakedMax;
    BakedCurve bakedMin;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;

private:
    float FirstKeyValue(const AnimationCurve& curve) const;
};

// The smallest and largest value of a curve over its keys' segments.
ValueRange GetCurveRange(const AnimationCurve& curve);

// Leaves out the keys whose time or value is not a finite number and reads
// a NaN slope as flat (an infinite slope is a step and stays); true when
// the curve was changed. Read curves go through this before they are
// baked, so no stored NaN reaches the particles.
bool DropNonFiniteKeys(AnimationCurve& curve);

class MinMaxGradient
{
public:
    static const char* GetTypeString() { return "MinMaxGradient"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // At 16-bit gradient time `time` with the random byte b.
    ColorRGBA32 Evaluate(uint32_t time, uint8_t b) const;
    // The key table of the max gradient, and in mode 3 that of the min
    // gradient in tables[1].
    void PrepareEvaluation(OptimizedGradient* tables) const;

    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA32 minColor{255, 255, 255, 255};
    ColorRGBA32 maxColor{255, 255, 255, 255};
    int16_t minMaxState = kMinMaxScalar;
};

// Per channel (a × (256 − f) + b × f) >> 8, f = b/256 as a byte.
ColorRGBA32 LerpColor(ColorRGBA32 a, ColorRGBA32 b, uint8_t factor);
// The tint of a particle colour: (c × (k + 1)) >> 8 per channel, so k = 255
// keeps c and k = 0 gives 0.
ColorRGBA32 MultiplyColor(ColorRGBA32 c, ColorRGBA32 k);
