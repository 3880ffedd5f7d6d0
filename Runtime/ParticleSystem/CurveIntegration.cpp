// Integrals of the baked and piecewise curve forms and the ranges they take
// over a particle's life, which bound closed-form motion.
#include "Runtime/ParticleSystem/CurveIntegration.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Assert.h"

namespace
{
// The margin past 1 also catches a time that rounding has carried slightly over, as when
// DoubleIntegralRange adds up its steps.
constexpr float kLastSegmentEnd = 1.01f;
constexpr double kCubicTolerance = 0.0001;
constexpr double kQuadraticTolerance = 0.00001;
// The count times the step below must stay 1, so that the samples span the whole life: 20 * 0.05.
constexpr int kDoubleIntegralSamples = 20;
constexpr float kDoubleIntegralSampleStep = 0.05f;

// c[0] belongs to the highest power, u cubed, and c[3] is the constant.
float Polynomial(const float c[4], float u) { return ((c[0] * u + c[1]) * u + c[2]) * u + c[3]; }

// The integral from 0 to u of the cubic c, before its coefficients are divided.
float SegmentIntegral(const float c[4], float u)
{
    return u * (c[3] + u * (c[2] / 2.0f + u * (c[1] / 3.0f + u * c[0] / 4.0f)));
}

// Afterwards u * Polynomial(c, u) is the integral from the segment's start. For 4u³, c[0] becomes
// 1 and the product is u⁴.
void DivideIntegrated(float c[4])
{
    c[0] /= 4.0f;
    c[1] /= 3.0f;
    c[2] /= 2.0f;
}

// Afterwards u² * Polynomial(c, u) is the double integral from the segment's start: 20u³ leaves
// c[0] = 1 and gives u⁵.
void DivideDoublyIntegrated(float c[4])
{
    c[0] /= 20.0f;
    c[1] /= 12.0f;
    c[2] /= 6.0f;
    c[3] /= 2.0f;
}

void Include(ValueRange& range, float value)
{
    range.min = std::min(range.min, value);
    range.max = std::max(range.max, value);
}

// Includes the integral at each root of the segment's own cubic (rebuilt
// from its integrated coefficients) inside [start, end) and at its end.
template <class Form>
void IncludeSegmentExtremes(ValueRange& range, const Form& form, const float integrated[4], float start, float end)
{
    double roots[3];
    // The integral's slope is the curve itself, so it can turn only where the curve is 0. The
    // factors 4, 3 and 2 undo DivideIntegrated.
    const int count = SolveCubic(4.0 * integrated[0], 3.0 * integrated[1], 2.0 * integrated[2], integrated[3], roots);
    for (int k = 0; k < count; ++k)
    {
        // Roots are in the segment's own time. The start needs no entry of its own: it is the
        // previous segment's end, or time 0, which the initial range covers.
        const float t = start + static_cast<float>(roots[k]);
        if (t >= start && t < end)
            Include(range, form.EvaluateIntegral(t));
    }
    Include(range, form.EvaluateIntegral(end));
}

ValueRange IntegralRange(const BakedCurve& curve)
{
    // Integrate overwrites the coefficients, so it works on a copy.
    BakedCurve form = curve;
    form.Integrate();
    // The integral at time 0 is 0, so the range holds 0 from the outset. A curve of 1 - 2t
    // integrates to t - t², which peaks at 0.25 and ends at 0, giving {0, 0.25}.
    ValueRange range{0.0f, 0.0f};
    IncludeSegmentExtremes(range, form, form.segment0, 0.0f, form.splitTime);
    IncludeSegmentExtremes(range, form, form.segment1, form.splitTime, 1.0f);
    return range;
}

ValueRange IntegralRange(const PiecewiseCubic& curve)
{
    PiecewiseCubic form = curve;
    form.Integrate();
    ValueRange range{0.0f, 0.0f};
    // The last segment runs on to 1.01 so that t = 1 finds it; the range
    // is over [0, 1] only.
    for (int k = 0; k < form.segmentCount && form.GetSegmentStart(k) < 1.0f; ++k)
        IncludeSegmentExtremes(range, form, form.coefficients[k], form.GetSegmentStart(k),
                               std::min(form.endTime[k], 1.0f));
    return range;
}

// Samples the double integral at 0.05, 0.10 and so on up to 1 instead of solving for its turning
// points, so the range is that of the samples and of 0 at the start.
template <class Form>
ValueRange DoubleIntegralRange(const Form& curve)
{
    Form form = curve;
    form.PrepareDoubleIntegral();
    ValueRange range{0.0f, 0.0f};
    float t = 0.0f;
    for (int k = 0; k < kDoubleIntegralSamples; ++k)
    {
        t += kDoubleIntegralSampleStep;
        Include(range, form.EvaluateDoubleIntegral(t));
    }
    return range;
}

ValueRange Combine(ValueRange a, ValueRange b) { return ValueRange{std::min(a.min, b.min), std::max(a.max, b.max)}; }

// A curve neither form holds: the integral over [0, t], t <= 1, of a value
// within the curve's range lies within that range widened to 0, and the
// double integral within half of it.
ValueRange ValueBoundIntegral(const MinMaxCurve& curve, float factor)
{
    const ValueRange values = curve.GetRange();
    // Values in [-2, 4] give [-2, 4] for the integral and, with factor 0.5, [-1, 2] for the double
    // integral.
    return ValueRange{std::min(values.min, 0.0f) * factor, std::max(values.max, 0.0f) * factor};
}
// The constant mode reads its scalar whatever its curves hold: c·t and
// c·t²/2 over [0, 1].
ValueRange ConstantIntegralRange(float value, float factor)
{
    // Both integrals run steadily from 0 to their value at t = 1, so those two ends suffice: -3
    // with factor 0.5 gives {-1.5, 0}.
    return ValueRange{std::min(value * factor, 0.0f), std::max(value * factor, 0.0f)};
}
}  // namespace

void BakedCurve::Integrate()
{
    DivideIntegrated(segment0);
    DivideIntegrated(segment1);
}

void BakedCurve::PrepareDoubleIntegral()
{
    // Must come before the divisions, because SegmentIntegral expects the original coefficients.
    segment0Integral = SegmentIntegral(segment0, splitTime);
    DivideDoublyIntegrated(segment0);
    DivideDoublyIntegrated(segment1);
}

float BakedCurve::EvaluateIntegral(float t) const
{
    // m is the time spent in the first segment and u in the second. With a split at 0.5, t = 0.75
    // gives 0.5 and 0.25; before the split u is 0 and the second segment adds nothing.
    const float m = std::min(splitTime, t), u = std::max(t - splitTime, 0.0f);
    return m * Polynomial(segment0, m) + u * Polynomial(segment1, u);
}

float BakedCurve::EvaluateDoubleIntegral(float t) const
{
    const float m = std::min(splitTime, t), u = std::max(t - splitTime, 0.0f);
    // Past the split, the first segment's finished integral acts as a constant rate, adding in
    // proportion to u.
    return u * segment0Integral + m * m * Polynomial(segment0, m) + u * u * Polynomial(segment1, u);
}

bool PiecewiseCubic::CanBuild(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    // One segment per pair of neighbouring keys, plus the flat ends: keys at 0.2, 0.5 and 1 need 2
    // + 1 + 0 = 3.
    const int needed =
        (count - 1) + (curve.GetKey(0).time != 0.0f ? 1 : 0) + (curve.GetKey(count - 1).time != 1.0f ? 1 : 0);
    return needed <= kMaxSegments;
}

bool PiecewiseCubic::Build(const AnimationCurve& curve, float scale)
{
    *this = PiecewiseCubic{};
    // Set before any return, so that a refused or empty curve is still one valid segment with the
    // value 0.
    segmentCount = 1;
    endTime[0] = kLastSegmentEnd;
    if (!CanBuild(curve))
        return false;
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        // A lone key is constant over the whole life whatever its time, and is scaled here because
        // this path skips the scaling loop at the end.
        coefficients[0][3] = curve.GetKey(0).value * scale;
        return true;
    }
    int segment = 0;
    if (curve.GetKey(0).time != 0.0f)
    {
        // Left unscaled, as the loop at the end scales the coefficients of every segment together.
        coefficients[0][3] = curve.GetKey(0).value;
        endTime[0] = curve.GetKey(0).time;
        segment = 1;
    }
    for (int i = 0; i + 1 < count; ++i, ++segment)
    {
        GetSegmentCubic(curve.GetKey(i), curve.GetKey(i + 1), coefficients[segment]);
        endTime[segment] = curve.GetKey(i + 1).time;
    }
    if (curve.GetKey(count - 1).time != 1.0f)
    {
        coefficients[segment][3] = curve.GetKey(count - 1).value;
        ++segment;
    }
    MOXEL_ASSERT(segment <= kMaxSegments);
    segmentCount = segment;
    // Replaces the last key's time, or fills in the end of the flat tail, which has none yet.
    endTime[segmentCount - 1] = kLastSegmentEnd;
    for (int k = 0; k < segmentCount; ++k)
        for (float& c : coefficients[k])
            c *= scale;
    return true;
}

// Running sums over whole segments, so an evaluation needs only the one segment that holds t. Must
// run while the coefficients are still undivided.
void PiecewiseCubic::ComputeIntegralsAtStart()
{
    float sum = 0.0f;
    for (int k = 0; k < segmentCount; ++k)
    {
        integralAtStart[k] = sum;
        sum += SegmentIntegral(coefficients[k], endTime[k] - GetSegmentStart(k));
    }
}

void PiecewiseCubic::Integrate()
{
    ComputeIntegralsAtStart();
    for (int k = 0; k < segmentCount; ++k)
        DivideIntegrated(coefficients[k]);
}

void PiecewiseCubic::PrepareDoubleIntegral()
{
    // The single integrals come first: they need the original coefficients, and the sum below uses
    // them as starting rates.
    ComputeIntegralsAtStart();
    float sum = 0.0f;
    for (int k = 0; k < segmentCount; ++k)
    {
        DivideDoublyIntegrated(coefficients[k]);
        doubleIntegralAtStart[k] = sum;
        const float delta = std::max(endTime[k] - GetSegmentStart(k), 0.0f);
        // Over a segment the double integral grows by the integral already reached times its
        // length, plus the segment's own part, read from the divided coefficients.
        sum += integralAtStart[k] * delta + delta * delta * Polynomial(coefficients[k], delta);
    }
}

// A time on a shared boundary belongs to the earlier segment. Returns -1 for a time past the last
// end, where both evaluations fall back to 1.
int PiecewiseCubic::FindSegment(float t) const
{
    for (int k = 0; k < segmentCount; ++k)
        if (endTime[k] >= t)
            return k;
    return -1;
}

float PiecewiseCubic::EvaluateIntegral(float t) const
{
    const int k = FindSegment(t);
    if (k < 0)
        return 1.0f;
    const float u = t - GetSegmentStart(k);
    return integralAtStart[k] + u * Polynomial(coefficients[k], u);
}

float PiecewiseCubic::EvaluateDoubleIntegral(float t) const
{
    const int k = FindSegment(t);
    if (k < 0)
        return 1.0f;
    const float u = t - GetSegmentStart(k);
    return doubleIntegralAtStart[k] + u * integralAtStart[k] + u * u * Polynomial(coefficients[k], u);
}

// Both sides are built even if the first fails, so each is left usable. A one-sided mode fills
// both from maxCurve, which makes the blend between them irrelevant.
bool MinMaxCurve::BuildPiecewise(PiecewiseCubic& max, PiecewiseCubic& min) const
{
    const bool twoSided = minMaxState == kMinMaxTwoCurves || minMaxState == kMinMaxTwoScalars;
    const bool builtMax = max.Build(maxCurve, scalar);
    const bool builtMin = min.Build(twoSided ? minCurve : maxCurve, scalar);
    return builtMax && builtMin;
}

// Prefers the exact scalar, then the baked forms, then the piecewise ones; a curve that fits none
// of them gets the looser bound from its values.
ValueRange MinMaxCurve::GetIntegralRange() const
{
    if (minMaxState == kMinMaxScalar)
        return ConstantIntegralRange(scalar, 1.0f);
    if (baked)
        return Combine(IntegralRange(bakedMax), IntegralRange(bakedMin));
    PiecewiseCubic max, min;
    if (!BuildPiecewise(max, min))
        return ValueBoundIntegral(*this, 1.0f);
    return Combine(IntegralRange(max), IntegralRange(min));
}

ValueRange MinMaxCurve::GetDoubleIntegralRange() const
{
    // Half, because a constant c integrated twice over [0, 1] reaches c/2.
    if (minMaxState == kMinMaxScalar)
        return ConstantIntegralRange(scalar, 0.5f);
    if (baked)
        return Combine(DoubleIntegralRange(bakedMax), DoubleIntegralRange(bakedMin));
    PiecewiseCubic max, min;
    if (!BuildPiecewise(max, min))
        return ValueBoundIntegral(*this, 0.5f);
    return Combine(DoubleIntegralRange(max), DoubleIntegralRange(min));
}

// Tests the same sides that BuildPiecewise builds from, without building them.
bool CanIntegrate(const MinMaxCurve& curve)
{
    if (curve.minMaxState == kMinMaxScalar)
        return true;
    const bool twoSided = curve.minMaxState == kMinMaxTwoCurves || curve.minMaxState == kMinMaxTwoScalars;
    return PiecewiseCubic::CanBuild(curve.maxCurve) && (!twoSided || PiecewiseCubic::CanBuild(curve.minCurve));
}

CurveIntegral::CurveIntegral(const MinMaxCurve& curve, Order order) : m_Order(order)
{
    if (curve.minMaxState == kMinMaxScalar)
    {
        // The forms stay unprepared here, so Evaluate has to test this flag before it reads them.
        m_Constant = true;
        m_ConstantValue = curve.scalar;
        return;
    }
    // Preparation rewrites the coefficients for one order only, which is why the order is stored
    // and EvaluateSide picks the matching evaluation.
    auto prepare = [order](auto& form) {
        if (order == kSingle)
            form.Integrate();
        else
            form.PrepareDoubleIntegral();
    };
    m_Baked = curve.baked;
    if (m_Baked)
    {
        m_BakedMax = curve.bakedMax;
        m_BakedMin = curve.bakedMin;
        prepare(m_BakedMax);
        prepare(m_BakedMin);
    }
    else
    {
        // The result is not checked: a side that does not fit stays constant 0 and integrates to
        // 0. CanIntegrate tells this beforehand.
        curve.BuildPiecewise(m_Max, m_Min);
        prepare(m_Max);
        prepare(m_Min);
    }
}

float CurveIntegral::EvaluateSide(const BakedCurve& baked, const PiecewiseCubic& piecewise, float t) const
{
    if (m_Order == kSingle)
        return m_Baked ? baked.EvaluateIntegral(t) : piecewise.EvaluateIntegral(t);
    return m_Baked ? baked.EvaluateDoubleIntegral(t) : piecewise.EvaluateDoubleIntegral(t);
}

float CurveIntegral::Evaluate(float t, float r) const
{
    if (m_Constant)
        return m_Order == kSingle ? m_ConstantValue * t : 0.5f * m_ConstantValue * t * t;
    const float low = EvaluateSide(m_BakedMin, m_Min, t);
    const float high = EvaluateSide(m_BakedMax, m_Max, t);
    return (1.0f - r) * low + r * high;
}

int SolveCubic(double a, double b, double c, double d, double roots[3])
{
    if (std::fabs(a) < kCubicTolerance)
    {
        if (std::fabs(b) < kQuadraticTolerance)
        {
            // A constant has no isolated roots, so none are reported, even when d is 0 and every x
            // would satisfy the equation.
            if (std::fabs(c) <= kQuadraticTolerance)
                return 0;
            roots[0] = -d / c;
            return 1;
        }
        // A discriminant of exactly 0 still returns two roots, both the same.
        const double discriminant = c * c - 4.0 * b * d;
        if (discriminant < 0.0)
            return 0;
        const double root = std::sqrt(discriminant);
        roots[0] = (root - c) / (2.0 * b);
        roots[1] = (-root - c) / (2.0 * b);
        return 2;
    }
    // Substituting x = y - f removes the square term and leaves y³ + 3gy + 2q = 0; the sign of h +
    // q² then separates one real root from three.
    const double f = b / (3.0 * a);
    const double g = c / (3.0 * a) - f * f;
    const double h = g * g * g;
    const double q = d / (2.0 * a) + f * f * f - c * f / (2.0 * a);
    double x1;
    if (h + q * q >= 0.0)
    {
        const double w = std::cbrt(std::sqrt(h + q * q) - q);
        // w is 0 only for a triple root, where g is 0 too.
        x1 = (w == 0.0 ? 0.0 : w - g / w) - f;
    }
    else
    {
        // Three distinct real roots, found through a cosine. h is negative here, so p is above 0,
        // and the clamp keeps rounding from pushing the argument out of acos's domain. For x³ -
        // 6x² + 11x - 6, f = -2, g = -1/3 and q = 0, which gives x1 = 3.
        const double p = std::sqrt(-h);
        const double root = std::cbrt(p);
        x1 = (root - g / root) * std::cos(std::acos(std::clamp(-q / p, -1.0, 1.0)) / 3.0) - f;
    }
    roots[0] = x1;
    // Divides out x1, leaving a·x² + linear·x + constant. In the example above that is x² - 3x +
    // 2, with roots 2 and 1.
    const double linear = a * x1 + b;
    const double constant = x1 * b + c + x1 * x1 * a;
    const double discriminant = linear * linear - 4.0 * a * constant;
    if (discriminant < 0.0)
        return 1;
    const double root = std::sqrt(discriminant);
    roots[1] = (root - linear) / (2.0 * a);
    roots[2] = (-root - linear) / (2.0 * a);
    return 3;
}
