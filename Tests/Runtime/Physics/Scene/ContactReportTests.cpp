// Trigger and collision reports on the real kit: a kinematic body carried
// through a static trigger gets one enter and one exit, stays reach only
// game objects that ask for them, child colliders of a body report on the
// body too, and a landing box gets enter, stays and exit.
#include <gtest/gtest.h>

#include "PhysicsSceneFixture.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "TriggerRecorder.h"

namespace
{

// Recorders on the game objects append "receiver:message:other" entries to the one list behind
// TriggerMessages, and the tests step the manager and then count entries or compare their
// positions. The list outlives a single test, so SetUp empties it. A game object without a
// recorder leaves no entries as a receiver, though its name can still appear as the other side.
class ContactReportTest : public PhysicsScene
{
protected:
    void SetUp() override
    {
        PhysicsScene::SetUp();
        TriggerMessages().clear();
    }

    // A trigger box of 2 × 2 × 2 around the origin.
    BoxCollider& PlaceSensor()
    {
        BoxCollider& sensor = PlaceBox("Sensor", Vector3f(0.0f, 0.0f, 0.0f));
        // The unit box scaled by 2 spans -1 to 1 on each axis.
        sensor.GetGameObject().QueryTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
        sensor.SetIsTrigger(true);
        AddTo<TriggerRecorder>(sensor.GetGameObject());
        return sensor;
    }

    // The body is kinematic, so gravity and contacts do not move it: it stays where a test puts
    // it.
    Rigidbody& PlaceWalker(const Vector3f& position)
    {
        CapsuleCollider& capsule = Place<CapsuleCollider>("Walker", position);
        Rigidbody& body = AddTo<Rigidbody>(capsule.GetGameObject());
        body.SetIsKinematic(true);
        AddTo<TriggerRecorder>(capsule.GetGameObject());
        return body;
    }

    void Step() { m_Manager->PhysicsFixedUpdate(kFixedDelta); }

    size_t Count(const std::string& entry) const
    {
        // Matches whole entries, so receiver, message and other side must all agree.
        return static_cast<size_t>(std::count(TriggerMessages().begin(), TriggerMessages().end(), entry));
    }
};

TEST_F(ContactReportTest, AWalkerThroughTheSensorGetsOneEnterAndOneExit)
{
    PlaceSensor();
    Rigidbody& walker = PlaceWalker(Vector3f(-4.0f, 0.0f, 0.0f));
    // 81 steps carry the walker from x = -4 to x = 4, so it starts and ends well outside the
    // sensor and passes through it once.
    for (int i = 0; i <= 80; ++i)
    {
        walker.GetGameObject().QueryTransform()->SetPosition(Vector3f(-4.0f + 0.1f * i, 0.0f, 0.0f));
        Step();
    }
    EXPECT_EQ(1u, Count("Sensor:OnTriggerEnter:Walker"));
    EXPECT_EQ(1u, Count("Walker:OnTriggerEnter:Sensor"));
    EXPECT_EQ(1u, Count("Sensor:OnTriggerExit:Walker"));
    EXPECT_EQ(1u, Count("Walker:OnTriggerExit:Sensor"));
    // No recorder asked for stays, so none arrive in all the steps spent inside.
    EXPECT_EQ(0u, Count("Sensor:OnTriggerStay:Walker"));
    // The enter comes before the exit.
    const auto enter = std::find(TriggerMessages().begin(), TriggerMessages().end(), "Sensor:OnTriggerEnter:Walker");
    // A missing entry would give end() here and could still pass the comparison; the counts above
    // are what prove that both exist.
    const auto exit = std::find(TriggerMessages().begin(), TriggerMessages().end(), "Sensor:OnTriggerExit:Walker");
    EXPECT_LT(enter, exit);
}

// The walker starts inside the sensor and never moves, so the pair lasts throughout and only the
// request for stays changes.
TEST_F(ContactReportTest, StaysBeginOnlyOnceAGameObjectAsksForThem)
{
    BoxCollider& sensor = PlaceSensor();
    PlaceWalker(Vector3f(0.0f, 0.0f, 0.0f));
    Step();
    Step();
    EXPECT_EQ(1u, Count("Sensor:OnTriggerEnter:Walker"));
    EXPECT_EQ(0u, Count("Sensor:OnTriggerStay:Walker"));
    EXPECT_EQ(0u, m_Manager->GetTriggerStayPairCount());

    static_cast<TriggerRecorder*>(sensor.GetGameObject().QueryComponentExactClassID(TriggerRecorder::kClassID))
        ->SetWantsStays(true);
    // The pair is counted as soon as the request is made, before any further step.
    EXPECT_EQ(1u, m_Manager->GetTriggerStayPairCount());
    Step();
    Step();
    EXPECT_EQ(2u, Count("Sensor:OnTriggerStay:Walker"));
    // Only the sensor asked, yet the walker gets its stays too: one asking side is enough for the
    // pair.
    EXPECT_EQ(2u, Count("Walker:OnTriggerStay:Sensor"));
    // Turning stays on must not start the pair afresh, which would send a second enter.
    EXPECT_EQ(1u, Count("Sensor:OnTriggerEnter:Walker"));
}

TEST_F(ContactReportTest, AChildTriggerOfABodyReportsOnTheBodyToo)
{
    BoxCollider& wall = PlaceBox("Wall", Vector3f(0.0f, 0.0f, 0.0f));
    AddTo<TriggerRecorder>(wall.GetGameObject());
    Moxel::GameObject& cart = Make("Cart");
    cart.QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    Rigidbody& body = AddTo<Rigidbody>(cart);
    body.SetIsKinematic(true);
    AddTo<TriggerRecorder>(cart);
    // The trigger sits on a child, and the cart has a body but no collider of its own, so the
    // cart's entry can only come through the bumper.
    BoxCollider& bumper = Place<BoxCollider>("Bumper", Vector3f(0.0f, 0.0f, 0.0f), 0, &cart);
    bumper.SetIsTrigger(true);
    AddTo<TriggerRecorder>(bumper.GetGameObject());
    Step();
    EXPECT_EQ(1u, Count("Bumper:OnTriggerEnter:Wall"));
    EXPECT_EQ(1u, Count("Wall:OnTriggerEnter:Bumper"));
    EXPECT_EQ(1u, Count("Cart:OnTriggerEnter:Wall"));
}
}  // namespace

namespace
{
TEST_F(ContactReportTest, ABoxLandingOnTheFloorGetsEnterThenStaysOnBothSides)
{
    BoxCollider& floor = PlaceBox("Floor", Vector3f(0.0f, -0.5f, 0.0f));
    // The floor's centre is at -0.5 and its height is 1, so its top lies at y = 0.
    floor.GetGameObject().QueryTransform()->SetLocalScale(Vector3f(10.0f, 1.0f, 10.0f));
    AddTo<TriggerRecorder>(floor.GetGameObject());
    Moxel::GameObject& crate = Make("Crate");
    crate.QueryTransform()->SetPosition(Vector3f(0.0f, 0.6f, 0.0f));
    AddTo<Rigidbody>(crate);
    // The crate's only collider is this child. Its bottom starts at 0.6 - 0.5 = 0.1 above the
    // floor, a fall of about 0.14 seconds, or some 7 of the 30 steps; that leaves room for more
    // than 10 stays.
    Place<BoxCollider>("Side", Vector3f(0.0f, 0.6f, 0.0f), 0, &crate);
    AddTo<TriggerRecorder>(crate).SetCollisionInterest(0x3);
    for (int i = 0; i < 30; ++i)
        Step();
    // The child collider reports on its body's game object.
    EXPECT_EQ(1u, Count("Crate:OnCollisionEnter:Floor"));
    // The two sides differ in naming: the floor is told of the collider's object, Side, while the
    // crate hears of the floor under its own name.
    EXPECT_EQ(1u, Count("Floor:OnCollisionEnter:Side"));
    EXPECT_GT(Count("Crate:OnCollisionStay:Floor"), 10u);
    EXPECT_EQ(Count("Crate:OnCollisionStay:Floor"), Count("Floor:OnCollisionStay:Side"));
    const auto enter = std::find(TriggerMessages().begin(), TriggerMessages().end(), "Crate:OnCollisionEnter:Floor");
    const auto stay = std::find(TriggerMessages().begin(), TriggerMessages().end(), "Crate:OnCollisionStay:Floor");
    EXPECT_LT(enter, stay);

    // At y = 5 the box is 4.5 above the floor, so the contact ends. The second step shows that the
    // exit is not repeated.
    crate.QueryTransform()->SetPosition(Vector3f(0.0f, 5.0f, 0.0f));
    Step();
    Step();
    EXPECT_EQ(1u, Count("Crate:OnCollisionExit:Floor"));
    EXPECT_EQ(1u, Count("Floor:OnCollisionExit:Side"));
}
}  // namespace

namespace
{
TEST_F(ContactReportTest, AnAwakeBodyAskingForItGetsItsVelocityAfterEveryStep)
{
    Moxel::GameObject& falling = Make("Falling");
    falling.QueryTransform()->SetPosition(Vector3f(0.0f, 50.0f, 0.0f));
    AddTo<Rigidbody>(falling);
    AddTo<TriggerRecorder>(falling).SetCollisionInterest(0x20);
    Moxel::GameObject& quiet = Make("Quiet");
    AddTo<Rigidbody>(quiet);
    AddTo<TriggerRecorder>(quiet);
    Step();
    Step();
    // Two entries in all means that Quiet, which falls as well but did not ask, recorded nothing.
    // The assert also guards the indexing below.
    ASSERT_EQ(2u, TriggerMessages().size());
    // Gravity adds 9.81 × 0.02 in each step: -0.1962, then -0.3924. Comparing as text with six
    // decimals hides smaller rounding differences.
    EXPECT_EQ("Falling:OnDidVelocityChange:" + std::to_string(-9.81f * 0.02f), TriggerMessages()[0]);
    EXPECT_EQ("Falling:OnDidVelocityChange:" + std::to_string(-9.81f * 0.04f), TriggerMessages()[1]);
}
}  // namespace
