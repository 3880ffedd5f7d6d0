// Delayed calls: ordering, kinds of pass, frames, repetition, cancellation
// from callbacks, dropped calls of destroyed objects and clearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ObjectTestClasses.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/ObjectOperations/DestroyObjectDelayed.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/DelayedCallClock.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"

namespace
{
// Runs a DelayedCallManager on clocks set by hand and checks which callbacks and cleanups run, and
// in what order. The fixture installs ReadTestClocks as the clock reader, so a test moves time by
// writing g_Clocks and then calls Update for one kind of pass. Calls carry a Probe as user data;
// Record and RecordCleanup write its name to a log, which Take hands over and empties. A
// randomised test also feeds the same calls to ReferenceCalls, a plain sorted list, and compares
// both logs.
DelayedCallClocks g_Clocks;

DelayedCallClocks ReadTestClocks(const Object&) { return g_Clocks; }

// A call's user data: a name, and what the callback should do besides recording.
struct Probe
{
    std::string name;
    std::vector<std::string>* log;
    // May be empty. It runs inside the callback, which lets a test queue or cancel calls in the
    // middle of a pass.
    std::function<void()> action;
};

void Record(Object*, void* userData)
{
    auto* probe = static_cast<Probe*>(userData);
    // The name is logged before the action runs, so whatever the action causes appears after it in
    // the log.
    probe->log->push_back(probe->name);
    if (probe->action)
        probe->action();
}

void RecordCleanup(void* userData)
{
    auto* probe = static_cast<Probe*>(userData);
    probe->log->push_back(probe->name + " cleanup");
}

class DelayedCalls : public testing::Test
{
protected:
    void SetUp() override
    {
        // The clocks are global and would otherwise carry over from the previous test.
        g_Clocks = DelayedCallClocks();
        m_TimeManager = ProduceObject<TestManager>();
        m_Manager = ProduceObject<DelayedCallManager>();
        // The ID is kept instead of a pointer because several tests destroy the target. TearDown
        // looks it up again for the same reason.
        m_TargetID = ProduceObject<TestObject>()->GetInstanceID();
        SetManagerPtrInContext(7, m_TimeManager);
        // Slot 8 is where the free function CallDelayed looks for the manager; a test below
        // empties it to have a call refused.
        SetManagerPtrInContext(8, m_Manager);
        SetDelayedCallClockReader(&ReadTestClocks);
    }

    void TearDown() override
    {
        if (m_Manager != nullptr)
            DestroySingleObject(m_Manager);
        DestroySingleObject(m_TimeManager);
        if (Object* target = Object::IDToPointer(m_TargetID))
            DestroySingleObject(target);
        SetDelayedCallClockReader(nullptr);
    }


    // The manager gets the raw address of the probe, so each one is allocated on its own and does
    // not move when the vector grows. All of them live until the fixture is destroyed, after
    // TearDown.
    Probe& NewProbe(const std::string& name)
    {
        m_Probes.push_back(std::make_unique<Probe>(Probe{name, &log, nullptr}));
        return *m_Probes.back();
    }

    void Queue(const std::string& name, uint32_t mode, float delay, float repeat = 0.0f)
    {
        m_Manager->CallDelayed(&Record, m_TargetID, &NewProbe(name), &RecordCleanup, mode, delay, repeat);
    }

    void SetTime(double seconds)
    {
        // The frame count is not touched. Tests of next-frame calls advance it themselves.
        g_Clocks.fixedStepTime = g_Clocks.frameTime = g_Clocks.activeTime = seconds;
    }

    // Swapping leaves the log empty, so each check sees just what was logged since the one before.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    std::vector<std::string> log;
    Object* m_TimeManager = nullptr;
    DelayedCallManager* m_Manager = nullptr;
    int32_t m_TargetID = 0;
    std::vector<std::unique_ptr<Probe>> m_Probes;
};
}  // namespace

TEST_F(DelayedCalls, EqualTimesRunInQueueingOrderAndOnlyInTheirKindOfPass)
{
    Queue("first", kRunInFrame, 1.0f);
    Queue("second", kRunInFrame, 1.0f);
    Queue("fixed", kRunInFixedStep, 1.0f);
    // The calls were queued at 0 with a delay of 1, so they are due at exactly this time: a due
    // time equal to the clock counts as reached.
    SetTime(1.0);
    m_Manager->Update(kRunInFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"first", "first cleanup", "second", "second cleanup"}));
    m_Manager->Update(kRunInFrame);
    EXPECT_TRUE(Take().empty());
    m_Manager->Update(kRunInFixedStep);
    EXPECT_EQ(Take(), (std::vector<std::string>{"fixed", "fixed cleanup"}));
}

TEST_F(DelayedCalls, CallsRunInTimeOrderWhateverOrderTheyWereQueuedIn)
{
    // Later, earlier and equal times mixed: earlier ones run first, ties in
    // the order they were queued, wherever they fall among the others.
    const std::pair<const char*, float> queued[] = {
        {"c1", 3.0f}, {"a1", 1.0f}, {"c2", 3.0f}, {"b1", 2.0f}, {"a2", 1.0f}, {"d1", 4.0f}, {"b2", 2.0f}, {"c3", 3.0f},
    };
    for (const auto& [name, delay] : queued)
        Queue(name, kRunInFrame, delay);
    // Reaches the calls due at 1 and 2 and leaves those due at 3 and 4.
    SetTime(2.5);
    m_Manager->Update(kRunInFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a1", "a1 cleanup", "a2", "a2 cleanup", "b1", "b1 cleanup", "b2",
                                                "b2 cleanup"}));
    // Due at 2.5 + 0.5 = 3.0, the same time as c1 to c3. Being queued later, b3 and c4 run after
    // those three, yet before d1 at 4.0.
    Queue("b3", kRunInFrame, 0.5f);
    Queue("c4", kRunInFrame, 0.5f);
    SetTime(4.0);
    m_Manager->Update(kRunInFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c1", "c1 cleanup", "c2", "c2 cleanup", "c3", "c3 cleanup", "b3",
                                                "b3 cleanup", "c4", "c4 cleanup", "d1", "d1 cleanup"}));
}

TEST_F(DelayedCalls, ACallQueuedInsideACallbackWaitsForALaterPass)
{
    Probe& outer = NewProbe("outer");
    // With no delay the inner call is due at once, so its time alone would let it run in the same
    // pass. What holds it back is that it was queued during that pass.
    outer.action = [this] { Queue("inner", kRunInFrame, 0.0f); };
    m_Manager->CallDelayed(&Record, m_TargetID, &outer, nullptr, kRunInFrame, 0.0f, 0.0f);
    m_Manager->Update(kRunInFrame);
    EXPECT_EQ(Take(), std::vector<std::string>{"outer"});
    m_Manager->Update(kRunInFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"inner", "inner cleanup"}));
}

TEST_F(DelayedCalls, WaitingForTheNextFrameSkipsTheRestOfThisFrame)
{
    g_Clocks.frameCount = 5;
    // Due by time immediately, but held until the frame count reaches 5 + 1 = 6. Two passes within
    // frame 5 must therefore leave it alone.
    Queue("next frame", kRunInFrame | kWaitForNextFrame, 0.0f);
    m_Manager->Update(kRunInFrame);
    m_Manager->Update(kRunInFrame);
    EXPECT_TRUE(Take().empty());
    g_Clocks.frameCount = 6;
    m_Manager->Update(kRunInFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"next frame", "next frame cleanup"}));
}

TEST_F(DelayedCalls, ARepeatingCallRunsOncePerPassAndKeepsItsRhythm)
{
    Queue("tick", kRunInFrame, 1.0f, 0.5f);
    // The call is late by 1.6 s. Its next time is counted from the due time, 1.0 + 0.5 = 1.5, and
    // not from the clock, so it is due again in the very next pass.
    SetTime(2.6);
    m_Manager->Update(kRunInFrame);
    EXPECT_EQ(Take(), std::vector<std::string>{"tick"});
    m_Manager->Update(kRunInFrame);  // due again at 1.5
    EXPECT_EQ(Take(), std::vector<std::string>{"tick"});
    // Without a matching function, all calls of this target with this callback are cancelled. A
    // repeating call is cleaned up here and not after each run, since its user data is needed
    // again.
    m_Manager->CancelCallDelayed(m_TargetID, &Record, nullptr, nullptr);
    EXPECT_EQ(Take(), std::vector<std::string>{"tick cleanup"});
    EXPECT_EQ(m_Manager->GetPendingCallCount(), 0u);
}

TEST_F(DelayedCalls, CancellingTheNextCallFromACallbackKeepsThePassSound)
{
    Probe& canceller = NewProbe("canceller");
    // Removes the two calls the running pass would reach next, so Update must not depend on a
    // position in the queue that a callback can take away.
    canceller.action = [this] { m_Manager->CancelCallDelayed(m_TargetID, &Record, nullptr, nullptr); };
    m_Manager->CallDelayed(&Record, m_TargetID, &canceller, nullptr, kRunInFrame, 0.0f, 0.0f);
    Queue("cancelled", kRunInFrame, 0.0f);
    Queue("also cancelled", kRunInFrame, 0.0f);
    m_Manager->Update(kRunInFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"canceller", "cancelled cleanup", "also cancelled cleanup"}));
}

TEST_F(DelayedCalls, ACallOfADestroyedObjectOnlyCleansUp)
{
    Queue("gone", kRunInFrame, 0.0f);
    DestroySingleObject(Object::IDToPointer(m_TargetID));
    SetTime(1.0);
    m_Manager->Update(kRunInFrame);
    // The callback is skipped because its object is gone, but the cleanup still has to run so that
    // the user data can be released.
    EXPECT_EQ(Take(), std::vector<std::string>{"gone cleanup"});
}

TEST_F(DelayedCalls, BothClockBitsUseTheEarlierClock)
{
    g_Clocks.fixedStepTime = 1.0;
    g_Clocks.frameTime = 3.0;
    g_Clocks.activeTime = 3.0;
    // Counted from the earlier clock, the call is due at 1.0 + 1.5 = 2.5, which the active time of
    // 3.0 has passed. Counted from the frame clock it would be due at 4.5 and would not run.
    Queue("either", kRunInFixedStep | kRunInFrame, 1.5f);
    m_Manager->Update(kRunInFixedStep);
    EXPECT_EQ(Take(), (std::vector<std::string>{"either", "either cleanup"}));
}

// Clearing moves the calls aside first: callbacks that destroy objects
// (cancelling their calls) or queue new calls do not disturb it.
TEST_F(DelayedCalls, ClearingRunsCallOnClearCallbacksAndEveryCleanup)
{
    Probe& destroyer = NewProbe("destroyer");
    destroyer.action = [this]
    {
        // Finds nothing, as the pending calls have already been moved aside. Had it found "plain",
        // that cleanup would come before the destroyer's own in the expected log.
        m_Manager->CancelCallDelayed(m_TargetID, &Record, nullptr, nullptr);
        Queue("queued while clearing", kRunInFrame, 0.0f);
    };
    m_Manager->CallDelayed(&Record, m_TargetID, &destroyer, &RecordCleanup,
                           kRunInFixedStep | kRunInFrame | kCallOnClear, 1.0f, 0.0f);
    Queue("plain", kRunInFrame, 2.0f);
    m_Manager->ClearAll();
    // Only the call marked kCallOnClear runs its callback. The call queued during the clearing is
    // cleaned up as well, without running, so nothing is left pending.
    EXPECT_EQ(Take(), (std::vector<std::string>{"destroyer", "destroyer cleanup", "plain cleanup",
                                                "queued while clearing cleanup"}));
    EXPECT_EQ(m_Manager->GetPendingCallCount(), 0u);
}

TEST_F(DelayedCalls, WithoutAManagerACallIsRefusedAndCleanedUp)
{
    // The manager itself still exists and TearDown destroys it through m_Manager. Only the lookup
    // by the free function fails, and the refused call's user data is cleaned up at once.
    SetManagerPtrInContext(8, nullptr);
    CallDelayed(&Record, m_TargetID, &NewProbe("orphan"), &RecordCleanup, kRunInFrame, 0.0f, 0.0f);
    EXPECT_EQ(Take(), std::vector<std::string>{"orphan cleanup"});
}

TEST_F(DelayedCalls, DelayedDestructionHappensWhenDueOrWhenCleared)
{
    DestroyObjectDelayed(Object::IDToPointer(m_TargetID), 1.0f);
    m_Manager->Update(kRunInFrame);
    EXPECT_NE(Object::IDToPointer(m_TargetID), nullptr);
    SetTime(1.0);
    m_Manager->Update(kRunInFrame);
    EXPECT_EQ(Object::IDToPointer(m_TargetID), nullptr);

    Object* other = ProduceObject<TestObject>();
    // Read before the destruction, because the pointer cannot be used afterwards to ask whether
    // the object still exists.
    const int32_t otherID = other->GetInstanceID();
    DestroyObjectDelayed(other, 100.0f);
    // The destruction is due only after 100 seconds. Clearing carries it out now instead of
    // dropping it, so the object does not outlive its request.
    m_Manager->ClearAll();
    EXPECT_EQ(Object::IDToPointer(otherID), nullptr);
}

// A repeating call whose next time is also due in this pass waits for the
// next pass, whatever lies between its two times.
TEST_F(DelayedCalls, ARepeatingCallLateByMoreThanItsRateRunsOncePerPass)
{
    // Runs at 1.0 and is next due at 1.5, with "between" at 1.2. Going on past 1.2 the pass meets
    // the repeat, which is due as well, and must leave it for the next pass.
    Queue("tick", kRunInFrame, 1.0f, 0.5f);
    Queue("between", kRunInFrame, 1.2f);
    SetTime(2.6);
    m_Manager->Update(kRunInFrame);
    EXPECT_EQ(Take(), (std::vector<std::string>{"tick", "between", "between cleanup"}));
    m_Manager->Update(kRunInFrame);
    EXPECT_EQ(Take(), std::vector<std::string>{"tick"});
}

namespace
{
// The plain ordering the manager must reproduce: every call in one
// sequence sorted by due time, ties in queueing order, walked from the
// front in each pass.
class ReferenceCalls
{
public:
    // The timestamp is the number of the pass in which the call was queued, and a call does not
    // run in that pass. The sequence number is unique for each insertion, so a repeat counts as a
    // new entry.
    struct Call
    {
        double time;
        int32_t frame;
        float repeatRate;
        void* userData;
        uint32_t mode;
        int32_t timestamp;
        uint64_t sequence;
    };

    void Queue(void* userData, uint32_t mode, float delay, float repeatRate)
    {
        const bool fixed = (mode & kRunInFixedStep) != 0;
        const bool frame = (mode & kRunInFrame) != 0;
        // A call in both kinds of pass is counted from the earlier clock, and one in neither from
        // the active time.
        const double base = fixed && frame ? std::min(g_Clocks.fixedStepTime, g_Clocks.frameTime)
                            : fixed        ? g_Clocks.fixedStepTime
                            : frame        ? g_Clocks.frameTime
                                           : g_Clocks.activeTime;
        // The value -1 stands for no frame condition: it is below any frame count these tests use.
        const int32_t dueFrame = (mode & kWaitForNextFrame) != 0 ? g_Clocks.frameCount + 1 : -1;
        // Update raises m_Pass before it looks at any call. A call queued between passes thus
        // carries an old number and may run in the next one, while a call queued by a callback
        // carries the current number and waits.
        Insert({delay + base, dueFrame, repeatRate, userData, mode, m_Pass, m_Sequence++});
    }

    void Cancel(const std::function<bool(void*)>& matches)
    {
        std::vector<Call> removed;
        for (auto call = m_Calls.begin(); call != m_Calls.end();)
        {
            if (matches(call->userData))
            {
                removed.push_back(*call);
                call = m_Calls.erase(call);
            }
            else
            {
                ++call;
            }
        }
        // Cleanups start once all matching calls are out of the list, so they run after the
        // removal is complete.
        for (const Call& call : removed)
            RecordCleanup(call.userData);
    }

    // Calls are taken one at a time from the front of what is still due, so
    // that callbacks may queue and cancel freely.
    void Update(uint32_t modeMask)
    {
        ++m_Pass;
        std::vector<uint64_t> visited;
        for (;;)
        {
            // Each round searches from the front again, because a callback may have inserted or
            // erased calls and left any iterator invalid. Sequence numbers stay valid and mark
            // what this pass has already looked at.
            auto call = std::find_if(m_Calls.begin(), m_Calls.end(), [&](const Call& c) {
                return std::find(visited.begin(), visited.end(), c.sequence) == visited.end();
            });
            // The list is sorted by time, so the first unvisited call that is not yet due ends the
            // pass. Due times are compared with the active time, whichever clock they were counted
            // from.
            if (call == m_Calls.end() || call->time > g_Clocks.activeTime)
                return;
            visited.push_back(call->sequence);
            // A call passed over here stays in the list at its place and is looked at again in the
            // next pass.
            if ((call->mode & modeMask) == 0 || call->timestamp == m_Pass || call->frame > g_Clocks.frameCount)
                continue;
            // Copied because erasing the entry ends its life, while the callback and the cleanup
            // still need its data.
            const Call record = *call;
            m_Calls.erase(call);
            if (record.repeatRate != 0.0f)
            {
                // The repeat goes back into the list before the callback runs, so the callback can
                // cancel it. It gets the current pass number, which keeps it from running twice in
                // one pass, and a new sequence number.
                Call again = record;
                again.time += again.repeatRate;
                if ((again.mode & kWaitForNextFrame) != 0)
                    again.frame = g_Clocks.frameCount + 1;
                again.timestamp = m_Pass;
                again.sequence = m_Sequence++;
                Insert(again);
            }
            Record(nullptr, record.userData);
            // A repeating call keeps its user data for the next run; Cancel is what cleans it up.
            if (record.repeatRate == 0.0f)
                RecordCleanup(record.userData);
        }
    }

    size_t GetPendingCallCount() const { return m_Calls.size(); }

private:
    void Insert(const Call& call)
    {
        // Finds the place behind all calls of the same time, which keeps ties in queueing order.
        // Inserting 3.0 into 1.0, 3.0, 4.0 puts it before 4.0.
        auto place = std::upper_bound(m_Calls.begin(), m_Calls.end(), call,
                                      [](const Call& a, const Call& b) { return a.time < b.time; });
        m_Calls.insert(place, call);
    }

    std::vector<Call> m_Calls;
    uint64_t m_Sequence = 0;
    int32_t m_Pass = 0;
};

bool HasPrefix(void* userData, void* prefix)
{
    // Searching backwards from position 0 can match only at the start of the name. The prefix "c1"
    // matches "c1", "c1/" and "c10", so one cancellation may take several calls.
    return static_cast<Probe*>(userData)->name.rfind(*static_cast<const std::string*>(prefix), 0) == 0;
}
}  // namespace

// Frames of mixed calls, as a game queues them: next-frame yields, zero and
// negative delays of every kind of pass, timed and repeating calls, calls
// that queue more calls when they run and cancellations; the manager runs
// them in exactly the reference's order.
// A call waiting for a kind of pass that does not come keeps its place
// while hundreds of calls queued behind it run and their records are
// tidied away; when its pass comes it still runs, once.
TEST_F(DelayedCalls, ACallWaitingForItsPassOutlastsTheCallsRunBehindIt)
{
    // Its due time is -1, ahead of every call queued below, so it stays at the front of the queue
    // through all 300 frames.
    Queue("end of frame", kRunAtEndOfFrame, -1.0f);
    std::vector<std::string> expected;
    for (int frame = 0; frame < 300; ++frame)
    {
        SetTime(frame);
        const std::string name = "frame " + std::to_string(frame);
        Queue(name, kRunInFrame, 0.0f);
        if (frame % 7 == 0)
            Queue(name + " later", kRunInFrame | kWaitForNextFrame, 0.0f);
        m_Manager->Update(kRunInFrame);
        ++g_Clocks.frameCount;
        // A "later" call has the due time of the frame that queued it, one second before the new
        // frame's own call, and so runs first. The one queued in frame 7 runs in frame 8 ahead of
        // "frame 8".
        if (frame % 7 == 1)
            expected.insert(expected.end(), {"frame " + std::to_string(frame - 1) + " later",
                                             "frame " + std::to_string(frame - 1) + " later cleanup"});
        expected.insert(expected.end(), {name, name + " cleanup"});
        // One pending call is the one waiting for the end of the frame. In every seventh frame the
        // "later" call just queued makes it two.
        ASSERT_EQ(1u + (frame % 7 == 0 ? 1u : 0u), m_Manager->GetPendingCallCount()) << name;
    }
    m_Manager->Update(kRunAtEndOfFrame);
    expected.insert(expected.end(), {"end of frame", "end of frame cleanup"});
    EXPECT_EQ(expected, Take());
    EXPECT_EQ(0u, m_Manager->GetPendingCallCount());
}

TEST_F(DelayedCalls, MixedFramesRunInTheOrderOfOneSortedSequence)
{
    struct Kind
    {
        uint32_t mode;
        float delay;
        float repeat;
    };
    // Next-frame calls take three of the ten rows and are therefore picked more often than any
    // other kind.
    const Kind kinds[] = {
        {kRunInFrame | kWaitForNextFrame, 0.0f, 0.0f},  // yield null
        {kRunInFrame | kWaitForNextFrame, 0.0f, 0.0f},
        {kRunInFrame | kWaitForNextFrame, 0.0f, 0.0f},
        {kRunInFrame, 0.0f, 0.0f},
        {kRunInFrame, 0.015f, 0.0f},
        {kRunInFrame, 0.5f, 0.0f},
        {kRunInFrame, 0.0f, 0.05f},  // repeating from now
        {kRunInFixedStep, 0.0f, 0.0f},
        {kRunInFixedStep | kRunInFrame, 0.02f, 0.0f},
        {kRunAtEndOfFrame, -1.0f, 0.0f},
    };
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        g_Clocks = DelayedCallClocks();
        ReferenceCalls reference;
        std::vector<std::string> referenceLog;
        std::vector<std::unique_ptr<Probe>> referenceProbes;
        // The standard fixes the numbers this generator gives for a seed, so the seed in a failure
        // message is enough to repeat the same run.
        std::mt19937 random(seed);
        int made = 0;

        // Each call is made twice, one probe for each side; a call that
        // queues more when it runs does so on its own side.
        auto queueBoth = [&](const Kind& kind) {
            const std::string name = "c" + std::to_string(made++);
            Probe& ours = NewProbe(name);
            referenceProbes.push_back(std::make_unique<Probe>(Probe{name, &referenceLog, nullptr}));
            Probe& theirs = *referenceProbes.back();
            if (random() % 3 == 0)
            {
                const Kind& follow = kinds[random() % std::size(kinds)];
                // Keeps the parent's name as its prefix, so a cancellation that matches "c3" takes
                // "c3/" too. The inner probe has no action, which ends the chain after one step.
                const std::string inner = name + "/";
                ours.action = [this, follow, inner] {
                    Queue(inner, follow.mode, follow.delay, follow.repeat);
                };
                // The vector may grow while one of its probes is running this action. The probes
                // are allocated separately, so the running one stays where it is.
                theirs.action = [&reference, &referenceProbes, &referenceLog, follow, inner] {
                    referenceProbes.push_back(std::make_unique<Probe>(Probe{inner, &referenceLog, nullptr}));
                    reference.Queue(referenceProbes.back().get(), follow.mode, follow.delay, follow.repeat);
                };
            }
            m_Manager->CallDelayed(&Record, m_TargetID, &ours, &RecordCleanup, kind.mode, kind.delay, kind.repeat);
            reference.Queue(&theirs, kind.mode, kind.delay, kind.repeat);
        };

        for (int frame = 0; frame < 40; ++frame)
        {
            const int queued = static_cast<int>(random() % 6);
            for (int i = 0; i < queued; ++i)
                queueBoth(kinds[random() % std::size(kinds)]);
            if (random() % 7 == 0)
            {
                // The lower limit of 1 avoids a remainder by zero while no call has been made yet.
                std::string prefix = "c" + std::to_string(random() % std::max(made, 1));
                m_Manager->CancelCallDelayed(m_TargetID, &Record, &HasPrefix, &prefix);
                reference.Cancel([&](void* userData) { return HasPrefix(userData, &prefix); });
            }
            ++g_Clocks.frameCount;
            // In about a quarter of the frames time stands still, which produces many equal due
            // times; otherwise it moves by 0.01 to 0.03 s.
            g_Clocks.frameTime += random() % 4 == 0 ? 0.0 : 0.01 * static_cast<double>(1 + random() % 3);
            for (; g_Clocks.fixedStepTime + 0.02 <= g_Clocks.frameTime; g_Clocks.fixedStepTime += 0.02)
            {
                // During a fixed step the active time is already the end of that step, while
                // fixedStepTime moves on only after both sides have run. Calls queued from a
                // callback are thus still counted from the step's start.
                g_Clocks.activeTime = g_Clocks.fixedStepTime + 0.02;
                m_Manager->Update(kRunInFixedStep);
                reference.Update(kRunInFixedStep);
            }
            g_Clocks.activeTime = g_Clocks.frameTime;
            for (uint32_t pass : {kRunInFrame, kRunAtEndOfFrame})
            {
                m_Manager->Update(pass);
                reference.Update(pass);
            }
            // The logs are not emptied between frames, so this compares everything run for the
            // seed so far, cleanups included.
            ASSERT_EQ(referenceLog, log) << "frame " << frame;
            ASSERT_EQ(reference.GetPendingCallCount(), m_Manager->GetPendingCallCount()) << "frame " << frame;
        }
        // Repeating calls would otherwise stay pending into the next seed. The cleanups this logs
        // are thrown away, and the reference is simply made anew.
        m_Manager->ClearAll();
        log.clear();
    }
}

// Calls that queue their successors for the next frame, as coroutines
// yielding every frame do, run in their order frame after frame while the
// queue's front moves on and the records behind it are tidied away; one
// cancelled on the way leaves the others in place.
TEST_F(DelayedCalls, CallsRequeuedEveryFrameKeepTheirOrderAsTheQueueMovesOn)
{
    constexpr int kChains = 40;
    constexpr int kFrames = 12;
    constexpr int kCancelled = 7;
    // A std::function, because the step has to call itself by name from within a probe's action.
    // The actions hold a reference to it, which is valid as they run only during the Update calls
    // below.
    std::function<void(int, int)> queueStep = [&](int chain, int frame)
    {
        Probe& probe = NewProbe(std::to_string(chain) + "@" + std::to_string(frame));
        if (frame + 1 < kFrames)
            probe.action = [&queueStep, chain, frame] { queueStep(chain, frame + 1); };
        m_Manager->CallDelayed(&Record, m_TargetID, &probe, nullptr, kRunInFrame | kWaitForNextFrame, 0.0f, 0.0f);
    };
    for (int chain = 0; chain < kChains; ++chain)
        queueStep(chain, 0);
    for (int frame = 0; frame < kFrames; ++frame)
    {
        ++g_Clocks.frameCount;
        if (frame == kFrames / 2)
        {
            std::string prefix = std::to_string(kCancelled) + "@";
            // Takes chain 7's step for frame 6 out before the pass. Since each step queues the
            // next one, none of that chain's later steps appears either.
            m_Manager->CancelCallDelayed(m_TargetID, &Record, &HasPrefix, &prefix);
        }
        m_Manager->Update(kRunInFrame);
        std::vector<std::string> expected;
        for (int chain = 0; chain < kChains; ++chain)
        {
            if (chain != kCancelled || frame < kFrames / 2)
                expected.push_back(std::to_string(chain) + "@" + std::to_string(frame));
        }
        ASSERT_EQ(expected, Take()) << "frame " << frame;
        // Every step that ran has queued one successor, so as many calls wait as just ran: 40 up
        // to frame 5 and 39 from frame 6. The steps of the last frame queue nothing.
        ASSERT_EQ(frame + 1 < kFrames ? expected.size() : 0u, m_Manager->GetPendingCallCount()) << "frame " << frame;
    }
}

// A burst of next-frame calls does not hold its memory once the frames
// after it queue fewer; calls queued after the array was fitted run in order.
TEST_F(DelayedCalls, TheQueueGivesABurstsMemoryBackWhenFramesQueueFewer)
{
    const MoxelDefaultAllocator* allocator = DirectLabelAllocator(kMemManagerId);
    ASSERT_NE(nullptr, allocator);
    // Queues the calls, moves to the next frame and runs them, so the queue is empty again when it
    // returns.
    const auto runFrame = [&](int calls, const std::string& name)
    {
        for (int i = 0; i < calls; ++i)
            m_Manager->CallDelayed(&Record, m_TargetID, &NewProbe(name + std::to_string(i)), nullptr,
                                   kRunInFrame | kWaitForNextFrame, 0.0f, 0.0f);
        ++g_Clocks.frameCount;
        m_Manager->Update(kRunInFrame);
        return Take();
    };
    constexpr int kBurst = 4000;
    ASSERT_EQ(size_t{kBurst}, runFrame(kBurst, "burst ").size());
    // Measured after all 4000 calls have run, so it shows memory kept for the queue and not calls
    // still waiting.
    const size_t afterBurst = allocator->GetUsedBytes();
    EXPECT_EQ((std::vector<std::string>{"quiet 0", "quiet 1", "quiet 2"}), runFrame(3, "quiet "));
    // The burst's array held a call record of more than 48 bytes for each call.
    EXPECT_LT(allocator->GetUsedBytes() + size_t{kBurst} * 48, afterBurst);
    // Queues into the array after it has shrunk, to show that the remaining records and their
    // order are still right.
    EXPECT_EQ((std::vector<std::string>{"again 0", "again 1"}), runFrame(2, "again "));
    EXPECT_EQ(0u, m_Manager->GetPendingCallCount());
}
