// Obstacle hulls for carving: shape points, outline simplification and
// growth, the prism's planes and polygon clipping by planes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "Runtime/Navigation/Carving/CarveHull.h"
#include "Runtime/Navigation/ObstacleShapes.h"

namespace
{
// The carving agent's height, and the radius hulls grow by.
constexpr float kHullHeight = 2.0f;
constexpr float kHullRadius = 0.5f;

DynamicArray<Vector2f> Outline(std::initializer_list<Vector2f> points)
{
    DynamicArray<Vector2f> outline;
    outline = points;
    return outline;
}

// A box turned by angle (radians) about the z axis.
CarveShape TiltedBox(const Vector3f& center, const Vector3f& extents, float angle)
{
    CarveShape shape{};
    shape.shape = NavMeshObstacle::kShapeBox;
    shape.center = center;
    shape.extents = extents;
    shape.axisX = Vector3f(std::cos(angle), std::sin(angle), 0.0f);
    shape.axisY = Vector3f(-std::sin(angle), std::cos(angle), 0.0f);
    shape.axisZ = Vector3f(0.0f, 0.0f, 1.0f);
    Vector3f points[kMaxCarvePointCount];
    const int count = CarveShapePoints(shape, Vector3f(0.0f, 0.0f, 0.0f), points);
    shape.bounds.min = shape.bounds.max = points[0];
    for (int i = 1; i < count; ++i)
    {
        shape.bounds.min =
            Vector3f(std::min(shape.bounds.min.x, points[i].x), std::min(shape.bounds.min.y, points[i].y),
                     std::min(shape.bounds.min.z, points[i].z));
        shape.bounds.max =
            Vector3f(std::max(shape.bounds.max.x, points[i].x), std::max(shape.bounds.max.y, points[i].y),
                     std::max(shape.bounds.max.z, points[i].z));
    }
    return shape;
}

bool Inside(const DynamicArray<Plane>& planes, const Vector3f& p)
{
    return std::all_of(planes.begin(), planes.end(),
                       [&](const Plane& plane) { return plane.GetDistanceToPoint(p) <= 0.0f; });
}

float SegmentDistance(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    return std::sqrt(SegmentDistanceSq(p, a, b));
}
}  // namespace

TEST(CarveHull, SimplifyDropsPointsCloserThanTheToleranceToTheirNeighboursSegment)
{
    struct Case
    {
        const char* name;
        float middleOffset;
        size_t kept;
    };
    // A square with one extra point on its +x side, pushed out by the offset.
    const Case cases[] = {
        {"on the side", 0.0f, 4},
        {"just inside the tolerance", 0.0625f, 4},
        {"exactly the tolerance away", 0.125f, 5},
        {"well outside", 0.5f, 5},
    };
    for (const Case& c : cases)
    {
        DynamicArray<Vector2f> outline = Outline({{0, 0}, {0, 2}, {2, 2}, {2.0f + c.middleOffset, 1}, {2, 0}});
        SimplifyOutline(outline, 0.125f);
        EXPECT_EQ(outline.size(), c.kept) << c.name;
    }
    DynamicArray<Vector2f> line = Outline({{0, 0}, {1, 0}, {2, 0}});
    SimplifyOutline(line, 0.125f);
    EXPECT_EQ(line.size(), 2u);
}

TEST(CarveHull, OffsetMitresRightAnglesAndBevelsSharperCorners)
{
    DynamicArray<Vector2f> square = Outline({{0, 0}, {0, 2}, {2, 2}, {2, 0}});
    OffsetOutline(square, kHullRadius);
    ASSERT_EQ(square.size(), 4u);
    const Vector2f mitred[] = {{-0.5f, -0.5f}, {-0.5f, 2.5f}, {2.5f, 2.5f}, {2.5f, -0.5f}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(square[i].x, mitred[i].x, 1e-5f) << i;
        EXPECT_NEAR(square[i].y, mitred[i].y, 1e-5f) << i;
    }

    // Corners at (4, 0) and (0, 1) are sharper than 90 degrees, the one at
    // the origin is a right angle.
    const DynamicArray<Vector2f> triangle = Outline({{0, 0}, {0, 1}, {4, 0}});
    DynamicArray<Vector2f> grown = triangle;
    OffsetOutline(grown, kHullRadius);
    ASSERT_EQ(grown.size(), 5u);
    EXPECT_NEAR(grown[0].x, -0.5f, 1e-5f);
    EXPECT_NEAR(grown[0].y, -0.5f, 1e-5f);
    // Every grown point keeps at least the radius from the triangle, and
    // the bevel points lie exactly on the pushed edges.
    for (const Vector2f& p : grown)
    {
        float nearest = 1e9f;
        for (size_t i = 0; i < 3; ++i)
            nearest = std::min(nearest, SegmentDistance(p, triangle[i], triangle[(i + 1) % 3]));
        EXPECT_GE(nearest, kHullRadius - 1e-5f) << p.x << ", " << p.y;
    }
}

TEST(CarveHull, UprightBoxGivesTheFootprintGrownByTheRadiusBetweenItsSlabLimits)
{
    const CarveShape box = TiltedBox(Vector3f(10.0f, 3.5f, 20.0f), Vector3f(1.0f, 0.5f, 0.5f), 0.0f);
    const Vector3f tileCenter(10.0f, 3.0f, 20.0f);
    Vector3f points[kMaxCarvePointCount];
    ASSERT_EQ(CarveShapePoints(box, tileCenter, points), kBoxCarvePointCount);
    DynamicArray<Plane> planes;
    ASSERT_TRUE(BuildCarveHull(planes, box, tileCenter, points, kBoxCarvePointCount, kHullHeight, kHullRadius));
    EXPECT_EQ(planes.size(), 6u);

    // Relative to the tile center the box spans x in [-1, 1], y in [0, 1],
    // z in [-0.5, 0.5]; the prism reaches 0.5 further out and 2 further down.
    struct Probe
    {
        Vector3f point;
        bool inside;
    };
    const Probe probes[] = {
        {{1.49f, 0.0f, 0.99f}, true},  {{-1.49f, -1.99f, -0.99f}, true}, {{1.51f, 0.0f, 0.0f}, false},
        {{0.0f, 0.0f, -1.01f}, false}, {{0.0f, -2.01f, 0.0f}, false},    {{0.0f, 1.01f, 0.0f}, false},
        {{1.45f, 0.5f, 0.95f}, true},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(Inside(planes, probe.point), probe.inside)
            << probe.point.x << ", " << probe.point.y << ", " << probe.point.z;
}

TEST(CarveHull, ShapeTiltedTenDegreesOrMoreIsHeldToTheSlabOfItsBounds)
{
    struct Case
    {
        const char* name;
        float degrees;
        size_t planeCount;
    };
    // A thin plank along x: its up direction leans about as far as the
    // plank is turned about z, until it stands on its end.
    const Case cases[] = {
        {"flat", 0.0f, 6},
        {"turned 9 degrees", 9.0f, 6},
        {"turned 11 degrees", 11.0f, 8},
        {"turned 45 degrees", 45.0f, 8},
        {"standing on its end", 90.0f, 6},
    };
    for (const Case& c : cases)
    {
        const CarveShape box =
            TiltedBox(Vector3f(0.0f, 2.0f, 0.0f), Vector3f(1.0f, 0.01f, 0.01f), c.degrees * 3.14159265f / 180.0f);
        Vector3f points[kMaxCarvePointCount];
        const int count = CarveShapePoints(box, Vector3f(0.0f, 0.0f, 0.0f), points);
        DynamicArray<Plane> planes;
        ASSERT_TRUE(BuildCarveHull(planes, box, Vector3f(0.0f, 0.0f, 0.0f), points, count, kHullHeight, kHullRadius))
            << c.name;
        ASSERT_EQ(planes.size(), c.planeCount) << c.name;
        if (c.planeCount == 8)
        {
            EXPECT_FALSE(Inside(planes, Vector3f(0.0f, box.bounds.max.y + 0.01f, 0.0f))) << c.name;
            EXPECT_FALSE(Inside(planes, Vector3f(0.0f, box.bounds.min.y - kHullHeight - 0.01f, 0.0f))) << c.name;
        }
        EXPECT_TRUE(Inside(planes, Vector3f(0.0f, 2.0f, 0.0f))) << c.name;
    }
}

TEST(CarveHull, CapsuleGivesThirtyFourPointsWhoseOctagonEnclosesItsCircle)
{
    CarveShape capsule{};
    capsule.shape = NavMeshObstacle::kShapeCapsule;
    capsule.center = Vector3f(3.0f, 1.0f, -2.0f);
    capsule.extents = Vector3f(0.5f, 1.0f, 0.5f);
    capsule.axisX = Vector3f(1.0f, 0.0f, 0.0f);
    capsule.axisY = Vector3f(0.0f, 1.0f, 0.0f);
    capsule.axisZ = Vector3f(0.0f, 0.0f, 1.0f);
    Vector3f points[kMaxCarvePointCount];
    ASSERT_EQ(CarveShapePoints(capsule, Vector3f(3.0f, 0.0f, -2.0f), points), kCapsuleCarvePointCount);

    // Radius 0.5, inner half length 0.5, center 1 above the tile center.
    float lowest = 1e9f;
    float highest = -1e9f;
    DynamicArray<Vector2f> footprint;
    for (const Vector3f& p : points)
    {
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        footprint.push_back(Vector2f(p.x, p.z));
    }
    EXPECT_NEAR(lowest, 1.0f - 0.5f - 0.5f * 1.0823922f, 1e-5f);
    EXPECT_NEAR(highest, 1.0f + 0.5f + 0.5f * 1.0823922f, 1e-5f);
    DynamicArray<Vector2f> hull;
    ConvexHull2D(footprint, hull);
    ASSERT_EQ(hull.size(), 8u);
    for (size_t i = 0; i < hull.size(); ++i)
        EXPECT_NEAR(SegmentDistance(Vector2f(0.0f, 0.0f), hull[i], hull[(i + 1) % 8]), 0.5f, 1e-5f) << i;

    capsule.shape = 7;
    EXPECT_EQ(CarveShapePoints(capsule, Vector3f(0.0f, 0.0f, 0.0f), points), 0);
}

TEST(CarveHull, FootprintWithoutAreaGivesNoHull)
{
    const Vector3f points[] = {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    const CarveShape box = TiltedBox(Vector3f(0.0f, 0.5f, 0.0f), Vector3f(0.0f, 0.5f, 0.0f), 0.0f);
    DynamicArray<Plane> planes;
    EXPECT_FALSE(BuildCarveHull(planes, box, Vector3f(0.0f, 0.0f, 0.0f), points, 2, kHullHeight, kHullRadius));
    EXPECT_TRUE(planes.empty());
}

TEST(CarveHull, ClippingByAPlaneKeepsTheSideBelowIt)
{
    DynamicArray<Vector3f> square;
    square = {Vector3f(0, 0, 0), Vector3f(0, 0, 2), Vector3f(2, 0, 2), Vector3f(2, 0, 0)};
    struct Case
    {
        const char* name;
        float x;  // keeps the side x <= this
        int result;
        size_t kept;
    };
    const Case cases[] = {
        {"all kept", 2.0f, -1, 4},
        {"nothing kept", -0.5f, 1, 0},
        {"halved", 1.0f, 0, 4},
        {"touching one side", 0.0f, 0, 2},
    };
    for (const Case& c : cases)
    {
        DynamicArray<Vector3f> out;
        const Plane plane{Vector3f(1.0f, 0.0f, 0.0f), -c.x};
        ASSERT_EQ(ClipPolygonToPlane(out, square, plane), c.result) << c.name;
        if (c.result == 0)
        {
            EXPECT_EQ(out.size(), c.kept) << c.name;
            for (const Vector3f& p : out)
                EXPECT_LE(p.x, c.x) << c.name;
        }
        DynamicArray<Vector3f> polygon = square;
        DynamicArray<Vector3f> scratch;
        ClipPolygonToPlanes(polygon, &plane, 1, scratch);
        EXPECT_EQ(polygon.size(), c.kept) << c.name;
    }
    // Two planes cut the square down to its corner quarter.
    DynamicArray<Vector3f> polygon = square;
    DynamicArray<Vector3f> scratch;
    const Plane planes[] = {{Vector3f(1.0f, 0.0f, 0.0f), -1.0f}, {Vector3f(0.0f, 0.0f, 1.0f), -1.0f}};
    ClipPolygonToPlanes(polygon, planes, 2, scratch);
    ASSERT_EQ(polygon.size(), 4u);
    for (const Vector3f& p : polygon)
        EXPECT_TRUE(p.x <= 1.0f && p.z <= 1.0f);
}
