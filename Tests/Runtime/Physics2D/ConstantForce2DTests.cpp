// The 2D constant force: its push through the fixed-update list on a
// dynamic body (world force, body-relative force, torque in degrees), a
// kinematic body and a bodiless game object left alone, and values that are
// not finite read as zero.
#include <cmath>

#include "Physics2DSceneFixture.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Physics2D/ConstantForce2D.h"
#include "Runtime/Physics2D/PlanarRotation.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{

class ConstantForce2DTest : public Physics2DScene
{
protected:
    // A body without colliders: mass 1, inertia 1, no gravity or damping,
    // so one step turns a force or torque F into a velocity of F times the step.
    Rigidbody2D& FreeBody(const Vector3f& position, bool kinematic = false)
    {
        Rigidbody2D& body = AddTo<Rigidbody2D>(MakeAt("Pushed", position));
        body.SetIsKinematic(kinematic);
        body.SetGravityScale(0.0f);
        body.SetAngularDrag(0.0f);
        return body;
    }

    // One fixed step as the player loop runs it: behaviours, then the world.
    void FixedStep()
    {
        GetFixedBehaviourManager()->Tick();
        Step();
    }
};

TEST_F(ConstantForce2DTest, ForcesAndTorqueReachADynamicBodyEveryStep)
{
    const struct
    {
        const char* name;
        Vector2f force;
        Vector2f relativeForce;
        float torqueDegrees;
        float turnDegrees;
        b2Vec2 velocityPerStep;
        float angularVelocityPerStep;
    } kCases[] = {
        {"world force", Vector2f(2.0f, -1.0f), Vector2f(0.0f, 0.0f), 0.0f, 0.0f, b2Vec2(2.0f, -1.0f), 0.0f},
        {"relative force on a body at 90", Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), 0.0f, 90.0f, b2Vec2(0.0f, 1.0f),
         0.0f},
        {"torque of 180 degrees", Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), 180.0f, 0.0f, b2Vec2(0.0f, 0.0f), b2_pi},
    };
    for (const auto& c : kCases)
    {
        Rigidbody2D& body = FreeBody(Vector3f(0.0f, 0.0f, 0.0f));
        body.GetGameObject().QueryTransform()->SetRotation(RotationAboutZ(c.turnDegrees * kDegreesToRadians2D));
        ConstantForce2D& push = AddTo<ConstantForce2D>(body.GetGameObject());
        push.SetForce(c.force);
        push.SetRelativeForce(c.relativeForce);
        push.SetTorque(c.torqueDegrees);
        for (int step = 1; step <= 2; ++step)
        {
            FixedStep();
            const b2Body& simulated = *body.GetBody();
            EXPECT_NEAR(c.velocityPerStep.x * kStep2D * step, simulated.GetLinearVelocity().x, 1e-5f) << c.name;
            EXPECT_NEAR(c.velocityPerStep.y * kStep2D * step, simulated.GetLinearVelocity().y, 1e-5f) << c.name;
            EXPECT_NEAR(c.angularVelocityPerStep * kStep2D * step, simulated.GetAngularVelocity(), 1e-5f) << c.name;
        }
        DestroyObjectWithChecks(&body.GetGameObject(), false);
    }
}

TEST_F(ConstantForce2DTest, AKinematicBodyIsLeftAloneAndADisabledForcePushesNothing)
{
    Rigidbody2D& kinematic = FreeBody(Vector3f(0.0f, 0.0f, 0.0f), true);
    AddTo<ConstantForce2D>(kinematic.GetGameObject()).SetForce(Vector2f(5.0f, 5.0f));
    Rigidbody2D& dynamic = FreeBody(Vector3f(3.0f, 0.0f, 0.0f));
    ConstantForce2D& off = AddTo<ConstantForce2D>(dynamic.GetGameObject());
    off.SetForce(Vector2f(5.0f, 5.0f));
    off.SetEnabled(false);
    FixedStep();
    EXPECT_EQ(b2Vec2(0.0f, 0.0f), kinematic.GetBody()->GetLinearVelocity());
    EXPECT_EQ(b2Vec2(0.0f, 0.0f), dynamic.GetBody()->GetLinearVelocity());
}

TEST_F(ConstantForce2DTest, WithoutItsBodyAForceDoesNothingAndSaysNothing)
{
    LogCapture log;
    ConstantForce2D& push = AttachWithoutRequirements<ConstantForce2D>(MakeAt("Loose", Vector3f(0.0f, 0.0f, 0.0f)));
    push.SetForce(Vector2f(1.0f, 0.0f));
    FixedStep();
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(ConstantForce2DTest, ValuesThatAreNotFiniteReadAsZero)
{
    Rigidbody2D& body = FreeBody(Vector3f(0.0f, 0.0f, 0.0f));
    ConstantForce2D& push = AddTo<ConstantForce2D>(body.GetGameObject());
    push.SetForce(Vector2f(kInfinity, 0.0f));
    push.SetRelativeForce(Vector2f(1.0f, kNaN));
    push.SetTorque(kNaN);
    EXPECT_EQ(Vector2f(0.0f, 0.0f), push.GetForce());
    EXPECT_EQ(Vector2f(0.0f, 0.0f), push.GetRelativeForce());
    EXPECT_FLOAT_EQ(0.0f, push.GetTorque());
    FixedStep();
    EXPECT_EQ(b2Vec2(0.0f, 0.0f), body.GetBody()->GetLinearVelocity());
}
}  // namespace
