// 2D rigid bodies: the mass rule after each library call that resets mass
// data, the freeze joints, sleeping modes, the kinematic switch, the
// interpolation tolerance of transform writes, the old fixed-angle data and
// setters refusing values that are not numbers.
#include <cmath>
#include <functional>
#include <limits>

#include "Physics2DSceneFixture.h"
#include "Runtime/Physics2D/Rigidbody2DMass.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{
// Changes bodies through Rigidbody2D and then looks at the Box2D body behind it, so that the
// component and the library have to agree. Body makes an object with a rigid body of mass kMass,
// CircleOn adds a collider to that same object, and the expected mass data is worked out from the
// constants here. Some tests read the result at once; those about freezing, gravity and
// interpolation run the scene with Step in between. The old-layout test uses no scene and converts
// a version 1 record into a component that stands alone.
constexpr float kMass = 3.0f;
// With a mass of 3 the circle inertia below is 3 * 0.25 * 0.5 = 0.375, well apart from the 1
// expected of a body without solid colliders, so the two cannot be mistaken for each other.
constexpr float kRadius = 0.5f;
// A circle's inertia about its centre, scaled to the body's mass: m r^2 / 2.
constexpr float kCircleInertia = kMass * kRadius * kRadius * 0.5f;

// The inertia about the centre of mass, from the library's inertia about the origin.
float InertiaAboutCentre(const b2Body& body)
{
    // Parallel axis rule: the inertia about the origin is larger by mass times the squared
    // distance to the centre of mass. For the circle at (1, 0) the library holds 0.375 + 3 * 1 =
    // 3.375, and taking off 3 gives 0.375 again.
    return body.GetInertia() - body.GetMass() * b2Dot(body.GetLocalCenter(), body.GetLocalCenter());
}

class Rigidbody2DTest : public Physics2DScene
{
protected:
    Rigidbody2D& Body(const char* name, const Vector3f& position)
    {
        Rigidbody2D& body = AddTo<Rigidbody2D>(MakeAt(name, position));
        // The mass is set before a collider exists, so tests that add one later also show that the
        // collider does not replace it.
        body.SetMass(kMass);
        return body;
    }

    CircleCollider2D& CircleOn(Rigidbody2D& body, const Vector2f& offset, bool trigger = false)
    {
        CircleCollider2D& circle = AddTo<CircleCollider2D>(body.GetGameObject());
        circle.SetRadius(kRadius);
        circle.SetOffset(offset);
        circle.SetIsTrigger(trigger);
        return circle;
    }
};

TEST_F(Rigidbody2DTest, TheMassRuleHoldsAfterEachOfTheFourLibraryCalls)
{
    Rigidbody2D& body = Body("Body", Vector3f(0.0f, 0.0f, 0.0f));
    // Filled by the first row and used by the last. The lambdas capture it by reference, so the
    // last one sees the circle and not the null held while the table is built.
    CircleCollider2D* circle = nullptr;
    struct Case
    {
        const char* call;
        std::function<void()> make;
        float mass;
        b2Vec2 centre;
        float inertia;
    };
    // The rows are one running sequence, not separate cases: each starts from the state the row
    // before left behind, so they cannot be reordered. The kinematic row drops mass, centre and
    // inertia to zero, and the next row shows that all three come back. After the last row no
    // collider is left, hence the centre at the origin and the inertia of 1.
    const Case kCases[] = {
        {"CreateFixture", [&] { circle = &CircleOn(body, Vector2f(1.0f, 0.0f)); }, kMass, b2Vec2(1.0f, 0.0f),
         kCircleInertia},
        {"SetFixedRotation on", [&] { body.SetConstraints(Rigidbody2D::kFreezeRotation); }, kMass, b2Vec2(1.0f, 0.0f),
         0.0f},
        {"SetFixedRotation off", [&] { body.SetConstraints(0); }, kMass, b2Vec2(1.0f, 0.0f), kCircleInertia},
        {"SetType kinematic", [&] { body.SetIsKinematic(true); }, 0.0f, b2Vec2(0.0f, 0.0f), 0.0f},
        {"SetType dynamic", [&] { body.SetIsKinematic(false); }, kMass, b2Vec2(1.0f, 0.0f), kCircleInertia},
        {"DestroyFixture", [&] { DestroyObjectWithChecks(circle, false); }, kMass, b2Vec2(0.0f, 0.0f), 1.0f},
    };
    for (const Case& c : kCases)
    {
        c.make();
        const b2Body& simulated = *body.GetBody();
        EXPECT_FLOAT_EQ(c.mass, simulated.GetMass()) << c.call;
        EXPECT_NEAR(c.centre.x, simulated.GetLocalCenter().x, kTolerance2D) << c.call;
        EXPECT_NEAR(c.centre.y, simulated.GetLocalCenter().y, kTolerance2D) << c.call;
        EXPECT_NEAR(c.inertia, InertiaAboutCentre(simulated), kTolerance2D) << c.call;
    }
}

TEST_F(Rigidbody2DTest, WithoutCollidersOrWithOnlyATriggerTheBodyHasItsMassAndAUnitInertia)
{
    Rigidbody2D& bare = Body("Bare", Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody2D& sensing = Body("Sensing", Vector3f(5.0f, 0.0f, 0.0f));
    // The trigger sits off centre so that it would show if it counted: the centre of mass would
    // then move to (2, 0) and the inertia would become 0.375.
    CircleOn(sensing, Vector2f(2.0f, 0.0f), true);
    for (Rigidbody2D* body : {&bare, &sensing})
    {
        EXPECT_FLOAT_EQ(kMass, body->GetBody()->GetMass()) << body->GetGameObject().GetName();
        EXPECT_EQ(b2Vec2(0.0f, 0.0f), body->GetBody()->GetLocalCenter()) << body->GetGameObject().GetName();
        EXPECT_FLOAT_EQ(1.0f, InertiaAboutCentre(*body->GetBody())) << body->GetGameObject().GetName();
    }
}

TEST_F(Rigidbody2DTest, FreezingBothAxesMakesTwoWheelJointsThatATeleportReanchors)
{
    Rigidbody2D& body = Body("Frozen", Vector3f(1.0f, 2.0f, 0.0f));
    body.SetConstraints(Rigidbody2D::kFreezePositionX | Rigidbody2D::kFreezePositionY);
    for (int axis = 0; axis < 2; ++axis)
    {
        b2Joint* joint = body.GetFreezeJoint(axis);
        ASSERT_NE(nullptr, joint) << axis;
        EXPECT_EQ(e_wheelJoint, joint->GetType());
        EXPECT_EQ(&Ground(), joint->GetBodyA());
        // Box2D suppresses contacts between two bodies joined by a joint unless this is set, so
        // without it the frozen body would not touch shapes on the ground body.
        EXPECT_TRUE(joint->GetCollideConnected());
    }
    body.GetGameObject().QueryTransform()->SetPosition(Vector3f(4.0f, -3.0f, 0.0f));
    // The move reaches the body at once, without a step.
    EXPECT_EQ(b2Vec2(4.0f, -3.0f), body.GetBody()->GetPosition());
    for (int axis = 0; axis < 2; ++axis)
    {
        // Anchor A belongs to the ground body and is given in world coordinates, so it is the
        // point the joint holds the body to. Had it stayed at (1, 2), the joints would pull the
        // body back during the steps below.
        const b2Vec2 anchor = body.GetFreezeJoint(axis)->GetAnchorA();
        EXPECT_NEAR(4.0f, anchor.x, kTolerance2D) << axis;
        EXPECT_NEAR(-3.0f, anchor.y, kTolerance2D) << axis;
    }
    // Gives gravity time to act; the looser 1e-3 below leaves room for the small error of the
    // constraint solver.
    Step(10);
    EXPECT_NEAR(4.0f, body.GetBody()->GetPosition().x, 1e-3f);
    EXPECT_NEAR(-3.0f, body.GetBody()->GetPosition().y, 1e-3f) << "gravity cannot move a frozen body";
    body.SetConstraints(0);
    EXPECT_EQ(nullptr, body.GetFreezeJoint(0));
    EXPECT_EQ(nullptr, body.GetFreezeJoint(1));
}

TEST_F(Rigidbody2DTest, SleepingModesStartAsleepForbidSleepAndOnlyAllowItLater)
{
    Moxel::GameObject& holder = MakeAt("Sleeper", Vector3f(0.0f, 0.0f, 0.0f));
    // The starting mode takes effect when the body is made. The object is therefore inactive while
    // the mode is set, and activating it makes the body, already asleep. Setting the mode on a
    // live body does not put it to sleep, as the end of this test shows.
    holder.SetActive(false);
    Rigidbody2D& body = AddTo<Rigidbody2D>(holder);
    body.SetSleepingMode(Rigidbody2D::kStartAsleep);
    holder.SetActive(true);
    ASSERT_NE(nullptr, body.GetBody());
    EXPECT_TRUE(body.IsSleeping()) << "made asleep";

    body.SetSleepingMode(Rigidbody2D::kNeverSleep);
    // Forbidding sleep also wakes a body that was asleep.
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_FALSE(body.GetBody()->IsSleepingAllowed());
    body.SetSleepingMode(Rigidbody2D::kStartAsleep);
    EXPECT_FALSE(body.IsSleeping()) << "a live body is not put to sleep";
    EXPECT_TRUE(body.GetBody()->IsSleepingAllowed());
}

TEST_F(Rigidbody2DTest, SwitchingToKinematicZeroesTheVelocities)
{
    Rigidbody2D& body = Body("Mover", Vector3f(0.0f, 0.0f, 0.0f));
    body.SetVelocity(Vector2f(3.0f, 4.0f));
    // Both velocities are non-zero before the switch, so the zeros below come from it. The spin is
    // set in radians on the library body and read back in degrees, which makes no difference to a
    // zero.
    body.GetBody()->SetAngularVelocity(2.0f);
    body.SetIsKinematic(true);
    EXPECT_EQ(b2_kinematicBody, body.GetBody()->GetType());
    EXPECT_EQ(Vector2f(0.0f, 0.0f), body.GetVelocity());
    EXPECT_EQ(0.0f, body.GetAngularVelocityDegrees());
}

TEST_F(Rigidbody2DTest, RootMotionPlacesAKinematicBodyAndTurnsItToTheTarget)
{
    Rigidbody2D& body = Body("Walker", Vector3f(1.0f, 2.0f, 0.0f));
    body.SetIsKinematic(true);
    // A quaternion holds half the angle it turns by: a quarter turn about z is (0, 0, sin 45, cos
    // 45) in degrees, so this is pi / 4 while the body ends up at pi / 2.
    const float halfTurn = 0.25f * b2_pi;
    const Quaternionf quarterTurn(0.0f, 0.0f, std::sin(halfTurn), std::cos(halfTurn));
    // The body is placed inside the call, with no step before the checks: (1, 2) + (0.5, -0.25) =
    // (1.5, 1.75). The z of 3 has no effect on the 2D position.
    ASSERT_TRUE(body.ApplyRootMotion(Vector3f(0.5f, -0.25f, 3.0f), quarterTurn, 0.0f, 50.0f));
    EXPECT_NEAR(0.5f * b2_pi, body.GetBody()->GetAngle(), kTolerance2D);
    EXPECT_NEAR(1.5f, body.GetBody()->GetPosition().x, kTolerance2D);
    EXPECT_NEAR(1.75f, body.GetBody()->GetPosition().y, kTolerance2D);
    EXPECT_TRUE(body.GetBody()->IsAwake());
}

TEST_F(Rigidbody2DTest, RootMotionGivesADynamicBodyTheVelocityWithGravityKeepingItsShareOfTheUpAxis)
{
    Rigidbody2D& body = Body("Runner", Vector3f(0.0f, 0.0f, 0.0f));
    body.SetVelocity(Vector2f(0.0f, -4.0f));
    const Quaternionf none(0.0f, 0.0f, 0.0f, 1.0f);
    // A delta of (0.1, 0.2) over a frame of 1/50 s is (5, 10) per second; a
    // gravity weight of 0.25 keeps a quarter of the body's own -4 upwards.
    ASSERT_TRUE(body.ApplyRootMotion(Vector3f(0.1f, 0.2f, 0.0f), none, 0.25f, 50.0f));
    // The weight does not touch x, which takes the animation's 5 in full. On y the two are
    // blended: 0.25 * -4 + 0.75 * 10 = 6.5.
    EXPECT_NEAR(5.0f, body.GetVelocity().x, kTolerance2D);
    EXPECT_NEAR(0.25f * -4.0f + 0.75f * 10.0f, body.GetVelocity().y, kTolerance2D);
    // The animation's share of gravity is taken back for the step: only a
    // quarter of it acts.
    const float before = body.GetVelocity().y;
    // Exactly one step, because the expected change is gravity over a single kStep2D.
    Step();
    EXPECT_NEAR(before + 0.25f * -9.81f * kStep2D, body.GetVelocity().y, kTolerance2D);
}

TEST_F(Rigidbody2DTest, RootMotionThatIsNotFiniteIsRefusedAndLeavesTheBodyWhereItWas)
{
    Rigidbody2D& body = Body("Walker", Vector3f(1.0f, 2.0f, 0.0f));
    body.SetIsKinematic(true);
    LogCapture log;
    // One bad component refuses the whole motion, although y, z and the rotation are valid. The
    // position is then compared exactly, since nothing may have been written to it.
    EXPECT_FALSE(body.ApplyRootMotion(Vector3f(kNaN, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), 0.0f, 50.0f));
    EXPECT_TRUE(log.Contains("root motion")) << log.Text();
    EXPECT_EQ(b2Vec2(1.0f, 2.0f), body.GetBody()->GetPosition());
}

TEST_F(Rigidbody2DTest, UnderInterpolationATransformWriteWithinTheToleranceDoesNotTeleport)
{
    Rigidbody2D& body = Body("Smooth", Vector3f(0.0f, 0.0f, 0.0f));
    body.SetInterpolation(Rigidbody2D::kInterpolate);
    // Stepping lets the record gather a previous pose. The assertion makes sure there is one, so
    // that the last check can see it dropped.
    Step(2);
    ASSERT_TRUE(body.GetInterpolationRecord().previousPoseValid);
    Transform& transform = *body.GetGameObject().QueryTransform();
    const b2Vec2 simulated = body.GetBody()->GetPosition();
    // Under interpolation the transform may show a pose between two steps while the body holds the
    // simulated one. The tolerance is measured from the pose last written to the transform, so the
    // writes below are offsets from this value and not from the body.
    const Vector3f written = body.GetInterpolationRecord().lastTransformPosition;

    // Half the tolerance. The body may not move even slightly, so its position is compared
    // exactly.
    transform.SetPosition(written + Vector3f(0.00005f, 0.0f, 0.0f));
    EXPECT_EQ(simulated, body.GetBody()->GetPosition()) << "within 0.0001: the manager's own pose";
    transform.SetPosition(written + Vector3f(0.5f, 0.0f, 0.0f));
    EXPECT_NEAR(written.x + 0.5f, body.GetBody()->GetPosition().x, kTolerance2D) << "a real move teleports";
    // A teleport must forget the previous pose, or the next interpolated frames would slide from
    // the old place to the new one.
    EXPECT_FALSE(body.GetInterpolationRecord().previousPoseValid);
}

// Version 1 of the stored body: the frozen rotation was a flag of its own.
struct StoredRigidbody2DVersion1
{
    DECLARE_SERIALIZE(Rigidbody2D)
    float m_Mass = 2.5f;
    bool m_FixedAngle = false;
};

template <class TransferFunction>
void StoredRigidbody2DVersion1::Transfer(TransferFunction& transfer)
{
    // Marks the record as version 1. The order of the fields and the closing Align decide which
    // bytes are written, so they are part of the old layout too.
    transfer.SetVersion(1);
    TRANSFER(m_Mass);
    TRANSFER(m_FixedAngle);
    transfer.Align();
}

class Rigidbody2DOldLayout : public InstalledConverters
{
};

TEST_F(Rigidbody2DOldLayout, TheFixedAngleFlagBecomesTheFrozenRotation)
{
    // The false row shows that the constraint follows the flag and is not simply set for any
    // version 1 data.
    const struct
    {
        bool fixedAngle;
        int constraints;
    } kCases[] = {{true, Rigidbody2D::kFreezeRotation}, {false, 0}};
    for (const auto& c : kCases)
    {
        StoredRigidbody2DVersion1 stored;
        stored.m_FixedAngle = c.fixedAngle;
        Rigidbody2D body(kMemBaseObjectId, kCreateAndRegister);
        body.Reset();
        Convert(stored, body, false);
        EXPECT_EQ(c.constraints, body.GetConstraints()) << c.fixedAngle;
        // The record's own default of 2.5, which shows that the fields beside the flag are read as
        // well.
        EXPECT_FLOAT_EQ(2.5f, body.GetMass());
    }
}

TEST_F(Rigidbody2DTest, SettersRefuseValuesThatAreNotNumbers)
{
    Rigidbody2D& body = Body("Body", Vector3f(0.0f, 0.0f, 0.0f));
    LogCapture log;
    body.SetMass(kNaN);
    body.SetLinearDrag(kNaN);
    // Infinity is refused like NaN rather than clamped; clamping is for finite values out of
    // range, as in the last test.
    body.SetAngularDrag(std::numeric_limits<float>::infinity());
    body.SetGravityScale(kNaN);
    body.AddForce(Vector2f(kNaN, 0.0f), Rigidbody2D::kImpulse);
    body.SetVelocity(Vector2f(0.0f, kNaN));
    body.MoveRotation(kNaN);
    // Seven calls give four messages, as many as there are property setters among them. Force,
    // velocity and rotation are therefore judged by the state of the body below.
    EXPECT_EQ(4u, log.Count("must be a finite number"));
    // The mass is still the one Body set; the drags and the gravity scale still have their
    // defaults.
    EXPECT_FLOAT_EQ(kMass, body.GetMass());
    EXPECT_FLOAT_EQ(0.0f, body.GetLinearDrag());
    EXPECT_FLOAT_EQ(0.05f, body.GetAngularDrag());
    EXPECT_FLOAT_EQ(1.0f, body.GetGravityScale());
    EXPECT_EQ(b2Vec2(0.0f, 0.0f), body.GetBody()->GetLinearVelocity());
    EXPECT_TRUE(std::isfinite(body.GetBody()->GetAngularVelocity()));
}

TEST_F(Rigidbody2DTest, LoadedValuesAreClampedIntoTheirRanges)
{
    Rigidbody2D& body = Body("Body", Vector3f(0.0f, 0.0f, 0.0f));
    body.SetMass(0.0f);
    // The mass has a floor above zero, so a request for 0 gives 0.0001.
    EXPECT_FLOAT_EQ(0.0001f, body.GetMass());
    body.SetLinearDrag(-5.0f);
    EXPECT_FLOAT_EQ(0.0f, body.GetLinearDrag());
    body.SetGravityScale(-5e6f);
    EXPECT_FLOAT_EQ(-1e6f, body.GetGravityScale());
    // An unknown mode does not raise an error but falls back to a fixed choice; the interpolation
    // below does the same.
    body.SetSleepingMode(7);
    EXPECT_EQ(Rigidbody2D::kStartAwake, body.GetSleepingMode());
    body.SetInterpolation(3);
    EXPECT_EQ(Rigidbody2D::kInterpolateNone, body.GetInterpolation());
}
}  // namespace
