// The integrable forms of particle curves: a piecewise cubic of up to eight
// segments for curves the two-segment baked form cannot hold, with prefix
// integrals for evaluation anywhere in one step, and the cubic root solver
// the value ranges of integrals rely on.
#pragma once

#include <cstdint>

#include "Runtime/ParticleSystem/MinMaxCurve.h"

struct PiecewiseCubic
{
    static constexpr int kMaxSegments = 8;

    // {a, b, c, d} per segment, in the segment's own time u = t - its start.
    float coefficients[kMaxSegments][4] = {};
    // The integral and the double integral from 0 to each segment's start.
    float integralAtStart[kMaxSegments] = {};
    float doubleIntegralAtStart[kMaxSegments] = {};
    // Segment 0 starts at 0, segment k at the end of segment k - 1; the last
    // ends just past 1 so that t = 1 always falls inside.
    float endTime[kMaxSegments] = {};
    int32_t segmentCount = 0;

    // A curve whose keys, with a flat lead-in before a first key after 0
    // and a flat tail after a last key before 1, need at most eight segments.
    static bool CanBuild(const AnimationCurve& curve);
    // False, leaving a constant 0, for a curve that cannot be built.
    bool Build(const AnimationCurve& curve, float scale);
    float GetSegmentStart(int segment) const { return segment == 0 ? 0.0f : endTime[segment - 1]; }

    // In place, as for BakedCurve: one form serves either the integral or
    // the double integral, never both.
    void Integrate();
    void PrepareDoubleIntegral();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;

private:
    int FindSegment(float t) const;
    void ComputeIntegralsAtStart();
};

// A curve whose integrals both forms can give: a constant, or a curve whose
// sides (both in the random modes) fit the piecewise form.
bool CanIntegrate(const MinMaxCurve& curve);

// The integral, or the double integral, from 0 to a normalized time of one
// curve, both sides prepared once for a whole loop of particles: the baked
// forms when the curve is baked, else the piecewise forms; the constant
// mode integrates its scalar as the per-step evaluation reads it.
class CurveIntegral
{
public:
    enum Order
    {
        kSingle,
        kDouble,
    };
    CurveIntegral(const MinMaxCurve& curve, Order order);
    // From the min side's integral at r = 0 to the max side's at r = 1.
    float Evaluate(float t, float r) const;

private:
    float EvaluateSide(const BakedCurve& baked, const PiecewiseCubic& piecewise, float t) const;

    Order m_Order;
    bool m_Constant = false;
    bool m_Baked = false;
    float m_ConstantValue = 0.0f;
    BakedCurve m_BakedMax, m_BakedMin;
    PiecewiseCubic m_Max, m_Min;
};

// The real roots of a·x³ + b·x² + c·x + d = 0 into roots, in double
// precision; returns their number (0 to 3). A leading coefficient below
// 0.0001 in magnitude solves the quadratic instead.
int SolveCubic(double a, double b, double c, double d, double roots[3]);
