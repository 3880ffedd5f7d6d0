// Boxes against plane lists: the corner exactly on a plane is inside, the
// masked form skips planes by bit position, the prepared four-wide form
// pads with the last plane and answers as the one-plane form does (in every
// lane implementation), and the distance outside the planes.
#include <gtest/gtest.h>

#include <random>

#include "Runtime/Geometry/PlaneBounds.h"
#include "Runtime/Geometry/PlaneBoundsLanes.h"

namespace
{
// The planes of the cube [-1, 1]^3 facing inwards: +x, -x, +y, -y, +z, -z faces.
const Plane kCube[kFrustumPlaneCount] = {
    {Vector3f(-1, 0, 0), 1.0f}, {Vector3f(1, 0, 0), 1.0f},  {Vector3f(0, -1, 0), 1.0f},
    {Vector3f(0, 1, 0), 1.0f},  {Vector3f(0, 0, -1), 1.0f}, {Vector3f(0, 0, 1), 1.0f},
};

AABB CubeAt(float x, float y, float z, float extent)
{
    return AABB{Vector3f(x, y, z), Vector3f(extent, extent, extent)};
}

TEST(PlaneBounds, ACornerExactlyOnAPlaneIsInside)
{
    struct Case
    {
        const char* name;
        AABB box;
        bool inside;
    };
    const Case cases[] = {
        {"centred", CubeAt(0, 0, 0, 0.5f), true},
        {"nearest corner on the +x plane", CubeAt(1.5f, 0, 0, 0.5f), true},
        {"just beyond the +x plane", CubeAt(1.5001f, 0, 0, 0.5f), false},
        {"straddling the -y plane", CubeAt(0, -1.2f, 0, 0.5f), true},
        {"beyond the -z plane", CubeAt(0, 0, -3, 0.5f), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.inside, IntersectAABBFrustum(c.box, kCube));
        EXPECT_EQ(c.inside, IntersectAABBPlaneBounds(c.box, kCube, kFrustumPlaneCount));
    }
    EXPECT_TRUE(IntersectAABBPlaneBounds(CubeAt(0, 0, -3, 0.5f), kCube, 0));
}

TEST(PlaneBounds, TheMaskSelectsPlanesByBitPosition)
{
    const AABB beyondPlusX = CubeAt(3, 0, 0, 0.5f);  // outside plane 0 only
    const AABB beyondPlusY = CubeAt(0, 3, 0, 0.5f);  // outside plane 2 only
    const AABB beyondMinusX = CubeAt(-3, 0, 0, 0.5f);  // outside plane 1 only
    constexpr uint32_t kPlanesZeroAndTwo = 5;
    EXPECT_FALSE(IntersectAABBPlaneBoundsMasked(beyondPlusX, kCube, kPlanesZeroAndTwo));
    EXPECT_FALSE(IntersectAABBPlaneBoundsMasked(beyondPlusY, kCube, kPlanesZeroAndTwo));
    EXPECT_TRUE(IntersectAABBPlaneBoundsMasked(beyondMinusX, kCube, kPlanesZeroAndTwo));
    EXPECT_TRUE(IntersectAABBPlaneBoundsMasked(beyondPlusX, kCube, 0));
    constexpr uint32_t kShadowPlanes = 15;
    EXPECT_TRUE(IntersectAABBPlaneBoundsMasked(CubeAt(0, 0, -3, 0.5f), kCube, kShadowPlanes));
}

TEST(PlaneBounds, PreparedGroupsPadWithTheLastPlane)
{
    float groups[32] = {};
    EXPECT_EQ(0, PrepareOptimizedPlanes(kCube, 0, groups));
    EXPECT_EQ(8, PrepareOptimizedPlanes(kCube, 5, groups));
    // First group: the x of the first four normals, then y, z and distances.
    EXPECT_EQ(-1.0f, groups[0]);
    EXPECT_EQ(1.0f, groups[1]);
    EXPECT_EQ(-1.0f, groups[4 + 2]);
    EXPECT_EQ(1.0f, groups[12 + 3]);
    // Second group: the fifth plane (0, 0, -1, 1) in all four lanes.
    for (int lane = 0; lane < 4; ++lane)
    {
        EXPECT_EQ(0.0f, groups[16 + lane]) << lane;
        EXPECT_EQ(0.0f, groups[20 + lane]) << lane;
        EXPECT_EQ(-1.0f, groups[24 + lane]) << lane;
        EXPECT_EQ(1.0f, groups[28 + lane]) << lane;
    }
    EXPECT_TRUE(IntersectAABBPlaneBoundsOptimized(CubeAt(0, 0, 5, 0.5f), groups, 0));
}

template <class L> void ExpectFourWideAnswersAsOnePlaneAtATime()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    std::uniform_real_distribution<float> extent(0.0f, 1.0f);
    for (int count = 1; count <= kFrustumPlaneCount; ++count)
    {
        float groups[32];
        const int padded = PrepareOptimizedPlanes(kCube, count, groups);
        for (int i = 0; i < 500; ++i)
        {
            const AABB box{Vector3f(coordinate(random), coordinate(random), coordinate(random)),
                           Vector3f(extent(random), extent(random), extent(random))};
            ASSERT_EQ(IntersectAABBPlaneBounds(box, kCube, count), IntersectAABBPlaneGroups<L>(box, groups, padded))
                << L::kName << " planes " << count << " box " << i;
        }
    }
    // Touching is decided as the one-plane form decides it.
    float groups[32];
    const int padded = PrepareOptimizedPlanes(kCube, kFrustumPlaneCount, groups);
    EXPECT_TRUE(IntersectAABBPlaneGroups<L>(CubeAt(1.5f, 0, 0, 0.5f), groups, padded));
    EXPECT_FALSE(IntersectAABBPlaneGroups<L>(CubeAt(1.5001f, 0, 0, 0.5f), groups, padded));
}

TEST(PlaneBounds, FourWideAnswersAsOnePlaneAtATime)
{
    ExpectFourWideAnswersAsOnePlaneAtATime<Simd::ScalarLanes>();
#if defined(MOXEL_HAS_SSE2_LANES)
    ExpectFourWideAnswersAsOnePlaneAtATime<Simd::Sse2Lanes>();
#endif
    float groups[32];
    const int padded = PrepareOptimizedPlanes(kCube, kFrustumPlaneCount, groups);
    EXPECT_FALSE(IntersectAABBPlaneBoundsOptimized(CubeAt(0, 0, -3, 0.5f), groups, padded));
    EXPECT_TRUE(IntersectAABBPlaneBoundsOptimized(CubeAt(0, 0, -1.5f, 0.5f), groups, padded));
}

TEST(PlaneBounds, DistanceOutsideIsTheSmallestAmountOutsideAnyPlane)
{
    EXPECT_EQ(0.0f, DistanceOutsidePlanes(Vector3f(0.5f, 0, 0), kCube, kFrustumPlaneCount));
    EXPECT_EQ(0.0f, DistanceOutsidePlanes(Vector3f(9, 9, 9), kCube, 0));
    // 3 outside the +x plane and 1 outside the +y plane.
    EXPECT_EQ(1.0f, DistanceOutsidePlanes(Vector3f(4, 2, 0), kCube, kFrustumPlaneCount));
    EXPECT_EQ(2.0f, DistanceOutsidePlanes(Vector3f(0, 0, -3), kCube, kFrustumPlaneCount));
}
}  // namespace
