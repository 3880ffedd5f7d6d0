// Box, sphere and capsule colliders: their scaled kit geometry with its
// floors, the box's old stored extents, the capsule's axis and bounds, a
// stored axis out of range, and a centre moved on a body's child.
#include <gtest/gtest.h>

#include "PhysicsSceneFixture.h"
#include "StoredColliderFields.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
// Checks how box, sphere and capsule colliders turn their fields and the Transform's scale into
// kit shapes. Sizes are set directly, or old and odd stored data is read into a live collider
// through small structs that write the same field names. The result is then read back from the
// kit's geometry, from the bounds, or by a ray that only the expected shape would meet. The
// helpers that read the geometry also expect the shape to be of the right kind.
Vector3f HalfExtents(const BoxCollider& box)
{
    physx::PxBoxGeometry geometry;
    EXPECT_TRUE(box.GetShape()->getBoxGeometry(geometry));
    return Vector3f(geometry.halfExtents.x, geometry.halfExtents.y, geometry.halfExtents.z);
}

// The kit's half height covers only the straight part between the round caps, so for a collider it
// is height / 2 - radius. If the shape is no capsule, the call returns false and the expectation
// fails.
physx::PxCapsuleGeometry CapsuleOf(const CapsuleCollider& capsule)
{
    physx::PxCapsuleGeometry geometry;
    EXPECT_TRUE(capsule.GetShape()->getCapsuleGeometry(geometry));
    return geometry;
}

// The capsule's fields as stored, with any direction.
struct StoredCapsule : StoredColliderFields
{
    static const char* GetTypeString() { return "CapsuleCollider"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferColliderFields(transfer);
        transfer.Transfer(radius, "m_Radius");
        transfer.Transfer(height, "m_Height");
        transfer.Transfer(direction, "m_Direction");
        transfer.Transfer(center, "m_Center");
    }
    float radius = 0.5f;
    float height = 3.0f;
    // The valid axes are 0 to 2, so the default is out of range. A test that wants a real axis
    // sets it before reading.
    int direction = 7;
    Vector3f center{0.0f, 0.0f, 0.0f};
};

// A box of the first stored version: half sizes under the old name.
struct StoredBoxVersion1 : StoredColliderFields
{
    static const char* GetTypeString() { return "BoxCollider"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferColliderFields(transfer);
        // The version marks the data as the old layout, which is what makes the reader turn half
        // sizes into full ones.
        transfer.SetVersion(1);
        transfer.Transfer(extents, "m_Extents");
        transfer.Transfer(center, "m_Center");
    }
    Vector3f extents{1.5f, 0.25f, 2.0f};
    Vector3f center{0.0f, 1.0f, 0.0f};
};

using PrimitiveColliderTest = PhysicsScene;

TEST_F(PrimitiveColliderTest, ABoxsHalfExtentsFollowTheScaleWithAFloor)
{
    BoxCollider& box = PlaceBox("Crate", Vector3f(0.0f, 0.0f, 0.0f));
    box.SetSize(Vector3f(2.0f, 1.0f, 1.0f));
    box.GetGameObject().QueryTransform()->SetLocalScale(Vector3f(1.0f, 3.0f, -2.0f));
    // Each half extent is size × |scale| / 2: 2 × 1 / 2 = 1, 1 × 3 / 2 = 1.5 and 1 × 2 / 2 = 1.
    // The negative scale must not give a negative extent.
    ExpectNear(Vector3f(1.0f, 1.5f, 1.0f), HalfExtents(box));
    box.SetSize(Vector3f(0.0f, 1.0f, 1.0f));
    // A size of 0 is raised to the floor, since a box in the kit needs extents above zero.
    EXPECT_EQ(BoxCollider::kMinimumHalfExtent, HalfExtents(box).x);
    EXPECT_EQ(1.1920929e-7f, BoxCollider::kMinimumHalfExtent);
}

TEST_F(PrimitiveColliderTest, AVersionOneBoxsExtentsAreDoubledIntoItsSize)
{
    StoredBoxVersion1 stored;
    BoxCollider& box = PlaceBox("Old", Vector3f(0.0f, 0.0f, 0.0f));
    ReadStored(stored, box);
    // Half sizes of 1.5, 0.25 and 2 become a size of 3, 0.5 and 4, while the centre is taken over
    // unchanged.
    ExpectNear(Vector3f(3.0f, 0.5f, 4.0f), box.GetSize());
    ExpectNear(Vector3f(0.0f, 1.0f, 0.0f), box.GetCenter());
}

TEST_F(PrimitiveColliderTest, ASphereTakesTheLargestScaleComponent)
{
    SphereCollider& sphere = Place<SphereCollider>("Ball", Vector3f(0.0f, 0.0f, 5.0f));
    sphere.GetGameObject().QueryTransform()->SetLocalScale(Vector3f(1.0f, -4.0f, 2.0f));
    // The radius is 0.5 times the largest absolute component: 0.5 × |-4| = 2.
    EXPECT_NEAR(2.0f, sphere.GetScaledRadius(Vector3f(1.0f, 1.0f, 1.0f)), kPhysicsTolerance);
    ExpectNear(Vector3f(2.0f, 2.0f, 2.0f), sphere.GetBounds().extents);
    // At a height of 1.9 the ray meets only a sphere of radius 2. The next largest scale would
    // give a radius of 1 and a miss.
    EXPECT_EQ("Ball", FirstHit(Vector3f(0.0f, 1.9f, 0.0f), kAlongZ));
}

TEST_F(PrimitiveColliderTest, AShortCapsulesLengthIsClampedNotNegative)
{
    CapsuleCollider& capsule = Place<CapsuleCollider>("Pill", Vector3f(0.0f, 0.0f, 0.0f));
    capsule.SetRadius(0.5f);
    capsule.SetHeight(0.8f);
    // 0.8 / 2 - 0.5 is -0.1, which the kit would not accept, so the straight part is held at a
    // tiny positive length and the shape is almost a sphere.
    EXPECT_FLOAT_EQ(5e-6f, CapsuleOf(capsule).halfHeight);
    EXPECT_FLOAT_EQ(0.5f, CapsuleOf(capsule).radius);
}

TEST_F(PrimitiveColliderTest, ADirectionTwoCapsuleLiesAlongWorldZ)
{
    StoredCapsule stored;
    stored.direction = 2;
    CapsuleCollider& capsule = Place<CapsuleCollider>("Log", Vector3f(0.0f, 0.0f, 0.0f));
    ReadStored(stored, capsule);
    const physx::PxCapsuleGeometry geometry = CapsuleOf(capsule);
    // A height of 3 and a radius of 0.5 leave 3 / 2 - 0.5 = 1 for the half height. With the cap
    // added, the capsule reaches 1.5 along its axis.
    EXPECT_FLOAT_EQ(1.0f, geometry.halfHeight);
    const AABB bounds = capsule.GetBounds();
    ExpectNear(Vector3f(0.5f, 0.5f, 1.5f), bounds.extents);
    EXPECT_EQ("Log", FirstHit(Vector3f(0.0f, 0.0f, -10.0f), kAlongZ));
    EXPECT_EQ("(none)", FirstHit(Vector3f(-10.0f, 0.0f, 1.6f), Vector3f(1.0f, 0.0f, 0.0f)))
        << "the capsule ends at z = 1.5";
    EXPECT_EQ("Log", FirstHit(Vector3f(-10.0f, 0.0f, 0.9f), Vector3f(1.0f, 0.0f, 0.0f)));
}

TEST_F(PrimitiveColliderTest, AStoredDirectionOutOfRangeIsTakenAsX)
{
    StoredCapsule stored;
    CapsuleCollider& capsule = Place<CapsuleCollider>("Odd", Vector3f(0.0f, 0.0f, 0.0f));
    ReadStored(stored, capsule);
    EXPECT_FLOAT_EQ(1.0f, CapsuleOf(capsule).halfHeight);
    ExpectNear(Vector3f(1.5f, 0.5f, 0.5f), capsule.GetBounds().extents);
    // At x = 1.2 only a capsule along X is in the way, as one along Y or Z ends at 0.5.
    EXPECT_EQ("Odd", FirstHit(Vector3f(1.2f, 0.0f, -10.0f), kAlongZ)) << "the capsule lies along X";
    // The shape already treats the stored 7 as X before this call. Afterwards the field itself
    // must read 0.
    capsule.CheckConsistency();
    EXPECT_EQ(0, capsule.GetDirection());
}

TEST_F(PrimitiveColliderTest, MovingTheCentreOfABodysChildMovesTheShapeOnTheBody)
{
    Moxel::GameObject& cart = Make("Cart");
    cart.QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 10.0f));
    AddTo<Rigidbody>(cart);
    BoxCollider& box = Place<BoxCollider>("Seat", Vector3f(0.0f, 0.0f, 10.0f), 0, &cart);
    box.SetCenter(Vector3f(0.0f, 3.0f, 0.0f));
    const physx::PxTransform pose = box.GetShape()->getLocalPose();
    // The local pose is relative to the cart's body. The seat stands at the cart's own position,
    // so only the centre's offset remains and the z of 10 must not show up.
    ExpectNear(Vector3f(0.0f, 3.0f, 0.0f), Vector3f(pose.p.x, pose.p.y, pose.p.z));
    EXPECT_EQ("Seat", FirstHit(Vector3f(0.0f, 3.0f, 0.0f), kAlongZ));
}
}  // namespace
