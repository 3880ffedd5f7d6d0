// The collision messages at the end of the particle update: one to the
// system and one to each collider per collider and update, and a walk that
// stays safe when the handlers deactivate the system or try to destroy a
// collider at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/ParticleSystem/ParticleCollisionMessages.h"
#include "Tests/Runtime/ParticleSystem/ParticleCollisionRecorder.h"
#include "Tests/Runtime/ParticleSystem/ParticleTestScene.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// An instance ID no object holds.
constexpr int32_t kMissingCollider = 0x7FFFFFF0;

// One system named "Dust" that is listed with the manager, has collision messages on and collects
// events. Tests put events in with Collide, run a send, and compare what the recorder noted
// through Sent.
class CollisionMessages : public ParticleScene
{
protected:
    CollisionMessages()
    {
        // The recorder's list is shared by the whole test program, so it is emptied before and
        // after a test to keep one test's messages out of the next.
        ParticleCollisionMessages().clear();
        m_SystemObject = Named(*MakeGameObject(), "Dust");
        m_System = AddSystem(*m_SystemObject, true);
        // The recorder's handler is registered for particle renderers, so the system's object
        // needs one to have its messages noted.
        AddRenderer(*m_SystemObject);
        CollisionModule& collision = m_System->GetCollisionModule();
        collision.enabled = true;
        collision.collisionMessages = true;
        m_System->GetParticles().SetUsesCollisionEvents(true);
        GetParticleSystemManagerPtr()->Add(*m_System);
    }
    ~CollisionMessages() override
    {
        // The reactions capture the fixture or a local object and must be dropped before those are
        // gone.
        OnParticleCollisionReceived() = nullptr;
        ParticleCollisionMessages().clear();
    }

    static Moxel::GameObject* Named(Moxel::GameObject& gameObject, const char* name)
    {
        gameObject.SetName(name);
        return &gameObject;
    }
    // A collider stand-in: a game object whose receiving component's ID
    // the events name.
    int32_t MakeCollider(const char* name) { return AddRenderer(*Named(*MakeGameObject(), name))->GetInstanceID(); }
    // Stands in for the collision step of an update: it adds one event per ID to the current list,
    // then sorts it. Sorting puts the events of one collider side by side, the order the walk is
    // tested with.
    void Collide(std::vector<int32_t> colliderIDs)
    {
        ParticleCollisionEvents& events = m_System->GetParticles().collisionEvents;
        for (int32_t id : colliderIDs)
        {
            ParticleCollisionEvent event;
            event.colliderInstanceID = id;
            events.Add(event);
        }
        events.SortCurrent();
    }
    static std::vector<std::string> Sent()
    {
        std::vector<std::string> sent;
        for (const ParticleCollisionMessage& message : ParticleCollisionMessages())
            sent.push_back(message.receiver + "<-" + message.other);
        return sent;
    }

    Moxel::GameObject* m_SystemObject = nullptr;
    ParticleSystem* m_System = nullptr;
};

TEST_F(CollisionMessages, EachColliderHearsOnceAndTheSystemOncePerCollider)
{
    const int32_t a = MakeCollider("A");
    const int32_t b = MakeCollider("B");
    // Six events name three colliders: a three times, b twice, and one ID without an object. The
    // repeats fold into one pair of messages per collider, and the missing collider gives none,
    // not even to the system.
    Collide({b, a, kMissingCollider, a, b, a});
    EndParticleUpdate();
    // In collider ID order.
    const std::vector<std::string> expected =
        a < b ? std::vector<std::string>{"Dust<-A", "A<-Dust", "Dust<-B", "B<-Dust"}
              : std::vector<std::string>{"Dust<-B", "B<-Dust", "Dust<-A", "A<-Dust"};
    EXPECT_EQ(expected, Sent());
    EXPECT_TRUE(m_System->GetParticles().collisionEvents.GetCurrent().empty()) << "the next update fills a fresh list";

    ParticleCollisionMessages().clear();
    EndParticleUpdate();
    EXPECT_TRUE(Sent().empty()) << "each update's events are sent once";
}

TEST_F(CollisionMessages, OnlyActiveSystemsAskingForMessagesSendThem)
{
    const int32_t a = MakeCollider("A");
    // The count of 2 is one message to the system and one to the collider. The inactive case has
    // to come last, as nothing in the loop activates the object again.
    const struct
    {
        bool messages;
        bool active;
        size_t sent;
    } cases[] = {{true, true, 2}, {false, true, 0}, {true, false, 0}};
    for (const auto& c : cases)
    {
        ParticleCollisionMessages().clear();
        m_System->GetCollisionModule().collisionMessages = c.messages;
        Collide({a});
        // The events are already in the list when the object is deactivated, so the case shows
        // that collected events stay unsent once their system has left the manager.
        if (!c.active)
            m_SystemObject->Deactivate(0);
        SendListedCollisionMessages(*GetParticleSystemManagerPtr());
        if (!c.active)
        {
            EXPECT_EQ(0u, GetParticleSystemManagerPtr()->GetCount()) << "a deactivated system leaves the list";
        }
        EXPECT_EQ(c.sent, ParticleCollisionMessages().size()) << c.messages << c.active;
    }
}

TEST_F(CollisionMessages, ASystemDeactivatedByAHandlerEndsTheWalk)
{
    const int32_t a = MakeCollider("A");
    const int32_t b = MakeCollider("B");
    Collide({a, a, b, b});
    // Dust's first message already deactivates the system. The first collider's own message and
    // both messages of the second one must then be missing, which leaves one message of four.
    OnParticleCollisionReceived() = [this](Moxel::GameObject& receiver) {
        if (&receiver == m_SystemObject)
            m_SystemObject->Deactivate(0);
    };
    SendCollisionMessages(*m_System);
    EXPECT_EQ((std::vector<std::string>{a < b ? "Dust<-A" : "Dust<-B"}), Sent());
    EXPECT_TRUE(m_System->GetParticles().collisionEvents.GetCurrent().empty());
}

TEST_F(CollisionMessages, AColliderCannotBeDestroyedAtOnceDuringTheWalk)
{
    const int32_t a = MakeCollider("A");
    Moxel::GameObject* collider = static_cast<Moxel::Component*>(Object::IDToPointer(a))->GetGameObjectPtr();
    Collide({a, a});
    LogCapture log;
    // The system hears before the collider, so the attempt comes while the walk still has a
    // message to deliver to that collider. The refusal keeps the object alive, and the second
    // message arrives as usual.
    OnParticleCollisionReceived() = [collider](Moxel::GameObject& receiver) {
        if (&receiver != collider)
            DestroyObjectWithChecks(collider, false);
    };
    SendCollisionMessages(*m_System);
    EXPECT_TRUE(log.Contains("Destroying GameObjects immediately is not permitted"));
    EXPECT_EQ((std::vector<std::string>{"Dust<-A", "A<-Dust"}), Sent());
    EXPECT_NE(nullptr, Object::IDToPointer(a)) << "still there after the walk";
}

TEST(ParticleCollisionEventLists, TheListsTakeTurnsAndSortByCollider)
{
    ParticleCollisionEvents events;
    for (int32_t id : {7, 3, 5, 3})
    {
        ParticleCollisionEvent event;
        event.colliderInstanceID = id;
        events.Add(event);
    }
    events.SortCurrent();
    // Taking the filled list leaves an empty one as current, so events added while a walk is under
    // way go to a list the walk does not touch.
    ParticleCollisionEventList filled = events.TakeFilled();
    ASSERT_EQ(4u, filled.size());
    EXPECT_EQ(3, filled[0].colliderInstanceID);
    EXPECT_EQ(3, filled[1].colliderInstanceID);
    EXPECT_EQ(7, filled[3].colliderInstanceID);
    EXPECT_TRUE(events.GetCurrent().empty());
    events.Add(ParticleCollisionEvent{});
    events.GiveBack(std::move(filled));
    // The one event is the one added while the filled list was out. The four old ones do not come
    // back with their storage.
    EXPECT_EQ(1u, events.TakeFilled().size()) << "giving back leaves the current list alone";
    EXPECT_TRUE(events.GetCurrent().empty()) << "the given-back storage returns empty";
}
}  // namespace
