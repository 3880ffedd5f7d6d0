// The constant force on the real kit: its pushes in each fixed step, the
// error without a body, and nothing from a disabled one.
#include <gtest/gtest.h>

#include "PhysicsSceneFixture.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The text that LogCapture counts. It has to follow the engine's own wording, spelling included,
// or nothing would match.
constexpr const char* kNoBody = "ConstantForce requires a Rigidbody component, but non is present.";

class ConstantForceTest : public PhysicsScene
{
protected:
    // One fixed step: the fixed-update list, then the physics step.
    void FixedStep()
    {
        // The tick goes first so that a push added by the list is used by the physics step right
        // after it; the tests expect speed after a single step. Without a manager the tick is
        // skipped, which is why the pushing tests assert it first.
        if (FixedBehaviourManager* manager = GetFixedBehaviourManager())
            manager->Tick();
        m_Manager->PhysicsFixedUpdate(kFixedDelta);
    }

    Rigidbody& FloatingBody()
    {
        BoxCollider& box = PlaceBox("Pushed", Vector3f(0.0f, 10.0f, 0.0f));
        Rigidbody& body = AddTo<Rigidbody>(box.GetGameObject());
        // With gravity and angular drag off, the force component is the only thing that changes
        // the body's motion.
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        return body;
    }
};

TEST_F(ConstantForceTest, ItPushesTheBodyInEveryFixedStep)
{
    ASSERT_NE(nullptr, GetFixedBehaviourManager());
    Rigidbody& body = FloatingBody();
    ConstantForce& force = AddTo<ConstantForce>(body.GetGameObject());
    force.SetForce(Vector3f(1.0f, 0.0f, 0.0f));
    force.SetRelativeForce(Vector3f(0.0f, 0.0f, 2.0f));
    FixedStep();
    // A force of 1 over a step of 0.02 gives a mass of 1 a speed of 0.02. The relative force of 2
    // gives 0.04 along the world's Z, because the body is not turned.
    EXPECT_NEAR(0.02f, body.GetVelocity().x, 1e-5f);
    EXPECT_NEAR(0.04f, body.GetVelocity().z, 1e-5f);
    FixedStep();
    EXPECT_NEAR(0.04f, body.GetVelocity().x, 1e-5f);
    EXPECT_NEAR(0.0f, body.GetAngularVelocity().y, 1e-6f);

    force.SetForce(Vector3f(0.0f, 0.0f, 0.0f));
    force.SetRelativeForce(Vector3f(0.0f, 0.0f, 0.0f));
    // Zero forces must leave the speed exactly as it was, so the comparison has no tolerance.
    const Vector3f before = body.GetVelocity();
    FixedStep();
    EXPECT_EQ(before, body.GetVelocity());
}

TEST_F(ConstantForceTest, ItPushesABodyWhoseOnlyColliderIsATrigger)
{
    ASSERT_NE(nullptr, GetFixedBehaviourManager());
    Rigidbody& body = FloatingBody();
    body.GetGameObject().QueryComponent<BoxCollider>()->SetIsTrigger(true);
    ConstantForce& force = AddTo<ConstantForce>(body.GetGameObject());
    force.SetForce(Vector3f(1.0f, 0.0f, 0.0f));
    force.SetTorque(Vector3f(0.0f, 1.0f, 0.0f));
    FixedStep();
    EXPECT_NEAR(0.02f, body.GetVelocity().x, 1e-5f);
    // 1 × 0.02 over an inertia of 1. A solid unit cube of mass 1 has an inertia of 1/6 and would
    // reach 0.12, so the trigger must not count towards it.
    EXPECT_NEAR(0.02f, body.GetAngularVelocity().y, 1e-5f);
}

TEST_F(ConstantForceTest, WithoutABodyItReportsOncePerFixedStep)
{
    Moxel::GameObject& lonely = Make("Lonely");
    ConstantForce& force = AddTo<ConstantForce>(lonely);
    force.SetForce(Vector3f(1.0f, 0.0f, 0.0f));
    // Adding the force brought a body along; it goes again.
    DestroyObjectWithChecks(lonely.QueryComponentExactClassID(Rigidbody::kClassID), true);
    ASSERT_EQ(nullptr, lonely.QueryComponentExactClassID(Rigidbody::kClassID));
    // Capturing starts after the body is gone, so only messages from the three steps are counted.
    LogCapture log;
    FixedStep();
    FixedStep();
    FixedStep();
    EXPECT_EQ(3u, log.Count(kNoBody));
}

TEST_F(ConstantForceTest, ADisabledOneDoesNothing)
{
    Rigidbody& body = FloatingBody();
    ConstantForce& force = AddTo<ConstantForce>(body.GetGameObject());
    force.SetForce(Vector3f(1.0f, 0.0f, 0.0f));
    force.SetEnabled(false);
    Moxel::GameObject& lonely = Make("Lonely");
    // The second object covers the other path: no body and disabled, which must not log the error
    // either.
    AddTo<ConstantForce>(lonely).SetEnabled(false);
    DestroyObjectWithChecks(lonely.QueryComponentExactClassID(Rigidbody::kClassID), true);
    LogCapture log;
    FixedStep();
    EXPECT_EQ(0u, log.Count(kNoBody));
    EXPECT_FLOAT_EQ(0.0f, body.GetVelocity().x);
}
}  // namespace
