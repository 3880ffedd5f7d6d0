// Script invocations: every kind of argument reaching the method, the
// argument count against the parameters, exceptions kept and logged or not,
// the bound of ten arguments, and lookups by name.
#include <gtest/gtest.h>

#include <string>

#include "EngineScriptStandIns.h"
#include "LoadedMonoManager.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Tests/Support/LogCapture.h"

namespace invocationscripts
{
// Receiver's methods write what they were given here, and the tests compare it afterwards. The
// object member is a bare pointer that keeps nothing alive, so it is only good for comparing while
// the object is still held elsewhere.
struct Received
{
    bool flag = false;
    int32_t number = 0;
    float single = 0.0f;
    std::string text;
    ostrac::Object* object = nullptr;
    int64_t wide = 0;
    double timestamp = 0.0;
    int calls = 0;
};
Received& Last()
{
    // One record serves every test in the process. Values stay from one call to the next until the
    // fixture's SetUp resets them.
    static Received received;
    return received;
}

class Receiver : public ostrac::Object
{
public:
    // The test adds its arguments in exactly this order, so a change here must be repeated there
    // and in its expectedKinds. As counter is a reference, the increment reaches the caller's own
    // variable.
    void TakeAll(bool flag, int32_t number, float single, ostrac::String* text, ostrac::Object* object,
                 int64_t wide, standins::NetworkMessageInfo info, int32_t& counter)
    {
        Received& last = Last();
        last.flag = flag;
        last.number = number;
        last.single = single;
        last.text = ScriptingStringToUTF8(text);
        last.object = object;
        last.wide = wide;
        last.timestamp = info.timestamp;
        ++counter;
    }
    void TakeTwo(int32_t a, int32_t b)
    {
        // Counted so that a test can tell a call that was refused from one that ran.
        ++Last().calls;
        // Packs both values so that their order shows: 1 and 2 give 12, while swapped they would
        // give 21.
        Last().number = a * 10 + b;
    }
    void TakeTexts(ostrac::String* first, ostrac::String* second)
    {
        Last().text = ScriptingStringToUTF8(first) + "|" + ScriptingStringToUTF8(second);
    }
    void Fail() { ostrac::Raise<ostrac::ArgumentException>("no luck"); }
    bool Answer() { return true; }
    bool Decline() { return false; }
    int32_t Three() { return 3; }
    static int32_t Twice(int32_t value) { return value * 2; }
};
}  // namespace invocationscripts

// Tests look these methods up by the names registered here, so a method added to Receiver for a
// new test has to be listed as well. "Game.dll" must also be among the assemblies the fixture
// loads.
OSTRAC_CLASS(invocationscripts::Receiver, ostrac::Object, "Game.dll", "Tests", "Receiver")
{
    OSTRAC_METHOD(TakeAll);
    OSTRAC_METHOD(TakeTwo);
    OSTRAC_METHOD(TakeTexts);
    OSTRAC_METHOD(Fail);
    OSTRAC_METHOD(Answer);
    OSTRAC_METHOD(Decline);
    OSTRAC_METHOD(Three);
    OSTRAC_METHOD(Twice);
}

namespace
{
using invocationscripts::Last;
using invocationscripts::Receiver;

class ScriptingInvocationTest : public testing::Test
{
protected:
    void SetUp() override { Last() = {}; }

    // Member order matters: the log capture is built first and destroyed last, so it spans the
    // manager's loading and teardown, and the receiver is created after the manager and released
    // before it.
    LogCapture m_Console{LogCaptureHooks::kConsole};
    LoadedMonoManager m_Manager{{"MoxelEngine.dll", "Game.dll"}};
    ostrac::Ref<ostrac::Object> m_Receiver = ostrac::ClassOf<Receiver>()->Instantiate();
};

TEST_F(ScriptingInvocationTest, EveryKindOfArgumentReachesTheMethod)
{
    ScriptingInvocation invocation(m_Receiver.Get(), "TakeAll");
    ASSERT_NE(nullptr, invocation.method);
    standins::NetworkMessageInfo info{2.5};
    int32_t counter = 7;
    ScriptingArguments& arguments = invocation.Arguments();
    arguments.AddBoolean(true);
    arguments.AddInt(-12);
    arguments.AddFloat(0.25f);
    // The explicit length of 3 keeps the embedded null; a path that treated the text as a C string
    // would deliver only "a".
    arguments.AddString(std::string("a\0b", 3));
    arguments.AddObject(m_Receiver.Get());
    // Too large for 32 bits, so a value narrowed on the way would arrive as 0.
    arguments.AddInt64(int64_t{1} << 40);
    arguments.AddStruct(&info);
    // The address of the local goes in, and the method's increment turns its 7 into the 8 checked
    // at the end.
    arguments.AddValuePointer(&counter);
    // Listed in the order of the Add calls above. The kind numbers do not rise with that order:
    // the 64-bit integer is 8, the struct 6 and the value pointer 5.
    const int32_t expectedKinds[] = {0, 1, 2, 3, 4, 8, 6, 5};
    for (int i = 0; i < arguments.GetCount(); ++i)
        EXPECT_EQ(expectedKinds[i], arguments.GetKind(i)) << i;

    // A copy hands the runtime its own stored values.
    ScriptingInvocation copy = invocation;
    // Emptying the original before the copy runs would expose a copy whose argument pointers still
    // led into the original's storage.
    invocation.Arguments() = ScriptingArguments();
    ASSERT_TRUE(copy.Check());
    copy.InvokeIfChecked();
    EXPECT_EQ(nullptr, copy.exception);
    EXPECT_TRUE(Last().flag);
    EXPECT_EQ(-12, Last().number);
    EXPECT_EQ(0.25f, Last().single);
    EXPECT_EQ(std::string("a\0b", 3), Last().text);
    EXPECT_EQ(m_Receiver.Get(), Last().object);
    EXPECT_EQ(int64_t{1} << 40, Last().wide);
    EXPECT_EQ(2.5, Last().timestamp);
    EXPECT_EQ(8, counter);
}

TEST_F(ScriptingInvocationTest, ArgumentCountsAreMatchedToTheParameters)
{
    // Three arguments for two parameters fail Check until AdjustArgumentCount drops the last one.
    // The call then gets 1 and 2 and records 1 * 10 + 2 = 12.
    ScriptingInvocation three(m_Receiver.Get(), "TakeTwo");
    for (int value : {1, 2, 3})
        three.Arguments().AddInt(value);
    EXPECT_FALSE(three.Check());
    three.AdjustArgumentCount();
    EXPECT_EQ(2, three.Arguments().GetCount());
    three.InvokeIfChecked();
    EXPECT_EQ(12, Last().number);

    // Too few arguments are not filled up. InvokeIfChecked returns null without calling the
    // method, so calls is still 1 from the invocation above, and nothing is logged.
    ScriptingInvocation one(m_Receiver.Get(), "TakeTwo");
    one.Arguments().AddInt(4);
    one.AdjustArgumentCount();
    EXPECT_EQ(nullptr, one.InvokeIfChecked());
    EXPECT_EQ(1, Last().calls);
    EXPECT_TRUE(m_Console.Messages().empty());
}

TEST_F(ScriptingInvocationTest, AnEleventhArgumentIsRefusedAndTheBlockKept)
{
    ScriptingArguments arguments;
    for (int i = 0; i < ScriptingArguments::kMaxArguments; ++i)
        arguments.AddInt(i);
    ScriptingArguments before = arguments;
    // Both calls are refused, and each logs its own message, hence the count of 2 below.
    arguments.AddString("eleventh");
    arguments.AddInt64(11);
    EXPECT_EQ(ScriptingArguments::kMaxArguments, arguments.GetCount());
    EXPECT_EQ(2u, m_Console.Count("A script invocation takes at most 10 arguments"));
    for (int i = 0; i < ScriptingArguments::kMaxArguments; ++i)
    {
        EXPECT_EQ(before.GetKind(i), arguments.GetKind(i));
        // For an integer the slot holds the address of the stored value, so it is read through a
        // pointer to int32_t.
        EXPECT_EQ(i, *static_cast<const int32_t*>(arguments.GetArguments()[i]));
    }
    // The index just past the last argument answers -1 instead of reading beyond the block.
    EXPECT_EQ(-1, arguments.GetKind(ScriptingArguments::kMaxArguments));
}

TEST_F(ScriptingInvocationTest, EachBlockHoldsItsOwnReferenceToEveryStringItPasses)
{
    ScriptingInvocation invocation(m_Receiver.Get(), "TakeTexts");
    ScriptingArguments& arguments = invocation.Arguments();
    arguments.AddString("one");
    arguments.AddString(std::string("two"));
    // Cut back and filled again: the slot passes its new string.
    arguments.LimitCount(1);
    // LimitCount(1) dropped "two", so this string lands in slot 1 again. The slot must pass the
    // new object and not the one it held before.
    arguments.AddString("three");
    auto textAt = [](const ScriptingArguments& block, int index) {
        // A string's slot is the object pointer itself, unlike an integer's slot, which points to
        // the value.
        return static_cast<ostrac::Object*>(block.GetArguments()[index]);
    };
    EXPECT_EQ(1, ostrac::GetObjectReferenceCount(textAt(arguments, 1)));

    ScriptingInvocation copy = invocation;
    // Copying a block shares the string objects and adds a reference to each, so the counts go
    // from 1 to 2.
    ASSERT_EQ(textAt(arguments, 0), textAt(copy.Arguments(), 0));
    EXPECT_EQ(2, ostrac::GetObjectReferenceCount(textAt(copy.Arguments(), 0)));
    EXPECT_EQ(2, ostrac::GetObjectReferenceCount(textAt(copy.Arguments(), 1)));
    // Assigning an empty block gives up the original's references: the counts fall from 2 to 1,
    // and the copy alone keeps the strings alive for the call below.
    invocation.Arguments() = ScriptingArguments();
    EXPECT_EQ(1, ostrac::GetObjectReferenceCount(textAt(copy.Arguments(), 0)));
    EXPECT_EQ(1, ostrac::GetObjectReferenceCount(textAt(copy.Arguments(), 1)));
    ASSERT_TRUE(copy.Check());
    copy.InvokeIfChecked();
    EXPECT_EQ(nullptr, copy.exception);
    EXPECT_EQ("one|three", Last().text);

    // A block assigned to itself keeps its strings.
    ScriptingArguments& same = copy.Arguments();
    // With a count of 1, an assignment that released the old strings before taking the new ones
    // would destroy the very objects it is about to keep.
    copy.Arguments() = same;
    EXPECT_EQ(1, ostrac::GetObjectReferenceCount(textAt(copy.Arguments(), 0)));
}

TEST_F(ScriptingInvocationTest, ExceptionsAreReturnedAndLoggedOnlyWhenAsked)
{
    for (bool logException : {false, true})
    {
        m_Console.Clear();
        ScriptingInvocation invocation(m_Receiver.Get(), "Fail");
        invocation.logException = logException;
        invocation.objectInstanceID = 42;
        ScriptingExceptionPtr thrown = nullptr;
        // The return value is null on a throw, and the exception arrives twice: through the out
        // parameter and in the invocation's own exception member, which holds the reference.
        EXPECT_EQ(nullptr, invocation.InvokeChecked(&thrown));
        ASSERT_NE(nullptr, thrown);
        EXPECT_EQ(thrown, invocation.exception.Get());
        EXPECT_EQ(logException, m_Console.Contains("ArgumentException: no luck")) << logException;
    }
}

TEST_F(ScriptingInvocationTest, BooleanResultsAreReadUnboxedAndFailuresReturnFalse)
{
    struct Case
    {
        const char* method;
        // What InvokeForBoolean itself returns; the value member is only compared when this is
        // true.
        bool returned;
        bool value;
        // Null means that no exception is expected either, as the loop ties the two together.
        const char* logged;
    };
    const Case cases[] = {
        {"Answer", true, true, nullptr},
        {"Decline", true, false, nullptr},
        // Another result type, a call the method cannot take, a throw.
        {"Three", false, false, nullptr},
        {"TakeTwo", false, false, "Parameter count mismatch."},
        {"Fail", false, false, "ArgumentException: no luck"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.method);
        m_Console.Clear();
        // A count of -1 accepts any number of parameters, so TakeTwo is found here and its
        // mismatch appears only when it is invoked without arguments.
        ScriptingInvocationNoArgs invocation(FindScriptingMethod(ostrac::ClassOf<Receiver>(), c.method, -1, 0));
        invocation.target = m_Receiver.Get();
        // Starts as the opposite of the expected value, so a result that was never written cannot
        // pass for a correct one.
        bool value = !c.value;
        ScriptingExceptionPtr thrown = nullptr;
        EXPECT_EQ(c.returned, invocation.InvokeForBoolean(&value, &thrown));
        if (c.returned)
        {
            EXPECT_EQ(c.value, value);
        }
        EXPECT_EQ(c.logged != nullptr, thrown != nullptr);
        EXPECT_EQ(thrown, invocation.exception.Get());
        if (c.logged != nullptr)
        {
            EXPECT_TRUE(m_Console.Contains(c.logged));
        }
    }
}

TEST_F(ScriptingInvocationTest, MethodsAreFoundByClassAndByNames)
{
    // Twice is static, so this invocation needs no target.
    ScriptingInvocation byNames("Game.dll", "Tests", "Receiver", "Twice");
    ASSERT_NE(nullptr, byNames.method);
    byNames.Arguments().AddInt(21);
    // The reference must outlive the read below, because the unboxed pointer leads into the boxed
    // result.
    ScriptingObjectRef result = byNames.Invoke();
    ASSERT_TRUE(result);
    EXPECT_EQ(42, *static_cast<const int32_t*>(ScriptingUnboxValue(result.Get())));

    // A missing class and a missing method both leave the method member null, which callers can
    // test before invoking.
    EXPECT_EQ(nullptr, ScriptingInvocation("Game.dll", "Tests", "Missing", "Twice").method);
    EXPECT_EQ(nullptr, ScriptingInvocation(ostrac::ClassOf<Receiver>(), "Missing").method);

    ScriptingInvocation answer(ostrac::ClassOf<Receiver>(), "Answer");
    // An invocation built from a class has no object yet; an instance method needs its target set
    // before the call.
    answer.target = m_Receiver.Get();
    EXPECT_TRUE(answer.InvokeBoolean());
    ScriptingInvocation failing(m_Receiver.Get(), "Fail");
    failing.logException = false;
    // InvokeBoolean gives false for a throw as well, so its result alone does not tell a failure
    // from a method that answered false.
    EXPECT_FALSE(failing.InvokeBoolean());
    ScriptingInvocationNoArgs noArgs(answer.method);
    noArgs.target = m_Receiver.Get();
    EXPECT_TRUE(noArgs.Check());
    EXPECT_TRUE(noArgs.InvokeBoolean());
}
}  // namespace
