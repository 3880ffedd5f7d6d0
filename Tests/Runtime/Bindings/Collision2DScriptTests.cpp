// The 2D collision and trigger messages as scripts receive them after a
// fixed step: a Collision2D of the script's own that names the other side
// (its collider, its rigid body or null) with contact points whose normal
// points from the other side towards the receiver, and the other collider
// for a trigger.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Engine/Collider2D.h"
#include "Managed/Engine/Collision2D.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/Rigidbody2D.h"
#include "PhysicsTestScene.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace contactscripts
{
// Keeps what the first Enter of each kind brought.
class ContactWatcher : public MoxelEngine::MonoBehaviour
{
public:
    // Counts each Enter but stores only the first collision, because the reference is null just
    // until then. A later contact cannot replace the object that the test inspects.
    void OnCollisionEnter2D(ostrac::Ref<MoxelEngine::Collision2D> collision)
    {
        ++collisionEnters;
        if (!first)
            first = collision;
    }
    // Stores the collider on each call, so it is the count of one asserted by the test that pins
    // down which entry the reference belongs to.
    void OnTriggerEnter2D(ostrac::Ref<MoxelEngine::Collider2D> other)
    {
        ++triggerEnters;
        trigger = other;
    }

    int32_t collisionEnters = 0;
    int32_t triggerEnters = 0;
    ostrac::Ref<MoxelEngine::Collision2D> first;
    ostrac::Ref<MoxelEngine::Collider2D> trigger;
};
}  // namespace contactscripts

// Registers the class with its script base and names the two handlers through which the tests
// expect the engine's contact messages to arrive.
OSTRAC_GAME_CLASS(contactscripts::ContactWatcher, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(OnCollisionEnter2D);
    OSTRAC_METHOD(OnTriggerEnter2D);
}

namespace
{
using contactscripts::ContactWatcher;

// Simulated seconds per step; the 100 steps that StepUntil allows add up to 2 seconds.
constexpr float kStep = 0.02f;

class Collision2DScript : public PhysicsTestScene
{
protected:
    // A box collider of the size, with a rigid body when asked.
    Moxel::GameObject& Box(const char* name, const Vector3f& position, const Vector2f& size, bool withBody,
                           bool trigger = false)
    {
        // The body, when asked for, goes on before the collider, so the game object already has it
        // when the collider is added. Without one the box stays where it is placed.
        Moxel::GameObject& gameObject = MakeGameObject(name);
        gameObject.QueryTransform()->SetPosition(position);
        if (withBody)
            AddComponent(gameObject, Rigidbody2D::kClassID, nullptr);
        auto* box = static_cast<BoxCollider2D*>(AddComponent(gameObject, BoxCollider2D::kClassID, nullptr));
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return gameObject;
    }

    // Checks the condition before each step, so no step runs once it holds. It gives up silently
    // after 100 steps, which is why callers assert on the result afterwards.
    static void StepUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 100 && !done(); ++i)
            GetPhysics2DManager()->FixedUpdate(kStep);
    }
};

TEST_F(Collision2DScript, AFallingBoxIsToldAboutTheFloorWithTheNormalPointingUpAtIt)
{
    Moxel::GameObject& floor = Box("Floor", Vector3f(0.0f, 0.0f, 0.0f), Vector2f(10.0f, 1.0f), false);
    // The floor's top is at 0.5 and the crate's bottom at 1.2 - 0.5 = 0.7, so the crate starts
    // clear of the floor and must fall 0.2 before the Enter can come.
    Moxel::GameObject& crate = Box("Crate", Vector3f(0.0f, 1.2f, 0.0f), Vector2f(1.0f, 1.0f), true);
    MonoBehaviour& watcher = AddScript<ContactWatcher>(crate);
    ContactWatcher& script = InstanceOf<ContactWatcher>(watcher);
    StepUntil([&] { return script.collisionEnters > 0; });
    // Stepping stops at the first Enter, so more than one here would mean a repeated message. This
    // and the next assertion end the test before a null collision is dereferenced.
    ASSERT_EQ(1, script.collisionEnters);
    ASSERT_TRUE(static_cast<bool>(script.first));
    const MoxelEngine::Collision2D& collision = *script.first;
    EXPECT_EQ(std::string("Floor"), ostrac::StringToUtf8(collision.collider()->gameObject()->name().Get()).c_str());
    EXPECT_EQ(nullptr, collision.rigidbody().Get()) << "the floor has no rigid body";
    // Fatal, because the contact at index 0 is read below.
    ASSERT_GE(collision.m_Contacts.Length(), 1);
    EXPECT_NEAR(0.0f, collision.m_Contacts[0].normal().x, kPhysicsTolerance);
    EXPECT_NEAR(1.0f, collision.m_Contacts[0].normal().y, kPhysicsTolerance) << "from the floor towards the crate";
    // The contact names the same other side as the collision itself, compared by script object
    // identity.
    EXPECT_EQ(collision.collider().Get(), collision.m_Contacts[0].collider().Get());
    EXPECT_TRUE(collision.enabled());
    (void)floor;
}

TEST_F(Collision2DScript, ATriggerIsToldAboutTheColliderThatEntersIt)
{
    Moxel::GameObject& cup = Box("Cup", Vector3f(0.0f, 0.0f, 0.0f), Vector2f(2.0f, 2.0f), false, true);
    MonoBehaviour& watcher = AddScript<ContactWatcher>(cup);
    // The marble's bottom starts at 2.0 - 0.25 = 1.75, above the cup's top at 1.0, so it has to
    // fall into the trigger rather than begin inside it. It carries the body, while the script
    // sits on the cup, which has none.
    Box("Marble", Vector3f(0.0f, 2.0f, 0.0f), Vector2f(0.5f, 0.5f), true);
    ContactWatcher& script = InstanceOf<ContactWatcher>(watcher);
    StepUntil([&] { return script.triggerEnters > 0; });
    ASSERT_EQ(1, script.triggerEnters);
    EXPECT_EQ(std::string("Marble"), ostrac::StringToUtf8(script.trigger->gameObject()->name().Get()).c_str());
    // A trigger overlap must not be reported as a collision as well.
    EXPECT_EQ(0, script.collisionEnters);
}
}  // namespace
