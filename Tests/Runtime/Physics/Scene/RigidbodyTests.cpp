// Rigid bodies on the real kit: mass limits and mass properties from the
// shapes, a new actor for every change of scene membership with the
// colliders re-homed, constraints on the inertia, placement checks, the
// force-mode mapping and the depth buckets.
#include <gtest/gtest.h>

#include <limits>

#include "PhysicsSceneFixture.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class RigidbodyTest : public PhysicsScene
{
protected:
    // The box is placed before the body is added, so the body finds a collider on its own object
    // from the start. Its computed inertia is then that of a unit cube, m / 6 about each axis,
    // which the inertia tests below rely on.
    Rigidbody& BodyWithBox(const char* name, const Vector3f& position)
    {
        BoxCollider& box = Place<BoxCollider>(name, position);
        return AddTo<Rigidbody>(box.GetGameObject());
    }
};

TEST_F(RigidbodyTest, MassIsKeptWithinItsLimitsOnTheFieldAndTheActor)
{
    struct Case
    {
        float given;
        float stored;
    };
    // Zero and negative masses are raised to the lower limit and 2e9 is cut to the upper one; 2.5
    // lies between them and must come through unchanged.
    const Case cases[] = {{0.0f, 1e-7f}, {-3.0f, 1e-7f}, {2e9f, 1e9f}, {2.5f, 2.5f}};
    Rigidbody& body = BodyWithBox("Crate", Vector3f(0.0f, 0.0f, 0.0f));
    for (const Case& c : cases)
    {
        body.SetMass(c.given);
        EXPECT_FLOAT_EQ(c.stored, body.GetMass()) << c.given;
        // PhysX holds its own copy of the mass, so the clamped value has to arrive there as well
        // as in the field.
        EXPECT_FLOAT_EQ(c.stored, body.GetActor()->getMass()) << c.given;
    }
}

// Values a script can hand the setters that no clamp makes sense of: each is
// refused with an error and the field and the actor keep what they had.
TEST_F(RigidbodyTest, SettersRefuseValuesThatAreNotNumbersOrBelowZero)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        void (Rigidbody::*set)(float);
        float (Rigidbody::*get)() const;
        // Members that PxRigidDynamic inherits give pointers to base class members; these convert
        // to this type implicitly, so one table can hold the getters of all three values.
        physx::PxReal (physx::PxRigidDynamic::*actorValue)() const;
        float bad;
        const char* error;
    };
    // NaN compares false with every limit, so a clamp cannot bring it into range and the setter
    // has to test for it. Finite masses out of range are missing here because they are clamped, as
    // the test above shows, while a negative drag is refused.
    const Case cases[] = {
        {"NaN mass", &Rigidbody::SetMass, &Rigidbody::GetMass, &physx::PxRigidDynamic::getMass, kNaN,
         "Mass must be a number."},
        {"NaN drag", &Rigidbody::SetDrag, &Rigidbody::GetDrag, &physx::PxRigidDynamic::getLinearDamping, kNaN,
         "Drag must be a finite value of at least zero."},
        {"negative drag", &Rigidbody::SetDrag, &Rigidbody::GetDrag, &physx::PxRigidDynamic::getLinearDamping, -1.0f,
         "Drag must be a finite value of at least zero."},
        {"infinite drag", &Rigidbody::SetDrag, &Rigidbody::GetDrag, &physx::PxRigidDynamic::getLinearDamping, kInfinity,
         "Drag must be a finite value of at least zero."},
        {"NaN angular drag", &Rigidbody::SetAngularDrag, &Rigidbody::GetAngularDrag,
         &physx::PxRigidDynamic::getAngularDamping, kNaN, "Angular drag must be a finite value of at least zero."},
        {"negative angular drag", &Rigidbody::SetAngularDrag, &Rigidbody::GetAngularDrag,
         &physx::PxRigidDynamic::getAngularDamping, -0.5f, "Angular drag must be a finite value of at least zero."},
    };
    Rigidbody& body = BodyWithBox("Crate", Vector3f(0.0f, 0.0f, 0.0f));
    for (const Case& c : cases)
    {
        (body.*c.set)(2.0f);
        // A fresh capture for each case, opened after the good value 2 is set, keeps the count to
        // the one bad call. The three drag cases share a message, so a capture held across the
        // loop would add them up.
        LogCapture log;
        (body.*c.set)(c.bad);
        EXPECT_EQ(1u, log.Count(c.error)) << c.name;
        EXPECT_FLOAT_EQ(2.0f, (body.*c.get)()) << c.name;
        EXPECT_FLOAT_EQ(2.0f, (body.GetActor()->*c.actorValue)()) << c.name;
    }
}

// The sensor sits at y = 3, so counting it would move the centre of mass to (0, 3, 0). The mass of
// 4 tells the unit inertia apart from a cube's, which would be 4 / 6.
TEST_F(RigidbodyTest, ABodyWhoseOnlyColliderIsATriggerGetsUnitInertiaAtItsOrigin)
{
    Moxel::GameObject& holder = Make("Holder");
    Rigidbody& body = AddTo<Rigidbody>(holder);
    Moxel::GameObject& child = Make("Sensor", &holder);
    child.QueryTransform()->SetLocalPosition(Vector3f(0.0f, 3.0f, 0.0f));
    BoxCollider& box = AddTo<BoxCollider>(child);
    box.SetIsTrigger(true);
    body.SetMass(4.0f);
    EXPECT_FLOAT_EQ(4.0f, body.GetActor()->getMass());
    ExpectNear(Vector3f(0.0f, 0.0f, 0.0f), body.GetCenterOfMass());
    ExpectNear(Vector3f(1.0f, 1.0f, 1.0f), body.GetInertiaTensor());
}

TEST_F(RigidbodyTest, MassPropertiesComeFromTheSimulationShapes)
{
    Moxel::GameObject& holder = Make("Holder");
    // The body is there before the block, so the collider has to find it by going up to the parent
    // when it is added.
    Rigidbody& body = AddTo<Rigidbody>(holder);
    Moxel::GameObject& child = Make("Block", &holder);
    child.QueryTransform()->SetLocalPosition(Vector3f(0.0f, 2.0f, 0.0f));
    AddTo<BoxCollider>(child);
    body.SetMass(6.0f);
    ExpectNear(Vector3f(0.0f, 2.0f, 0.0f), body.GetCenterOfMass());
    // A unit cube: m (1 + 1) / 12 about every axis.
    ExpectNear(Vector3f(1.0f, 1.0f, 1.0f), body.GetInertiaTensor());
    // Doubling the mass doubles the inertia: 12 * 2 / 12 = 2. This second mass matters, because 6
    // gives 1 on each axis, the same as the unit inertia of a body without simulation shapes.
    body.SetMass(12.0f);
    ExpectNear(Vector3f(2.0f, 2.0f, 2.0f), body.GetInertiaTensor());
}

TEST_F(RigidbodyTest, ATooSmallInertiaIsRefusedWithItsMessage)
{
    Rigidbody& body = BodyWithBox("Crate", Vector3f(0.0f, 0.0f, 0.0f));
    LogCapture log;
    // One zero component is enough to refuse the whole vector; the valid x and z are not taken
    // over on their own.
    body.SetInertiaTensor(Vector3f(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(1u, log.Count("Inertia tensor must be larger then zero in all coordinates."));
    // After the refused call the body no longer reports automatic mass properties, yet the tensor
    // still reads as the one computed from the box: 1 * 2 / 12 = 1 / 6.
    EXPECT_FALSE(body.HasAutomaticMassProperties());
    ExpectNear(Vector3f(1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f), body.GetInertiaTensor());
    body.SetInertiaTensor(Vector3f(2.0f, 3.0f, 4.0f));
    ExpectNear(Vector3f(2.0f, 3.0f, 4.0f), body.GetInertiaTensor());
}

TEST_F(RigidbodyTest, FreezingARotationZeroesThatInertiaAgainAfterARecompute)
{
    Rigidbody& body = BodyWithBox("Crate", Vector3f(0.0f, 0.0f, 0.0f));
    // PhysX treats a zero inertia component as infinite, so no torque can turn the body about that
    // axis.
    body.SetConstraints(Rigidbody::kFreezeRotationZ);
    EXPECT_FLOAT_EQ(0.0f, body.GetInertiaTensor().z);
    EXPECT_GT(body.GetInertiaTensor().x, 0.0f);
    // A new mass recomputes the inertia from the box, which gives 3 * 2 / 12 = 0.5 on every axis,
    // z included. The constraint therefore has to be applied again after each recompute, or the
    // frozen axis would come loose.
    body.SetMass(3.0f);
    EXPECT_FLOAT_EQ(0.0f, body.GetInertiaTensor().z);
    EXPECT_FLOAT_EQ(0.5f, body.GetInertiaTensor().x);
}

TEST_F(RigidbodyTest, DeactivationMovesTheBodyOutOfTheSceneAndBackWithItsShapes)
{
    Moxel::GameObject& cart = Make("Cart");
    Rigidbody& body = AddTo<Rigidbody>(cart);
    AddTo<BoxCollider>(Make("Front", &cart));
    AddTo<SphereCollider>(Make("Back", &cart));
    ASSERT_EQ(2u, body.GetActor()->getNbShapes());
    // The mass is set on the first actor only. Finding 5 on the actor after reactivation shows
    // that the value is carried over from one actor to the next.
    body.SetMass(5.0f);

    cart.SetActive(false);
    // A body out of the scene still has an actor, only without a scene and without shapes. The
    // test asks for the actor again after each switch, since a pointer kept from before could
    // belong to a replaced one.
    ASSERT_NE(nullptr, body.GetActor());
    EXPECT_EQ(nullptr, body.GetActor()->getScene());
    EXPECT_FALSE(body.IsInScene());
    EXPECT_EQ(0u, body.GetActor()->getNbShapes());

    cart.SetActive(true);
    ASSERT_NE(nullptr, body.GetActor());
    EXPECT_EQ(gPhysicsScene, body.GetActor()->getScene());
    EXPECT_EQ(2u, body.GetActor()->getNbShapes());
    EXPECT_FLOAT_EQ(5.0f, body.GetActor()->getMass());
}

TEST_F(RigidbodyTest, ANonUnitRotationIsRefusedAndNothingMoves)
{
    Rigidbody& body = BodyWithBox("Crate", Vector3f(0.0f, 0.0f, 0.0f));
    LogCapture log;
    // The first quaternion has length 2; the second holds a NaN, for which any comparison of the
    // length is false, so the check must be written to refuse that too. Each setter reports once,
    // hence the count of two.
    body.SetRotation(Quaternionf(0.0f, 0.0f, 0.0f, 2.0f));
    body.MoveRotation(Quaternionf(0.0f, 0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(2u, log.Count("Rotation quaternions must be unit length."));
    EXPECT_FLOAT_EQ(1.0f, body.GetRotation().w);
}

TEST_F(RigidbodyTest, ForceModesMapOntoTheKitsModes)
{
    struct Case
    {
        int mode;
        physx::PxForceMode::Enum kit;
    };
    // The numbers agree with PhysX's own enumerators only for 0 to 2. A plain cast would turn 3
    // into eACCELERATION, which belongs to 5 here; 3, 4 and -1 fall back to eFORCE.
    const Case cases[] = {{0, physx::PxForceMode::eFORCE},           {1, physx::PxForceMode::eIMPULSE},
                          {2, physx::PxForceMode::eVELOCITY_CHANGE}, {3, physx::PxForceMode::eFORCE},
                          {4, physx::PxForceMode::eFORCE},           {5, physx::PxForceMode::eACCELERATION},
                          {-1, physx::PxForceMode::eFORCE}};
    for (const Case& c : cases)
        EXPECT_EQ(c.kit, Rigidbody::ToKitForceMode(c.mode)) << c.mode;
}

TEST_F(RigidbodyTest, AVelocityChangeOnAHeavyBodyChangesTheVelocityByTheVector)
{
    Rigidbody& body = BodyWithBox("Crate", Vector3f(0.0f, 0.0f, 0.0f));
    body.SetMass(2.0f);
    // Mode 2 ignores the mass, so z becomes 3 although the body weighs 2. The velocity can be read
    // back at once, without a step.
    body.AddForce(Vector3f(0.0f, 0.0f, 3.0f), 2);
    ExpectNear(Vector3f(0.0f, 0.0f, 3.0f), body.GetVelocity());
    // Mode 1 is an impulse and is divided by the mass: 1 / 2 = 0.5 on x.
    body.AddForce(Vector3f(1.0f, 0.0f, 0.0f), 1);
    ExpectNear(Vector3f(0.5f, 0.0f, 3.0f), body.GetVelocity());
    // A push on a kinematic body has no effect, and the velocity still reads as it did before the
    // switch.
    body.SetIsKinematic(true);
    body.AddForce(Vector3f(1.0f, 0.0f, 0.0f), 2);
    ExpectNear(Vector3f(0.5f, 0.0f, 3.0f), body.GetVelocity());
}

TEST_F(RigidbodyTest, BodiesAreFiledByDepthAndTooDeepOnesShareTheLastBucket)
{
    Moxel::GameObject* parent = &Make("Level0");
    // Level0 is at depth 0, so the loop ends with an object at depth kDepthBucketCount - 1. That
    // depth already draws the warning: the last bucket is the one shared by everything at or below
    // it.
    for (int depth = 1; depth <= PhysicsManager::kDepthBucketCount - 1; ++depth)
        parent = &Make(("Level" + std::to_string(depth)).c_str(), parent);
    LogCapture log;
    Rigidbody& deep = AddTo<Rigidbody>(*parent);
    EXPECT_TRUE(
        log.Contains("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"));
    const std::vector<Rigidbody*>& last = m_Manager->GetDepthBucket(PhysicsManager::kDepthBucketCount - 1);
    EXPECT_NE(last.end(), std::find(last.begin(), last.end(), &deep));
    Rigidbody& shallow = AddTo<Rigidbody>(Make("Top"));
    const std::vector<Rigidbody*>& first = m_Manager->GetDepthBucket(0);
    EXPECT_NE(first.end(), std::find(first.begin(), first.end(), &shallow));
}
}  // namespace

namespace
{
TEST_F(RigidbodyTest, TheModulesStateRecordGoesThroughTheBodysSetters)
{
    PhysicsModule module;
    Rigidbody& body = BodyWithBox("Crate", Vector3f(0.0f, 0.0f, 0.0f));
    // The constraint is set before the state is written, so the written velocity (4, 5, 6) must
    // lose its y. The position keeps y = 2: freezing an axis does not stop an explicit placement
    // along it.
    body.SetConstraints(Rigidbody::kFreezePositionY);
    const RigidbodyState given{{1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {4.0f, 5.0f, 6.0f}, {0.5f, 0.0f, 0.0f}};
    module.SetRigidbodyState(body, given);
    RigidbodyState read{};
    module.GetRigidbodyState(body, read);
    ExpectNear(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(read.position[0], read.position[1], read.position[2]));
    // The frozen axis is zeroed by the body's own setter.
    ExpectNear(Vector3f(4.0f, 0.0f, 6.0f), Vector3f(read.velocity[0], read.velocity[1], read.velocity[2]));
    ExpectNear(Vector3f(4.0f, 0.0f, 6.0f), module.GetRigidbodyVelocity(body));
    ExpectNear(Vector3f(0.5f, 0.0f, 0.0f),
               Vector3f(read.angularVelocity[0], read.angularVelocity[1], read.angularVelocity[2]));
}
}  // namespace

namespace
{
// Version 1 of the stored body: one flag froze every rotation.
struct StoredRigidbodyVersion1
{
    DECLARE_SERIALIZE(Rigidbody)
    float m_Mass = 3.0f;
    uint8_t m_FreezeRotation = 0;
};

// The flag is one byte marked as a boolean; the alignment after it brings the stream back to its
// boundary.
template <class TransferFunction> void StoredRigidbodyVersion1::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(1);
    TRANSFER(m_Mass);
    transfer.Transfer(m_FreezeRotation, "m_FreezeRotation", kMetaBoolean);
    transfer.Align();
}

class RigidbodyOldLayout : public InstalledConverters
{
};

TEST_F(RigidbodyOldLayout, TheOldRotationFlagBecomesTheThreeRotationConstraints)
{
    struct Case
    {
        uint8_t frozen;
        int constraints;
    };
    const Case kCases[] = {{1, Rigidbody::kFreezeRotation}, {0, 0}};
    for (const Case& c : kCases)
    {
        StoredRigidbodyVersion1 stored;
        stored.m_FreezeRotation = c.frozen;
        // This body is built directly, with no game object behind it. Reset fills in the defaults
        // first, so whatever the old layout does not hold still has a value after the read.
        Rigidbody body(kMemBaseObjectId, kCreateAndRegister);
        body.Reset();
        Convert(stored, body, false);
        // The cast makes the flag print as a number, since a uint8_t would go into the stream as a
        // character.
        EXPECT_EQ(c.constraints, body.GetConstraints()) << int(c.frozen);
        EXPECT_FLOAT_EQ(3.0f, body.GetMass());
    }
}
}  // namespace

namespace
{
TEST_F(RigidbodyTest, ABodyFiledAgainAtItsDepthKeepsItsPlace)
{
    Rigidbody& first = AddTo<Rigidbody>(Make("First"));
    Rigidbody& second = AddTo<Rigidbody>(Make("Second"));
    // Filing the body at the depth it already has must change nothing. Removing and appending it
    // would leave the bucket as second, first.
    m_Manager->SetRigidbodyDepth(first, 0);
    const std::vector<Rigidbody*>& roots = m_Manager->GetDepthBucket(0);
    ASSERT_EQ(2u, roots.size());
    EXPECT_EQ(&first, roots[0]);
    // A real change of depth takes the body out of its old bucket, so it is never listed twice.
    m_Manager->SetRigidbodyDepth(first, 2);
    EXPECT_EQ(std::vector<Rigidbody*>{&second}, m_Manager->GetDepthBucket(0));
    EXPECT_EQ(std::vector<Rigidbody*>{&first}, m_Manager->GetDepthBucket(2));
}
}  // namespace
