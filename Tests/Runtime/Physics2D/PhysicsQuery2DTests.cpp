// The 2D queries against the real library: one hit per collider sorted by
// fraction, colliders under the start first with the normal against the
// ray, the trigger switch, infinite rays, depth limits in either order, a
// camera's ray through the colliders' planes from either side, and rays
// whose numbers cannot be cast finding nothing.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Physics2DSceneFixture.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/PhysicsQuery2D.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Casts rays and tests points against small scenes of boxes and an edge, and checks what comes
// back and in which order. Most tests place colliders by name, cast along the x axis with
// CastRight and turn the hits into names, so one comparison covers which colliders were hit, how
// often and in what order. The query switches are set through the settings but act in a world that
// outlives each test, so the fixture turns both on again at the end.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
const Vector2f kOrigin(0.0f, 0.0f);
const Vector2f kRight(1.0f, 0.0f);

class PhysicsQuery2DTest : public Physics2DScene
{
protected:
    void TearDown() override
    {
        // The switches go back to their defaults while m_Settings is still alive; the base
        // TearDown destroys it.
        m_Settings->SetRaycastsHitTriggers(true);
        m_Settings->SetRaycastsStartInColliders(true);
        Physics2DScene::TearDown();
    }

    BoxCollider2D& Box(const char* name, const Vector3f& position, const Vector2f& size = Vector2f(1.0f, 1.0f),
                       bool trigger = false)
    {
        BoxCollider2D& box = AddTo<BoxCollider2D>(MakeAt(name, position));
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return box;
    }

    // Follows the collider pointer, so it is only for hits that a query has filled in.
    static std::string NameOf(const RaycastHit2D& hit) { return hit.collider->GetGameObject().GetName(); }

    static std::vector<std::string> Names(const DynamicArray<RaycastHit2D>& hits)
    {
        // Order and repeats are kept, so a collider reported twice would show up as two equal
        // names.
        std::vector<std::string> names;
        for (const RaycastHit2D& hit : hits)
            names.push_back(NameOf(hit));
        return names;
    }

    // The defaults leave distance and depth unlimited, so a test states only the limits it is
    // about. The direction has unit length, so distances are plain x units.
    static DynamicArray<RaycastHit2D> CastRight(float distance = kInfinity, float minDepth = -kInfinity,
                                                float maxDepth = kInfinity, const Vector2f& origin = kOrigin)
    {
        DynamicArray<RaycastHit2D> hits(kMemTempAllocId);
        PhysicsQuery2D::RaycastAll(origin, kRight, kAllLayers, hits, distance, minDepth, maxDepth);
        return hits;
    }
};

TEST_F(PhysicsQuery2DTest, EachColliderIsHitOnceAtItsNearestPointAndTheHitsComeByFraction)
{
    // Made first but expected second: the hits are sorted by fraction and not by the order of
    // creation.
    Box("Far", Vector3f(8.0f, 0.0f, 0.0f));
    EdgeCollider2D& zigzag = AddTo<EdgeCollider2D>(MakeAt("Zigzag", Vector3f(3.0f, 0.0f, 0.0f)));
    // Crossed three times by the x axis, at x = 2.5, 3 and 3.5.
    const Vector2f points[] = {Vector2f(-0.5f, -1.0f), Vector2f(-0.5f, 1.0f), Vector2f(0.0f, -1.0f),
                               Vector2f(0.5f, 1.0f), Vector2f(0.5f, -1.0f)};
    ASSERT_TRUE(zigzag.SetPoints(points, 5));
    const DynamicArray<RaycastHit2D> hits = CastRight(20.0f);
    ASSERT_EQ((std::vector<std::string>{"Zigzag", "Far"}), Names(hits));
    EXPECT_NEAR(2.5f, hits[0].point.x, kTolerance2D) << "the nearest of the three crossings";
    EXPECT_NEAR(2.5f, hits[0].distance, kTolerance2D);
    // The fraction is the share of the cast length: 2.5 of 20 is 0.125.
    EXPECT_NEAR(2.5f / 20.0f, hits[0].fraction, kTolerance2D);
    // The unit box at 8 has its near face at 8 - 0.5 = 7.5.
    EXPECT_NEAR(7.5f, hits[1].point.x, kTolerance2D);
}

TEST_F(PhysicsQuery2DTest, AColliderAroundTheStartComesFirstWithTheNormalAgainstTheRay)
{
    Box("Around", Vector3f(0.0f, 0.0f, 0.0f), Vector2f(2.0f, 2.0f));
    Box("Ahead", Vector3f(5.0f, 0.0f, 0.0f));
    // The library's own ray cast reports no hit for a polygon that contains the start, so the box
    // around the origin has to be found in another way.
    DynamicArray<RaycastHit2D> hits = CastRight(10.0f);
    ASSERT_EQ((std::vector<std::string>{"Around", "Ahead"}), Names(hits));
    EXPECT_EQ(0.0f, hits[0].fraction);
    EXPECT_EQ(0.0f, hits[0].distance);
    // There is no surface at the start to take a normal from, so the ray's direction (1, 0) is
    // turned round.
    EXPECT_EQ(Vector2f(-1.0f, 0.0f), hits[0].normal);

    m_Settings->SetRaycastsStartInColliders(false);
    // With the switch off the surrounding box is left out altogether; the side where the ray
    // leaves it does not count either.
    EXPECT_EQ((std::vector<std::string>{"Ahead"}), Names(CastRight(10.0f)));
}

TEST_F(PhysicsQuery2DTest, WithTriggersSwitchedOffATriggerIsNeverHitNotEvenAtTheStart)
{
    Box("Around", Vector3f(0.0f, 0.0f, 0.0f), Vector2f(2.0f, 2.0f), true);
    Box("AheadTrigger", Vector3f(5.0f, 0.0f, 0.0f), Vector2f(1.0f, 1.0f), true);
    Box("Ahead", Vector3f(8.0f, 0.0f, 0.0f));
    // With the switch still on, both triggers are found. This shows that the shorter list below
    // comes from the switch and not from the scene.
    EXPECT_EQ((std::vector<std::string>{"Around", "AheadTrigger", "Ahead"}), Names(CastRight(20.0f)));
    m_Settings->SetRaycastsHitTriggers(false);
    EXPECT_EQ((std::vector<std::string>{"Ahead"}), Names(CastRight(20.0f)));
    DynamicArray<Collider2D*> under(kMemTempAllocId);
    // The point query obeys the same switch: the origin lies inside a box, but that box is a
    // trigger.
    EXPECT_EQ(0, PhysicsQuery2D::OverlapPointAll(kOrigin, kAllLayers, under, -kInfinity, kInfinity));
}

TEST_F(PhysicsQuery2DTest, AnInfiniteRayGivesFractionsAsDistancesAlongIt)
{
    Box("Ahead", Vector3f(5.0f, 0.0f, 0.0f));
    const DynamicArray<RaycastHit2D> hits = CastRight(kInfinity);
    ASSERT_EQ(1u, hits.size());
    // The near face is at 5 - 0.5 = 4.5. For an infinite ray the fraction is that distance itself
    // and can exceed 1.
    EXPECT_NEAR(4.5f, hits[0].fraction, 1e-2f);
    RaycastHit2D nearest;
    // Had the length of 3 been left in the direction, the result would be 4.5 / 3 = 1.5.
    ASSERT_EQ(1, PhysicsQuery2D::Raycast(kOrigin, Vector2f(3.0f, 0.0f), kAllLayers, &nearest, 1, kInfinity, -kInfinity,
                                         kInfinity))
        << "the direction need not be of unit length";
    EXPECT_NEAR(4.5f, nearest.fraction, 1e-2f);
}

TEST_F(PhysicsQuery2DTest, DepthLimitsInEitherOrderSelectTheSameColliders)
{
    // The z of the position is the depth: 0.5 lies between the limits 0 and 1, while 2 does not.
    Box("Near", Vector3f(3.0f, 0.0f, 0.5f));
    Box("Deep", Vector3f(6.0f, 0.0f, 2.0f));
    EXPECT_EQ((std::vector<std::string>{"Near"}), Names(CastRight(20.0f, 0.0f, 1.0f)));
    // The limits are swapped, and still mean the range from 0 to 1.
    EXPECT_EQ((std::vector<std::string>{"Near"}), Names(CastRight(20.0f, 1.0f, 0.0f)));
    EXPECT_EQ((std::vector<std::string>{"Near", "Deep"}), Names(CastRight(20.0f, -kInfinity, kInfinity)));
}

TEST_F(PhysicsQuery2DTest, ACameraRayMeetsTheCollidersInTheOrderItReachesTheirPlanes)
{
    Box("Front", Vector3f(0.0f, 0.0f, 0.0f), Vector2f(2.0f, 2.0f));
    Box("Back", Vector3f(0.0f, 0.0f, 5.0f), Vector2f(2.0f, 2.0f));
    struct Case
    {
        float cameraZ;
        float directionZ;
        std::vector<std::string> expected;
    };
    // From z = -10 looking up the axis, the plane at 0 comes before the one at 5. From z = 10
    // looking down it, the box at 5 is 5 away and the one at 0 is 10 away, so the order turns
    // round.
    for (const Case& c : {Case{-10.0f, 1.0f, {"Front", "Back"}}, Case{10.0f, -1.0f, {"Back", "Front"}}})
    {
        SCOPED_TRACE(c.cameraZ);
        const Ray ray{Vector3f(0.1f, 0.1f, c.cameraZ), Vector3f(0.0f, 0.0f, c.directionZ)};
        DynamicArray<RaycastHit2D> hits(kMemTempAllocId);
        PhysicsQuery2D::GetRayIntersectionAll(ray, kAllLayers, hits, kInfinity);
        EXPECT_EQ(c.expected, Names(hits));
        RaycastHit2D first;
        // There is room for one hit only, so it must be the nearest and not just any of the two.
        ASSERT_EQ(1, PhysicsQuery2D::GetRayIntersection(ray, kAllLayers, &first, 1, 100.0f));
        EXPECT_EQ(c.expected.front(), NameOf(first));
        // The ray runs parallel to z, so x and y stay exactly as they were at the camera.
        EXPECT_EQ(Vector2f(0.1f, 0.1f), first.point);
    }
}

TEST_F(PhysicsQuery2DTest, RaysWhoseNumbersCannotBeCastFindNothing)
{
    // This box surrounds the origin, so a ray from there that was really cast would hit it at
    // once. An empty result therefore means that the ray was refused.
    Box("Around", Vector3f(0.0f, 0.0f, 0.0f), Vector2f(2.0f, 2.0f));
    // Stands where a distance of -10 along +x would lead if it were cast backwards.
    Box("Behind", Vector3f(-5.0f, 0.0f, 0.0f));
    struct Case
    {
        const char* what;
        Vector2f origin;
        Vector2f direction;
        float distance;
    };
    const Case cases[] = {
        {"a NaN distance", kOrigin, kRight, kNaN},
        {"a negative distance", kOrigin, kRight, -10.0f},
        {"a NaN origin", Vector2f(kNaN, 0.0f), kRight, 10.0f},
        {"an infinite direction", kOrigin, Vector2f(kInfinity, 0.0f), 10.0f},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        DynamicArray<RaycastHit2D> hits(kMemTempAllocId);
        EXPECT_EQ(
            0, PhysicsQuery2D::RaycastAll(c.origin, c.direction, kAllLayers, hits, c.distance, -kInfinity, kInfinity))
            << c.what;
        EXPECT_TRUE(hits.empty()) << c.what;
        RaycastHit2D hit;
        EXPECT_EQ(
            0, PhysicsQuery2D::Raycast(c.origin, c.direction, kAllLayers, &hit, 1, c.distance, -kInfinity, kInfinity))
            << c.what;
        // Checked after both queries and without a count, as each of them may log.
        EXPECT_TRUE(log.Contains("finds nothing")) << c.what;
    }
    // Directions with no usable z: zero, NaN, and one so small that it counts as none. The box
    // lies straight ahead at z = 0 and the distance is infinite, so only the direction can be the
    // cause of finding nothing.
    for (const Vector3f& direction :
         {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, kNaN), Vector3f(0.0f, 0.0f, 1e-6f)})
    {
        DynamicArray<RaycastHit2D> hits(kMemTempAllocId);
        EXPECT_EQ(0, PhysicsQuery2D::GetRayIntersectionAll(Ray{Vector3f(0.0f, 0.0f, -10.0f), direction}, kAllLayers,
                                                           hits, kInfinity))
            << direction.z;
    }
}
}  // namespace
