// Joints on the real kit: frames from anchors and axes, the common
// settings, the kinds' limits, springs, motors and drives as the kit
// receives them, the old stored layouts, refused creations and values,
// and a joint broken by a pull.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "PhysicsSceneFixture.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "TriggerRecorder.h"

namespace
{
// 177 degrees in radians, the widest angle the limit tests expect at the kit when wider ones are
// set.
constexpr float kRadians177 = 3.0892329f;

// A quaternion and its negative are the same rotation, so w may be 1 or -1.
void ExpectIdentity(const physx::PxQuat& q)
{
    EXPECT_NEAR(0.0f, q.x, kPhysicsTolerance);
    EXPECT_NEAR(0.0f, q.y, kPhysicsTolerance);
    EXPECT_NEAR(0.0f, q.z, kPhysicsTolerance);
    EXPECT_NEAR(1.0f, std::fabs(q.w), kPhysicsTolerance);
}

// Tests build a box with a body, add a joint to it, change the joint's stored settings and read
// the result back from the kit joint. Some setters write into the existing kit joint, while others
// release it and make another, perhaps of a different kit type. A kit reference must therefore be
// fetched again after any change that re-creates the joint.
class JointTest : public PhysicsScene
{
protected:
    // The collider comes first and the body joins the same game object.
    Rigidbody& Body(const char* name, const Vector3f& position)
    {
        BoxCollider& box = Place<BoxCollider>(name, position);
        return AddTo<Rigidbody>(box.GetGameObject());
    }

    template <class T> T& JointOn(const char* name, const Vector3f& position)
    {
        return AddTo<T>(Body(name, position).GetGameObject());
    }

    // The cast is unchecked, so the caller has to name the type the kit joint has at that moment:
    // a hinge may be a revolute or a D6.
    template <class T> T& Kit(Joint& joint)
    {
        EXPECT_NE(nullptr, joint.GetKitJoint());
        return *static_cast<T*>(joint.GetKitJoint());
    }

    void Step(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Manager->PhysicsFixedUpdate(kFixedDelta);
    }
};

// A null second actor stands for the world, so the second frame is in world coordinates: the body
// at (1, 2, 3) plus the anchor (0, 0.5, 0) gives (1, 2.5, 3).
TEST_F(JointTest, WithoutAConnectedBodyTheSecondFrameIsTheAnchorInTheWorld)
{
    HingeJoint& hinge = JointOn<HingeJoint>("Door", Vector3f(1.0f, 2.0f, 3.0f));
    hinge.SetAnchor(Vector3f(0.0f, 0.5f, 0.0f));
    hinge.SetAxis(Vector3f(0.0f, 0.0f, 1.0f));
    const physx::PxTransform pose1 = hinge.GetKitJoint()->getLocalPose(physx::PxJointActorIndex::eACTOR1);
    ExpectNear(Vector3f(1.0f, 2.5f, 3.0f), pose1.p);
    // The frame's X is the world's Z.
    const physx::PxTransform pose0 = hinge.GetKitJoint()->getLocalPose(physx::PxJointActorIndex::eACTOR0);
    ExpectNear(Vector3f(0.0f, 0.5f, 0.0f), pose0.p);
    physx::PxRigidActor* actors[2];
    hinge.GetKitJoint()->getActors(actors[0], actors[1]);
    EXPECT_EQ(hinge.GetOwnBody()->GetActor(), actors[0]);
    EXPECT_EQ(nullptr, actors[1]);
}

TEST_F(JointTest, AConnectedAnchorIsStoredInTheScaledSpaceOfTheConnectedBody)
{
    Rigidbody& other = Body("Frame", Vector3f(0.0f, 0.0f, 0.0f));
    other.GetGameObject().QueryTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    HingeJoint& hinge = JointOn<HingeJoint>("Lid", Vector3f(0.0f, 4.0f, 0.0f));
    hinge.SetConnectedBody(PPtr<Rigidbody>(other.GetInstanceID()));
    hinge.AwakeFromLoad(0);
    // The world point y = 4 divided by the body's scale of 2 is stored as 2. Kit actors carry no
    // scale, so the pose below has the 2 multiplied back to 4.
    EXPECT_NEAR(2.0f, hinge.GetConnectedAnchor().y, kPhysicsTolerance);
    ExpectNear(Vector3f(0.0f, 4.0f, 0.0f), hinge.GetKitJoint()->getLocalPose(physx::PxJointActorIndex::eACTOR1).p);
}

TEST_F(JointTest, ThresholdsReachTheKitWithInfinityAsTheLargestFloat)
{
    FixedJoint& joint = JointOn<FixedJoint>("Shelf", Vector3f(0.0f, 0.0f, 0.0f));
    float force = 0.0f, torque = 0.0f;
    joint.GetKitJoint()->getBreakForce(force, torque);
    // The untouched thresholds are the largest finite float, not an infinity.
    EXPECT_EQ(3.4028235e38f, force);
    EXPECT_EQ(3.4028235e38f, torque);
    joint.SetBreakForce(50.0f);
    joint.GetKitJoint()->getBreakForce(force, torque);
    EXPECT_EQ(50.0f, force);
    // Setting one threshold must not disturb the other, although the kit takes both together.
    EXPECT_EQ(3.4028235e38f, torque);
}

// The flag works the other way round: it is set while preprocessing is off. The off case runs
// first, so the second case also proves that the flag is cleared and the threshold goes back to
// zero.
TEST_F(JointTest, PreprocessingSetsTheFlagAndTheResponseThreshold)
{
    struct Case
    {
        bool enabled;
        bool flagSet;
        float threshold;
    };
    const Case cases[] = {{false, true, 1e-8f}, {true, false, 0.0f}};
    FixedJoint& joint = JointOn<FixedJoint>("Shelf", Vector3f(0.0f, 0.0f, 0.0f));
    for (const Case& c : cases)
    {
        joint.SetEnablePreprocessing(c.enabled);
        physx::PxJoint& kit = *joint.GetKitJoint();
        EXPECT_EQ(c.flagSet, (kit.getConstraintFlags() & 0x200u) != 0) << c.enabled;
        EXPECT_FLOAT_EQ(c.threshold, kit.getConstraint()->getMinResponseThreshold()) << c.enabled;
    }
}

TEST_F(JointTest, DegenerateAxesFallBackToTheUnitAxes)
{
    HingeJoint& hinge = JointOn<HingeJoint>("Door", Vector3f(0.0f, 0.0f, 0.0f));
    // A zero axis has no direction, so the joint uses +X in its place.
    hinge.SetAxis(Vector3f(0.0f, 0.0f, 0.0f));
    hinge.SetAnchor(Vector3f(2.0f, 0.0f, 0.0f));
    Vector3f anchor, axis, secondary;
    hinge.GetWorldAnchorAndAxes(anchor, axis, secondary);
    EXPECT_FLOAT_EQ(1.0f, axis.x);
    // The anchor lies along the axis, so the perpendicular rule gives +Y.
    EXPECT_FLOAT_EQ(1.0f, secondary.y);
}

TEST_F(JointTest, AConnectedBodyOnAnInactiveObjectLeavesTheJointOnTheWorld)
{
    Rigidbody& other = Body("Stored", Vector3f(0.0f, 0.0f, 0.0f));
    // The switched-off object keeps its Rigidbody component, and the stored reference still finds
    // it, but there is no actor in the scene to join to.
    other.GetGameObject().SetActive(false);
    FixedJoint& joint = JointOn<FixedJoint>("Shelf", Vector3f(0.0f, 1.0f, 0.0f));
    joint.SetConnectedBody(PPtr<Rigidbody>(other.GetInstanceID()));
    joint.AwakeFromLoad(0);
    physx::PxRigidActor* actors[2];
    joint.GetKitJoint()->getActors(actors[0], actors[1]);
    EXPECT_EQ(nullptr, actors[1]);
}

TEST_F(JointTest, AJointWithoutARigidbodyMakesNoKitJoint)
{
    LogCapture log;
    Moxel::GameObject& loose = Make("Loose");
    // Attached by hand: adding the component the usual way brings a body.
    HingeJoint& hinge = *ProduceObject<HingeJoint>();
    // Made by hand, the component gets its starting values from Reset and needs the AwakeFromLoad
    // call below, the point at which a kit joint would be made.
    hinge.Reset();
    loose.AddComponentInternal(&hinge);
    hinge.AwakeFromLoad(0);
    EXPECT_EQ(nullptr, hinge.GetKitJoint());
    // The setters have to cope with the absent kit joint: they still store their values, as the
    // limit read back shows, and do not create one.
    hinge.SetUseSpring(true);
    hinge.SetLimits(JointLimits{-10.0f, 10.0f, 0.0f, 0.2f, 0.0f});
    EXPECT_EQ(nullptr, hinge.GetKitJoint());
    EXPECT_EQ(10.0f, hinge.GetLimits().max);
}

TEST_F(JointTest, APullAboveTheThresholdBreaksTheJointAndDestroysIt)
{
    FixedJoint& joint = JointOn<FixedJoint>("Sign", Vector3f(0.0f, 2.0f, 0.0f));
    // The id is kept because the joint object is destroyed later; from then on only a lookup by id
    // may be used, not the reference.
    const int32_t id = joint.GetInstanceID();
    // Fetched while the joint is alive; the body outlasts it and is checked at the end.
    Rigidbody& body = *joint.GetOwnBody();
    joint.SetBreakForce(100.0f);
    Step(3);
    ASSERT_EQ(&joint, InstanceIDToObject(id)) << "gravity alone stays below the threshold";
    AddTo<TriggerRecorder>(joint.GetGameObject());
    // This fixture does not clear the shared list in SetUp, so entries left by earlier tests have
    // to go before counting.
    TriggerMessages().clear();
    body.AddForce(Vector3f(0.0f, 0.0f, 5000.0f), 0);
    Step(1);
    ASSERT_EQ(1u, TriggerMessages().size());
    // rfind with position 0 matches only at the start, so a result of 0 means that the entry
    // begins with this prefix.
    EXPECT_EQ(0u, TriggerMessages()[0].rfind("Sign:OnJointBreak:", 0));
    // The prefix "Sign:OnJointBreak:" is 18 characters long, so the number starts at index 18.
    EXPECT_GE(std::stof(TriggerMessages()[0].substr(18)), 100.0f) << "the force at the threshold or past it";
    // One more step must neither send the message again nor leave the joint alive or queued.
    Step(1);
    EXPECT_EQ(1u, TriggerMessages().size());
    EXPECT_EQ(nullptr, InstanceIDToObject(id));
    EXPECT_EQ(0u, m_Manager->GetQueuedJointBreakCount());
    EXPECT_NE(nullptr, body.GetActor());
}

TEST_F(JointTest, ATwistAboveTheTorqueThresholdBreaksTheJoint)
{
    FixedJoint& joint = JointOn<FixedJoint>("Sign", Vector3f(0.0f, 2.0f, 0.0f));
    const int32_t id = joint.GetInstanceID();
    // Without gravity the joint carries only the added torques: 5 stays under the threshold of 10,
    // and 500 is far past it.
    joint.GetOwnBody()->SetUseGravity(false);
    joint.SetBreakTorque(10.0f);
    joint.GetOwnBody()->AddTorque(Vector3f(0.0f, 5.0f, 0.0f), 0);
    Step(2);
    ASSERT_EQ(&joint, InstanceIDToObject(id)) << "a torque below the threshold holds";
    joint.GetOwnBody()->AddTorque(Vector3f(0.0f, 500.0f, 0.0f), 0);
    Step(2);
    // The joint is gone by now, so nothing after this may touch its reference.
    EXPECT_EQ(nullptr, InstanceIDToObject(id));
}

TEST_F(JointTest, AFixedJointHoldsTheBodyWhereItWasMade)
{
    Rigidbody& base = Body("Base", Vector3f(0.0f, 0.0f, 0.0f));
    // A kinematic base is not pulled down, so any sinking of the upper body is the joint's doing.
    base.SetIsKinematic(true);
    FixedJoint& joint = JointOn<FixedJoint>("Top", Vector3f(0.0f, 1.0f, 0.0f));
    joint.Reset();
    EXPECT_FLOAT_EQ(0.0f, joint.GetAnchor().y);
    joint.SetConnectedBody(PPtr<Rigidbody>(base.GetInstanceID()));
    joint.AwakeFromLoad(0);
    // The base is at the origin and not turned, so the second frame equals the upper body's place
    // in the world.
    const physx::PxTransform pose1 = joint.GetKitJoint()->getLocalPose(physx::PxJointActorIndex::eACTOR1);
    ExpectNear(Vector3f(0.0f, 1.0f, 0.0f), pose1.p);
    ExpectIdentity(pose1.q);
    Step(50);
    EXPECT_NEAR(1.0f, joint.GetOwnBody()->GetPosition().y, 0.05f);
}

// A connected body whose object is switched off and on again between steps
// leaves the scene and comes back on a new actor: the joint that holds it
// names the new actor at once rather than the world, and holds it still.
TEST_F(JointTest, ABodyBackInTheSceneIsHeldByTheJointsThatHeldIt)
{
    Rigidbody& base = Body("Base", Vector3f(0.0f, 0.0f, 0.0f));
    base.SetIsKinematic(true);
    FixedJoint& joint = JointOn<FixedJoint>("Top", Vector3f(0.0f, 1.0f, 0.0f));
    joint.SetConnectedBody(PPtr<Rigidbody>(base.GetInstanceID()));
    joint.AwakeFromLoad(0);
    Step(5);
    base.GetGameObject().SetActive(false);
    Step(1);
    base.GetGameObject().SetActive(true);
    // Checked with no step after switching on, because the actors read below must be right at
    // once, not after the next simulation.
    ASSERT_TRUE(base.IsInScene());
    physx::PxRigidActor* actors[2] = {nullptr, nullptr};
    joint.GetKitJoint()->getActors(actors[0], actors[1]);
    EXPECT_EQ(joint.GetOwnBody()->GetActor(), actors[0]);
    // The actor is compared with the body's present one; the one it had before leaving the scene
    // must no longer be held.
    EXPECT_EQ(base.GetActor(), actors[1]);
    Step(50);
    EXPECT_NEAR(1.0f, joint.GetOwnBody()->GetPosition().y, 0.05f);
}

// The kit turns the other way, so the range is mirrored: lower = -max and upper = -min. Limits of
// -30 and 60 degrees become -60 and 30, that is -1.0472 and 0.5236 radians.
TEST_F(JointTest, HingeLimitsReachTheKitNegatedAndClamped)
{
    struct Case
    {
        // Stored values, with the angles and the contact distance in degrees.
        float min, max, bounciness, contactDistance;
        // What the kit should hold, in radians. A contact distance of 0 means a default: 0.2
        // without bounciness, but 1e-5 with it. A given 20 degrees is passed on as 0.349.
        float lower, upper, kitContact;
    };
    const Case cases[] = {
        {-200.0f, 200.0f, 0.0f, 0.0f, -kRadians177, kRadians177, 0.2f},
        {-30.0f, 60.0f, 0.0f, 0.0f, -1.0471976f, 0.52359879f, 0.2f},
        {-30.0f, 60.0f, 0.5f, 0.0f, -1.0471976f, 0.52359879f, 1e-5f},
        {-45.0f, 45.0f, 0.0f, 20.0f, -0.78539819f, 0.78539819f, 0.34906587f},
    };
    HingeJoint& hinge = JointOn<HingeJoint>("Door", Vector3f(0.0f, 0.0f, 0.0f));
    hinge.SetUseLimits(true);
    for (const Case& c : cases)
    {
        hinge.SetLimits(JointLimits{c.min, c.max, c.bounciness, 0.2f, c.contactDistance});
        const physx::PxJointAngularLimitPair pair = Kit<physx::PxRevoluteJoint>(hinge).getLimit();
        EXPECT_FLOAT_EQ(c.lower, pair.lower) << c.min << " " << c.max;
        EXPECT_FLOAT_EQ(c.upper, pair.upper) << c.min << " " << c.max;
        EXPECT_FLOAT_EQ(c.kitContact, pair.contactDistance) << c.contactDistance << " " << c.bounciness;
        EXPECT_TRUE(Kit<physx::PxRevoluteJoint>(hinge).getRevoluteJointFlags() &
                    physx::PxRevoluteJointFlag::eLIMIT_ENABLED);
    }
}

TEST_F(JointTest, HingeLimitsStoredTheWrongWayRoundAreRefusedWithoutHarm)
{
    HingeJoint& hinge = JointOn<HingeJoint>("Door", Vector3f(0.0f, 0.0f, 0.0f));
    hinge.SetUseLimits(true);
    hinge.SetLimits(JointLimits{-30.0f, 60.0f, 0.0f, 0.2f, 0.0f});
    LogCapture log;
    // Mirrored, these become lower -10 and upper -50 degrees, a pair in the wrong order, which the
    // kit refuses with a logged error.
    JointLimits backwards{50.0f, 10.0f, 0.0f, 0.2f, 5.0f};
    hinge.SetLimits(backwards);
    EXPECT_TRUE(log.Contains("setLimit"));
    // A fresh kit joint after the re-creation keeps the kit's own limit.
    const physx::PxJointAngularLimitPair pair = Kit<physx::PxRevoluteJoint>(hinge).getLimit();
    EXPECT_LE(pair.lower, pair.upper);
    // A range of 10 - 50 = -40 degrees is about -0.7 radians. With such a negative range the given
    // contact distance is dropped for the default of 0.2.
    EXPECT_EQ(0.2f, LimitContactDistance(5.0f, 0.0f, -0.7f, true, true));
}

// The hinge changes its kit type with its settings: a D6 while only the spring is on, a revolute
// once the motor is on, even though the spring is still enabled.
TEST_F(JointTest, TheSpringAloneDrivesAD6AndAMotorWinsAsARevolute)
{
    HingeJoint& hinge = JointOn<HingeJoint>("Gate", Vector3f(0.0f, 0.0f, 0.0f));
    hinge.SetSpring(JointSpring{5.0f, 0.5f, 90.0f});
    hinge.SetUseSpring(true);
    ASSERT_EQ(physx::PxJointConcreteType::eD6, hinge.GetKitJoint()->getConcreteType());
    auto& d6 = Kit<physx::PxD6Joint>(hinge);
    // Only the twist axis is left free; with the swings locked, the D6 behaves as a hinge.
    EXPECT_EQ(physx::PxD6Motion::eFREE, d6.getMotion(physx::PxD6Axis::eTWIST));
    EXPECT_EQ(physx::PxD6Motion::eLOCKED, d6.getMotion(physx::PxD6Axis::eSWING1));
    EXPECT_FLOAT_EQ(5.0f, d6.getDrive(physx::PxD6Drive::eTWIST).stiffness);
    EXPECT_FLOAT_EQ(0.5f, d6.getDrive(physx::PxD6Drive::eTWIST).damping);
    // A quaternion stores the sine of half the angle, so a target of 90 degrees shows as sin(45°),
    // about 0.707, in x.
    EXPECT_NEAR(std::sin(JointRadians(45.0f)), d6.getDrivePosition().q.x, kPhysicsTolerance);

    hinge.SetUseLimits(true);
    // Equal limits leave no room to turn, so the twist is locked rather than given a range of zero
    // width.
    hinge.SetLimits(JointLimits{20.0f, 20.0f, 0.0f, 0.2f, 0.0f});
    EXPECT_EQ(physx::PxD6Motion::eLOCKED, Kit<physx::PxD6Joint>(hinge).getMotion(physx::PxD6Axis::eTWIST));

    hinge.SetMotor(JointMotor{90.0f, 10.0f, 7});
    hinge.SetUseMotor(true);
    ASSERT_EQ(physx::PxJointConcreteType::eREVOLUTE, hinge.GetKitJoint()->getConcreteType());
    // Fetched anew, since the earlier D6 reference belongs to the kit joint that the motor
    // replaced.
    auto& revolute = Kit<physx::PxRevoluteJoint>(hinge);
    EXPECT_TRUE(revolute.getRevoluteJointFlags() & physx::PxRevoluteJointFlag::eDRIVE_ENABLED);
    // The motor's last field is 7, not 1: any such nonzero value has to switch free spin on.
    EXPECT_TRUE(revolute.getRevoluteJointFlags() & physx::PxRevoluteJointFlag::eDRIVE_FREESPIN);
    EXPECT_FLOAT_EQ(JointRadians(90.0f), revolute.getDriveVelocity());
    EXPECT_FLOAT_EQ(10.0f, revolute.getDriveForceLimit());
}

// Moving the object and then re-creating the kit joint must not take the new place as the rest
// place: the world frame stays at (0, 1, 0), where a fresh computation would give (5, 1, 0).
TEST_F(JointTest, AReCreatedHingeKeepsItsFrames)
{
    HingeJoint& hinge = JointOn<HingeJoint>("Gate", Vector3f(0.0f, 0.0f, 0.0f));
    hinge.SetAnchor(Vector3f(0.0f, 1.0f, 0.0f));
    hinge.GetGameObject().QueryTransform()->SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    hinge.SetUseSpring(true);
    ExpectNear(Vector3f(0.0f, 1.0f, 0.0f), hinge.GetKitJoint()->getLocalPose(physx::PxJointActorIndex::eACTOR1).p);
}

TEST_F(JointTest, TheHingeTargetIsKeptWithinHalfATurn)
{
    HingeJoint& hinge = JointOn<HingeJoint>("Gate", Vector3f(0.0f, 0.0f, 0.0f));
    hinge.SetSpring(JointSpring{1.0f, 0.0f, 250.0f});
    hinge.CheckConsistency();
    // The target is clamped, not wrapped: 250 becomes 180, not -110.
    EXPECT_EQ(180.0f, hinge.GetSpring().targetPosition);
}

TEST_F(JointTest, ASpringJointSendsItsBandSpringAndFlags)
{
    SpringJoint& spring = JointOn<SpringJoint>("Lamp", Vector3f(0.0f, 3.0f, 0.0f));
    auto& kit = Kit<physx::PxDistanceJoint>(spring);
    EXPECT_FLOAT_EQ(10.0f, kit.getStiffness());
    EXPECT_FLOAT_EQ(0.2f, kit.getDamping());
    EXPECT_EQ(0.0f, kit.getMinDistance());
    EXPECT_EQ(0.0f, kit.getMaxDistance());
    // The mask looks at three bits only, so other flags may change without failing the test.
    EXPECT_EQ(0xEu, kit.getDistanceJointFlags() & 0xEu);
    // The kit reference from above is still used after these setters, so they must write into the
    // same kit joint.
    spring.SetMinDistance(1.0f);
    spring.SetMaxDistance(2.0f);
    EXPECT_EQ(1.0f, kit.getMinDistance());
    EXPECT_EQ(2.0f, kit.getMaxDistance());
}

TEST_F(JointTest, ASpringJointPullsItsBodyBackIntoTheBand)
{
    SpringJoint& spring = JointOn<SpringJoint>("Lamp", Vector3f(0.0f, 3.0f, 0.0f));
    spring.SetSpring(200.0f);
    spring.SetDamper(20.0f);
    spring.SetMaxDistance(0.5f);
    Step(150);
    // The body starts at y = 3 and may drop 0.5 freely. With a mass of 1, a spring of 200 then
    // stretches by about 9.81 / 200 = 0.05, so it rests near 2.45; falling freely for 3 seconds
    // would take it some 44 down.
    EXPECT_GT(spring.GetOwnBody()->GetPosition().y, 2.0f);
}

TEST_F(JointTest, CharacterJointResetValuesReachTheKit)
{
    CharacterJoint& joint = JointOn<CharacterJoint>("Arm", Vector3f(0.0f, 0.0f, 0.0f));
    joint.Reset();
    joint.AwakeFromLoad(0);
    auto& d6 = Kit<physx::PxD6Joint>(joint);
    const physx::PxJointAngularLimitPair twist = d6.getTwistLimit();
    // In degrees the twist runs from -20 to 70 and both swings reach 40. Unlike the hinge's
    // limits, the twist pair is not mirrored.
    EXPECT_FLOAT_EQ(-0.34906587f, twist.lower);
    EXPECT_FLOAT_EQ(1.2217306f, twist.upper);
    EXPECT_FLOAT_EQ(0.2f, twist.contactDistance);
    EXPECT_EQ(0.0f, twist.stiffness);
    const physx::PxJointLimitCone cone = d6.getSwingLimit();
    EXPECT_FLOAT_EQ(0.69813174f, cone.yAngle);
    EXPECT_FLOAT_EQ(0.69813174f, cone.zAngle);
    EXPECT_FLOAT_EQ(0.2f, cone.contactDistance);
    EXPECT_EQ(physx::PxD6Motion::eLOCKED, d6.getMotion(physx::PxD6Axis::eX));
    // The angular tolerance is half a turn, 180 degrees.
    EXPECT_FLOAT_EQ(3.1415927f, d6.getProjectionAngularTolerance());
}

TEST_F(JointTest, CharacterJointLimitsAreOrderedClampedAndLocked)
{
    CharacterJoint& joint = JointOn<CharacterJoint>("Arm", Vector3f(0.0f, 0.0f, 0.0f));
    joint.SetLowTwistLimit(SoftJointLimit{50.0f, 0.0f, 0.0f});
    joint.SetHighTwistLimit(SoftJointLimit{10.0f, 0.0f, 0.0f});
    // Setting a high limit of 10 below the low limit of 50 swaps the two, so low never exceeds
    // high once the setter returns.
    EXPECT_EQ(10.0f, joint.GetLowTwistLimit().limit);
    EXPECT_EQ(50.0f, joint.GetHighTwistLimit().limit);

    joint.SetLowTwistLimit(SoftJointLimit{-180.0f, 0.0f, 0.0f});
    joint.SetHighTwistLimit(SoftJointLimit{180.0f, 0.0f, 0.0f});
    // Held to the end of the test, which works because the twist and swing setters change this kit
    // joint in place.
    auto& d6 = Kit<physx::PxD6Joint>(joint);
    EXPECT_FLOAT_EQ(-kRadians177, d6.getTwistLimit().lower);
    EXPECT_FLOAT_EQ(kRadians177, d6.getTwistLimit().upper);

    joint.SetSwing1Limit(SoftJointLimit{0.0f, 0.0f, 0.0f});
    // A swing limit of zero locks the axis instead of making an empty cone.
    EXPECT_EQ(physx::PxD6Motion::eLOCKED, d6.getMotion(physx::PxD6Axis::eSWING1));
    joint.SetSwing2Limit(SoftJointLimit{1.0f, 0.0f, 0.0f});
    // One degree is raised to 3 degrees, 0.05236 radians: a small nonzero swing is widened and
    // stays limited, while zero locks.
    EXPECT_FLOAT_EQ(0.052359883f, d6.getSwingLimit().zAngle);
    EXPECT_EQ(physx::PxD6Motion::eLIMITED, d6.getMotion(physx::PxD6Axis::eSWING2));

    joint.SetLowTwistLimit(SoftJointLimit{30.0f, 0.0f, 0.0f});
    joint.SetHighTwistLimit(SoftJointLimit{30.0f, 0.0f, 0.0f});
    EXPECT_EQ(physx::PxD6Motion::eLOCKED, d6.getMotion(physx::PxD6Axis::eTWIST));
}

// With each motion free and zero stiffness and damping, the joint does not act on the body, even
// though the force limit is the largest float.
TEST_F(JointTest, ANewConfigurableJointIsFreeWithForcelessDrives)
{
    ConfigurableJoint& joint = JointOn<ConfigurableJoint>("Crate", Vector3f(0.0f, 0.0f, 0.0f));
    auto& d6 = Kit<physx::PxD6Joint>(joint);
    for (int axis = 0; axis < physx::PxD6Axis::eCOUNT; ++axis)
        EXPECT_EQ(physx::PxD6Motion::eFREE, d6.getMotion(static_cast<physx::PxD6Axis::Enum>(axis))) << axis;
    for (int drive = 0; drive < physx::PxD6Drive::eCOUNT; ++drive)
    {
        const physx::PxD6JointDrive kit = d6.getDrive(static_cast<physx::PxD6Drive::Enum>(drive));
        EXPECT_EQ(0.0f, kit.stiffness) << drive;
        EXPECT_EQ(0.0f, kit.damping) << drive;
        EXPECT_EQ(3.4028235e38f, kit.forceLimit) << drive;
    }
    EXPECT_EQ(0u, d6.getConstraintFlags() & physx::PxConstraintFlag::ePROJECTION);
}

// The settings are public fields written directly, so nothing reaches the kit until Create or
// ApplySettings runs.
TEST_F(JointTest, ConfigurableMotionsAndLimitsReachTheKit)
{
    ConfigurableJoint& joint = JointOn<ConfigurableJoint>("Crate", Vector3f(0.0f, 0.0f, 0.0f));
    joint.m_XMotion = ConfigurableJoint::kMotionLimited;
    // A negative limit is corrected to 0 in the stored field as well, and a limited axis with no
    // room becomes locked.
    joint.m_LinearLimit.limit = -1.0f;
    joint.m_AngularYMotion = ConfigurableJoint::kMotionLimited;
    joint.m_AngularYLimit.limit = 0.0f;
    // Z has the same zero limit as Y but is set free, so it stays free: limits count only on a
    // limited axis.
    joint.m_AngularZMotion = ConfigurableJoint::kMotionFree;
    joint.m_AngularZLimit.limit = 0.0f;
    joint.m_AngularXMotion = ConfigurableJoint::kMotionLimited;
    joint.m_LowAngularXLimit.limit = -200.0f;
    joint.m_HighAngularXLimit.limit = 200.0f;
    joint.m_ProjectionMode = 2;
    joint.Create();
    auto& d6 = Kit<physx::PxD6Joint>(joint);
    EXPECT_EQ(0.0f, joint.m_LinearLimit.limit);
    EXPECT_EQ(physx::PxD6Motion::eLOCKED, d6.getMotion(physx::PxD6Axis::eX));
    EXPECT_EQ(physx::PxD6Motion::eLOCKED, d6.getMotion(physx::PxD6Axis::eSWING1));
    EXPECT_EQ(physx::PxD6Motion::eFREE, d6.getMotion(physx::PxD6Axis::eSWING2));
    EXPECT_FLOAT_EQ(-kRadians177, d6.getTwistLimit().lower);
    EXPECT_FLOAT_EQ(kRadians177, d6.getTwistLimit().upper);
    EXPECT_FLOAT_EQ(0.5f, d6.getTwistLimit().bounceThreshold);
    EXPECT_FLOAT_EQ(0.5f, d6.getSwingLimit().bounceThreshold);
    EXPECT_EQ(0u, d6.getConstraintFlags() & physx::PxConstraintFlag::ePROJECTION);

    joint.m_LinearLimit.limit = 2.0f;
    joint.m_LowAngularXLimit.limit = 30.0f;
    joint.m_HighAngularXLimit.limit = 30.0f;
    // Applied to the existing kit joint, so d6 stays valid. A linear limit of 2 reopens X, and
    // equal twist limits of 30 lock the twist.
    joint.ApplySettings();
    EXPECT_EQ(physx::PxD6Motion::eLIMITED, d6.getMotion(physx::PxD6Axis::eX));
    EXPECT_FLOAT_EQ(2.0f, d6.getLinearLimit().value);
    EXPECT_EQ(0.0f, d6.getLinearLimit().bounceThreshold);
    EXPECT_EQ(physx::PxD6Motion::eLOCKED, d6.getMotion(physx::PxD6Axis::eTWIST));
}

TEST_F(JointTest, ConfigurableMotionsOutsideTheirRangeAreRefused)
{
    ConfigurableJoint& joint = JointOn<ConfigurableJoint>("Crate", Vector3f(0.0f, 0.0f, 0.0f));
    // A valid motion is applied first, so there is a known state to fall back on when the next
    // value is refused.
    joint.m_YMotion = ConfigurableJoint::kMotionLocked;
    joint.ApplySettings();
    LogCapture log;
    joint.m_YMotion = 7;
    joint.ApplySettings();
    EXPECT_TRUE(log.Contains("setMotion"));
    // The kit rejects 7 and logs it, and the axis keeps the motion it had before.
    EXPECT_EQ(physx::PxD6Motion::eLOCKED, Kit<physx::PxD6Joint>(joint).getMotion(physx::PxD6Axis::eY));
}

TEST_F(JointTest, ConfigurableDrivesFollowTheirModes)
{
    ConfigurableJoint& joint = JointOn<ConfigurableJoint>("Crate", Vector3f(0.0f, 0.0f, 0.0f));
    // The fields are mode, spring, damper and largest force. Mode 2 sends the damper but a spring
    // of 0; mode 3 sends both.
    joint.m_XDrive = JointDrive{2, 4.0f, 3.0f, 100.0f};
    joint.m_YDrive = JointDrive{3, 4.0f, 3.0f, 100.0f};
    joint.m_AngularXDrive = JointDrive{3, 6.0f, 1.0f, 50.0f};
    joint.m_SlerpDrive = JointDrive{3, 9.0f, 2.0f, 50.0f};
    joint.ApplySettings();
    auto& d6 = Kit<physx::PxD6Joint>(joint);
    EXPECT_EQ(0.0f, d6.getDrive(physx::PxD6Drive::eX).stiffness);
    EXPECT_EQ(3.0f, d6.getDrive(physx::PxD6Drive::eX).damping);
    EXPECT_EQ(4.0f, d6.getDrive(physx::PxD6Drive::eY).stiffness);
    EXPECT_EQ(6.0f, d6.getDrive(physx::PxD6Drive::eTWIST).stiffness);
    // The slerp drive is filled in but not chosen by the rotation mode, so none of it is sent.
    EXPECT_EQ(0.0f, d6.getDrive(physx::PxD6Drive::eSLERP).stiffness);

    joint.m_RotationDriveMode = 1;
    // The twist spring changes from 6 to 8 together with the mode. The kit still shows 6
    // afterwards, because only the chosen mode's drives are written.
    joint.m_AngularXDrive = JointDrive{3, 8.0f, 1.0f, 50.0f};
    joint.ApplySettings();
    EXPECT_EQ(9.0f, d6.getDrive(physx::PxD6Drive::eSLERP).stiffness);
    EXPECT_EQ(6.0f, d6.getDrive(physx::PxD6Drive::eTWIST).stiffness) << "the unchosen mode's drives stay";
}

TEST_F(JointTest, SwappedBodiesPutTheOwnBodyInTheSecondSlot)
{
    Rigidbody& other = Body("Wall", Vector3f(0.0f, 0.0f, 0.0f));
    ConfigurableJoint& joint = JointOn<ConfigurableJoint>("Crate", Vector3f(0.0f, 2.0f, 0.0f));
    joint.SetAnchor(Vector3f(0.0f, 0.5f, 0.0f));
    joint.SetConnectedBody(PPtr<Rigidbody>(other.GetInstanceID()));
    joint.m_SwapBodies = true;
    // The swap decides which actor goes in which slot, so the kit joint is released and made again
    // rather than updated.
    joint.ReleaseKitJoint();
    joint.Create();
    physx::PxRigidActor* actors[2];
    joint.GetKitJoint()->getActors(actors[0], actors[1]);
    EXPECT_EQ(other.GetActor(), actors[0]);
    EXPECT_EQ(joint.GetOwnBody()->GetActor(), actors[1]);
    // The frames follow their bodies: the crate's own anchor is now in the second slot, and the
    // first holds the same world point, 2 + 0.5 = 2.5, in the space of the wall at the origin.
    ExpectNear(Vector3f(0.0f, 0.5f, 0.0f), joint.GetKitJoint()->getLocalPose(physx::PxJointActorIndex::eACTOR1).p);
    ExpectNear(Vector3f(0.0f, 2.5f, 0.0f), joint.GetKitJoint()->getLocalPose(physx::PxJointActorIndex::eACTOR0).p);
}

// These tests need only the converters and no physics scene: a struct with the old fields is
// written and then read back into today's type.
class JointOldLayout : public InstalledConverters
{
};

// Stands in for JointLimits as once stored, with a bounce for each end where there is now a single
// bounciness.
struct StoredBounces
{
    DECLARE_SERIALIZE(JointLimits)
    float min = -10.0f;
    float max = 10.0f;
    float minBounce = 0.3f;
    float maxBounce = 0.5f;
    float bounceMinVelocity = 0.2f;
    float contactDistance = 0.0f;
};

template <class TransferFunction> void StoredBounces::Transfer(TransferFunction& transfer)
{
    TRANSFER(min);
    TRANSFER(max);
    TRANSFER(minBounce);
    TRANSFER(maxBounce);
    TRANSFER(bounceMinVelocity);
    TRANSFER(contactDistance);
}

TEST_F(JointOldLayout, LimitsWithTwoBouncesKeepTheLarger)
{
    StoredBounces stored;
    JointLimits limits;
    Convert(stored, limits, false);
    // Of 0.3 and 0.5 the larger is kept; they are neither averaged nor added.
    EXPECT_FLOAT_EQ(0.5f, limits.bounciness);
    EXPECT_FLOAT_EQ(10.0f, limits.max);
}

// JointDrive in its first version; the field values here are defaults that a test may override.
struct StoredDriveVersion1
{
    DECLARE_SERIALIZE(JointDrive)
    int32_t mode = 1;
    float positionSpring = 2.0f;
    float positionDamper = 1.0f;
    float maximumForce = 20.0f;
};

template <class TransferFunction> void StoredDriveVersion1::Transfer(TransferFunction& transfer)
{
    // The version is set before the fields, and it is what makes the reader apply its conversion
    // for old data.
    transfer.SetVersion(1);
    TRANSFER(mode);
    TRANSFER(positionSpring);
    TRANSFER(positionDamper);
    TRANSFER(maximumForce);
}

TEST_F(JointOldLayout, AVersionOnePositionDriveHasNoForceLimit)
{
    struct Case
    {
        int mode;
        float maximumForce;
    };
    // A drive stored with mode 1 loses its stored 20 and gets the largest float; with mode 3 the
    // 20 is kept.
    const Case cases[] = {{1, 3.4028235e38f}, {3, 20.0f}};
    for (const Case& c : cases)
    {
        StoredDriveVersion1 stored;
        stored.mode = c.mode;
        JointDrive drive;
        Convert(stored, drive, false);
        EXPECT_EQ(c.maximumForce, drive.maximumForce) << c.mode;
    }
}

// Each limit carries its own spring and damper here, in the order limit, bounciness, spring,
// damper; today the two twist limits share one spring.
struct StoredCharacterLimitsVersion1
{
    DECLARE_SERIALIZE(CharacterJoint)
    SoftJointLimit_Moxel4 m_LowTwistLimit{-30.0f, 0.1f, 5.0f, 1.0f};
    SoftJointLimit_Moxel4 m_HighTwistLimit{60.0f, 0.2f, 8.0f, 0.5f};
};

template <class TransferFunction> void StoredCharacterLimitsVersion1::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(1);
    TRANSFER(m_LowTwistLimit);
    TRANSFER(m_HighTwistLimit);
}

TEST_F(JointOldLayout, VersionOneTwistLimitsShareTheLargerSpring)
{
    StoredCharacterLimitsVersion1 stored;
    // Built directly, without a game object: the conversion touches only the stored fields.
    CharacterJoint joint(kMemBaseObjectId, kCreateAndRegister);
    Convert(stored, joint, false);
    // Spring and damper are chosen separately: 8 comes from the high limit and 1 from the low one,
    // so the result need not match either stored pair.
    EXPECT_FLOAT_EQ(8.0f, joint.GetTwistLimitSpring().spring);
    EXPECT_FLOAT_EQ(1.0f, joint.GetTwistLimitSpring().damper);
    EXPECT_FLOAT_EQ(-30.0f, joint.GetLowTwistLimit().limit);
    EXPECT_FLOAT_EQ(0.1f, joint.GetLowTwistLimit().bounciness);
    EXPECT_FLOAT_EQ(60.0f, joint.GetHighTwistLimit().limit);
    // The old layout has no contact distance, so it reads as 0.
    EXPECT_EQ(0.0f, joint.GetHighTwistLimit().contactDistance);
}
}  // namespace

namespace
{
// The body's turn about Z, in degrees.
float TurnAboutZ(const Rigidbody& body)
{
    const Quaternionf q = body.GetRotation();
    // The quaternion holds half the angle, hence the factor 2: a turn of 40 degrees has z = sin
    // 20° and w = cos 20°. This holds only for a turn purely about Z, which is all that the hinge
    // below allows.
    return 2.0f * std::atan2(q.z, q.w) * 180.0f / 3.1415927f;
}

TEST_F(JointTest, AHingeKeepsItsBodyTurnedWithinItsLimits)
{
    struct Case
    {
        float torque;
        float stop;
    };
    // A positive torque must stop at the maximum of 40 and a negative one at the minimum of -10,
    // so the mirrored limits in the kit do not show in the body's turn.
    const Case cases[] = {{30.0f, 40.0f}, {-30.0f, -10.0f}};
    for (const Case& c : cases)
    {
        HingeJoint& hinge = JointOn<HingeJoint>("Flap", Vector3f(0.0f, 0.0f, 0.0f));
        hinge.GetOwnBody()->SetUseGravity(false);
        hinge.SetAxis(Vector3f(0.0f, 0.0f, 1.0f));
        hinge.SetUseLimits(true);
        hinge.SetLimits(JointLimits{-10.0f, 40.0f, 0.0f, 0.2f, 0.0f});
        for (int i = 0; i < 100; ++i)
        {
            // An added torque lasts for one step only, so it is added again before each one to
            // keep pressing the flap against its stop.
            hinge.GetOwnBody()->AddTorque(Vector3f(0.0f, 0.0f, c.torque), 0);
            Step(1);
        }
        EXPECT_NEAR(c.stop, TurnAboutZ(*hinge.GetOwnBody()), 3.0f) << c.torque;
        // Both cases build the flap at the origin, so the first has to be gone before the second
        // is made.
        DestroyObjectWithChecks(&hinge.GetGameObject(), false);
    }
}
}  // namespace

namespace
{
// Nests one old layout in another: the joint and its drive each state version 1, and both
// conversions have to run in a single read.
struct StoredConfigurableVersion1
{
    DECLARE_SERIALIZE(ConfigurableJoint)
    SoftJointLimit_Moxel4 m_LinearLimit{2.0f, 0.3f, 6.0f, 0.5f};
    StoredDriveVersion1 m_XDrive;
};

template <class TransferFunction> void StoredConfigurableVersion1::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(1);
    TRANSFER(m_LinearLimit);
    TRANSFER(m_XDrive);
}

TEST_F(JointOldLayout, AVersionOneConfigurableJointConvertsItsLimitAndItsDrives)
{
    StoredConfigurableVersion1 stored;
    ConfigurableJoint joint(kMemBaseObjectId, kCreateAndRegister);
    Convert(stored, joint, false);
    // The old limit is split in two: limit and bounciness stay together, while its spring of 6 and
    // damper of 0.5 move to the separate limit spring.
    EXPECT_EQ(2.0f, joint.m_LinearLimit.limit);
    EXPECT_FLOAT_EQ(0.3f, joint.m_LinearLimit.bounciness);
    EXPECT_EQ(6.0f, joint.m_LinearLimitSpring.spring);
    EXPECT_EQ(0.5f, joint.m_LinearLimitSpring.damper);
    EXPECT_EQ(1, joint.m_XDrive.mode);
    // The nested drive has mode 1, so its stored 20 is replaced as it is for a drive read alone.
    EXPECT_EQ(3.4028235e38f, joint.m_XDrive.maximumForce);
}
}  // namespace

namespace
{
// The angle between the body's Y axis and the world's.
float SwingFromUp(const Rigidbody& body)
{
    // Turning the Y axis by the body's rotation ignores twist about Y, so only the tilt is
    // measured.
    const Vector3f up = RotateVectorByQuat(body.GetRotation(), Vector3f(0.0f, 1.0f, 0.0f));
    // Rounding can push up.y slightly past 1, where acos gives NaN, so it is clamped first. The
    // result runs from 0 to 180.
    return std::acos(std::clamp(up.y, -1.0f, 1.0f)) * 180.0f / 3.1415927f;
}

TEST_F(JointTest, ACharacterJointKeepsItsSwingWithinAnEllipticCone)
{
    struct Case
    {
        Vector3f torque;
        float largestSwing;
    };
    // Straight along a swing axis and between the two: the cone's rim is
    // 30 degrees out either way, the corner of a box of two limits 41.
    const Case cases[] = {{Vector3f(0.0f, 0.0f, 2.0f), 30.0f}, {Vector3f(1.414f, 0.0f, 1.414f), 30.0f}};
    for (const Case& c : cases)
    {
        CharacterJoint& joint = JointOn<CharacterJoint>("Arm", Vector3f(0.0f, 0.0f, 0.0f));
        Rigidbody& body = *joint.GetOwnBody();
        body.SetUseGravity(false);
        // The twist axis up, so both swings tilt the body away from it.
        joint.SetAxis(Vector3f(0.0f, 1.0f, 0.0f));
        joint.SetSwingAxis(Vector3f(1.0f, 0.0f, 0.0f));
        joint.SetSwing1Limit(SoftJointLimit{30.0f, 0.0f, 0.0f});
        joint.SetSwing2Limit(SoftJointLimit{30.0f, 0.0f, 0.0f});
        // The old kit joint is let go before the new one is made, so the simulated joint is built
        // from the axes and limits just stored.
        joint.ReleaseKitJoint();
        joint.Create();
        float widest = 0.0f;
        for (int i = 0; i < 100; ++i)
        {
            body.AddTorque(c.torque, 0);
            Step(1);
            // The largest tilt over the whole run is kept, since the body may swing back from the
            // rim before the last step.
            widest = std::max(widest, SwingFromUp(body));
        }
        EXPECT_GT(widest, c.largestSwing - 5.0f) << c.torque.x;
        // The accepted range is 25 to 34 degrees: the lower bound proves that the body reached the
        // rim, and the upper one rules out the 41 degrees of a box corner.
        EXPECT_LT(widest, c.largestSwing + 4.0f) << c.torque.x;
        DestroyObjectWithChecks(&joint.GetGameObject(), false);
    }
}
}  // namespace
