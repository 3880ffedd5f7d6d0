// Thread: start and join, quit requests, names given to the OS, joining
// itself, unjoined threads, the sleep conversion and priority targets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <pthread.h>

#include "Runtime/Threading/Thread.h"
#include "Tests/Runtime/Threading/TestDeadline.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The counter is a plain int, so tests may read it only after WaitForExit has returned.
void* CountRun(void* data)
{
    ++*static_cast<int*>(data);
    return nullptr;
}

// Loops until its owner asks it to quit.
void* RunUntilQuit(void* data)
{
    // The data is the Thread that runs this entry, so that object must stay alive until the entry
    // returns. The poll is bounded: if no quit request comes, the expectation fails and the entry
    // still returns, so a join cannot hang on it.
    const Thread& thread = *static_cast<Thread*>(data);
    EXPECT_TRUE(PollUntil([&thread] { return thread.IsQuitSignaled(); })) << "no quit request came";
    return nullptr;
}
}

TEST(Thread, RunsTheEntryAndIsJoined)
{
    Thread thread;
    int runs = 0;
    thread.Run(CountRun, &runs);
    thread.WaitForExit();
    EXPECT_EQ(1, runs);
    EXPECT_FALSE(thread.IsRunning());

    // A joined thread may run again.
    thread.Run(CountRun, &runs, 256 * 1024);
    // Without this second join, runs would be read while the entry might still be writing to it.
    thread.WaitForExit();
    EXPECT_EQ(2, runs);
}

TEST(Thread, QuitRequestEndsALoopingEntry)
{
    // Both ways must end the entry: the flag makes WaitForExit send the request itself, while a
    // wait with flags 0 relies on an earlier SignalQuit. With neither, the entry would spin until
    // its poll ran out and fail there.
    const struct
    {
        const char* how;
        bool signalFirst;
        int flags;
    } cases[] = {
        {"WaitForExit with bit 0", false, Thread::kWaitForExitSignalQuit},
        {"SignalQuit, then WaitForExit(0)", true, 0},
    };
    for (const auto& c : cases)
    {
        Thread thread;
        thread.Run(RunUntilQuit, &thread);
        // This cannot race with the entry finishing, because the entry loops until the request
        // sent below.
        EXPECT_TRUE(thread.IsRunning()) << c.how;
        EXPECT_FALSE(thread.IsQuitSignaled()) << c.how;
        if (c.signalFirst)
            thread.SignalQuit();
        thread.WaitForExit(c.flags);
        EXPECT_FALSE(thread.IsRunning()) << c.how;
        // The quit flag outlives the join; it is not reset when the thread ends.
        EXPECT_TRUE(thread.IsQuitSignaled()) << c.how;
    }
}

TEST(Thread, WaitForExitOnANeverRunThreadDoesNothing)
{
    Thread thread;
    // Capturing starts before the wait, so the empty text proves the call was silent as well as
    // harmless.
    LogCapture log;
    thread.WaitForExit(0);
    EXPECT_EQ("", log.Text());
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitSignaled());
    EXPECT_EQ(Thread::kNormalPriority, thread.GetPriority());
}

// Linux holds a thread name in 16 bytes including the terminating null, which leaves 15
// characters. "SixteenCharsLong" therefore loses its final g, while "Exactly15Chars!" just fits.
TEST(Thread, OSGetsTheNameCutTo15Characters)
{
    struct Named
    {
        // Larger than the longest name in the table (33 characters), so a shortened result comes
        // from the name that was set and not from this buffer.
        char osName[64];
    };
    const struct
    {
        const char* name;
        const char* osName;
    } cases[] = {
        {"MoxelWorker", "MoxelWorker"},
        {"Exactly15Chars!", "Exactly15Chars!"},
        {"SixteenCharsLong", "SixteenCharsLon"},
        {"AsyncReadManagerWithAVeryLongName", "AsyncReadManage"},
    };
    for (const auto& c : cases)
    {
        Named named{};
        Thread thread;
        thread.SetName(c.name);
        thread.Run(
            [](void* data) -> void* {
                Named& named = *static_cast<Named*>(data);
                // Read from inside the running thread, so this is the name the OS holds and not
                // the one stored in the Thread object.
                pthread_getname_np(pthread_self(), named.osName, sizeof(named.osName));
                return nullptr;
            },
            &named);
        thread.WaitForExit();
        EXPECT_STREQ(c.osName, named.osName);
        EXPECT_EQ(c.name, thread.GetName()); // the full name stays with the object
    }
}

TEST(Thread, JoiningItselfIsLoggedAndLeavesTheThreadJoinable)
{
    Thread thread;
    thread.SetName("SelfJoiner");
    LogCapture log;
    thread.Run(
        [](void* data) -> void* {
            // A thread waiting for its own end would never wake, so this call has to log and
            // return. It must also leave the handle alone, because the outer WaitForExit still
            // needs it.
            static_cast<Thread*>(data)->WaitForExit(0);
            return nullptr;
        },
        &thread);
    thread.WaitForExit();
    // The message is written on the other thread, so the log is read only after the join.
    const std::string& text = log.Text();
    EXPECT_NE(std::string::npos, text.find("***Thread 'SelfJoiner' tried to join itself!***"));
    EXPECT_EQ(std::string::npos, text.find("Error joining threads"));
    EXPECT_FALSE(thread.IsRunning());
}

// A second start would lose the first OS thread's handle for good.
TEST(Thread, RunBeforeJoinIsRefused)
{
    Thread thread;
    thread.SetName("Busy");
    // This entry cannot end by itself, so the thread is certain to be unjoined when the second Run
    // comes.
    thread.Run(RunUntilQuit, &thread);
    int runs = 0;
    LogCapture log;
    thread.Run(CountRun, &runs);
    EXPECT_NE(std::string::npos, log.Text().find("Thread 'Busy' was started again before it was joined"));
    thread.WaitForExit(Thread::kWaitForExitSignalQuit);
    // Checked after the join: the refused entry did not run later either.
    EXPECT_EQ(0, runs);
}

// The body would otherwise write into the destroyed object.
TEST(Thread, DestroyingAnUnjoinedThreadAsksItToQuitAndJoinsIt)
{
    Thread* thread = new Thread;
    thread->SetName("Forgotten");
    thread->Run(RunUntilQuit, thread);
    LogCapture log;
    // The destructor has to request the quit before it joins. The entry polls this very object, so
    // the memory may go only once the entry has returned.
    delete thread;
    EXPECT_NE(std::string::npos, log.Text().find("Thread 'Forgotten' was destroyed before it was joined"));
}

TEST(Thread, SleepDurationHasMicrosecondResolution)
{
    // Parts of a microsecond do not survive: 1.5 microseconds gives 1000 ns and 0.4 gives 0.
    // Negative and NaN input gives zero, and huge input stops at 2^31 seconds.
    const struct
    {
        double seconds;
        time_t wholeSeconds;
        long nanoseconds;
    } cases[] = {
        {1.5, 1, 500000000},
        {0.0000004, 0, 0},
        {0.0000015, 0, 1000},
        {2.25, 2, 250000000},
        {0.0, 0, 0},
        {-3.0, 0, 0},   // nanosleep would refuse a negative time
        {NAN, 0, 0},
        {1e300, 2147483648, 0}, // held to about 68 years, no overflow
    };
    for (const auto& c : cases)
    {
        const timespec duration = Thread::SleepDuration(c.seconds);
        EXPECT_EQ(c.wholeSeconds, duration.tv_sec) << c.seconds;
        EXPECT_EQ(c.nanoseconds, duration.tv_nsec) << c.seconds;
    }
}

// Single-precision rounding of the whole seconds must not produce a time
// nanosleep rejects.
TEST(Thread, SleepDurationStaysValidWhereFloatRoundingMisleads)
{
    // Above 2^24 a float cannot hold every whole number: 16777219 rounds up to 16777220, and
    // taking that from the input would leave -1 second as the fraction. 2.9999999999 rounds up to
    // 3 in the same way.
    for (double seconds : {16777217.0, 16777219.0, 16777216.9999, 2.9999999999, 33554433.5, 33554435.5})
    {
        const timespec duration = Thread::SleepDuration(seconds);
        EXPECT_GE(duration.tv_nsec, 0) << seconds;
        EXPECT_LT(duration.tv_nsec, 1000000000) << seconds;
        // The tolerance admits whole seconds taken from a rounded float. Above 2^25 floats are 4
        // apart, so 33554433.5 may come back as 33554432.
        EXPECT_NEAR(seconds, static_cast<double>(duration.tv_sec), 2.0) << seconds;
    }
}

TEST(Thread, PriorityTargets)
{
    // Below normal lies halfway between minimum and normal: (15 + 31) / 2 = 23. High takes the
    // maximum and low the minimum, and the cast value 3 gets the minimum too.
    const struct
    {
        Thread::ThreadPriority priority;
        int normal, minimum, maximum;
        int target;
    } cases[] = {
        {Thread::kBelowNormalPriority, 31, 15, 47, 23},
        {Thread::kHighPriority, 31, 15, 47, 47},
        {Thread::kNormalPriority, 31, 15, 47, 31},
        {Thread::kLowPriority, 31, 15, 47, 15},
        {static_cast<Thread::ThreadPriority>(3), 31, 15, 47, 15},
        {Thread::kBelowNormalPriority, 0, 0, 0, 0}, // the Linux default policy has a single priority
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.target, Thread::PriorityTarget(c.priority, c.normal, c.minimum, c.maximum))
            << "priority " << c.priority << ", normal " << c.normal;
}

TEST(Thread, PriorityIsKeptAcrossRuns)
{
    Thread thread;
    thread.SetPriority(Thread::kBelowNormalPriority);
    int runs = 0;
    // Capturing before Run catches any message from applying the stored priority as the thread
    // starts.
    LogCapture log;
    thread.Run(CountRun, &runs);
    thread.WaitForExit();
    EXPECT_EQ("", log.Text()); // applying it under the default policy changes nothing and fails nothing
    EXPECT_EQ(Thread::kBelowNormalPriority, thread.GetPriority());
}
