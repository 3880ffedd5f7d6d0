// Exceptions raised by the glue inside script code are caught at the
// engine's boundary with their class and message; caught exceptions are read
// back into the exception record.
#include <gtest/gtest.h>

#include <string>

#include "Tests/Support/LogCapture.h"
#include "EngineScriptStandIns.h"
#include "LoadedMonoManager.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
using RaiseFunction = void (*)();

// What an internal call does when it raises; the boundary is the runtime's.
ostrac::Ref<ostrac::Exception> CatchAtBoundary(RaiseFunction raise)
{
    ostrac::Ref<ostrac::Exception> exception;
    // The Ref keeps the caught exception alive after the script call has ended, so a test can
    // still read its class, message and stack trace. It starts out empty, which is how a raise
    // that throws nothing shows up in the ASSERT_TRUE checks.
    ostrac::CallScript([&] { raise(); }, &exception);
    return exception;
}

struct RaiseCase
{
    RaiseFunction raise;
    const char* nameSpace;
    const char* className;
    const char* message;
};

TEST(ScriptingExceptions, EachRaiseThrowsItsClassWithTheFormattedMessage)
{
    // Lambdas without captures convert to RaiseFunction; one that captured a local would not
    // compile in this table. The last two rows pass a null pointer and an integer zero, and both
    // must give the "(null)" message.
    const RaiseCase cases[] = {
        {[] { RaiseNullException(); }, "System", "NullReferenceException", ""},
        {[] { RaiseNullExceptionWithMessage("%s is gone", "camera"); }, "System", "NullReferenceException",
         "camera is gone"},
        {[] { RaiseArgumentException("index %d", 7); }, "System", "ArgumentException", "index 7"},
        {[] { RaiseSecurityException("denied"); }, "System.Security", "SecurityException", "denied"},
        {[] { RaiseScriptingException("System", "InvalidOperationException", "%s", "busy"); }, "System",
         "InvalidOperationException", "busy"},
        {[] { CheckNullAndRaise(static_cast<void*>(nullptr)); }, "System", "NullReferenceException", "(null)"},
        {[] { CheckNullAndRaise(0); }, "System", "NullReferenceException", "(null)"},
    };
    for (const RaiseCase& c : cases)
    {
        SCOPED_TRACE(c.className);
        ostrac::Ref<ostrac::Exception> exception = CatchAtBoundary(c.raise);
        ASSERT_TRUE(exception);
        EXPECT_STREQ(c.nameSpace, exception->GetClass()->GetNamespace());
        EXPECT_STREQ(c.className, exception->GetClass()->GetName());
        // ScriptingStringToUTF8 gives a std::string, so EXPECT_EQ compares the text here. The two
        // names above are plain C strings and need EXPECT_STREQ, as EXPECT_EQ would compare their
        // addresses.
        EXPECT_EQ(c.message, ScriptingStringToUTF8(exception->GetMessage()));
    }
    // A value other than zero is handed back unchanged. This call runs outside CatchAtBoundary, so
    // nothing here would catch a raise.
    EXPECT_EQ(5, CheckNullAndRaise(5));
}

TEST(ScriptingExceptions, EngineExceptionsComeFromTheFirstAssemblyAndLongMessagesAreCut)
{
    LogCapture console{LogCaptureHooks::kConsole};
    LoadedMonoManager manager({"MoxelEngine.dll"});
    // The temporary string lives until the raise has returned or thrown, so its c_str() stays
    // valid while the message is formatted.
    ostrac::Ref<ostrac::Exception> exception =
        CatchAtBoundary([] { RaiseEngineException("%s", std::string(6000, 'x').c_str()); });
    ASSERT_TRUE(exception);
    EXPECT_EQ(ostrac::ClassOf<standins::MoxelException>(), exception->GetClass());
    // The 6000 characters must exceed kScriptingExceptionMessageSize for the cut to be tested. One
    // less than the size is kept, which leaves room for the terminating null.
    EXPECT_EQ(std::string(kScriptingExceptionMessageSize - 1, 'x'), ScriptingStringToUTF8(exception->GetMessage()));
}

TEST(ScriptingExceptions, TheRecordComesFromStackTraceUtilityOrTheExceptionItself)
{
    LogCapture console{LogCaptureHooks::kConsole};
    ostrac::Ref<ostrac::Exception> exception = CatchAtBoundary([] { RaiseArgumentException("bad value"); });
    exception->m_StackTrace = ostrac::String::Create("at Native ()");

    // No script manager: the exception's own texts.
    ScriptingExceptionInfo bare;
    ExtractScriptingExceptionInformation(exception.Get(), bare);
    EXPECT_EQ("bad value", bare.message);
    EXPECT_EQ("at Native ()", bare.rawStackTrace);

    // Must come after the bare extraction above: with a manager loaded, the same exception yields
    // "at Game.Fail ()" instead of "at Native ()".
    LoadedMonoManager manager({"MoxelEngine.dll"});
    ScriptingExceptionInfo info;
    ExtractScriptingExceptionInformation(exception.Get(), info);
    EXPECT_EQ("bad value", info.message);
    EXPECT_EQ("at Game.Fail ()", info.rawStackTrace);
    EXPECT_EQ("post:at Game.Fail ()", info.stackTrace);
    EXPECT_EQ(0, info.errorNumber);
    EXPECT_EQ("currently not available on ostrac", info.file);
    EXPECT_EQ(-1, info.line);

    // The switch outlives this test's locals, so it is turned off again right after the one call
    // that needs it, before any expectation is checked.
    standins::Answers().extractStringThrows = true;
    ScriptingExceptionInfo untouched;
    // A preset text shows that a failed extraction leaves the record's message as it was instead
    // of clearing it.
    untouched.message = "before";
    ExtractScriptingExceptionInformation(exception.Get(), untouched);
    standins::Answers().extractStringThrows = false;
    EXPECT_EQ("before", untouched.message);
    EXPECT_TRUE(console.Contains("Couldn't extract exception string from exception (another exception of class "
                                 "'InvalidOperationException' was thrown while processing the stack trace)"));
}

TEST(ScriptingExceptions, ALoggedExceptionReportsClassMessageAndStackTrace)
{
    LogCapture console{LogCaptureHooks::kConsole};
    ostrac::Ref<ostrac::Exception> exception = CatchAtBoundary([] { RaiseArgumentException("bad value"); });
    LogScriptingException(exception.Get(), " (while loading)", 0);
    // Null is accepted for both the exception and the suffix, and is reported with a message of
    // its own.
    LogScriptingException(nullptr, nullptr, 0);
    EXPECT_TRUE(console.Contains("ArgumentException: bad value (while loading)"));
    EXPECT_TRUE(console.Contains("A null exception was reported"));
}
}  // namespace
