// Console texts, levels, re-entry guard and hooks of the log dispatch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/LogPreprocessHook.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// These tests drive the console hook themselves: its answer and what it does
// from inside a write are what they check.
struct ProbeWrite
{
    int level;
    std::string text;
};

// Shared between a test and the hook: the test sets the hook's answer and its side action, and the
// hook appends what it is given.
struct ConsoleProbe
{
    std::vector<ProbeWrite> writes;
    // The hook hands this back to the console code: with 0 nothing reaches standard output, with 1
    // the text is printed there as well.
    int result = 0;
    // A plain function pointer takes just lambdas without captures, so whatever such an action
    // needs must live in a global.
    void (*duringWrite)() = nullptr;
};

// The console hook has no context argument, so it finds the running test's probe here. It is null
// outside SetUp and TearDown.
ConsoleProbe* g_Probe = nullptr;

// Records the write before running the action, so an outer message comes before those the action
// causes.
int ProbeHook(int level, const char* format, va_list arguments)
{
    // The arguments are turned into text at once, because a va_list is valid only during the call.
    g_Probe->writes.push_back(ProbeWrite{level, FormatConsoleText(format, arguments)});
    if (g_Probe->duringWrite != nullptr)
        g_Probe->duringWrite();
    return g_Probe->result;
}

class ConsoleProbeFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // The probe must be in place before the hook is installed, as the hook uses the pointer
        // without a null check. TearDown goes the other way round.
        g_Probe = &m_Probe;
        SetConsoleOutputHook(&ProbeHook);
    }
    void TearDown() override
    {
        SetConsoleOutputHook(nullptr);
        g_Probe = nullptr;
    }

    ConsoleProbe m_Probe;
};
using LogMessageGuard = ConsoleProbeFixture;
using ConsoleOutputHookResult = ConsoleProbeFixture;

// Runs an action with standard output sent to a temporary file and returns
// what was written.
std::string CaptureStandardOutput(void (*action)())
{
    // Text already buffered must go to the old target now, or it would end up in the captured
    // file.
    fflush(stdout);
    // mkstemp writes the final name into this array, so it has to be modifiable, and the same
    // array later serves to read and remove the file.
    char path[] = "/tmp/moxel-stdout-XXXXXX";
    int file = mkstemp(path);
    // Keeps the real standard output open while its descriptor number points at the file.
    int saved = dup(STDOUT_FILENO);
    dup2(file, STDOUT_FILENO);
    action();
    // Without this flush the action's text would still sit in the buffer and come out after the
    // real output is restored.
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(file);
    std::ifstream stream(path, std::ios::binary);
    std::stringstream contents;
    // An empty file inserts nothing and sets the fail bit of the string stream, but str() still
    // gives an empty string, which the silent cases compare with.
    contents << stream.rdbuf();
    unlink(path);
    return contents.str();
}
}  // namespace

TEST(LogMessage, EmptyStackTraceStillPrintsTheTwoLineForm)
{
    LogCapture capture;
    LogMessage("Couldn't load physics", 0, "", 811, kLogModeFatal);
    ASSERT_EQ(1u, capture.Writes().size());
    EXPECT_EQ(kConsoleError, capture.Writes()[0].level);
    // The stack trace part disappears, but the line with a single space stays. The empty file name
    // leaves two spaces before "Line:".
    EXPECT_EQ("Couldn't load physics\n \n(Filename:  Line: 811)\n\n", capture.Writes()[0].text);
}

TEST(LogMessage, ErrorNumberAddsTheErrorPartOnlyWhenNotZero)
{
    struct Case
    {
        int errorNumber;
        const char* expected;
    };
    // Just zero counts as no error number; a negative one is printed with its sign.
    const Case cases[] = {
        {5, "Disk full\n \n(Error: 5 Filename: File.cpp Line: 12)\n\n"},
        {0, "Disk full\n \n(Filename: File.cpp Line: 12)\n\n"},
        {-3, "Disk full\n \n(Error: -3 Filename: File.cpp Line: 12)\n\n"},
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        LogMessage("Disk full", c.errorNumber, "File.cpp", 12, kLogModeError);
        ASSERT_EQ(1u, capture.Writes().size());
        EXPECT_EQ(c.expected, capture.Writes()[0].text) << "error number " << c.errorNumber;
    }
}

TEST(LogMessage, ModeChoosesTheConsoleLevel)
{
    struct Case
    {
        int mode;
        int level;
    };
    // The mixed modes fix the precedence: the log bit wins over the warning bit, and 0x80 wins
    // over 0x2. A mode with no known bit, such as 0x100 or 0, falls back to the error level.
    const Case cases[] = {
        {kLogModeWarning, kConsoleWarning}, {kLogModeLog | kLogModeWarning, kConsoleLog},
        {0x100, kConsoleError},             {0, kConsoleError},
        {kLogModeScriptCheck, kConsoleLog}, {kLogModeError, kConsoleError},
        {kLogModeLog, kConsoleLog},         {kLogModeFatal, kConsoleError},
        {kLogModeScriptLog, kConsoleLog},   {kLogModeScriptWarning, kConsoleWarning},
        {kLogModeScriptError, kConsoleError}, {kLogModeScriptAssert, kConsoleAssert},
        {kLogModeException, kConsoleLog},   {0x80, kConsoleWarning},
        {0x2, kConsoleAssert},              {0x80 | 0x2, kConsoleWarning},
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        LogMessage("m", 0, "", 0, c.mode);
        ASSERT_EQ(1u, capture.Writes().size());
        EXPECT_EQ(c.level, capture.Writes()[0].level) << "mode 0x" << std::hex << c.mode;
    }
}

// A null message and a null file must give the same text as empty strings.
TEST(LogMessage, NullTextsPrintAsEmpty)
{
    LogCapture capture;
    LogMessage(nullptr, 0, nullptr, 3, kLogModeError);
    ASSERT_EQ(1u, capture.Writes().size());
    EXPECT_EQ("\n \n(Filename:  Line: 3)\n\n", capture.Writes()[0].text);
}

TEST_F(LogMessageGuard, MessageFromInsideTheConsoleHookIsDropped)
{
    // The action stays set during the inner call, so without the guard each write would cause
    // another one without end.
    m_Probe.duringWrite = [] { LogMessage("inner", 0, "", 2, kLogModeError); };
    LogMessage("outer", 0, "", 1, kLogModeError);
    ASSERT_EQ(1u, m_Probe.writes.size());
    EXPECT_EQ("outer\n \n(Filename:  Line: 1)\n\n", m_Probe.writes[0].text);

    // The guard is released afterwards.
    m_Probe.duringWrite = nullptr;
    // A guard left set by the first message would swallow this one and the count would stay at 1.
    LogMessage("next", 0, "", 3, kLogModeError);
    EXPECT_EQ(2u, m_Probe.writes.size());
}

namespace
{
// Stops the second thread's own write from starting a third thread, and so on. Thread start and
// join order the accesses, so a plain bool is enough.
bool g_OtherThreadStarted = false;
}

TEST_F(LogMessageGuard, IsPerThread)
{
    g_OtherThreadStarted = false;
    m_Probe.duringWrite = [] {
        if (g_OtherThreadStarted)
            return;
        g_OtherThreadStarted = true;
        std::thread other([] { LogMessage("other thread", 0, "", 2, kLogModeWarning); });
        // The main thread waits here while still inside its own write, so the other message gets
        // through only if the guard belongs to a thread. The wait also keeps the two threads from
        // using the probe's vector at the same time.
        other.join();
    };
    LogMessage("main thread", 0, "", 1, kLogModeError);
    ASSERT_EQ(2u, m_Probe.writes.size());
    // Index 1, because the main thread's text was recorded before the action ran.
    EXPECT_EQ("other thread\n \n(Filename:  Line: 2)\n\n", m_Probe.writes[1].text);
}

namespace
{
// Checks that the hook receives the caller's original values, then alters every text and the line
// to show which changes reach the console.
void AttachScriptTrace(std::string& message, std::string& postprocessed, std::string& stackTrace, int errorNumber,
                       std::string& file, int* line, int mode, int instanceID)
{
    EXPECT_EQ("Null reference", message);
    EXPECT_EQ(7, errorNumber);
    EXPECT_EQ("Native.cpp", file);
    EXPECT_EQ(kLogModeScriptError, mode);
    EXPECT_EQ(-42, instanceID);
    message = "changed copy";
    postprocessed = "never shown";
    stackTrace = "Game.Update ()\n";
    file = "Game.cs";
    *line = 99;
}
}

TEST(LogMessage, PreprocessHookSuppliesStackTraceFileAndLine)
{
    LogCapture capture;
    SetLogPreprocessHook(&AttachScriptTrace);
    LogMessage("Null reference", 7, "Native.cpp", 10, kLogModeScriptError, -42);
    // Removed before the checks, since a failing ASSERT leaves the function and the hook would
    // stay for later tests.
    SetLogPreprocessHook(nullptr);
    ASSERT_EQ(1u, capture.Writes().size());
    // The new stack trace, file and line are used, while the changed message and post-processed
    // text are not. The error number 7 comes from the caller.
    EXPECT_EQ("Null reference\nGame.Update ()\n \n(Error: 7 Filename: Game.cs Line: 99)\n\n", capture.Writes()[0].text);
}

TEST(LogMessage, DispatchShowsOnlyTheStackTrace)
{
    LogCapture capture;
    // Three different texts go in, so the expected output shows which are used: the message
    // followed by the stack trace, without the post-processed text.
    LogMessageDispatch("Exception", "post-processed", "at Main ()\n", 0, "", 0, kLogModeException, 0, 0, 0);
    ASSERT_EQ(1u, capture.Writes().size());
    EXPECT_EQ(kConsoleLog, capture.Writes()[0].level);
    EXPECT_EQ("Exception\nat Main ()\n \n(Filename:  Line: 0)\n\n", capture.Writes()[0].text);
}

TEST_F(ConsoleOutputHookResult, HookResultDecidesWhetherStandardOutputGetsTheText)
{
    struct Case
    {
        int hookResult;
        const char* expectedStdout;
    };
    const Case cases[] = {{0, ""}, {1, "value 17\n"}};
    for (const Case& c : cases)
    {
        // The probe lives for the whole test, so the writes of the previous case must go for the
        // count of 1 to hold.
        m_Probe.writes.clear();
        m_Probe.result = c.hookResult;
        std::string written = CaptureStandardOutput([] { PrintConsole("value %d\n", 17); });
        EXPECT_EQ(c.expectedStdout, written) << "hook result " << c.hookResult;
        ASSERT_EQ(1u, m_Probe.writes.size());
        EXPECT_EQ(kConsolePlain, m_Probe.writes[0].level);
        EXPECT_EQ("value 17\n", m_Probe.writes[0].text);
    }
}

TEST(ConsoleOutput, WithoutHookTextGoesToStandardOutput)
{
    // With no hook installed, a warning too goes to standard output rather than standard error.
    std::string written = CaptureStandardOutput([] { LogMessage("Plain", 0, "", 4, kLogModeWarning); });
    EXPECT_EQ("Plain\n \n(Filename:  Line: 4)\n\n", written);
}
