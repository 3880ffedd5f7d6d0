// Application.CallLogCallback as the engine calls it for each log message:
// which handler runs on which thread, a handler that throws, and handlers
// replaced while another thread is calling them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "Managed/Engine/Application.h"
#include "Platform/ScriptRuntime/Thread.h"
#include "Tests/Runtime/Bindings/BindingTestFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using MoxelEngine::Application;
using MoxelEngine::LogType;
using ostrac::Ref;
using LogCallback = Application::LogCallback;

// The counters are atomic because the threaded handler also runs on the threads that the tests
// start.
std::atomic<int> g_MainCalls{0};
std::atomic<int> g_ThreadedCalls{0};
std::atomic<int> g_CallsOnAttachedThreads{0};
// Written by the main-thread handler alone, and the tests call that one from their own thread, so
// these two need no lock.
std::string g_LastCondition;
LogType g_LastType = LogType::Log;

void OnMainThreadMessage(ostrac::String* condition, ostrac::String*, LogType type)
{
    ++g_MainCalls;
    g_LastCondition = ostrac::StringToUtf8(condition).c_str();
    g_LastType = type;
}

// Counts calls and, apart from them, calls on a thread that the script runtime knows. The two
// counts agree only if no call ran on an unattached thread.
void OnAnyThreadMessage(ostrac::String*, ostrac::String*, LogType)
{
    ++g_ThreadedCalls;
    if (ostrac::ThreadCurrent() != nullptr)
        ++g_CallsOnAttachedThreads;
}

// Raises a script exception, as a faulty handler in a script would.
void Throwing(ostrac::String*, ostrac::String*, LogType)
{
    ostrac::Raise<ostrac::InvalidOperationException>("handler failed");
}

class LogCallbackTest : public BindingTest
{
protected:
    // The counters are globals and outlive a test, so each test starts by clearing them.
    LogCallbackTest()
    {
        g_MainCalls = 0;
        g_ThreadedCalls = 0;
        g_CallsOnAttachedThreads = 0;
        g_LastCondition.clear();
    }
    ~LogCallbackTest() override
    {
        // The handlers are registered for the whole program. Left in place, they would run for
        // messages logged by later tests.
        Application::SetLogCallbackHandler(nullptr);
        Application::SetLogCallbackHandlerThreaded(nullptr);
    }

    // Passes onMainThread on as a plain flag, so a test can claim either kind of message from
    // whichever thread it runs on.
    static void Call(bool onMainThread, LogType type = LogType::Warning)
    {
        Application::CallLogCallback(ostrac::String::Create("condition").Get(), ostrac::String::Create("trace").Get(),
                                     type, onMainThread);
    }
};

TEST_F(LogCallbackTest, TheMainThreadHandlerRunsOnlyForMainThreadMessages)
{
    Application::SetLogCallbackHandler(LogCallback::Create(&OnMainThreadMessage));
    // Sent from the test's own thread with the flag off: the flag decides whether the handler
    // runs, not the calling thread.
    Call(false);
    EXPECT_EQ(0, g_MainCalls.load());
    Call(true, LogType::Error);
    EXPECT_EQ(1, g_MainCalls.load());
    EXPECT_EQ("condition", g_LastCondition);
    EXPECT_EQ(LogType::Error, g_LastType);
}

TEST_F(LogCallbackTest, TheThreadedHandlerRunsForEveryMessageOnAnAttachedThread)
{
    Application::SetLogCallbackHandler(LogCallback::Create(&OnMainThreadMessage));
    Application::SetLogCallbackHandlerThreaded(LogCallback::Create(&OnAnyThreadMessage));
    Call(true);
    // The first call reaches both handlers and this one the threaded handler alone, hence one main
    // call and two threaded calls.
    std::thread logging([] { Call(false); });
    logging.join();
    EXPECT_EQ(1, g_MainCalls.load());
    EXPECT_EQ(2, g_ThreadedCalls.load());
    EXPECT_EQ(2, g_CallsOnAttachedThreads.load()) << "the logging thread is attached for the call";
}

TEST_F(LogCallbackTest, AHandlerThatThrowsStopsAtTheBoundary)
{
    LogCapture log;
    Application::SetLogCallbackHandler(LogCallback::Create(&Throwing));
    Application::SetLogCallbackHandlerThreaded(LogCallback::Create(&OnAnyThreadMessage));
    // Nothing reaches the caller: the exception is caught inside CallLogCallback, which then goes
    // on to the threaded handler.
    EXPECT_EQ(kNothingRaised, RaisedBy([] { Call(true); }));
    EXPECT_EQ(1, g_ThreadedCalls.load()) << "the other handler still runs";
    EXPECT_TRUE(log.Contains("handler failed")) << "reported on the main thread";

    Application::SetLogCallbackHandlerThreaded(LogCallback::Create(&Throwing));
    // An exception that left this thread's function would end the whole program, so getting past
    // the join is the check.
    std::thread logging([] { Call(false); });
    logging.join();
}

TEST_F(LogCallbackTest, HandlersReplacedWhileAnotherThreadCallsThemStayAliveForTheCall)
{
    constexpr int kRounds = 2000;
    std::atomic<bool> done{false};
    std::thread logging(
        [&]
        {
            for (int i = 0; i < kRounds; ++i)
                Call(false);
            done = true;
        });
    // Stops early once the logging thread has finished, as replacing handlers with no caller
    // running would test nothing.
    for (int i = 0; i < kRounds && !done; ++i)
    {
        Application::SetLogCallbackHandlerThreaded(LogCallback::Create(&OnAnyThreadMessage));
        // Alternates with no handler, so a call may find a handler just before it is removed, or
        // find none.
        Application::SetLogCallbackHandlerThreaded(nullptr);
    }
    logging.join();
    // How many calls met a handler depends on timing, so the total is not compared with kRounds.
    // Whatever it is, each of those calls must have run on an attached thread.
    EXPECT_EQ(g_ThreadedCalls.load(), g_CallsOnAttachedThreads.load());
}
}  // namespace
