// The builder's probe cells: inside the hull every point finds a cell whose
// weights sum to one and rebuild the point (so a coefficient that grows
// with a coordinate is read back exactly); beyond the hull a point lands in
// an outer cell and is extrapolated from its face; the cells name each
// other both ways; and layouts that give no cells are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Tools/DataBuilder/ProbeTetrahedralization.h"

namespace
{
// Test points are run through the tetrahedralizer and the cells it returns are judged by what they
// do, not by a stored list of cells. Layouts come from small generators, the built LightProbeData
// goes through shared helpers that check weights and links, and the interpolator is then run with
// coefficients equal to a coordinate. That last step works because weights that rebuild a point
// also rebuild any value linear in its position. The start cell is passed by reference and
// overwritten with the cell found, so each lookup sets it up first.
constexpr float kTolerance = 1e-4f;

// The three low bits of i are x, y and z, so point 5 (binary 101) is the corner (1, 0, 1). The
// centre comes last, as index 8.
std::vector<Vector3f> CubeWithCentre()
{
    std::vector<Vector3f> points;
    for (int i = 0; i < 8; ++i)
        points.emplace_back(static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1),
                            static_cast<float>((i >> 2) & 1));
    points.emplace_back(0.5f, 0.5f, 0.5f);
    return points;
}

// A fixed scatter, uneven as hand-placed probes are.
std::vector<Vector3f> Scatter(int count)
{
    std::vector<Vector3f> points;
    uint32_t state = 12345u;
    // The unsigned state wraps modulo 2^32 and its top 24 bits, which a float holds exactly, are
    // divided by 2^24 to give a value from 0 up to but not including 1. The first draw leaves
    // state 87628868, so 342300 / 16777216 = 0.0204 and the first x is about -2.878.
    const auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < count; ++i)
    {
        // Three statements fix the order of the draws. As arguments of one call they could be
        // evaluated in any order, and the scatter would differ between compilers.
        const float x = next() * 6.0f - 3.0f;
        const float y = next() * 3.0f;
        const float z = next() * 4.0f - 2.0f;
        points.emplace_back(x, y, z);
    }
    return points;
}

// Coefficient 0 of the red channel holds the coordinate `axis` of each probe.
LightProbeCoefficients CoordinateCoefficients(const std::vector<Vector3f>& points, int axis)
{
    LightProbeCoefficients coefficients;
    for (const Vector3f& p : points)
    {
        // One entry is pushed per point, in the order of the points, because the cells refer to
        // probes by index. All other coefficients are zeroed, so the value read back comes from
        // the coordinate alone.
        SphericalHarmonicsL2 sh;
        sh.SetZero();
        sh.At(0, 0) = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        coefficients.GetBaked().push_back(sh);
    }
    return coefficients;
}

// Start may be negative or past the last cell; it is copied because the lookup writes the cell it
// found into its argument. A failed ASSERT leaves only this helper, and the calling test goes on
// with its next point.
void ExpectRebuildsPoint(const LightProbeData& data, const Vector3f& p, int start)
{
    int cell = start;
    float w[4] = {};
    GetLightProbeInterpolationWeights(data, p, cell, w);
    ASSERT_GE(cell, 0);
    const Tetrahedron& found = data.tetrahedra[static_cast<size_t>(cell)];
    // A point on the hull may stop in the outer cell on its face, which is then unmoved.
    const int corners = found.indices[3] < 0 ? 3 : 4;
    Vector3f rebuilt(0.0f, 0.0f, 0.0f);
    // An outer cell has a negative fourth index, which would read far outside positions once cast
    // to size_t, so only its three face corners are summed.
    for (int i = 0; i < corners; ++i)
    {
        EXPECT_GE(w[i], -kTolerance);
        rebuilt = rebuilt + data.positions[static_cast<size_t>(found.indices[i])] * w[i];
    }
    EXPECT_NEAR(1.0f, w[0] + w[1] + w[2] + w[3], kTolerance);
    EXPECT_NEAR(p.x, rebuilt.x, kTolerance);
    EXPECT_NEAR(p.y, rebuilt.y, kTolerance);
    EXPECT_NEAR(p.z, rebuilt.z, kTolerance);
}

void ExpectNeighboursNameEachOther(const LightProbeData& data)
{
    // Outer cells are checked too, and no neighbour may be negative: every side of every cell
    // leads to another cell. The range is asserted before the index is used, then the neighbour
    // must list this cell in turn.
    for (size_t c = 0; c < data.tetrahedra.size(); ++c)
        for (int32_t neighbour : data.tetrahedra[c].neighbors)
        {
            ASSERT_GE(neighbour, 0);
            ASSERT_LT(static_cast<size_t>(neighbour), data.tetrahedra.size());
            const auto& back = data.tetrahedra[static_cast<size_t>(neighbour)].neighbors;
            EXPECT_NE(std::end(back), std::find(std::begin(back), std::end(back), static_cast<int32_t>(c)))
                << "cell " << c << " and " << neighbour;
        }
}

TEST(ProbeTetrahedralization, ACubeWithItsCentreIsFilledAndEveryInsidePointFindsItsCell)
{
    LightProbeData data;
    std::string failure;
    ASSERT_TRUE(TetrahedralizeLightProbes(CubeWithCentre(), data, failure)) << failure;
    EXPECT_TRUE(IsLightProbeDataValid(data));
    ExpectNeighboursNameEachOther(data);
    int inner = 0;
    double volume = 0.0;
    for (const Tetrahedron& cell : data.tetrahedra)
    {
        // A negative fourth index marks an outer cell, which has no fourth probe and so no volume
        // to add.
        if (cell.indices[3] < 0)
            continue;
        ++inner;
        const Vector3f& o = data.positions[static_cast<size_t>(cell.indices[3])];
        // A tetrahedron's volume is a sixth of the triple product of three edges from one corner;
        // fabs drops the sign that the corner order gives. Half a side of the cube (area 0.5)
        // joined to the centre 0.5 away gives 0.5 * 0.5 / 3 = 1/12, and twelve of those make 1.
        volume += std::fabs(Dot(data.positions[static_cast<size_t>(cell.indices[0])] - o,
                                Cross(data.positions[static_cast<size_t>(cell.indices[1])] - o,
                                      data.positions[static_cast<size_t>(cell.indices[2])] - o))) /
                  6.0;
    }
    EXPECT_NEAR(1.0, volume, 1e-5) << "the inner cells fill the cube without overlap";
    // Each of the cube's six sides is split into two hull faces.
    EXPECT_EQ(12u, data.tetrahedra.size() - static_cast<size_t>(inner));
    // The start cell is only a hint, so the answer must hold from no cell (-1), the first, the
    // last and an index well past the end.
    for (float x : {0.05f, 0.3f, 0.5f, 0.95f})
        for (float y : {0.1f, 0.5f, 0.8f})
            for (float z : {0.02f, 0.45f, 0.99f})
                for (int start : {-1, 0, static_cast<int>(data.tetrahedra.size()) - 1, 1000})
                    ExpectRebuildsPoint(data, Vector3f(x, y, z), start);
    // On a corner and on the face between two cells.
    ExpectRebuildsPoint(data, Vector3f(1.0f, 1.0f, 1.0f), 0);
    // The middle of the side z = 0 lies on its diagonal whichever way the side is cut, so more
    // than one cell holds it and any of them may be returned.
    ExpectRebuildsPoint(data, Vector3f(0.5f, 0.5f, 0.0f), 0);
}

TEST(ProbeTetrahedralization, AScatterReadsBackACoefficientThatGrowsWithEachCoordinate)
{
    const std::vector<Vector3f> points = Scatter(40);
    LightProbeData data;
    std::string failure;
    ASSERT_TRUE(TetrahedralizeLightProbes(points, data, failure)) << failure;
    EXPECT_TRUE(IsLightProbeDataValid(data));
    ExpectNeighboursNameEachOther(data);
    for (int axis = 0; axis < 3; ++axis)
    {
        const LightProbeCoefficients coefficients = CoordinateCoefficients(points, axis);
        // The cell is reset for each axis and then carried from point to point, so each later
        // lookup starts from the cell the previous one ended in.
        int cached = -1;
        // Points between two probes lie inside the hull.
        for (size_t i = 0; i + 1 < points.size(); ++i)
        {
            // Weights 0.3 and 0.7 sum to one, so the point is on the segment between two probes,
            // and a convex hull holds all such segments.
            const Vector3f p = points[i] * 0.3f + points[i + 1] * 0.7f;
            SphericalHarmonicsL2 out;
            GetInterpolatedLightProbe(data, coefficients, p, cached, out, 1.0f);
            const float expected = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
            EXPECT_NEAR(expected, out.At(0, 0), 1e-3f) << "between probes " << i << " and " << i + 1;
        }
    }
}

TEST(ProbeTetrahedralization, AGridOfProbesIsFilledThoughItsCellsShareSpheres)
{
    // The eight corners of each 2 x 1.5 x 2 box lie on one sphere of radius about 1.6, so a sphere
    // test alone cannot prefer one way of cutting the box over another.
    std::vector<Vector3f> points;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            for (int z = 0; z < 3; ++z)
                points.emplace_back(2.0f * x, 1.5f * y, 2.0f * z);
    LightProbeData data;
    std::string failure;
    ASSERT_TRUE(TetrahedralizeLightProbes(points, data, failure)) << failure;
    EXPECT_TRUE(IsLightProbeDataValid(data));
    ExpectNeighboursNameEachOther(data);
    // x = 2 and z = 2 lie on the planes between boxes, and y = 0 and y = 1.5 on the hull, so
    // shared faces and outer cells are both met.
    for (float x : {0.1f, 1.0f, 2.0f, 3.9f})
        for (float y : {0.0f, 0.7f, 1.5f})
            for (float z : {0.3f, 2.0f, 3.3f})
                for (int start : {-1, static_cast<int>(data.tetrahedra.size()) - 1})
                    ExpectRebuildsPoint(data, Vector3f(x, y, z), start);
}

TEST(ProbeTetrahedralization, APointBeyondTheHullIsExtrapolatedFromTheFaceItLiesBefore)
{
    const std::vector<Vector3f> points = CubeWithCentre();
    LightProbeData data;
    std::string failure;
    ASSERT_TRUE(TetrahedralizeLightProbes(points, data, failure)) << failure;
    struct Case
    {
        Vector3f position;
        int axis;
        float expected;
    };
    // Straight out from the top side every corner has z = 1; from the left
    // side every corner has x = 0.
    const Case cases[] = {{Vector3f(0.5f, 0.5f, 3.0f), 2, 1.0f},
                          {Vector3f(0.3f, 0.6f, 1.4f), 2, 1.0f},
                          {Vector3f(-2.0f, 0.5f, 0.5f), 0, 0.0f}};
    for (const Case& c : cases)
    {
        int cell = 0;
        float w[4] = {};
        GetLightProbeInterpolationWeights(data, c.position, cell, w);
        ASSERT_GE(cell, 0);
        EXPECT_LT(data.tetrahedra[static_cast<size_t>(cell)].indices[3], 0) << "ends in an outer cell";
        // An outer cell has no fourth probe, so its weight must be exactly zero and the other
        // three carry the whole sum.
        EXPECT_EQ(0.0f, w[3]);
        EXPECT_NEAR(1.0f, w[0] + w[1] + w[2], kTolerance);
        for (int i = 0; i < 3; ++i)
            EXPECT_GE(w[i], -kTolerance);
        // The face's value is held, not continued along its slope: at (-2, 0.5, 0.5) the three
        // corners all have x = 0, so the result is 0 and not -2.
        const LightProbeCoefficients coefficients = CoordinateCoefficients(points, c.axis);
        SphericalHarmonicsL2 out;
        int cached = -1;
        GetInterpolatedLightProbe(data, coefficients, c.position, cached, out, 1.0f);
        EXPECT_NEAR(c.expected, out.At(0, 0), 1e-3f);
    }
}

// In the middle of a grid's flat side the hull rays are parallel: the
// outer cells there solve the quadratic, and a point above the side reads
// the side's height.
TEST(ProbeTetrahedralization, OuterCellsOverAFlatSideSolveTheQuadraticAndExtrapolate)
{
    // Five probes a side leave the inner ones, at 1 to 3, surrounded by faces of the same
    // direction. Probes on the rim also touch the upright sides, so their rays tilt.
    std::vector<Vector3f> points;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 2; ++y)
            for (int z = 0; z < 5; ++z)
                points.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    LightProbeData data;
    std::string failure;
    ASSERT_TRUE(TetrahedralizeLightProbes(points, data, failure)) << failure;
    const LightProbeCoefficients coefficients = CoordinateCoefficients(points, 1);
    for (const Vector3f& above : {Vector3f(2.0f, 3.0f, 2.0f), Vector3f(1.6f, 1.2f, 2.3f)})
    {
        int cell = 0;
        float w[4] = {};
        GetLightProbeInterpolationWeights(data, above, cell, w);
        ASSERT_GE(cell, 0);
        // The exact value -2 is expected, not just a negative one, because it tells the quadratic
        // outer cells from the others.
        EXPECT_EQ(-2, data.tetrahedra[static_cast<size_t>(cell)].indices[3]) << "a quadratic outer cell";
        EXPECT_NEAR(1.0f, w[0] + w[1] + w[2], kTolerance);
        SphericalHarmonicsL2 out;
        int cached = -1;
        GetInterpolatedLightProbe(data, coefficients, above, cached, out, 1.0f);
        EXPECT_NEAR(1.0f, out.At(0, 0), 1e-3f);
    }
}

TEST(ProbeTetrahedralization, LayoutsWithoutCellsAreRefusedWithTheirReason)
{
    struct Case
    {
        std::vector<Vector3f> points;
        const char* reason;
    };
    // Three points also lie in one plane, so the count has to be judged before flatness. In the
    // fourth layout the indices count from zero: points 1 and 4 are both (1, 0, 0). NaN compares
    // false with everything, so it needs a check of its own.
    const Case cases[] = {
        {{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)}, "at least four"},
        {{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(0.4f, 0.3f, 0)},
         "one plane"},
        {{Vector3f(2, 2, 2), Vector3f(2, 2, 2), Vector3f(2, 2, 2), Vector3f(2, 2, 2)}, "one place"},
        {{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0)},
         "1 and 4 stand at one place"},
        {{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, NAN)}, "not finite"},
    };
    for (const Case& c : cases)
    {
        LightProbeData data;
        std::string failure;
        EXPECT_FALSE(TetrahedralizeLightProbes(c.points, data, failure));
        EXPECT_NE(std::string::npos, failure.find(c.reason)) << failure;
        // A refusal must not leave part of a result behind.
        EXPECT_TRUE(data.tetrahedra.empty());
    }
}
}  // namespace
