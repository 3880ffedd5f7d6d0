// Debug as scripts see it: texts of null messages, the log mode of each
// level (other levels as assertions), the context object's instance ID,
// message texts that look like formats, C++ script code's ordered formats,
// and logged exceptions.
#include <gtest/gtest.h>

#include "Managed/Engine/Debug.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Tests/Runtime/Bindings/BindingTestFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using MoxelEngine::Debug;
using ostrac::Ref;

// Typed as an object so that the null is taken as a message; Debug::Log also accepts a format
// text, which a bare nullptr could be confused with.
constexpr ostrac::Object* kNullMessage = nullptr;

// Callers pass the result's Get() directly into a call. That works because the temporary reference
// lives until the end of the full expression, so the pointer must not be stored beyond it.
Ref<ostrac::String> Text(const char* text) { return ostrac::String::Create(text); }

// Adds a log capture to the binding fixture. Logged() expects a single entry, so a test that logs
// repeatedly has to clear the capture in between.
class DebugScriptTest : public BindingTest
{
protected:
    // The only entry logged; a failure when there is not exactly one.
    LogCapture::Entry Logged() const
    {
        const std::vector<LogCapture::Entry> entries = m_Log.Entries();
        EXPECT_EQ(1u, entries.size());
        // EXPECT_EQ does not leave the function, so an empty log still needs something to return;
        // a blank entry lets the test go on without reading from an empty vector.
        return entries.empty() ? LogCapture::Entry{} : entries.back();
    }

    LogCapture m_Log;
};

TEST_F(DebugScriptTest, NullMessagesPrintNullWithoutContextAndRaiseWithIt)
{
    Ref<MoxelEngine::GameObject> context = Create("Context");
    struct Case
    {
        const char* name;
        std::function<void()> log;
        RaisedException raised;
    };
    // The outcome depends on the level as well as the context: Log prints "Null" either way,
    // LogWarning raises either way, and LogError raises only when a context is given.
    const Case cases[] = {
        {"Log", [] { Debug::Log(kNullMessage); }, kNothingRaised},
        {"LogError", [] { Debug::LogError(kNullMessage); }, kNothingRaised},
        {"LogWarning", [] { Debug::LogWarning(kNullMessage); }, kNullReference},
        {"Log with context", [&] { Debug::Log(kNullMessage, context.Get()); }, kNothingRaised},
        {"LogWarning with context", [&] { Debug::LogWarning(kNullMessage, context.Get()); }, kNullReference},
        {"LogError with context", [&] { Debug::LogError(kNullMessage, context.Get()); }, kNullReference},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, since both the single-entry check and the nothing-logged check
        // look at the whole capture.
        m_Log.Clear();
        EXPECT_EQ(c.raised, RaisedBy(c.log)) << c.name;
        if (c.raised == kNothingRaised)
            EXPECT_EQ("Null", Logged().message) << c.name;
        else
            EXPECT_TRUE(m_Log.Entries().empty()) << c.name << ": nothing is logged before the exception";
    }
}

TEST_F(DebugScriptTest, EachLevelHasItsModeAndOtherLevelsAreAssertions)
{
    struct Case
    {
        int32_t level;
        int mode;
    };
    // Levels 0, 1 and 2 map to log, warning and error, and 7 to assertion. The values 3 and -1
    // stand for levels without a mode of their own, which end up as assertions too.
    const Case cases[] = {
        {0, kLogModeScriptLog},     {1, kLogModeScriptWarning}, {2, kLogModeScriptError},
        {7, kLogModeScriptAssert},  {3, kLogModeScriptAssert},  {-1, kLogModeScriptAssert},
    };
    for (const Case& c : cases)
    {
        m_Log.Clear();
        // Called directly because the public methods fix the level themselves, and the test needs
        // arbitrary ones.
        Debug::Internal_Log(c.level, Text("level").Get(), nullptr);
        const LogCapture::Entry entry = Logged();
        EXPECT_EQ(c.mode, entry.mode) << c.level;
        EXPECT_EQ("level", entry.message) << c.level;
    }
}

TEST_F(DebugScriptTest, TheContextObjectsInstanceIdGoesWithTheMessage)
{
    Ref<MoxelEngine::GameObject> context = Create("Context");
    Debug::LogWarning(Text("look here").Get(), context.Get());
    EXPECT_EQ(context->GetInstanceID(), Logged().instanceID);
    EXPECT_EQ(kLogModeScriptWarning, Logged().mode);

    // Without this the warning above would still be captured and Logged() would count two entries.
    m_Log.Clear();
    Debug::Log(Text("nowhere").Get());
    // Zero is the instance ID of a message logged with no context object.
    EXPECT_EQ(0, Logged().instanceID);
}

TEST_F(DebugScriptTest, MessagesAreTextsNeverFormats)
{
    // If the text were used as a printf format, %s would read an argument that was never passed
    // and %n would write through one. It has to come out character for character.
    Debug::Log(Text("100% %s %n done").Get());
    EXPECT_EQ("100% %s %n done", Logged().message);
}

TEST_F(DebugScriptTest, AnOrderedFormatLogsItsValuesAsOneScriptMessage)
{
    // Each {} takes the next value in order, a script string and then an integer, and the result
    // is one entry at the ordinary log level.
    Debug::Log("{} serves counter {}", Text("Clerk"), int32_t{2});
    EXPECT_EQ("Clerk serves counter 2", Logged().message);
    EXPECT_EQ(kLogModeScriptLog, Logged().mode);
}

TEST_F(DebugScriptTest, AValueMessagePrintsItsText)
{
    const int32_t answer = 42;
    // Boxing takes the value's class and its address and yields an object, which is what lets a
    // plain integer be passed as a message.
    Ref<ostrac::Object> boxed = ostrac::BoxValue(ostrac::ClassOf<int32_t>(), &answer);
    Debug::Log(boxed.Get());
    EXPECT_EQ("42", Logged().message);
}

TEST_F(DebugScriptTest, ExceptionsAreLoggedWithTheirClassAndMessage)
{
    Ref<MoxelEngine::GameObject> context = Create("Context");
    Ref<ostrac::Exception> exception =
        ostrac::Exception::Create(ostrac::ClassOf<ostrac::InvalidOperationException>(), "went wrong");
    // Logged once with a context and once without; both must produce the same text, the class name
    // without its namespace followed by the message, which makes the count two.
    Debug::LogException(exception.Get(), context.Get());
    Debug::LogException(exception.Get());
    // Exceptions go straight to the dispatch, past the hook that sees instance IDs.
    EXPECT_EQ(2u, m_Log.Count("InvalidOperationException: went wrong"));
}

TEST_F(DebugScriptTest, DrawLineDoesNothingAndTheDebugFlagIsReadable)
{
    Debug::DrawLine(MoxelEngine::Vector3(0, 0, 0), MoxelEngine::Vector3(1, 1, 1), MoxelEngine::Color(1, 0, 0, 1));
    EXPECT_TRUE(m_Log.Entries().empty());
    EXPECT_FALSE(Debug::isDebugBuild()) << "no build settings: not a debug build";
}
}  // namespace
