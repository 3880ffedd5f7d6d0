// The physics manager's vehicles on the real kit: indices handed on when a
// vehicle leaves, the tags that follow them at the next step, the wheel
// count total, the growing ray buffer and the suspension rays' filter.
#include <gtest/gtest.h>

#include "PhysicsSceneFixture.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"

namespace
{
constexpr int kTagShift = PhysicsManager::kVehicleTagShift;

class VehicleRegistryTest : public PhysicsScene
{
protected:
    // Wheels are added to m_Wheels in the order of creation over all calls. With one wheel per
    // body, m_Wheels[1] is thus the wheel of the second body.
    Rigidbody& BodyWithWheels(const char* name, const Vector3f& position, int wheels)
    {
        BoxCollider& box = Place<BoxCollider>(name, position);
        Rigidbody& body = AddTo<Rigidbody>(box.GetGameObject());
        for (int i = 0; i < wheels; ++i)
        {
            Moxel::GameObject& holder = Make("Wheel", &box.GetGameObject());
            holder.QueryTransform()->SetLocalPosition(Vector3f(static_cast<float>(i) * 0.1f, -0.5f, 0.0f));
            m_Wheels.push_back(&AddTo<WheelCollider>(holder));
        }
        return body;
    }

    // Reads the tag from the actor's first shape, so the body needs at least one. The tag fills
    // the bits of word2 from kTagShift upwards.
    static physx::PxU32 ShapeTag(const Rigidbody& body)
    {
        physx::PxShape* shape = nullptr;
        body.GetActor()->getShapes(&shape, 1, 0);
        return shape->getQueryFilterData().word2 >> kTagShift;
    }

    static physx::PxU32 WheelTag(const Rigidbody& body, physx::PxU32 slot)
    {
        return body.GetVehicle()->mWheelsSimData.getSceneQueryFilterData(slot).word2 >> kTagShift;
    }

    std::vector<WheelCollider*> m_Wheels;
};

TEST_F(VehicleRegistryTest, AVehicleLeavingTheMiddleHandsItsIndexToTheLast)
{
    Rigidbody& first = BodyWithWheels("First", Vector3f(0.0f, 5.0f, 0.0f), 1);
    Rigidbody& middle = BodyWithWheels("Middle", Vector3f(5.0f, 5.0f, 0.0f), 1);
    Rigidbody& last = BodyWithWheels("Last", Vector3f(10.0f, 5.0f, 0.0f), 1);
    m_Manager->PhysicsFixedUpdate(kFixedDelta);
    ASSERT_EQ(2, last.GetVehicleIndex());
    // A tag is the vehicle's index plus one, so index 2 gives 3 and zero is left to mean no
    // vehicle.
    EXPECT_EQ(3u, ShapeTag(last));
    EXPECT_FALSE(PhysicsManager::IsVehicleTagDirty(2));

    // Disabling its only wheel frees the middle vehicle. The last one moves into the gap at index
    // 1, which keeps the list dense without shifting the others.
    m_Wheels[1]->SetEnabled(false);
    EXPECT_EQ(-1, middle.GetVehicleIndex());
    EXPECT_EQ(1, last.GetVehicleIndex());
    EXPECT_EQ(last.GetVehicle(), PhysicsManager::GetVehicle(1));
    EXPECT_EQ(2, PhysicsManager::GetVehicleCount());
    EXPECT_TRUE(PhysicsManager::IsVehicleTagDirty(1));
    // Index 2 is no longer in use, so no dirty mark may stay behind for a vehicle that gets it
    // later.
    EXPECT_FALSE(PhysicsManager::IsVehicleTagDirty(2));
    EXPECT_EQ(3u, ShapeTag(last)) << "the tag waits for the step";

    m_Manager->PhysicsFixedUpdate(kFixedDelta);
    EXPECT_EQ(2u, ShapeTag(last));
    // The wheel's ray has to change together with the shapes. The ray skips shapes with its own
    // tag, so a mismatch would let it hit its own body.
    EXPECT_EQ(2u, WheelTag(last, 0));
    EXPECT_EQ(1u, ShapeTag(first));
    EXPECT_FALSE(PhysicsManager::IsVehicleTagDirty(1));
}

// A vehicle freed in the middle of the list takes its tag off its body's
// shapes: the vehicle that takes its index next lands on that body rather
// than passing through it as through its own shapes.
TEST_F(VehicleRegistryTest, AFreedVehicleTakesItsTagOffItsBodysShapes)
{
    BodyWithWheels("First", Vector3f(20.0f, 5.0f, 0.0f), 1);
    // A unit box whose top at 1.0 is within the reach of the last cart's ray.
    Rigidbody& middle = BodyWithWheels("Middle", Vector3f(0.0f, 0.5f, 0.0f), 1);
    // Kinematic, so that the box stays in place under the last cart once its own wheel is gone.
    middle.SetIsKinematic(true);
    Rigidbody& last = BodyWithWheels("Last", Vector3f(0.0f, 1.7f, 0.0f), 1);
    m_Manager->PhysicsFixedUpdate(kFixedDelta);
    physx::PxShape* middleShape = nullptr;
    middle.GetActor()->getShapes(&middleShape, 1, 0);
    // The rest proves something only if the ray meets the middle box to begin with.
    ASSERT_EQ(middleShape, last.GetWheelResults()[0].tireContactShape);

    m_Wheels[1]->SetEnabled(false);
    // The freed vehicle's tag goes at once, without waiting for a step as a handed-on tag does.
    EXPECT_EQ(0u, ShapeTag(middle));
    m_Manager->PhysicsFixedUpdate(kFixedDelta);
    // The last cart now has index 1 and so tag 2, the very tag the middle box carried. Had the box
    // kept it, the ray would pass through it.
    ASSERT_EQ(1, last.GetVehicleIndex());
    EXPECT_FALSE(last.GetWheelResults()[0].isInAir);
    EXPECT_EQ(middleShape, last.GetWheelResults()[0].tireContactShape);
}

TEST_F(VehicleRegistryTest, WheelCountsAreRaisedToMultiplesOfFourInTheTotal)
{
    BodyWithWheels("Four", Vector3f(0.0f, 5.0f, 0.0f), 4);
    BodyWithWheels("Five", Vector3f(5.0f, 5.0f, 0.0f), 5);
    Rigidbody& two = BodyWithWheels("Two", Vector3f(10.0f, 5.0f, 0.0f), 2);
    // PhysX stores wheels in blocks of four, so 4, 5 and 2 wheels take 4, 8 and 4 places.
    EXPECT_EQ(4 + 8 + 4, PhysicsManager::GetTotalWheelCount());
    EXPECT_EQ(3, PhysicsManager::GetVehicleCount());
    DestroyObjectWithChecks(&two.GetGameObject(), false);
    EXPECT_EQ(4 + 8, PhysicsManager::GetTotalWheelCount());
}

TEST_F(VehicleRegistryTest, TheRayBufferGrowsWithSpareRaysAtTheNextStep)
{
    EXPECT_EQ(128, PhysicsManager::GetWheelRayCapacity());
    // Seven carts of 20 wheels need 140 rays, more than the 128 there at the start. Twenty is a
    // multiple of four, so rounding adds nothing.
    for (int i = 0; i < 7; ++i)
        BodyWithWheels("Long Cart", Vector3f(static_cast<float>(i) * 5.0f, 5.0f, 0.0f), 20);
    EXPECT_EQ(140, PhysicsManager::GetTotalWheelCount());
    // Adding vehicles leaves the buffer alone; the step grows it to the total plus 32 spare rays.
    EXPECT_EQ(128, PhysicsManager::GetWheelRayCapacity());
    m_Manager->PhysicsFixedUpdate(kFixedDelta);
    EXPECT_EQ(140 + 32, PhysicsManager::GetWheelRayCapacity());
}

TEST_F(VehicleRegistryTest, ASuspensionRayPassesTriggersAndItsOwnShapesToTheGround)
{
    struct Case
    {
        const char* what;
        bool ownShape;
    };
    const Case cases[] = {{"a trigger", false}, {"its own shape", true}};
    for (const Case& c : cases)
    {
        BoxCollider& ground = PlaceBox("Ground", Vector3f(0.0f, 0.0f, 0.0f));
        ground.GetGameObject().QueryTransform()->SetLocalScale(Vector3f(10.0f, 1.0f, 10.0f));
        Rigidbody& body = BodyWithWheels("Cart", Vector3f(0.0f, 1.7f, 0.0f), 1);
        m_Manager->PhysicsFixedUpdate(kFixedDelta);
        // The wheel hangs at 1.2 and its ray reaches down to 0.4, past the
        // ground's top at 0.5; a slab added across it at 0.8 is in the way.
        Moxel::GameObject& slab = Make("Slab", c.ownShape ? &body.GetGameObject() : nullptr);
        // The position is given in world space, so the slab ends up in the ray's path whether or
        // not it is a child of the cart.
        slab.QueryTransform()->SetPosition(Vector3f(0.0f, 0.8f, 0.0f));
        slab.QueryTransform()->SetLocalScale(Vector3f(0.5f, 0.05f, 0.5f));
        // The collider joins after the cart has been stepped, so in the second case a shape added
        // to an existing vehicle has to get the tag too.
        BoxCollider& box = AddTo<BoxCollider>(slab);
        if (!c.ownShape)
            box.SetIsTrigger(true);
        m_Manager->PhysicsFixedUpdate(kFixedDelta);
        const physx::PxWheelQueryResult& result = body.GetWheelResults()[0];
        EXPECT_FALSE(result.isInAir) << c.what;
        EXPECT_EQ(ground.GetShape(), result.tireContactShape) << c.what;
        DestroyObjectWithChecks(&body.GetGameObject(), false);
        DestroyObjectWithChecks(&ground.GetGameObject(), false);
        // As a child of the cart, the slab was destroyed with it; only the loose one is left to
        // destroy.
        if (!c.ownShape)
            DestroyObjectWithChecks(&slab, false);
        // The wheel went with its cart, so the pointer kept here must not outlive the round.
        m_Wheels.clear();
    }
}

// An equal tag hides a shape only if it is not zero: two empty filter words still give a blocking
// hit. Another vehicle's tag blocks, while the code for disabled collisions hides the shape
// whatever the ray.
TEST_F(VehicleRegistryTest, TheRayFilterKeepsTheLayerMatrixAndDisabledCollisions)
{
    m_Manager->AwakeFromLoad(0);
    const physx::PxFilterData ray(0, 0, PhysicsManager::VehicleTag(0), 0);
    struct Case
    {
        physx::PxFilterData shape;
        physx::PxQueryHitType::Enum expected;
    };
    const Case cases[] = {
        {physx::PxFilterData(0, 0, 0, 0), physx::PxQueryHitType::eBLOCK},
        {physx::PxFilterData(0, 0, PhysicsManager::VehicleTag(0), 0), physx::PxQueryHitType::eNONE},
        {physx::PxFilterData(0, 0, PhysicsManager::VehicleTag(1), 0), physx::PxQueryHitType::eBLOCK},
        {physx::PxFilterData(0, 0, Collider::kCollisionsDisabledCode, 0), physx::PxQueryHitType::eNONE},
    };
    physx::PxHitFlags flags = 0;
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, PhysicsManager::WheelRayPreFilter(ray, c.shape, nullptr, 0, flags)) << c.shape.word2;
    // Rays of no vehicle meet untagged shapes.
    EXPECT_EQ(physx::PxQueryHitType::eBLOCK,
              PhysicsManager::WheelRayPreFilter(physx::PxFilterData(), physx::PxFilterData(), nullptr, 0, flags));
}
}  // namespace
