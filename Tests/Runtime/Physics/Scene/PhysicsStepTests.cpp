// The fixed step on the real kit: bodies falling onto a floor, resting and
// falling asleep, the same poses with and without job workers, kinematic
// targets, parents written before children, frozen axes, pushes by mode,
// the poses shown between steps, and continuous detection against a thin
// wall.
#include <gtest/gtest.h>

#include "PhysicsSceneFixture.h"
#include "Runtime/Animation/AnimatorMoveRecord.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Threading/JobScheduling.h"
#include "Tests/Support/LogCapture.h"

namespace
{

// Advances small scenes by fixed steps and compares the poses and velocities with values worked
// out by hand. A test builds its bodies with the helpers, sets or pushes them, and calls Step,
// which runs the manager's fixed update. Results are read in two ways: PositionOf gives the
// Transform's pose, while the body's own GetPosition gives the simulated one, and the two part
// when a blend between steps is shown. Tests that loop over cases destroy the moving body at the
// end of each pass, so that the next one starts in an empty spot.
class PhysicsStepTest : public PhysicsScene
{
protected:
    // The collider is added before the body, so the body has to take over a shape that already
    // exists.
    Rigidbody& DropBox(const char* name, const Vector3f& position)
    {
        BoxCollider& box = Place<BoxCollider>(name, position);
        return AddTo<Rigidbody>(box.GetGameObject());
    }

    // A floor of 20 × 1 × 20 whose top is at height 0.
    void PlaceFloor()
    {
        BoxCollider& floor = PlaceBox("Floor", Vector3f(0.0f, -0.5f, 0.0f));
        // The scale is set after the collider is made, so the shape must follow the Transform for
        // the floor to be wide enough.
        floor.GetGameObject().QueryTransform()->SetLocalScale(Vector3f(20.0f, 1.0f, 20.0f));
    }

    // A step is 0.02 s, so 50 steps make one simulated second.
    void Step(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Manager->PhysicsFixedUpdate(kFixedDelta);
    }

    // Reads the Transform, so it also shows whether the step or the interpolation wrote its pose
    // back.
    static Vector3f PositionOf(const Rigidbody& body) { return body.GetGameObject().QueryTransform()->GetPosition(); }
};

TEST_F(PhysicsStepTest, ABoxFallsOntoTheFloorAndComesToRestOnIt)
{
    PlaceFloor();
    Rigidbody& crate = DropBox("Crate", Vector3f(0.0f, 3.0f, 0.0f));
    // After 0.1 s the crate is still in the air, so both its height and its speed must show the
    // fall.
    Step(5);
    EXPECT_LT(PositionOf(crate).y, 3.0f);
    EXPECT_LT(crate.GetVelocity().y, 0.0f);
    // The fall of 2.5 m takes about 0.7 s, or 36 steps. The 6 s simulated here leave plenty of
    // time to settle with the centre half a unit above the floor.
    Step(300);
    EXPECT_NEAR(0.5f, PositionOf(crate).y, 0.01f);
    EXPECT_NEAR(0.0f, crate.GetVelocity().y, 0.01f);
    // The ray runs at the height of the resting crate and above the floor's top, so it hits only
    // if the shape that queries see has come down with the body.
    EXPECT_EQ("Crate", FirstHit(Vector3f(0.0f, 0.5f, -5.0f), kAlongZ));
}

// A body sleeps once it has rested below its sleep threshold for the wake
// counter (0.4 s); moving, or woken by a push, it is awake again.
TEST_F(PhysicsStepTest, ABoxAtRestFallsAsleepAndAPushWakesIt)
{
    PlaceFloor();
    Rigidbody& crate = DropBox("Crate", Vector3f(0.0f, 0.5f, 0.0f));
    // Ten steps are 0.2 s, half the wake counter, so the crate must still be awake although it has
    // rested from the start.
    Step(10);
    EXPECT_FALSE(crate.IsSleeping()) << "asleep before resting for the wake counter";
    int steps = 10;
    // The bound of 150 steps ends the loop if the body never sleeps, and the checks below then
    // fail instead of the test hanging.
    while (!crate.IsSleeping() && steps < 150)
    {
        Step(1);
        ++steps;
    }
    EXPECT_TRUE(crate.IsSleeping());
    // The counter alone takes 0.4 / 0.02 = 20 steps. The limit of 40 leaves as many again for
    // settling.
    EXPECT_LE(steps, 40) << "a resting box should sleep within about its wake counter";

    crate.AddForce(Vector3f(0.0f, 0.0f, 400.0f), 0);
    // The push must wake the body at once, before a step has run.
    EXPECT_FALSE(crate.IsSleeping());
    Step(5);
    EXPECT_FALSE(crate.IsSleeping());
    EXPECT_GT(PositionOf(crate).z, 0.05f);

    Rigidbody& thrown = DropBox("Thrown", Vector3f(5.0f, 0.5f, 5.0f));
    // At 8 m/s upwards the flight lasts about 1.6 s, or 81 steps. The 40 steps watched end just
    // short of the top, where the speed is only about 0.15 m/s, so a slow body in the air must not
    // be taken for a resting one.
    thrown.SetVelocity(Vector3f(0.0f, 8.0f, 0.0f));
    for (int i = 0; i < 40; ++i)
    {
        Step(1);
        ASSERT_FALSE(thrown.IsSleeping()) << "asleep in flight at step " << i;
    }
}

TEST_F(PhysicsStepTest, TheStepEndsWithTheSamePosesWithAndWithoutJobWorkers)
{
    PlaceFloor();
    const auto run = [this](int index) {
        const std::string name = "Crate" + std::to_string(index);
        Rigidbody& a = DropBox((name + "a").c_str(), Vector3f(0.0f, 2.0f, 0.0f));
        // The second crate is slightly off centre and lands on the first well within the 60 steps,
        // so the poses compared include contacts and not just free fall.
        Rigidbody& b = DropBox((name + "b").c_str(), Vector3f(0.3f, 3.5f, 0.1f));
        Step(60);
        const std::vector<Vector3f> poses{PositionOf(a), PositionOf(b)};
        // Both crates are removed, so the second run starts from the floor alone, as the first
        // did. Only the names differ between the runs.
        DestroyGameObjectHierarchy(a.GetGameObject());
        DestroyGameObjectHierarchy(b.GetGameObject());
        return poses;
    };
    const std::vector<Vector3f> withWorkers = run(0);
    // Without the queue, the steps of the second run have no job workers to use.
    DestroyJobQueue();
    std::vector<Vector3f> inline_;
    {
        LogCapture log;
        inline_ = run(1);
    }
    // The queue is restored before the first assertion, because a failing ASSERT leaves the test
    // at once and later tests would then run without workers.
    CreateJobQueue();
    ASSERT_EQ(withWorkers.size(), inline_.size());
    for (size_t i = 0; i < withWorkers.size(); ++i)
    {
        EXPECT_FLOAT_EQ(withWorkers[i].x, inline_[i].x);
        EXPECT_FLOAT_EQ(withWorkers[i].y, inline_[i].y);
        EXPECT_FLOAT_EQ(withWorkers[i].z, inline_[i].z);
    }
}

TEST_F(PhysicsStepTest, AnAccelerationIgnoresTheMassAndAForceDoesNot)
{
    struct Case
    {
        int mode;
        float expectedSpeed;
    };
    // One step of 0.02 s with a push of 10 on a body of mass 2.
    const Case cases[] = {{5, 0.2f}, {0, 0.1f}};
    for (const Case& c : cases)
    {
        Rigidbody& body = DropBox("Pushed", Vector3f(0.0f, 10.0f, 0.0f));
        body.SetUseGravity(false);
        body.SetMass(2.0f);
        body.AddForce(Vector3f(10.0f, 0.0f, 0.0f), c.mode);
        Step(1);
        EXPECT_NEAR(c.expectedSpeed, body.GetVelocity().x, 1e-4f) << c.mode;
        DestroyGameObjectHierarchy(body.GetGameObject());
    }
}

// A body without simulation shapes stays out of Bullet's world; the kit
// steps it itself, with the same pushes as any other body.
TEST_F(PhysicsStepTest, ABodyWithoutSimulationShapesTakesForcesAndTorques)
{
    struct Setup
    {
        const char* name;
        bool trigger;
    };
    const Setup setups[] = {{"no collider", false}, {"a trigger only", true}};
    // Modes 0, 3 and 4 divide the push by the mass, 1 / 2 × 0.02 = 0.01, while mode 5 gives 1 ×
    // 0.02 = 0.02. The spin is 0.02 in every row because the inertia is 1.
    struct Case
    {
        int mode;
        float speedX;
        float spinY;
    };
    // One step of 0.02 s on a body of mass 2 and unit inertia: a force of
    // (1, 0, 0) and a torque of (0, 1, 0); an acceleration ignores the mass.
    const Case cases[] = {{0, 0.01f, 0.02f}, {3, 0.01f, 0.02f}, {4, 0.01f, 0.02f}, {5, 0.02f, 0.02f}};
    for (const Setup& setup : setups)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << setup.name << ", mode " << c.mode);
            Moxel::GameObject& holder = Make("Unshaped");
            holder.QueryTransform()->SetPosition(Vector3f(0.0f, 10.0f, 0.0f));
            // A trigger does not take part in the simulation, so a body with only this collider
            // must behave like one with none.
            if (setup.trigger)
                AddTo<BoxCollider>(holder).SetIsTrigger(true);
            Rigidbody& body = AddTo<Rigidbody>(holder);
            body.SetUseGravity(false);
            body.SetMass(2.0f);
            // Damping would take a share of the spin, and the check below allows an error of only
            // 1e-5.
            body.SetAngularDrag(0.0f);
            body.AddForce(Vector3f(1.0f, 0.0f, 0.0f), c.mode);
            body.AddTorque(Vector3f(0.0f, 1.0f, 0.0f), c.mode);
            Step(1);
            EXPECT_NEAR(c.speedX, body.GetVelocity().x, 1e-5f);
            EXPECT_NEAR(c.spinY, body.GetAngularVelocity().y, 1e-5f);
            EXPECT_GT(PositionOf(body).x, 0.0f) << "the body moved by its velocity";
            body.SetUseGravity(true);
            const float before = body.GetVelocity().y;
            Step(1);
            // The second step must add just gravity's share, about -9.81 × 0.02 = -0.196, to the
            // speed the body had before.
            EXPECT_NEAR(before + m_Manager->GetGravity().y * kFixedDelta, body.GetVelocity().y, 1e-4f)
                << "gravity goes on as before";
            DestroyGameObjectHierarchy(holder);
        }
    }
}

// Mode 5 is an acceleration, so the spin must be 5 × 0.02 = 0.1 although the mass is 2. Angular
// drag is off so that damping takes nothing from it.
TEST_F(PhysicsStepTest, ATorqueAccelerationReachesTheKitUnchanged)
{
    Rigidbody& body = DropBox("Spun", Vector3f(0.0f, 10.0f, 0.0f));
    body.SetUseGravity(false);
    body.SetMass(2.0f);
    body.SetAngularDrag(0.0f);
    body.AddTorque(Vector3f(0.0f, 5.0f, 0.0f), 5);
    Step(1);
    EXPECT_NEAR(0.1f, body.GetAngularVelocity().y, 1e-4f);
}

TEST_F(PhysicsStepTest, AFrozenHeightKeepsTheBodyWhereItsTransformPutIt)
{
    Rigidbody& body = DropBox("Floating", Vector3f(0.0f, 4.0f, 0.0f));
    // Gravity stays on, so the constraint alone holds the height. The sideways motion must go on:
    // 20 steps at 1 m/s cover about 0.4 m.
    body.SetConstraints(Rigidbody::kFreezePositionY);
    body.SetVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    for (int i = 0; i < 20; ++i)
    {
        Step(1);
        EXPECT_NEAR(4.0f, PositionOf(body).y, 1e-4f);
        EXPECT_FLOAT_EQ(0.0f, body.GetVelocity().y);
    }
    EXPECT_GT(PositionOf(body).x, 0.3f);
}

TEST_F(PhysicsStepTest, AKinematicBodyFollowsItsTargetAndItsChildBodyIsWrittenAfterIt)
{
    Moxel::GameObject& cart = Make("Cart");
    Rigidbody& carrier = AddTo<Rigidbody>(cart);
    AddTo<BoxCollider>(cart);
    carrier.SetIsKinematic(true);
    Moxel::GameObject& parcel = Make("Parcel", &cart);
    parcel.QueryTransform()->SetLocalPosition(Vector3f(0.0f, 2.0f, 0.0f));
    Rigidbody& passenger = AddTo<Rigidbody>(parcel);
    // Without gravity the parcel has no reason to move, so a change in its world position could
    // only come from its parent.
    passenger.SetUseGravity(false);
    AddTo<SphereCollider>(parcel);

    // For a kinematic body this sets a target that the next step carries it to.
    carrier.SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    Step(1);
    EXPECT_NEAR(1.0f, cart.QueryTransform()->GetPosition().x, kPhysicsTolerance);
    // The child keeps its own simulated pose, written after the parent's.
    EXPECT_NEAR(0.0f, parcel.QueryTransform()->GetPosition().x, kPhysicsTolerance);
    EXPECT_NEAR(2.0f, parcel.QueryTransform()->GetPosition().y, kPhysicsTolerance);
    // Moving the Transform rather than the body must also reach the kinematic body by the next
    // step.
    cart.QueryTransform()->SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
    Step(1);
    EXPECT_NEAR(3.0f, carrier.GetPosition().x, kPhysicsTolerance);
}

TEST_F(PhysicsStepTest, AScriptMoveTeleportsAnAwakeBodyAndRestartsItsBlend)
{
    Rigidbody& body = DropBox("Moved", Vector3f(0.0f, 5.0f, 0.0f));
    body.SetInterpolation(1);
    Step(1);
    // The record is dereferenced on the following lines, so a missing one has to end the test
    // here.
    ASSERT_NE(nullptr, m_Manager->FindInterpolationRecord(body));
    EXPECT_FALSE(m_Manager->FindInterpolationRecord(body)->reset);
    body.GetGameObject().QueryTransform()->SetPosition(Vector3f(7.0f, 5.0f, 0.0f));
    // No step runs after the move, so the body must take the new position at once. The reset keeps
    // the blend from sweeping the body across the 7 units it jumped.
    EXPECT_NEAR(7.0f, body.GetPosition().x, kPhysicsTolerance);
    EXPECT_TRUE(m_Manager->FindInterpolationRecord(body)->reset);
}

TEST_F(PhysicsStepTest, BlendsBetweenStepsByMode)
{
    Rigidbody& interpolated = DropBox("Interpolated", Vector3f(0.0f, 5.0f, 0.0f));
    Rigidbody& extrapolated = DropBox("Extrapolated", Vector3f(5.0f, 5.0f, 0.0f));
    Rigidbody& unknown = DropBox("Unknown", Vector3f(-5.0f, 5.0f, 0.0f));
    interpolated.SetInterpolation(1);
    extrapolated.SetInterpolation(2);
    unknown.SetInterpolation(3);
    Step(2);
    // This is the simulated pose one step before the last, the one that interpolation starts from.
    const Vector3f before = interpolated.GetPosition();
    Step(1);
    const Vector3f after = interpolated.GetPosition();
    const Quaternionf spin = extrapolated.GetRotation();
    const Vector3f unknownShown = PositionOf(unknown);

    // Mode 1 blends from the previous pose to the latest by elapsed time over step length: 0 shows
    // the first, one step the second. Two steps must still show the second, so the blend stops at
    // its end.
    m_Manager->PhysicsInterpolate(0.0f, kFixedDelta);
    EXPECT_NEAR(before.y, PositionOf(interpolated).y, 1e-5f);
    m_Manager->PhysicsInterpolate(kFixedDelta, kFixedDelta);
    EXPECT_NEAR(after.y, PositionOf(interpolated).y, 1e-5f);
    m_Manager->PhysicsInterpolate(2.0f * kFixedDelta, kFixedDelta);
    EXPECT_NEAR(after.y, PositionOf(interpolated).y, 1e-5f);

    const float t = 0.01f;
    m_Manager->PhysicsInterpolate(t, kFixedDelta);
    // Mode 2 goes on from the latest pose at the current velocity. After three steps of falling
    // that is about -0.59 × 0.01 = -0.006, far above the tolerance.
    EXPECT_NEAR(extrapolated.GetPosition().y + extrapolated.GetVelocity().y * t, PositionOf(extrapolated).y, 1e-5f);
    const Quaternionf shown = extrapolated.GetGameObject().QueryTransform()->GetRotation();
    EXPECT_NEAR(spin.w, shown.w, 1e-6f);
    EXPECT_NEAR(spin.x, shown.x, 1e-6f);
    // An unknown mode leaves the Transform as the step wrote it, so an exact comparison holds.
    EXPECT_EQ(unknownShown, PositionOf(unknown));
}
}  // namespace

namespace
{
TEST_F(PhysicsStepTest, RootMotionSetsTheVelocityByItsGravityWeightOnce)
{
    struct Case
    {
        float gravityWeight;
        float expectedVerticalSpeed;
    };
    // The body falls at -2 and the animation moves it 0.1 up in a frame of 1/50 s.
    const Case cases[] = {{1.0f, -2.0f}, {0.0f, 5.0f}};
    for (const Case& c : cases)
    {
        Rigidbody& body = DropBox("Walker", Vector3f(0.0f, 10.0f, 0.0f));
        body.SetVelocity(Vector3f(0.0f, -2.0f, 0.0f));
        AnimatorMoveRecord motion;
        // At 50 frames a second this gives 0.02 × 50 = 1 sideways and 0.1 × 50 = 5 upwards. Weight
        // 1 keeps the body's own vertical speed of -2, and weight 0 takes the animation's 5.
        motion.deltaPosition = Vector3f(0.02f, 0.1f, 0.0f);
        motion.gravityWeight = c.gravityWeight;
        MessageData data;
        data.type = kMessageAnimatorMoveParameter;
        // The message carries the record's address as an integer, so the record must outlive the
        // call. The receiver writes its consumed flag back through it.
        data.value = reinterpret_cast<uintptr_t>(&motion);
        body.SendMessageAny(kOnAnimatorMoveBuiltin, data);
        EXPECT_TRUE(motion.consumed);
        body.ApplyRootMotion(motion, 1000.0f);
        EXPECT_NEAR(c.expectedVerticalSpeed, body.GetVelocity().y, 1e-4f) << c.gravityWeight;
        EXPECT_NEAR(1.0f, body.GetVelocity().x, 1e-4f);
        Step(1);
        // Weight 0 cancels gravity for the step.
        const float expectedAfter = c.gravityWeight == 0.0f ? 5.0f : -2.0f - 9.81f * kFixedDelta;
        EXPECT_NEAR(expectedAfter, body.GetVelocity().y, 1e-3f) << c.gravityWeight;
        DestroyGameObjectHierarchy(body.GetGameObject());
    }
}
// A small sphere shot at a thin wall moves 4 m a step: a body whose
// collision detection is continuous stops at a static wall (mode 1 and
// 2); only mode 2 also stops at a wall on a kinematic body.
TEST_F(PhysicsStepTest, ContinuousDetectionKeepsAFastBodyFromPassingAThinWall)
{
    // The ball starts at z = -6 and moves 200 × 0.02 = 4 a step, so unhindered it stands at -2 and
    // then at 2. It never overlaps the wall, which is 0.1 thick, at the end of a step, and so only
    // a swept test can stop it.
    BoxCollider& wall = PlaceBox("Wall", Vector3f(0.0f, 0.0f, 0.0f));
    wall.SetSize(Vector3f(10.0f, 10.0f, 0.1f));
    // The static cases must come first: the wall gets its kinematic body in the first case that
    // needs one and keeps it for the rest.
    const struct
    {
        bool kinematicWall;
        int mode;
        bool stopped;
    } cases[] = {{false, 0, false}, {false, 1, true}, {false, 2, true}, {true, 1, false}, {true, 2, true}};
    for (const auto& c : cases)
    {
        Rigidbody* wallBody = wall.GetGameObject().QueryComponent<Rigidbody>();
        if (c.kinematicWall && wallBody == nullptr)
        {
            wallBody = &AddTo<Rigidbody>(wall.GetGameObject());
            wallBody->SetIsKinematic(true);
        }
        SphereCollider& ball = Place<SphereCollider>("Ball", Vector3f(0.0f, 0.0f, -6.0f));
        ball.SetRadius(0.1f);
        Rigidbody& body = AddTo<Rigidbody>(ball.GetGameObject());
        body.SetUseGravity(false);
        body.SetCollisionDetectionMode(c.mode);
        body.SetVelocity(Vector3f(0.0f, 0.0f, 200.0f));
        Step(4);
        // A ball still in front of the wall after four steps was stopped. One that passed would be
        // at about z = 10.
        EXPECT_EQ(c.stopped, PositionOf(body).z < 0.0f)
            << "mode " << c.mode << (c.kinematicWall ? " kinematic" : " static") << " at " << PositionOf(body).z;
        DestroyGameObjectHierarchy(ball.GetGameObject());
    }
}
}  // namespace
