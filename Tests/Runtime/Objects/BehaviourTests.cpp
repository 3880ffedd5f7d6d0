// Behaviours: membership in the update machinery and the order and timing of
// the managers' ticks.
#include <gtest/gtest.h>

#include "Runtime/Objects/BehaviourTransfer.h"
#include "StoredGameObject.h"
#include "TestScene.h"

using Moxel::GameObject;

namespace
{
// Runs TestBehaviour components through the behaviour managers and compares the events their
// updates leave behind. AddBehaviour labels a component and adds it to a game object, which puts
// it in a manager's list if the object is active. Tick clears the event list before it runs the
// manager, so a result holds the events of one tick only. The managers are shared by the tests, so
// a test that destroys them has to create them again.
class Behaviours : public TestScene
{
protected:
    TestBehaviour& AddBehaviour(GameObject& gameObject, const char* label, int32_t queueIndex)
    {
        TestBehaviour& behaviour = *ProduceObject<TestBehaviour>();
        behaviour.label = label;
        // The index has to be set before the component is added, because adding it to an active
        // game object already queues it.
        behaviour.queueIndex = queueIndex;
        gameObject.AddComponentInternal(&behaviour);
        return behaviour;
    }

    static std::vector<std::string> Tick()
    {
        TestEvents().clear();
        GetBehaviourManager()->Tick();
        return TakeEvents();
    }
};
}  // namespace

// The queue index outranks the order of adding: "builtin" is added second but runs first with -1,
// while the two scripts at 0 keep their order.
TEST_F(Behaviours, LowerQueueIndicesRunFirstThenInOrderOfAdding)
{
    GameObject& gameObject = Make("Store");
    AddBehaviour(gameObject, "script A", 0);
    AddBehaviour(gameObject, "builtin", -1);
    AddBehaviour(gameObject, "script B", 0);
    AddBehaviour(gameObject, "late script", 100);
    const std::vector<std::string> expected = {"builtin Update", "script A Update", "script B Update",
                                               "late script Update"};
    EXPECT_EQ(expected, Tick());
    // The second tick shows that running the members neither drops nor reorders them.
    EXPECT_EQ(expected, Tick());
}

TEST_F(Behaviours, EnabledDuringATickRunsFromTheNextTick)
{
    GameObject& gameObject = Make("Till");
    TestBehaviour& first = AddBehaviour(gameObject, "first", 0);
    TestBehaviour& second = AddBehaviour(gameObject, "second", 0);
    TestBehaviour& third = AddBehaviour(gameObject, "third", 0);
    // Third is taken out up front, so that enabling it inside the tick is a real join.
    third.SetEnabled(false);
    first.onUpdate = [&]
    {
        second.SetEnabled(false);  // before its turn: skipped this tick
        third.SetEnabled(true);    // joins the pending list
        first.onUpdate = nullptr;
    };
    EXPECT_EQ((std::vector<std::string>{"first Update"}), Tick());
    // Third has moved from the pending list to the running one; second stays out because it is
    // still disabled.
    EXPECT_EQ((std::vector<std::string>{"first Update", "third Update"}), Tick());
}

TEST_F(Behaviours, ReaddingAMemberBeforeItsTurnDefersIt)
{
    GameObject& gameObject = Make("Aisle");
    TestBehaviour& first = AddBehaviour(gameObject, "first", 0);
    TestBehaviour& second = AddBehaviour(gameObject, "second", 0);
    first.onUpdate = [&]
    {
        // Second is already listed at this point. Adding it again moves its node to the pending
        // list, so the running tick no longer meets it.
        GetBehaviourManager()->AddBehaviour(second.node, 0);
        first.onUpdate = nullptr;
    };
    EXPECT_EQ((std::vector<std::string>{"first Update"}), Tick());
    // Second runs once here, not twice: its node sits in one list at a time.
    EXPECT_EQ((std::vector<std::string>{"first Update", "second Update"}), Tick());
}

TEST_F(Behaviours, AMemberMayLeaveFromInsideItsOwnCall)
{
    GameObject& gameObject = Make("Door");
    TestBehaviour& leaving = AddBehaviour(gameObject, "leaving", 0);
    AddBehaviour(gameObject, "staying", 0);
    // The tick can't rely on the running member's node staying linked: "staying" must still be
    // reached after "leaving" has unlinked itself.
    leaving.onUpdate = [&] { leaving.SetEnabled(false); };
    EXPECT_EQ((std::vector<std::string>{"leaving Update", "staying Update"}), Tick());
    EXPECT_EQ((std::vector<std::string>{"staying Update"}), Tick());
}

TEST_F(Behaviours, MembershipFollowsEnabledAndActive)
{
    GameObject& gameObject = Make("Kid");
    // Deactivated before the behaviour is added, so that adding it doesn't make it a member.
    gameObject.SetActive(false);
    TestBehaviour& behaviour = AddBehaviour(gameObject, "kid", 0);
    EXPECT_FALSE(behaviour.IsAddedToManager());

    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);  // stored, but the game object is inactive
    EXPECT_EQ(0, behaviour.addCalls);
    gameObject.SetActive(true);
    EXPECT_EQ(1, behaviour.addCalls);
    EXPECT_TRUE(behaviour.IsAddedToManager());
    gameObject.SetActive(false);
    // A total of one also shows that disabling the behaviour earlier, while it was no member, made
    // no remove call.
    EXPECT_EQ(1, behaviour.removeCalls);
    EXPECT_FALSE(behaviour.IsAddedToManager());
}

TEST_F(Behaviours, SettingTheCurrentValueChangesNothing)
{
    TestBehaviour& detached = *ProduceObject<TestBehaviour>();
    detached.SetEnabled(true);  // already enabled: no membership work, even though it would differ
    detached.SetEnabled(true);
    EXPECT_EQ(0, detached.addCalls);
    EXPECT_EQ(0, detached.removeCalls);
    // It belongs to no game object, so the test deletes it itself.
    DestroySingleObject(&detached);
}

TEST_F(Behaviours, OnlyTheManagerOfTheOperationIsTicked)
{
    GameObject& gameObject = Make("Clock");
    AddBehaviour(gameObject, "clock", 0);
    TestEvents().clear();
    GetFixedBehaviourManager()->Tick();
    GetLateBehaviourManager()->Tick();
    GetUpdateManager()->Tick();
    // The behaviour sits in the list of GetBehaviourManager() alone, so ticking the other three
    // managers leaves no event.
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(Behaviours, TheEnabledFlagIsOneByteThenAligned)
{
    GameObject& gameObject = Make("Stored");
    TestBehaviour& behaviour = AddBehaviour(gameObject, "stored", 0);
    behaviour.SetEnabled(false);
    const std::vector<uint8_t> stored = WriteStored(behaviour);
    // The four zero bytes after the game object reference are the flag, 0 for disabled, and three
    // bytes of padding.
    EXPECT_EQ(StoredBytes().PutReference(gameObject.GetInstanceID()).Put<uint32_t>(0).bytes, stored);
    TestBehaviour& read = *ProduceObject<TestBehaviour>();
    // A new behaviour starts enabled, so the false found after the read must come from the stored
    // bytes.
    EXPECT_TRUE(read.GetEnabled());
    EXPECT_TRUE(ReadStored(read, stored).atEnd);
    EXPECT_FALSE(read.GetEnabled());
    EXPECT_EQ(&gameObject, read.GetGameObjectPtr());
    DestroySingleObject(&read);

    const std::vector<std::string> tree = DescribeTypeTreeOf(behaviour);
    EXPECT_EQ("Base TestBehaviour 0", tree.front());
    EXPECT_EQ(" m_Enabled UInt8 0x101 align", tree.back());
}

// Destroying the managers must leave no member pointing at a freed list head
// and no accessor answering a freed manager.
TEST_F(Behaviours, DestroyedManagersLeaveNoDanglingLinks)
{
    GameObject& gameObject = Make("Shutdown");
    TestBehaviour& behaviour = AddBehaviour(gameObject, "member", 0);
    ASSERT_TRUE(behaviour.node.IsInList());

    DestroyBehaviourManagers();
    EXPECT_EQ(nullptr, GetBehaviourManager());
    EXPECT_EQ(nullptr, GetFixedBehaviourManager());
    EXPECT_EQ(nullptr, GetLateBehaviourManager());
    EXPECT_EQ(nullptr, GetUpdateManager());
    EXPECT_FALSE(behaviour.node.IsInList());
    behaviour.SetEnabled(false);  // leaves a manager that no longer exists
    // The remove call is still made once, although the node was unlinked along with the manager.
    EXPECT_EQ(1, behaviour.removeCalls);

    // Other tests tick these managers, so they are put back before this one ends.
    CreateBehaviourManagers();
}
