// Stopping coroutines: one waiting for another, by name, by enumerator, by
// record, all of them, and through deactivation of the game object.
#include <gtest/gtest.h>

#include <algorithm>

#include "CoroutineScripts.h"
#include "DeliveryFixture.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Objects/DelayedCallManager.h"

using coroutines::Walker;

namespace
{
// Starts coroutines on a Walker, stops some of them and runs frames to see which still leave
// entries. A first step notes its entry inside the start call, so tests that count later steps
// clear the journal after starting and stopping. Stopped coroutines are also checked through the
// list of active ones or through the done flag of a record, which a held handle keeps readable.
class CoroutineStop : public DeliveryTest
{
protected:
    CoroutineStop() : walker(AddScript<Walker>(MakeGameObject("Walker"))) {}

    // Starts Loop by name without anything to wait for.
    ScriptingObjectRef StartLoop()
    {
        const int32_t nothing = 0;
        // A boxed number is no coroutine handle, so Loop skips its wait and notes its first entry
        // inside the start call.
        ScriptingObjectRef noWait = ostrac::BoxValue(ostrac::ClassOf<int32_t>(), &nothing);
        return walker.StartCoroutineByName("Loop", noWait.Get());
    }

    size_t CountOf(const std::string& entry) const { return std::count(Journal().begin(), Journal().end(), entry); }

    MonoBehaviour& walker;
};

TEST_F(CoroutineStop, StoppingAWaiterLeavesTheAwaitedCoroutineRunning)
{
    // Two frames leave Inner well short of its end when the waiter is stopped, so its "inner done"
    // proves that it went on alone.
    InstanceOf<Walker>(walker).innerFrames = 2;
    ScriptingObjectRef inner = walker.StartCoroutineByName("Inner", nullptr);
    ScriptingObjectRef waiter = walker.StartCoroutineByName("Await", inner.Get());
    walker.StopCoroutineByRecord(GetCoroutineFromHandle(waiter.Get()));
    RunFrame();
    RunFrame();
    EXPECT_EQ(1u, CountOf("inner done"));
    EXPECT_EQ(0u, CountOf("await 1 2"));
    EXPECT_TRUE(walker.GetActiveCoroutines().empty());
}

TEST_F(CoroutineStop, StoppingTheAwaitedCoroutineNeverResumesItsWaiter)
{
    ScriptingObjectRef inner = walker.StartCoroutineByName("Inner", nullptr);
    walker.StartCoroutineByName("Await", inner.Get());
    // The name matches only the awaited coroutine; the waiter runs under "Await" and is not
    // stopped by name.
    walker.StopCoroutineByName("Inner");
    for (int frame = 0; frame < 2; ++frame)
        RunFrame();
    EXPECT_EQ(0u, CountOf("inner done"));
    EXPECT_EQ(0u, CountOf("await 1 2"));
    EXPECT_TRUE(walker.GetActiveCoroutines().empty()) << "the waiter was released with the awaited one";
    EXPECT_TRUE(Reports().empty());
}

// Loops 1 and 3 are queued for the next frame, 2 and 4 wait on an Inner each. The stop takes 1, 3
// and, of the waiting ones, just 2. Start order matters, as it gives the loops their numbers and
// decides which waiting one is first.
TEST_F(CoroutineStop, ByNameEveryQueuedOneStopsButOnlyTheFirstOfThoseWaitingOnSomethingElse)
{
    InstanceOf<Walker>(walker).innerFrames = 2;
    ScriptingObjectRef firstInner = walker.StartCoroutineByName("Inner", nullptr);
    ScriptingObjectRef secondInner = walker.StartCoroutineByName("Inner", nullptr);
    StartLoop();                                             // loop 1, queued
    walker.StartCoroutineByName("Loop", firstInner.Get());   // loop 2, waiting
    StartLoop();                                             // loop 3, queued
    walker.StartCoroutineByName("Loop", secondInner.Get());  // loop 4, waiting
    walker.StopCoroutineByName("Loop");
    // Removes the entries loops 1 and 3 made when started; 2 and 4 have noted nothing yet.
    Journal().clear();
    for (int frame = 0; frame < 3; ++frame)
        RunFrame();
    EXPECT_EQ(0u, CountOf("loop 1"));
    EXPECT_EQ(0u, CountOf("loop 2"));
    EXPECT_EQ(0u, CountOf("loop 3"));
    // Inner ends in the second frame and resumes loop 4 in that step; the third frame adds the
    // other entry.
    EXPECT_EQ(2u, CountOf("loop 4")) << "resumed when its coroutine ended, then once more";
    // Stopping loop 2 did not stop the Inner it waited for.
    EXPECT_EQ(2u, CountOf("inner done"));
}

TEST_F(CoroutineStop, ByEnumeratorAndByRecordStopOnlyThatCoroutine)
{
    Walker& script = InstanceOf<Walker>(walker);
    // Kept in a variable because the same enumerator object must be given to the start and to the
    // stop.
    ostrac::Enumerator first = script.Loop(nullptr);
    ScriptingObjectRef firstHandle = walker.StartCoroutineManaged(first.GetObject());
    ScriptingObjectRef second = StartLoop();
    ScriptingObjectRef third = StartLoop();
    walker.StopCoroutineByEnumerator(first.GetObject());
    walker.StopCoroutineByRecord(GetCoroutineFromHandle(third.Get()));
    // Null stops nothing: loop 2 still runs in the frame below.
    walker.StopCoroutineByEnumerator(nullptr);
    walker.StopCoroutineByRecord(nullptr);
    Journal().clear();
    RunFrame();
    EXPECT_EQ((std::vector<std::string>{"frame", "Update", "loop 2", "render"}), Journal());
    EXPECT_TRUE(GetCoroutineFromHandle(firstHandle.Get())->done);
    EXPECT_TRUE(GetCoroutineFromHandle(third.Get())->done);
}

TEST_F(CoroutineStop, ARecordOfAnotherBehaviourIsLeftAlone)
{
    MonoBehaviour& other = AddScript<Walker>(MakeGameObject("Other"));
    ScriptingObjectRef loop = other.StartCoroutineManaged(InstanceOf<Walker>(other).Loop(nullptr).GetObject());
    // The record belongs to the other behaviour, so this stop is ignored, without a report.
    walker.StopCoroutineByRecord(GetCoroutineFromHandle(loop.Get()));
    Journal().clear();
    RunFrame();
    // The other Walker counts its own loops, hence number 1; the entry comes from the frame, as
    // the one from the start was cleared.
    EXPECT_EQ(1u, CountOf("loop 1"));
    EXPECT_TRUE(Reports().empty());
}

// Covers a coroutine queued for the next frame, one waiting for the end of the frame, and a pair
// where one awaits the other.
TEST_F(CoroutineStop, DeactivationStopsAllAndReactivationRestartsNone)
{
    StartLoop();
    walker.StartCoroutineByName("YieldEndOfFrame", nullptr);
    ScriptingObjectRef inner = walker.StartCoroutineByName("Inner", nullptr);
    walker.StartCoroutineByName("Await", inner.Get());
    walker.GetGameObject().SetActive(false);
    EXPECT_TRUE(walker.GetActiveCoroutines().empty());
    // The queued resumes are gone too, not just the entries in the list of active coroutines.
    EXPECT_EQ(0u, m_Calls->GetPendingCallCount());
    walker.GetGameObject().SetActive(true);
    Journal().clear();
    for (int frame = 0; frame < 2; ++frame)
        RunFrame();
    // Update is back after reactivation, but no coroutine has left an entry.
    EXPECT_EQ((std::vector<std::string>{"frame", "Update", "render", "frame", "Update", "render"}), Journal());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(CoroutineStop, DisablingTheBehaviourKeepsItsCoroutinesRunning)
{
    StartLoop();
    walker.SetEnabled(false);
    Journal().clear();
    RunFrame();
    // "Update" is missing because the behaviour is disabled, yet the loop is resumed; only
    // deactivating the game object, as above, stops it.
    EXPECT_EQ((std::vector<std::string>{"frame", "loop 1", "render"}), Journal());
}
}  // namespace
