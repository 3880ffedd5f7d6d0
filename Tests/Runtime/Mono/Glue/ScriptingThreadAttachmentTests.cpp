// The thread-attachment table: four threads at most, nested attaches on a
// thread's own slot, and a full detach freeing the slot.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingThreadAttachment.h"

namespace
{
// A thread that runs the steps it is given, one at a time, each awaited
// with a bound so a stuck step fails the test at once.
class StepThread
{
public:
    // The thread starts running Loop during construction. This works because m_Thread is the last
    // member, so the mutex, the condition variable, the step and the stop flag already exist by
    // then.
    StepThread() : m_Thread([this] { Loop(); }) {}
    // Sets the flag under the mutex so that the loop cannot miss it between its test and its wait.
    // The lock is released before the join, as the loop needs the mutex to wake up and return.
    ~StepThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stop = true;
        }
        m_Changed.notify_all();
        m_Thread.join();
    }

    // Hands the step to the thread and waits until the loop has emptied m_Step. The result type
    // must be default constructible, so a step cannot return void.
    template <class F>
    auto Run(F step)
    {
        decltype(step()) result{};
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Step = [&] { result = step(); };
        m_Changed.notify_all();
        bool done = m_Changed.wait_for(lock, std::chrono::seconds(2), [this] { return !m_Step; });
        EXPECT_TRUE(done) << "a step did not finish";
        return result;
    }

private:
    void Loop()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        while (true)
        {
            m_Changed.wait(lock, [this] { return m_Stop || m_Step; });
            if (m_Stop)
                return;
            // Runs with the mutex held. The caller in Run needs that mutex to go on, so it sees
            // the result completely written.
            m_Step();
            // An empty step is the sign that the work is done, so it has to be cleared after the
            // call and before the notification.
            m_Step = nullptr;
            m_Changed.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::function<void()> m_Step;
    bool m_Stop = false;
    std::thread m_Thread;
};

bool IsAttached() { return ScriptingThreadCurrent() != nullptr; }

TEST(ScriptingThreadAttachment, AFifthThreadGetsNothingUntilASlotIsFree)
{
    std::vector<std::unique_ptr<StepThread>> threads;
    for (int i = 0; i < kScriptingThreadSlotCount + 1; ++i)
        threads.push_back(std::make_unique<StepThread>());
    for (int i = 0; i < kScriptingThreadSlotCount; ++i)
        EXPECT_NE(nullptr, threads[i]->Run([] { return AttachCurrentThreadToScripting(); })) << i;

    StepThread& fifth = *threads.back();
    EXPECT_EQ(nullptr, fifth.Run([] { return AttachCurrentThreadToScripting(); }));
    EXPECT_FALSE(fifth.Run([] { return IsAttached(); }));
    // A thread that was refused a slot has nothing to detach, and its attempt must not release the
    // slot of another.
    EXPECT_FALSE(fifth.Run([] { return DetachCurrentThreadFromScripting(); }));

    EXPECT_TRUE(threads[1]->Run([] { return DetachCurrentThreadFromScripting(); }));
    EXPECT_NE(nullptr, fifth.Run([] { return AttachCurrentThreadToScripting(); }));
    for (size_t i = 0; i < threads.size(); ++i)
    {
        // The second thread has already detached. The others give their slots back here, so the
        // table is left free for the next test.
        if (i != 1)
        {
            EXPECT_TRUE(threads[i]->Run([] { return DetachCurrentThreadFromScripting(); })) << i;
        }
    }
}

TEST(ScriptingThreadAttachment, AThreadKeepsItsOwnSlotWhenAnEarlierOneFrees)
{
    StepThread first, second, third;
    for (StepThread* thread : {&first, &second, &third})
        ASSERT_NE(nullptr, thread->Run([] { return AttachCurrentThreadToScripting(); }));
    ASSERT_TRUE(first.Run([] { return DetachCurrentThreadFromScripting(); }));

    // The third thread nests an attach while slot 0 is free.
    ScriptingThreadPtr outer = third.Run([] { return ScriptingThreadCurrent(); });
    // The attach returns the thread's existing entry and counts one level more. Two detaches are
    // then needed: the first goes from two to one and leaves the thread attached, the second frees
    // the slot.
    EXPECT_EQ(outer, third.Run([] { return AttachCurrentThreadToScripting(); }));
    EXPECT_TRUE(third.Run([] { return DetachCurrentThreadFromScripting(); }));
    EXPECT_TRUE(third.Run([] { return IsAttached(); })) << "the outer caller is still attached";
    EXPECT_TRUE(third.Run([] { return DetachCurrentThreadFromScripting(); }));
    EXPECT_FALSE(third.Run([] { return IsAttached(); }));
    EXPECT_FALSE(third.Run([] { return DetachCurrentThreadFromScripting(); }));

    // A thread never holds two slots: four other threads still fit.
    std::vector<std::unique_ptr<StepThread>> others;
    // The second thread still holds one slot, so three of the four must be free. A slot left
    // behind by the nested attach would make the last of these fail.
    for (int i = 0; i < kScriptingThreadSlotCount - 1; ++i)
    {
        others.push_back(std::make_unique<StepThread>());
        EXPECT_NE(nullptr, others.back()->Run([] { return AttachCurrentThreadToScripting(); })) << i;
    }
    for (auto& other : others)
        EXPECT_TRUE(other->Run([] { return DetachCurrentThreadFromScripting(); }));
    EXPECT_TRUE(second.Run([] { return DetachCurrentThreadFromScripting(); }));
}
}  // namespace
