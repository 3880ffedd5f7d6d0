// The engine's stack-trace texts: the script stack in the engine's format,
// the clean-up of the runtime's text, exceptions with their inner chain,
// and the engine exception's defaults.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Engine/MoxelException.h"
#include "Managed/Engine/StackTraceUtility.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/StackTrace.h"

namespace store
{
using MoxelEngine::StackTraceUtility;

// A script whose methods the tests run through the runtime, so that they
// are on the script stack.
class Shelf : public ostrac::Object
{
public:
    // Takes the trace from inside the running method. The parameters are unused; they are there to
    // appear in the printed signature.
    void Restock(int32_t, ostrac::String*) { seen = StackTraceUtility::ExtractStackTrace(); }
    // Runs Restock as a method whose source is known.
    void Inspect()
    {
        // Adds a frame with a path and a line on top of the one the runtime pushes for the call
        // itself, so Inspect is on the stack twice until this scope ends.
        ostrac::ScopedStackFrame frame(ostrac::ClassOf<Shelf>()->FindMethod("Inspect", 0, 0), "/project/Shelf.cs", 12);
        // A plain C++ call, not one through the runtime, so Restock gets no frame of its own and
        // is absent from the expected trace.
        Restock(1, nullptr);
    }
    void Fail() { ostrac::Raise<ostrac::InvalidOperationException>("shelf is empty"); }
    // Keeps the trace past the end of the call, when the frames it describes are gone.
    ostrac::Ref<ostrac::String> seen;
};
}  // namespace store

// RunOnShelf finds methods by name and parameter count, so a method the tests run has to be listed
// here. The namespace and class name given here are what the traces print as "Store.Shelf".
OSTRAC_CLASS(store::Shelf, ostrac::Object, "Store.dll", "Store", "Shelf")
{
    OSTRAC_METHOD(Restock);
    OSTRAC_METHOD(Inspect);
    OSTRAC_METHOD(Fail);
}

namespace
{
using MoxelEngine::MoxelException;
using MoxelEngine::StackTraceUtility;

// Runs the shelf's method through the runtime; the exception it threw, if any.
ostrac::Ref<ostrac::Exception> RunOnShelf(store::Shelf& shelf, const char* method, void* const* arguments = nullptr,
                                   int32_t count = 0)
{
    ostrac::Ref<ostrac::Exception> thrown;
    // The count both picks the method and gives the length of the arguments array. thrown stays
    // empty when the method returns normally.
    ostrac::Invoke(ostrac::ClassOf<store::Shelf>()->FindMethod(method, count, 0), &shelf, arguments, count, &thrown);
    return thrown;
}

std::string Postprocess(const char* text, bool strip)
{
    // A null text is passed on as a null string, so that the table can test that case too. The
    // temporary string lives until the whole call has finished, which keeps the raw pointer valid.
    ostrac::Ref<ostrac::String> result = StackTraceUtility::PostprocessStacktrace(
        text != nullptr ? ostrac::String::Create(text).Get() : nullptr, strip);
    return ostrac::Utf8(result.Get());
}

class StackTraceUtilityTest : public testing::Test
{
protected:
    // The project folder is static and would carry over into the next test, where it would shorten
    // paths that are expected in full.
    void TearDown() override { StackTraceUtility::SetProjectFolder(nullptr); }
};

TEST_F(StackTraceUtilityTest, TheScriptStackReadsInTheEngineFormatWithoutTheUtility)
{
    ostrac::Ref<store::Shelf> shelf = ostrac::New<store::Shelf>();
    int32_t count = 3;
    ostrac::Ref<ostrac::String> label = ostrac::String::Create("novels");
    // A value type is passed by the address of its value, a reference type as the object pointer
    // itself, hence &count beside label.Get().
    void* arguments[] = {&count, label.Get()};
    ASSERT_FALSE(RunOnShelf(*shelf, "Restock", arguments, 2));
    // Parameter types print without a namespace. The frame has no source, so there is no "(at
    // ...)" part.
    EXPECT_EQ("Store.Shelf:Restock(Int32, String)\n", ostrac::Utf8(shelf->seen.Get()));

    // The folder ends with its slash, so cutting it from "/project/Shelf.cs" leaves "Shelf.cs"
    // with no leading slash.
    StackTraceUtility::SetProjectFolder(ostrac::String::Create("/project/").Get());
    ASSERT_FALSE(RunOnShelf(*shelf, "Inspect"));
    // Innermost first: the frame Inspect added, with its source, and then the runtime's frame for
    // the same call, without one.
    EXPECT_EQ("Store.Shelf:Inspect() (at Shelf.cs:12)\nStore.Shelf:Inspect()\n", ostrac::Utf8(shelf->seen.Get()));

    // Called from outside any script method, the stack is empty.
    EXPECT_EQ("", ostrac::Utf8(StackTraceUtility::ExtractStackTrace().Get()));
}

TEST_F(StackTraceUtilityTest, PostprocessingCleansTheRuntimesLines)
{
    // The first rows cover single lines: "at" and the [0x...] offset go, "in file:line" becomes
    // "(at file:line)", an unknown file leaves no location, and backslashes turn into slashes.
    // Wrapper, unmanaged and unknown-method lines vanish. RenderGameViewCameras ends the trace, so
    // Game.Late after it is lost as well. A line with just an offset leaves an empty line unless
    // stripping is on.
    const struct
    {
        const char* raw;
        bool strip;
        const char* cleaned;
    } cases[] = {
        {"  at Foo.Bar () [0x00012] in /src/Foo.cs:42", false, "Foo.Bar () (at /src/Foo.cs:42)\n"},
        {"at Foo.Bar ()  in <filename unknown>:0", false, "Foo.Bar ()\n"},
        {"  at Store.Shelf:Fail ()  in C:\\src\\Shelf.cs:7", false, "Store.Shelf:Fail () (at C:/src/Shelf.cs:7)\n"},
        {"\n   \nin (unmanaged) 0x1234\n", true, ""},
        {"at (wrapper managed-to-native) Foo.Bar ()\nat (wrapper delegate-invoke) X\nat <0x00000> <unknown method>",
         false, ""},
        {nullptr, true, ""},
        // Stripping: of two engine frames in a row the first goes; an engine
        // frame above a script frame loses its location.
        {"MoxelEngine.Debug:Log (Object) (at a.cs:1)\nMoxelEngine.MonoBehaviour:print (Object) (at b.cs:2)\n"
         "Game.Player:Update () (at Player.cs:3)",
         true, "MoxelEngine.MonoBehaviour:print (Object)\nGame.Player:Update () (at Player.cs:3)\n"},
        {"MoxelEngine.Debug:Log (Object) (at a.cs:1)\nGame.Player:Update ()", false,
         "MoxelEngine.Debug:Log (Object) (at a.cs:1)\nGame.Player:Update ()\n"},
        {"Game.Player:Update ()\nMoxelEditor.EditorGUIUtility:RenderGameViewCameras ()\nGame.Late ()", true,
         "Game.Player:Update ()\n"},
        {"[0x0001]\nGame.Player:Update ()", true, "Game.Player:Update ()\n"},
        {"[0x0001]\nGame.Player:Update ()", false, "\nGame.Player:Update ()\n"},
    };
    for (const auto& test : cases)
    {
        // One row has a null text, so the trace message needs a printable one in its place.
        SCOPED_TRACE(test.raw != nullptr ? test.raw : "(null)");
        EXPECT_EQ(test.cleaned, Postprocess(test.raw, test.strip));
    }
}

TEST_F(StackTraceUtilityTest, PostprocessingRemovesTheProjectFolder)
{
    StackTraceUtility::SetProjectFolder(ostrac::String::Create("/home/dev/game/").Get());
    // The folder goes and the rest of the path stays relative to it, while the double space before
    // "in" is reduced to one.
    EXPECT_EQ("Game.Player:Update () (at Assets/Player.cs:3)\n",
              Postprocess("at Game.Player:Update ()  in /home/dev/game/Assets/Player.cs:3", true));
}

TEST_F(StackTraceUtilityTest, SystemFramesAreRecognisedByTheirNamespace)
{
    // The namespace counts with its dot: "MoxelEngineExtras.Tool" starts with the same letters as
    // MoxelEngine but is no system frame. An empty line is none either.
    const struct
    {
        const char* frame;
        bool system;
    } cases[] = {
        {"MoxelEngine.Transform:Find (String)", true}, {"System.String:Concat ()", true},
        {"MoxelEditor.Menu:Open ()", true},          {"Boo.Lang.Runtime:Call ()", true},
        {"MoxelScript.Lang.Array:Add ()", true},     {"Game.Player:Update ()", false},
        {"MoxelEngineExtras.Tool:Run ()", false},    {"", false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.frame);
        EXPECT_EQ(test.system, StackTraceUtility::IsSystemStacktraceType(ostrac::String::Create(test.frame).Get()));
    }
}

// The message and trace the engine reads from an exception.
struct ExtractedText
{
    std::string message;
    std::string stackTrace;
};

ExtractedText Extract(ostrac::Object* exception)
{
    ostrac::Ref<ostrac::String> message;
    ostrac::Ref<ostrac::String> stackTrace;
    // Hands both texts back through its reference parameters. They are copied into std::string
    // below, so the result does not depend on these local Refs.
    StackTraceUtility::ExtractStringFromExceptionInternal(exception, message, stackTrace);
    return {ostrac::Utf8(message.Get()), ostrac::Utf8(stackTrace.Get())};
}

// Writes the trace into the exception by hand instead of throwing it, so the expected text does
// not depend on what is on the script stack.
ostrac::Ref<ostrac::Exception> ExceptionWithTrace(ostrac::Class* klass, const char* message, const char* trace,
                                                  ostrac::Exception* inner = nullptr)
{
    ostrac::Ref<ostrac::Exception> exception = ostrac::Exception::Create(klass, message, inner);
    exception->m_StackTrace = ostrac::String::Create(trace);
    return exception;
}

TEST_F(StackTraceUtilityTest, AnInnerExceptionGivesTheMessageAndComesFirstInTheTrace)
{
    ostrac::Ref<ostrac::Exception> inner = ExceptionWithTrace(ostrac::ClassOf<ostrac::InvalidOperationException>(),
                                                              "shelf is empty", "  at Store.Shelf:Fail ()");
    ostrac::Ref<ostrac::Exception> outer =
        ExceptionWithTrace(ostrac::ClassOf<MoxelException>(), "restock failed", "  at Store.Shop:Open ()", inner.Get());
    const ExtractedText extracted = Extract(outer.Get());
    // The message is the inner exception's, the root cause, and not that of the exception passed
    // in.
    EXPECT_EQ("InvalidOperationException: shelf is empty", extracted.message);
    // The inner trace comes first, then a "Rethrow as" line with the outer class and message, then
    // the outer trace. Each part ends with a line break.
    EXPECT_EQ("  at Store.Shelf:Fail ()\nRethrow as MoxelException: restock failed\n  at Store.Shop:Open ()\n",
              extracted.stackTrace);
    // The one-string form is the same two texts with a line break between them.
    EXPECT_EQ(extracted.message + "\n" + extracted.stackTrace,
              ostrac::Utf8(StackTraceUtility::ExtractStringFromException(outer.Get()).Get()));
}

TEST_F(StackTraceUtilityTest, ABlankMessageLeavesTheClassName)
{
    ostrac::Ref<ostrac::Exception> blank =
        ExceptionWithTrace(ostrac::ClassOf<ostrac::ArgumentException>(), " \t ", "  at Store.Shelf:Fail ()");
    const ExtractedText extracted = Extract(blank.Get());
    // A message of just spaces and tabs counts as blank, and the colon that would come before it
    // goes too.
    EXPECT_EQ("ArgumentException", extracted.message);
    EXPECT_EQ("  at Store.Shelf:Fail ()\n", extracted.stackTrace);
}

TEST_F(StackTraceUtilityTest, AThrownExceptionCarriesTheStackItWasThrownFrom)
{
    ostrac::Ref<store::Shelf> shelf = ostrac::New<store::Shelf>();
    ostrac::Ref<ostrac::Exception> thrown = RunOnShelf(*shelf, "Fail");
    ASSERT_TRUE(thrown);
    // The trace is filled in by the throw itself; no test code writes it. The runtime's form has a
    // leading "  at " and no final line break, and the next line shows that postprocessing changes
    // both.
    EXPECT_EQ("  at Store.Shelf:Fail ()", ostrac::Utf8(thrown->GetStackTrace()));
    EXPECT_EQ("Store.Shelf:Fail ()\n", Postprocess(ostrac::Utf8(thrown->GetStackTrace()).c_str(), true));
}

TEST_F(StackTraceUtilityTest, TheInnerChainIsReadToAFixedDepthAndSaysSo)
{
    // A chain longer than the bound, and one that loops on itself.
    ostrac::Ref<ostrac::Exception> chain;
    // Each new exception wraps the one before, so "0" is innermost. With a bound of 32 there are
    // 40, and "39" is outermost.
    for (int i = 0; i < StackTraceUtility::kMaxInnerExceptionDepth + 8; ++i)
        chain = ExceptionWithTrace(ostrac::ClassOf<ostrac::Exception>(), std::to_string(i).c_str(), "  at X:Y ()",
                                   chain.Get());
    const ExtractedText deep = Extract(chain.Get());
    // Reading starts at 39 and takes 32 exceptions, 39 down to 8. The message comes from the last
    // one read, so it is 8 and not the innermost 0.
    EXPECT_EQ("Exception: 8", deep.message);
    // A position of 0 puts the note at the very start, where the deepest part of the trace
    // belongs.
    EXPECT_EQ(0u, deep.stackTrace.find("(inner exceptions deeper than 32 left out)\n"));

    ostrac::Ref<ostrac::Exception> loop = ExceptionWithTrace(ostrac::ClassOf<ostrac::Exception>(), "again", "  at X:Y ()");
    // The exception is now its own inner exception, so the chain has no end and reading it stops
    // at the depth bound alone.
    loop->m_InnerException = loop;
    const ExtractedText looped = Extract(loop.Get());
    // Takes the self-reference away as soon as the texts have been read, before the checks, so the
    // cycle is gone when the test ends.
    loop->m_InnerException = nullptr;
    EXPECT_EQ("Exception: again", looped.message);
    EXPECT_NE(std::string::npos, looped.stackTrace.find("(inner exceptions deeper than 32 left out)\n"));
}

TEST_F(StackTraceUtilityTest, WhatIsNoExceptionIsRefused)
{
    // A null and an object of another class are refused with the same exception class but
    // different messages. The messages are compared letter for letter.
    const struct
    {
        ostrac::Ref<ostrac::Object> argument;
        const char* message;
    } cases[] = {
        {nullptr, "ExtractStringFromExceptionInternal called with null exception"},
        {ostrac::String::Create("oops"),
         "ExtractStringFromExceptionInternal called with an exceptoin that was not of type System.Exception"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.message);
        ostrac::Ref<ostrac::Exception> thrown;
        // Extract raises before it has a text to return; CallScript catches that and puts the
        // exception into thrown, so the lambda's result is not used.
        ostrac::CallScript([&] { return Extract(test.argument.Get()).message; }, &thrown);
        // Ends the test here if nothing was thrown, since the next lines read the exception.
        ASSERT_TRUE(thrown);
        EXPECT_EQ(ostrac::ClassOf<ostrac::ArgumentException>(), thrown->GetClass());
        EXPECT_EQ(test.message, ostrac::Utf8(thrown->GetMessage()));
    }
}

TEST(MoxelException, DefaultsToTheEngineMessageAndResultCode)
{
    constexpr int32_t kResult = -2147467261;
    ostrac::Ref<MoxelException> plain = MoxelException::Create();
    // Create without arguments supplies this text; the calls below show that a message of the
    // caller's own replaces it.
    EXPECT_EQ("A Moxel Runtime error occurred!", ostrac::Utf8(plain->GetMessage()));
    EXPECT_EQ(kResult, plain->m_HResult);

    ostrac::Ref<MoxelException> inner = MoxelException::Create("inner");
    ostrac::Ref<MoxelException> outer = MoxelException::Create("Transform child out of bounds", inner.Get());
    EXPECT_EQ("Transform child out of bounds", ostrac::Utf8(outer->GetMessage()));
    EXPECT_EQ(inner.Get(), outer->GetInnerException());
    // A custom message and an inner exception leave the result code at its default.
    EXPECT_EQ(kResult, outer->m_HResult);

    // Made by the runtime, as the engine raises it.
    ostrac::Ref<ostrac::Exception> raised =
        ostrac::Exception::Create(ostrac::ClassOf<MoxelException>(), "GameObject has undefined tag!");
    // This exception was made from its class and not through MoxelException::Create, and still has
    // the code. Setting the code in Create alone would therefore not be enough.
    EXPECT_EQ(kResult, raised->m_HResult);
}
}  // namespace
