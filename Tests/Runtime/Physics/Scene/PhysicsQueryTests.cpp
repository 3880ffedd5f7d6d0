// Ray queries through the physics manager and the ray-cast service: layer
// masks, triggers by the manager's setting, rays the kit would refuse, rays
// starting inside, the hit record, every hit in the kit's order, the batch
// of segments, and the game object a hit stands for.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "PhysicsSceneFixture.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Physics/PhysXRaycast.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{
// Checks what rays and segments report from small scenes of unit boxes, reaching the same physics
// world both through the manager and through the ray-cast service. The tests place colliders with
// the fixture's helpers and then cast, mostly along +Z. FirstHit reduces a cast to a name, while
// the tests of the hit record, the touch order and the batch look at the raw results. The physics
// is never stepped here, so a body stays exactly where its Transform put it and the expected
// distances follow from the positions alone.
const Vector3f kOrigin(0.0f, 0.0f, 0.0f);

using PhysicsQueryTest = PhysicsScene;

// Layer 31 is the highest bit of the mask, so ~0u has to reach it. The mask 1u << 2 selects layer
// 2 alone, and the ray must pass through the nearer box to find the farther one.
TEST_F(PhysicsQueryTest, AMaskOfZeroHitsNothingAndMinusOneEveryLayer)
{
    PlaceBox("Near", Vector3f(0.0f, 0.0f, 5.0f), 31);
    PlaceBox("Far", Vector3f(0.0f, 0.0f, 10.0f), 2);
    EXPECT_EQ("(none)", FirstHit(kOrigin, kAlongZ, 100.0f, 0u));
    EXPECT_EQ("Near", FirstHit(kOrigin, kAlongZ, 100.0f, ~0u));
    EXPECT_EQ("Far", FirstHit(kOrigin, kAlongZ, 100.0f, 1u << 2));
}

TEST_F(PhysicsQueryTest, TriggersAreSkippedOrHitByTheManagersSetting)
{
    BoxCollider& zone = PlaceBox("Zone", Vector3f(0.0f, 0.0f, 5.0f));
    zone.SetIsTrigger(true);
    PlaceBox("Counter", Vector3f(0.0f, 0.0f, 10.0f));
    m_Manager->SetRaycastsHitTriggers(false);
    // Both casts use the same ray and scene, so the changed answer comes from the manager's
    // setting alone, which must act on a trigger that already exists.
    EXPECT_EQ("Counter", FirstHit(kOrigin, kAlongZ));
    m_Manager->SetRaycastsHitTriggers(true);
    EXPECT_EQ("Zone", FirstHit(kOrigin, kAlongZ));
}

TEST_F(PhysicsQueryTest, RaysTheKitWouldRefuseHitNothingAndLogNothing)
{
    // The box stands straight ahead of the origin, so a ray with a bad distance that was let
    // through as a long one would report it.
    PlaceBox("Box", Vector3f(0.0f, 0.0f, 5.0f));
    const struct
    {
        const char* what;
        Vector3f origin;
        Vector3f direction;
        float distance;
    } cases[] = {
        {"NaN distance", kOrigin, kAlongZ, kNaN},
        {"negative distance", kOrigin, kAlongZ, -1.0f},
        {"infinite origin", Vector3f(0.0f, kInfinity, 0.0f), kAlongZ, 100.0f},
        {"NaN direction", kOrigin, Vector3f(kNaN, 0.0f, 1.0f), 100.0f},
    };
    // The capture starts before the first refused ray and is checked before the valid casts below,
    // so it covers the refused ones only.
    LogCapture log;
    for (const auto& c : cases)
    {
        EXPECT_EQ("(none)", FirstHit(c.origin, c.direction, c.distance)) << c.what;
        EXPECT_TRUE(m_Manager->RaycastAll(Ray{c.origin, c.direction}, ~0u, c.distance).empty()) << c.what;
    }
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ("Box", FirstHit(kOrigin, kAlongZ, kInfinity)) << "+infinity is the largest float";
    EXPECT_EQ("Box", FirstHit(kOrigin, kAlongZ, FLT_MAX));
}

TEST_F(PhysicsQueryTest, ARayStartingInsideAColliderDoesNotReportIt)
{
    // This box spans -0.5 to 0.5 on each axis, so the ray starts at its centre and leaves through
    // its far side. Neither the first hit nor the full list may count that.
    PlaceBox("Around", Vector3f(0.0f, 0.0f, 0.0f));
    PlaceBox("Ahead", Vector3f(0.0f, 0.0f, 5.0f));
    EXPECT_EQ("Ahead", FirstHit(kOrigin, kAlongZ));
    EXPECT_EQ(1u, m_Manager->RaycastAll(Ray{kOrigin, kAlongZ}, ~0u, 100.0f).size());
}

TEST_F(PhysicsQueryTest, ABoxHitReportsPointNormalDistanceAndNoFace)
{
    BoxCollider& box = PlaceBox("Box", Vector3f(0.0f, 0.0f, 5.0f));
    RaycastHit hit{};
    // The offset of 0.2 keeps the ray inside the face, which reaches 0.5 to each side. The front
    // face lies at 5 - 0.5 = 4.5, and its normal points back at the ray.
    ASSERT_TRUE(m_Manager->Raycast(Ray{Vector3f(0.2f, 0.0f, 0.0f), kAlongZ}, hit, ~0u, 100.0f));
    EXPECT_EQ(&box, hit.collider);
    EXPECT_EQ(kNoFace, hit.faceID);
    // Pins the number behind kNoFace as well, so changing the constant fails here.
    EXPECT_EQ(-1, hit.faceID);
    EXPECT_NEAR(4.5f, hit.distance, kPhysicsTolerance);
    EXPECT_NEAR(4.5f, hit.point.z, kPhysicsTolerance);
    EXPECT_NEAR(-1.0f, hit.normal.z, kPhysicsTolerance);
}

TEST_F(PhysicsQueryTest, RaycastAllKeepsTheKitsTouchOrder)
{
    // The boxes are made out of distance order, so neither creation order nor nearest-first can be
    // taken for granted. The kit's own report decides what is expected.
    PlaceBox("Third", Vector3f(0.0f, 0.0f, 30.0f));
    PlaceBox("First", Vector3f(0.0f, 0.0f, 10.0f));
    PlaceBox("Second", Vector3f(0.0f, 0.0f, 20.0f));
    const Ray ray{kOrigin, kAlongZ};
    // The kit's own report of the touches, without the engine's conversion.
    physx::PxRaycastHit touches[8];
    physx::PxRaycastBuffer buffer(touches, 8);
    // Marking each shape as a touch rather than a block lets the ray go on past it, so the buffer
    // collects all three boxes.
    CastFilter filter(physx::PxQueryHitType::eTOUCH, nullptr, -1, false, true);
    gPhysicsScene->raycast(physx::PxVec3(0.0f, 0.0f, 0.0f), physx::PxVec3(0.0f, 0.0f, 1.0f), 100.0f, buffer,
                           kRaycastHitFlags, physx::PxQueryFilterData(physx::PxFilterData(), kRaycastQueryFlags),
                           &filter);
    const std::vector<RaycastHit>& hits = m_Manager->RaycastAll(ray, ~0u, 100.0f);
    // Both counts are asserted before the loop, because it indexes the two lists side by side.
    ASSERT_EQ(3u, hits.size());
    ASSERT_EQ(3u, buffer.getNbTouches());
    for (size_t i = 0; i < hits.size(); ++i)
    {
        EXPECT_EQ(buffer.getTouch(static_cast<physx::PxU32>(i)).shape->userData, hits[i].collider) << i;
        // The distance is that of the front face: the box centred at z = 10 must report 9.5.
        EXPECT_NEAR(hits[i].collider->GetGameObject().QueryTransform()->GetPosition().z - 0.5f, hits[i].distance,
                    kPhysicsTolerance);
    }
}

TEST_F(PhysicsQueryTest, TheServiceAppendsAfterWhatTheCallerHeld)
{
    PlaceBox("Box", Vector3f(0.0f, 0.0f, 5.0f));
    // Two empty records stand in for earlier results. The new hit must land at index 2 and leave
    // them as they were.
    std::vector<RaycastHit> hits(2);
    GetIRaycast()->RaycastAll(Ray{kOrigin, kAlongZ}, ~0u, hits, 100.0f);
    ASSERT_EQ(3u, hits.size());
    EXPECT_EQ(nullptr, hits[0].collider);
    ASSERT_NE(nullptr, hits[2].collider);
    EXPECT_EQ("Box", std::string(hits[2].collider->GetGameObject().GetName()));
}

BatchedSegment Segment(const Vector3f& start, const Vector3f& end)
{
    return BatchedSegment{0.0f, {start.x, start.y, start.z}, {end.x, end.y, end.z}};
}

TEST_F(PhysicsQueryTest, ABatchWritesOneRecordPerSegmentThatHits)
{
    BoxCollider& wall = PlaceBox("Wall", Vector3f(0.0f, 0.0f, 5.0f));
    BoxCollider& zone = PlaceBox("Zone", Vector3f(3.0f, 0.0f, 5.0f));
    zone.SetIsTrigger(true);
    Moxel::GameObject& cart = Make("Cart");
    cart.QueryTransform()->SetPosition(Vector3f(-3.0f, 0.0f, 5.0f));
    Rigidbody& body = AddTo<Rigidbody>(cart);
    BoxCollider& carried = AddTo<BoxCollider>(cart);
    // By index: 0 hits the static wall, 1 crosses only the trigger, 2 is about a millionth long
    // and starts on the wall's front face, and 3 hits the cart's box.
    const BatchedSegment segments[] = {
        Segment(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 10.0f)),
        Segment(Vector3f(3.0f, 0.0f, 0.0f), Vector3f(3.0f, 0.0f, 10.0f)),
        Segment(Vector3f(0.0f, 0.0f, 4.5f), Vector3f(0.0f, 0.0f, 4.5f + 1e-6f)),
        Segment(Vector3f(-3.0f, 0.0f, 0.0f), Vector3f(-3.0f, 0.0f, 10.0f)),
    };
    BatchedHit results[4] = {};
    const int written = GetIRaycast()->BatchIntersect(segments, 4, results, ~0u, false);
    ASSERT_EQ(2, written) << "the trigger and the short segment give nothing";
    EXPECT_EQ(0, results[0].segmentIndex);
    EXPECT_NEAR(4.5f, results[0].point[2], kPhysicsTolerance);
    EXPECT_NEAR(-1.0f, results[0].normal[2], kPhysicsTolerance);
    EXPECT_EQ(wall.GetInstanceID(), results[0].colliderInstanceID);
    // The wall has no body, so its collider's ID fills the body field too. The cart's record below
    // carries two different IDs.
    EXPECT_EQ(wall.GetInstanceID(), results[0].bodyInstanceID);
    // Records are packed without gaps, so the second one belongs to segment 3. The caller has to
    // use segmentIndex, not the record's position.
    EXPECT_EQ(3, results[1].segmentIndex);
    EXPECT_EQ(carried.GetInstanceID(), results[1].colliderInstanceID);
    EXPECT_EQ(body.GetInstanceID(), results[1].bodyInstanceID);
    EXPECT_EQ(1, GetIRaycast()->BatchIntersect(segments, 4, results, ~0u, true)) << "static shapes only";
}

TEST_F(PhysicsQueryTest, ABatchTestsAtMostTwoHundredFiftySixShapes)
{
    constexpr int kBoxes = 300;
    std::vector<BatchedSegment> segments;
    for (int i = 0; i < kBoxes; ++i)
    {
        // Boxes one unit wide at a spacing of 2 leave gaps of 1, so each segment can meet only its
        // own box and all 300 would hit without the limit.
        const float x = static_cast<float>(i) * 2.0f;
        PlaceBox("Box", Vector3f(x, 0.0f, 5.0f));
        segments.push_back(Segment(Vector3f(x, 0.0f, 0.0f), Vector3f(x, 0.0f, 10.0f)));
    }
    std::vector<BatchedHit> results(kBoxes);
    EXPECT_EQ(PhysXRaycast::kBatchShapeCount,
              GetIRaycast()->BatchIntersect(segments.data(), kBoxes, results.data(), ~0u, false));
}

TEST_F(PhysicsQueryTest, AHitStandsForItsBodysGameObject)
{
    Moxel::GameObject& cart = Make("Cart");
    AddTo<Rigidbody>(cart);
    // The collider sits on a child without a body of its own, so the answer must be the cart that
    // carries the Rigidbody, not the wheel.
    Place<BoxCollider>("Wheel", Vector3f(0.0f, 0.0f, 5.0f), 0, &cart);
    PlaceBox("Post", Vector3f(2.0f, 0.0f, 5.0f));
    RaycastHit hit{};
    ASSERT_TRUE(GetIRaycast()->Raycast(Ray{kOrigin, kAlongZ}, ~0u, hit, 100.0f));
    EXPECT_EQ(&cart, GetIRaycast()->GetHitGameObject(hit));
    ASSERT_TRUE(GetIRaycast()->Raycast(Ray{Vector3f(2.0f, 0.0f, 0.0f), kAlongZ}, ~0u, hit, 100.0f));
    // With no body above it, the collider's own game object is the answer.
    EXPECT_EQ("Post", std::string(GetIRaycast()->GetHitGameObject(hit)->GetName()));
    hit.collider = nullptr;
    EXPECT_EQ(nullptr, GetIRaycast()->GetHitGameObject(hit));
}
}  // namespace
