// Curve integration: when a curve fits the piecewise form, the integrals of
// both forms against stepped sums, the ranges of integrals, and the cubic
// root solver.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/ParticleSystem/CurveIntegration.h"
#include "Tests/Runtime/ParticleSystem/ParticleTolerances.h"

namespace
{
// A midpoint sum of 2,000 steps matches a cubic's integral to about this.
constexpr float kSteppedTolerance = 1e-4f;
// The count is the same for any end time, so a step spans t / 2000: 0.0005 at t = 1 and less for
// earlier ends.
constexpr int kSteps = 2000;

// The keys go in as a half-open pointer range, so an empty vector gives a curve with no keys.
// Callers list the keys in ascending time.
AnimationCurve CurveOf(std::vector<Keyframe> keys)
{
    AnimationCurve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

// Slopes default to flat. The order is incoming, then outgoing, so a key that only leaves with a
// slope must spell out a zero first.
Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// Spreads count keys evenly from firstTime to 1, with values cycling 0, 1, 2. The spacing divides
// by count - 1, so count must be at least 2. Nine keys from 0 make eight segments 0.125 apart;
// nine from 0.1 also leave a flat stretch before the first key, which makes nine.
AnimationCurve EvenKeys(int count, float firstTime)
{
    std::vector<Keyframe> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(Key(firstTime + (1.0f - firstTime) * static_cast<float>(i) / static_cast<float>(count - 1),
                           static_cast<float>(i % 3)));
    return CurveOf(keys);
}

// The stepped single and double integrals of f from 0 to t.
template <class F>
std::pair<float, float> SteppedIntegrals(F f, float t)
{
    // Sums are kept in double so that 2,000 small additions do not add float rounding to the error
    // being measured.
    double single = 0.0, twice = 0.0;
    // An end time of 0 gives a zero step, so both sums come out as exactly 0.
    const double h = static_cast<double>(t) / kSteps;
    for (int k = 0; k < kSteps; ++k)
    {
        const double value = f(static_cast<float>((k + 0.5) * h));
        // Must run before single is advanced: single still holds the integral up to the start of
        // the step, and half a step's area brings it to the midpoint. For a constant v the terms
        // add up to v * t * t / 2 exactly, apart from rounding.
        twice += (single + 0.5 * value * h) * h;
        single += value * h;
    }
    return {static_cast<float>(single), static_cast<float>(twice)};
}

TEST(PiecewiseCubic, FitsAtMostEightSegmentsCountingFlatEnds)
{
    // No keys at all still fits. The last case has two segments between its keys and a flat one at
    // each end, four in total.
    const struct
    {
        AnimationCurve curve;
        bool fits;
    } cases[] = {
        {CurveOf({}), true},
        {EvenKeys(9, 0.0f), true},
        {EvenKeys(9, 0.1f), false},
        {CurveOf({Key(0.2f, 1.0f), Key(0.5f, 2.0f), Key(0.8f, 1.0f)}), true},
    };
    for (const auto& c : cases)
    {
        // CanBuild and Build are held to the same answer, so a caller may rely on the check before
        // building.
        EXPECT_EQ(c.fits, PiecewiseCubic::CanBuild(c.curve)) << c.curve.GetKeyCount();
        PiecewiseCubic form;
        EXPECT_EQ(c.fits, form.Build(c.curve, 1.0f));
    }
}

TEST(PiecewiseCubic, ConstantIntegratesToVTAndHalfVTSquared)
{
    for (float v : {2.5f, -1.5f})
    {
        MinMaxCurve curve;
        curve.minMaxState = kMinMaxCurve;
        // A single key holds its value on both sides, so the curve is v everywhere although the
        // key sits at 0.4. The scalar keeps its default, and the expected values below carry no
        // scale factor.
        curve.maxCurve = CurveOf({Key(0.4f, v)});
        curve.baked = false;
        // With one curve in use, both outputs are expected to describe that same curve, which lets
        // one be prepared for the single integral and the other for the double.
        PiecewiseCubic integral, twice;
        ASSERT_TRUE(curve.BuildPiecewise(integral, twice));
        integral.Integrate();
        twice.PrepareDoubleIntegral();
        for (float t : {0.0f, 0.3f, 1.0f})
        {
            EXPECT_NEAR(v * t, integral.EvaluateIntegral(t), kTolerance) << v << " " << t;
            EXPECT_NEAR(v * t * t / 2.0f, twice.EvaluateDoubleIntegral(t), kTolerance) << v << " " << t;
        }
        // The integral is 0 at time 0, so the range reaches 0 whatever the sign of v: 0 to 2.5 for
        // the first value, -1.5 to 0 for the second.
        const ValueRange range = curve.GetIntegralRange();
        EXPECT_NEAR(std::min(0.0f, v), range.min, kTolerance);
        EXPECT_NEAR(std::max(0.0f, v), range.max, kTolerance);
    }
}

TEST(BakedCurve, SplitAtHalfIntegratesBothSegmentsPiecewise)
{
    const AnimationCurve keys = CurveOf({Key(0.0f, 0.0f, 0.0f, 2.0f), Key(0.5f, 1.0f), Key(1.0f, 3.0f, 1.0f, 0.0f)});
    BakedCurve curve;
    ASSERT_TRUE(curve.Build(keys, 1.0f));
    // Confirms that the split lies on the middle key. The end time 0.75 used below is then inside
    // the second segment, and its integrals must carry over the whole of the first.
    ASSERT_FLOAT_EQ(0.5f, curve.splitTime);
    const auto [single, twice] = SteppedIntegrals([&](float t) { return curve.Evaluate(t); }, 0.75f);
    // Each preparation works on its own copy, as the single and the double integral are prepared
    // by different calls.
    BakedCurve integral = curve, doubled = curve;
    integral.Integrate();
    doubled.PrepareDoubleIntegral();
    EXPECT_NEAR(single, integral.EvaluateIntegral(0.75f), kSteppedTolerance);
    EXPECT_NEAR(twice, doubled.EvaluateDoubleIntegral(0.75f), kSteppedTolerance);
}

// Both forms of curves with slopes, steps and flat ends, against stepped sums.
TEST(CurveIntegration, BothFormsMatchSteppedIntegration)
{
    std::vector<AnimationCurve> curves = {
        CurveOf({Key(0.0f, 1.0f, 0.0f, -3.0f), Key(1.0f, 2.0f, 4.0f, 0.0f)}),
        CurveOf({Key(0.0f, 0.0f), Key(0.3f, 2.0f, 1.0f, -1.0f), Key(1.0f, -1.0f)}),
        CurveOf({Key(0.2f, 1.0f), Key(0.4f, -2.0f, 5.0f, 5.0f), Key(0.6f, 3.0f), Key(0.9f, 0.5f)}),
        EvenKeys(9, 0.0f),
    };
    for (size_t n = 0; n < curves.size(); ++n)
    {
        PiecewiseCubic form, integral, twice;
        // The scale of 2 is passed to Build here and has to be matched by the factor in the
        // stepped function below.
        ASSERT_TRUE(form.Build(curves[n], 2.0f));
        integral = twice = form;
        integral.Integrate();
        twice.PrepareDoubleIntegral();
        auto value = [&](float t) { return 2.0f * curves[n].Evaluate(t); };
        for (float t : {0.1f, 0.35f, 0.5f, 0.95f, 1.0f})
        {
            const auto [single, doubled] = SteppedIntegrals(value, t);
            EXPECT_NEAR(single, integral.EvaluateIntegral(t), kSteppedTolerance * 10) << n << " " << t;
            EXPECT_NEAR(doubled, twice.EvaluateDoubleIntegral(t), kSteppedTolerance * 10) << n << " " << t;
        }
        BakedCurve baked;
        // A curve the baked form cannot take is no failure: its piecewise checks have already run,
        // and only the comparison of the two forms is skipped.
        if (!baked.Build(curves[n], 2.0f))
            continue;
        BakedCurve bakedIntegral = baked, bakedTwice = baked;
        bakedIntegral.Integrate();
        bakedTwice.PrepareDoubleIntegral();
        for (float t : {0.1f, 0.35f, 0.5f, 0.95f, 1.0f})
        {
            // Neither side is a stepped sum here, so the tolerance is ten times tighter than
            // above.
            EXPECT_NEAR(integral.EvaluateIntegral(t), bakedIntegral.EvaluateIntegral(t), kSteppedTolerance) << n;
            EXPECT_NEAR(twice.EvaluateDoubleIntegral(t), bakedTwice.EvaluateDoubleIntegral(t), kSteppedTolerance) << n;
        }
    }
}

// The ranges hold every stepped integral of either side, baked or not, and
// reach the extremes the stepped run finds.
TEST(CurveIntegration, RangesHoldEverySteppedIntegral)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxTwoCurves;
    curve.scalar = 1.5f;
    // The values change sign, so the integral turns back inside the curve and its extremes are not
    // simply its values at the ends.
    curve.maxCurve = CurveOf({Key(0.0f, 2.0f), Key(0.5f, -3.0f), Key(1.0f, 1.0f)});
    curve.minCurve = CurveOf({Key(0.0f, -1.0f, 0.0f, 2.0f), Key(1.0f, 0.5f)});
    for (bool baked : {true, false})
    {
        // The second pass never calls Bake, so it takes the ranges of the same curves with the
        // baked flag off.
        curve.baked = baked && curve.Bake(curve.scalar);
        ASSERT_EQ(baked, curve.baked);
        const ValueRange single = curve.GetIntegralRange();
        const ValueRange twice = curve.GetDoubleIntegralRange();
        // Starts at 0 because both integrals are 0 at time 0, which the samples from 0.01 on leave
        // out.
        ValueRange seenSingle{0, 0}, seenTwice{0, 0};
        for (AnimationCurve* side : {&curve.maxCurve, &curve.minCurve})
            for (int k = 1; k <= 100; ++k)
            {
                const float t = static_cast<float>(k) / 100.0f;
                // The side's own Evaluate knows nothing of the scalar, so it is applied here to
                // match the ranges.
                const auto [s, d] = SteppedIntegrals([&](float x) { return curve.scalar * side->Evaluate(x); }, t);
                seenSingle = ValueRange{std::min(seenSingle.min, s), std::max(seenSingle.max, s)};
                seenTwice = ValueRange{std::min(seenTwice.min, d), std::max(seenTwice.max, d)};
            }
        // Checks nearness both ways, so a range that is too wide fails as well. An extreme between
        // two samples is missed only by a second-order amount, which the tolerance covers.
        EXPECT_NEAR(seenSingle.min, single.min, 1e-3f) << baked;
        EXPECT_NEAR(seenSingle.max, single.max, 1e-3f) << baked;
        EXPECT_NEAR(seenTwice.min, twice.min, 1e-3f) << baked;
        EXPECT_NEAR(seenTwice.max, twice.max, 1e-3f) << baked;
    }
}

// One curve's prepared integrals in every mode: the constant mode by its
// scalar alone, the two-sided modes between their sides by r, the baked and
// the piecewise forms alike; and which curves both forms can take.
TEST(CurveIntegral, EachModeIntegratesWhatItsEvaluationReads)
{
    // Slopes of 1 at both ends make this the straight line value = t. With the scalar of 2 its
    // integral is t * t, so 0.16 at t = 0.4, while the constant mode gives 0.8 there.
    const AnimationCurve rising = CurveOf({Key(0.0f, 0.0f, 0.0f, 1.0f), Key(1.0f, 1.0f, 1.0f, 0.0f)});
    const AnimationCurve flat = CurveOf({Key(0.0f, 1.0f), Key(1.0f, 1.0f)});
    struct Case
    {
        const char* name;
        int16_t mode;
        bool bake;
        AnimationCurve curve;
    } cases[] = {
        {"constant", kMinMaxScalar, true, rising},
        {"baked curve", kMinMaxCurve, true, rising},
        {"piecewise curve", kMinMaxCurve, false, rising},
        {"baked two curves", kMinMaxTwoCurves, true, rising},
        {"piecewise two curves", kMinMaxTwoCurves, false, EvenKeys(9, 0.0f)},
    };
    for (Case& c : cases)
    {
        MinMaxCurve curve;
        curve.minMaxState = c.mode;
        curve.scalar = 2.0f;
        curve.maxCurve = c.curve;
        curve.minCurve = flat;
        curve.baked = c.bake && curve.Bake(curve.scalar);
        ASSERT_EQ(c.bake, curve.baked) << c.name;
        EXPECT_TRUE(CanIntegrate(curve)) << c.name;
        // The kind is fixed at construction, and the same Evaluate then returns the single or the
        // double integral.
        const CurveIntegral once(curve, CurveIntegral::kSingle);
        const CurveIntegral twice(curve, CurveIntegral::kDouble);
        // For a fixed r, blending two sides and integrating can be swapped, so the integral of the
        // blend equals the blend of the integrals.
        for (float r : {0.0f, 0.3f, 1.0f})
        {
            for (float t : {0.0f, 0.4f, 1.0f})
            {
                const auto [single, doubled] =
                    SteppedIntegrals([&curve, r](float u) { return curve.Evaluate(u, r); }, t);
                EXPECT_NEAR(single, once.Evaluate(t, r), kSteppedTolerance * 10) << c.name << " " << r << " " << t;
                EXPECT_NEAR(doubled, twice.Evaluate(t, r), kSteppedTolerance * 10) << c.name << " " << r << " " << t;
            }
        }
    }

    // A side of nine segments fits neither form.
    const struct
    {
        const char* name;
        int16_t mode;
        bool longMax, longMin;
        bool integrates;
    } fits[] = {
        {"a long max curve", kMinMaxCurve, true, false, false},
        {"a constant ignores its curves", kMinMaxScalar, true, true, true},
        {"both sides must fit", kMinMaxTwoCurves, false, true, false},
        {"one side reads the max curve alone", kMinMaxCurve, false, true, true},
    };
    for (const auto& c : fits)
    {
        MinMaxCurve curve;
        curve.minMaxState = c.mode;
        if (c.longMax)
            curve.maxCurve = EvenKeys(9, 0.1f);
        if (c.longMin)
            curve.minCurve = EvenKeys(9, 0.1f);
        EXPECT_EQ(c.integrates, CanIntegrate(curve)) << c.name;
    }
}

TEST(SolveCubic, FindsTheRealRoots)
{
    // Coefficients run from the cubic term down to the constant. Leading zeros cover the
    // quadratic, linear and constant equations, and the last case expects a triple root to be
    // reported three times.
    const struct
    {
        double a, b, c, d;
        std::vector<double> roots;
    } cases[] = {
        {0.0, 1.0, 0.0, -4.0, {2.0, -2.0}},
        {1.0, -6.0, 11.0, -6.0, {1.0, 2.0, 3.0}},
        {1.0, 0.0, 0.0, -8.0, {2.0}},
        {0.0, 0.0, 2.0, -1.0, {0.5}},
        {0.0, 1.0, 0.0, 1.0, {}},
        {0.0, 0.0, 0.0, 1.0, {}},
        {2.0, 0.0, 0.0, 0.0, {0.0, 0.0, 0.0}},
    };
    for (const auto& c : cases)
    {
        double roots[3];
        const int count = SolveCubic(c.a, c.b, c.c, c.d, roots);
        // Stops the test on a wrong count, since the loop below indexes both lists up to count.
        ASSERT_EQ(c.roots.size(), static_cast<size_t>(count)) << c.a << " " << c.b << " " << c.c << " " << c.d;
        std::vector<double> found(roots, roots + count), expected = c.roots;
        // The solver's order is left open: the first case lists 2 before -2, so both lists are
        // sorted before they are compared.
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        for (int k = 0; k < count; ++k)
            EXPECT_NEAR(expected[k], found[k], 1e-5) << c.a << " " << c.b << " " << c.c << " " << c.d;
    }
}
}  // namespace
