// The light-probe lookup: the tetrahedral walk with its stops, the outer
// cells beyond the hull, the blend of the corner probes and its colour
// space, the probes' coefficients, and the check of data read from files.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Lighting/LightProbeInterpolation.h"
#include "Tests/Runtime/Lighting/LightProbeTestData.h"

namespace
{
// Probe i's red L0 coefficient is `values[i]`.
LightProbeCoefficients MakeCoefficients(std::initializer_list<float> values)
{
    // The other coefficients stay zero, so a blend's red L0 term is simply the sum of each weight
    // times its probe's value.
    LightProbeCoefficients coefficients;
    for (float value : values)
    {
        SphericalHarmonicsL2 sh;
        sh.SetZero();
        sh.At(0, 0) = value;
        coefficients.GetBaked().push_back(sh);
    }
    return coefficients;
}

class LightProbeInterpolationTest : public testing::Test
{
protected:
    LightProbeInterpolationTest()
    {
        // In linear space the blend comes back unconverted, which lets the tests compare it with
        // plain weighted sums.
        SetActiveColorSpaceQuery([] { return kActiveColorSpaceLinear; });
    }
    // The query is shared beyond this fixture, so it is taken out again to keep later tests from
    // seeing this colour space.
    ~LightProbeInterpolationTest() override { SetActiveColorSpaceQuery(nullptr); }
};

TEST_F(LightProbeInterpolationTest, DataWithoutTetrahedraOrProbesGivesZero)
{
    LightProbeData noCells = MakeProbeCorner();
    noCells.tetrahedra.clear();
    LightProbeData noProbes = MakeProbeCorner();
    noProbes.positions.clear();
    const LightProbeCoefficients coefficients = MakeCoefficients({1, 2, 3, 4});
    for (const LightProbeData* data : {&noCells, &noProbes})
    {
        int cached = 0;
        SphericalHarmonicsL2 out;
        // A value other than zero going in proves that the early exit writes the output instead of
        // leaving it alone.
        out.At(0, 0) = 7.0f;
        GetInterpolatedLightProbe(*data, coefficients, Vector3f(0.1f, 0.1f, 0.1f), cached, out, 1.0f);
        EXPECT_EQ(-1, cached);
        for (float value : out.coefficients)
            EXPECT_EQ(0.0f, value);
    }
}

TEST_F(LightProbeInterpolationTest, TheWalkStartsAtZeroFromAnIndexOutOfRange)
{
    const LightProbeData data = MakeProbeCorner();
    // The data has two cells, so 2 is the first index past the end. From cell 0 the point's fourth
    // weight is 1 - 3 x 0.25 = 0.25.
    for (int start : {-1, 2, 99})
    {
        int cached = start;
        float weights[4];
        GetLightProbeInterpolationWeights(data, Vector3f(0.25f, 0.25f, 0.25f), cached, weights);
        EXPECT_EQ(0, cached) << start;
        EXPECT_FLOAT_EQ(0.25f, weights[3]) << start;
    }
}

TEST_F(LightProbeInterpolationTest, APointOnAFaceIsInside)
{
    const LightProbeData data = MakeProbeCorner();
    int cached = 0;
    float weights[4];
    // The weights are 0, 0.5, 0.25 and the remainder 0.25. A weight of exactly zero counts as
    // inside, so the walk stays in cell 0.
    GetLightProbeInterpolationWeights(data, Vector3f(0.0f, 0.5f, 0.25f), cached, weights);
    EXPECT_EQ(0, cached);
    EXPECT_EQ(0.0f, weights[0]);
    EXPECT_FLOAT_EQ(0.25f, weights[3]);
}

TEST_F(LightProbeInterpolationTest, StartingOutsideForAPointInsideMovesInward)
{
    const LightProbeData data = MakeProbeCorner();
    float weights[4];
    // For an outer cell the fourth weight is a signal and not a share of a probe: -1 says that the
    // point is on the inner side of the face. The walk then follows neighbors[3] back to cell 0.
    GetOuterTetrahedronWeights(data, data.tetrahedra[1], Vector3f(0.1f, 0.1f, 0.1f), weights);
    EXPECT_EQ(-1.0f, weights[3]);
    int cached = 1;
    GetLightProbeInterpolationWeights(data, Vector3f(0.1f, 0.1f, 0.1f), cached, weights);
    EXPECT_EQ(0, cached);
}

TEST_F(LightProbeInterpolationTest, APointBeyondTheHullBlendsThreeProbes)
{
    const LightProbeData data = MakeProbeCorner();
    // Probe 3 is not a corner of the hull face. Its value of 100 would stand out in the result if
    // the outer cell's fourth weight were blended in.
    const LightProbeCoefficients coefficients = MakeCoefficients({3, 6, 9, 100});
    int cached = 0;
    SphericalHarmonicsL2 out;
    // In cell 0 the weights are 1, 1, 1 and 1 - 3 = -2. The negative fourth weight sends the walk
    // through neighbors[3] to outer cell 1, whose corners are probes 0, 2 and 1 in that order.
    GetInterpolatedLightProbe(data, coefficients, Vector3f(1, 1, 1), cached, out, 1.0f);
    EXPECT_EQ(1, cached);
    // The cell has no root, so the face stays where it is and the point is
    // read along x, the axis its tied normal drops: weights (-1, 1, 1) on
    // the probes 3, 9 and 6.
    EXPECT_FLOAT_EQ(12.0f, out.At(0, 0));
}

TEST_F(LightProbeInterpolationTest, OuterCellsWithoutARootUseTheFaceUnmoved)
{
    struct Case
    {
        const char* name;
        int kind;
        float a, b, c;
    };
    // The three numbers are the polynomial's coefficients, the same for every point because they
    // sit in the matrix's constant column. The second case is t squared + 1 = 0, with discriminant
    // -4; the cubic's root of 0 moves the face by nothing.
    const Case cases[] = {
        {"quadratic, a and b vanish", kQuadraticOuterCell, 0.0f, 0.0f, 5.0f},
        {"quadratic, negative discriminant", kQuadraticOuterCell, 1.0f, 0.0f, 1.0f},
        {"cubic with a triple root at 0", -1, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        const LightProbeData data = MakeProbeCorner(c.kind, c.a, c.b, c.c);
        float weights[4];
        GetOuterTetrahedronWeights(data, data.tetrahedra[1], Vector3f(0.5f, 0.5f, 0.5f), weights);
        // (0.5, 0.5, 0.5) read along x lands on the edge between corners 1 and 2.
        const float expected[3] = {0.0f, 0.5f, 0.5f};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(expected[i], weights[i], 1e-5f) << c.name << " corner " << i;
        // The point is on the outer side, since 0.5 x 3 exceeds 1, so the fourth weight is 0 and
        // not the -1 that would send the walk inward.
        EXPECT_EQ(0.0f, weights[3]) << c.name;
    }
}

// Two cells sharing the face 0-1-3 that send the point (2, 0, 0.5) to each
// other: the corner cell, and one reaching down to probe 4 at (0, 0, -1).
// A third cell, which nothing reaches, gives the walk more steps.
const Vector3f kBeyondBoth(2.0f, 0.0f, 0.5f);

LightProbeData MakePingPong(int cellCount)
{
    LightProbeData data = MakeProbeCorner();
    data.positions.push_back(Vector3f(0, 0, -1));
    data.hullRays.push_back(Vector3f(0, 0, 0));
    Tetrahedron first = data.tetrahedra[0];
    // All four neighbours point at the other cell, so whichever face the walk picks to leave by,
    // it lands there.
    for (int32_t& neighbour : first.neighbors)
        neighbour = 1;
    Tetrahedron second = first;
    for (int32_t& neighbour : second.neighbors)
        neighbour = 0;
    // With probe 4 at (0, 0, -1) as the third corner, that corner's weight is -z, hence the
    // negated matrix element. The first two weights are the same in both cells.
    second.indices[2] = 4;
    second.matrix.e[2][2] = -1.0f;
    data.tetrahedra = {first, second};
    // No neighbour index refers to this copy; it only raises the cell count, which bounds the
    // walk.
    if (cellCount > 2)
        data.tetrahedra.push_back(first);
    return data;
}

TEST_F(LightProbeInterpolationTest, TheWalkStopsInTheCellItComputedWeightsFor)
{
    // Back and forth: the third evaluation returns to the first cell.
    int cached = 0;
    float weights[4];
    // Cell 0 gives (2, 0, 0.5, -1.5) and cell 1 gives (2, 0, -0.5, -0.5), so each has a negative
    // weight and passes the point on. The cells evaluated are 0, 1 and 0.
    GetLightProbeInterpolationWeights(MakePingPong(3), kBeyondBoth, cached, weights);
    EXPECT_EQ(0, cached);
    EXPECT_FLOAT_EQ(0.5f, weights[2]);
    EXPECT_FLOAT_EQ(-1.5f, weights[3]);

    // Out of steps after two cells: the second cell, whose weights these are.
    const LightProbeData twoCells = MakePingPong(2);
    // The walk starts from the cached cell, which the call before changed. Starting from cell 1,
    // two steps would end in cell 0 and the expected weights would no longer apply.
    cached = 0;
    GetLightProbeInterpolationWeights(twoCells, kBeyondBoth, cached, weights);
    EXPECT_EQ(1, cached);
    EXPECT_FLOAT_EQ(-0.5f, weights[2]);
    EXPECT_FLOAT_EQ(-0.5f, weights[3]);
    // Powers of ten show which probes were blended. Applying cell 1's weights to cell 0's corners
    // would use probe 2 in place of probe 4 and give 2 - 50 - 500 instead of -5498.
    const LightProbeCoefficients coefficients = MakeCoefficients({1, 10, 100, 1000, 10000});
    SphericalHarmonicsL2 out;
    cached = 0;
    GetInterpolatedLightProbe(twoCells, coefficients, kBeyondBoth, cached, out, 1.0f);
    // 2 x probe 0 - 0.5 x probe 4 - 0.5 x probe 3.
    EXPECT_FLOAT_EQ(2.0f - 5000.0f - 500.0f, out.At(0, 0));
}

TEST_F(LightProbeInterpolationTest, TheBlendIsConvertedOnceInGammaSpaceOnly)
{
    const LightProbeData data = MakeProbeCorner();
    const LightProbeCoefficients coefficients = MakeCoefficients({0.2f, 0.4f, 0.6f, 0.8f});
    const Vector3f point(0.25f, 0.25f, 0.25f);
    int cached = 0;
    SphericalHarmonicsL2 linear;
    // All four weights are 0.25 here, so the linear blend is 0.25 x (0.2 + 0.4 + 0.6 + 0.8) = 0.5.
    GetInterpolatedLightProbe(data, coefficients, point, cached, linear, 1.0f);
    EXPECT_FLOAT_EQ(0.5f, linear.At(0, 0));

    SetActiveColorSpaceQuery([] { return int32_t{0}; });
    SphericalHarmonicsL2 gamma;
    GetInterpolatedLightProbe(data, coefficients, point, cached, gamma, 1.0f);
    // The expected value converts the finished blend. Converting each probe before blending would
    // give another result, as the conversion is not linear.
    SphericalHarmonicsL2 converted = linear;
    converted.ConvertLinearToGamma();
    EXPECT_FLOAT_EQ(converted.At(0, 0), gamma.At(0, 0));
    // Guards the comparison above, which would prove nothing if the conversion left this value
    // unchanged.
    EXPECT_NE(linear.At(0, 0), gamma.At(0, 0));

    // Without a colour space (-1) the blend stays linear.
    SetActiveColorSpaceQuery(nullptr);
    SphericalHarmonicsL2 unknown;
    GetInterpolatedLightProbe(data, coefficients, point, cached, unknown, 1.0f);
    EXPECT_FLOAT_EQ(linear.At(0, 0), unknown.At(0, 0));
}

TEST(LightProbeCoefficientsTest, PastTheEndReadsZeroAndTheDynamicBufferMustCoverEveryProbe)
{
    LightProbeCoefficients coefficients = MakeCoefficients({1, 2});
    SphericalHarmonicsL2 out;
    coefficients.GetProbeCoefficients(5, 1.0f, out);
    for (float value : out.coefficients)
        EXPECT_EQ(0.0f, value);

    std::vector<float> dynamic(2 * SphericalHarmonicsL2::kL1FloatCount, 0.0f);
    dynamic[SphericalHarmonicsL2::kL1FloatCount] = 4.0f;  // probe 1, red constant term
    // One probe's worth of floats cannot serve two probes, so the buffer is refused and none is
    // installed.
    EXPECT_FALSE(coefficients.SetDynamicBuffer(dynamic.data(), 1, 2));
    EXPECT_EQ(nullptr, coefficients.GetDynamicBuffer());
    ASSERT_TRUE(coefficients.SetDynamicBuffer(dynamic.data(), 2, 2));
    // Probe 1's terms start one stride into the buffer. Its baked red constant 2 gains 0.5 x 4,
    // and the loop over all coefficients also catches changes to terms the buffer does not hold.
    SphericalHarmonicsL2 expected = coefficients.GetBaked()[1];
    expected.AddWeightedL1(&dynamic[SphericalHarmonicsL2::kL1FloatCount], 0.5f);
    coefficients.GetProbeCoefficients(1, 0.5f, out);
    for (int i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        EXPECT_FLOAT_EQ(expected.coefficients[i], out.coefficients[i]) << i;
}

TEST(LightProbeDataCheck, DataBreakingTheInvariantsIsRefused)
{
    struct Case
    {
        const char* name;
        void (*breakIt)(LightProbeData&);
    };
    // Each case breaks one rule in fresh data. Only a cell's last corner may be negative, as that
    // marks an outer cell, and two hull rays leave the outer cell's corner 2 without one.
    const Case cases[] = {
        {"corner past the probes", [](LightProbeData& d) { d.tetrahedra[0].indices[3] = 4; }},
        {"negative corner before the last", [](LightProbeData& d) { d.tetrahedra[1].indices[1] = -1; }},
        {"neighbour past the cells", [](LightProbeData& d) { d.tetrahedra[0].neighbors[2] = 2; }},
        {"negative neighbour", [](LightProbeData& d) { d.tetrahedra[1].neighbors[3] = -1; }},
        {"outer corner without a hull ray", [](LightProbeData& d) { d.hullRays.resize(2); }},
    };
    // The unbroken data has to pass, or the refusals below could come from something other than
    // the broken field.
    EXPECT_TRUE(IsLightProbeDataValid(MakeProbeCorner()));
    for (const Case& c : cases)
    {
        LightProbeData data = MakeProbeCorner();
        c.breakIt(data);
        EXPECT_FALSE(IsLightProbeDataValid(data)) << c.name;
    }
}
}  // namespace
