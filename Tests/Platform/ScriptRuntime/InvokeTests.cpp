// Invoking script methods from engine code: arguments by reference and by
// address, results, virtual and interface resolution, the exception slot,
// calls refused at the boundary, and thread attachment.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Invoke.h"
#include "Platform/ScriptRuntime/Method.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/Thread.h"
#include "Platform/ScriptRuntime/ValueOps.h"
#include "TestScriptClasses.h"

namespace calls
{
using ostrac::Ref;
using ostrac::String;

// Empty because the interface's method exists only in its registration below. Greeter does not
// derive from this type in C++; the link is made by Implements.
struct IGreeter
{
};

// None of these methods is virtual in C++. Which one runs for an object is decided by the
// registered class and method name, so a method takes part only if its class registers it.
class Greeter : public ostrac::Object
{
public:
    Ref<String> Greet(Ref<String> name)
    {
        // The UTF-8 result is a temporary that lasts until the end of the full expression, so its
        // characters are copied into a std::string while it is still alive.
        return String::Create(("Hello, " + std::string(ostrac::StringToUtf8(name.Get()).c_str())).c_str());
    }
    Ref<String> Describe() { return String::Create("greeter"); }
    int32_t Add(int32_t a, int32_t b) { return a + b; }
    testscripts::Vector3 Twice(testscripts::Vector3 v) { return {v.x * 2, v.y * 2, v.z * 2}; }
    // The non-const reference is what makes this a by-reference parameter to the runtime, and also
    // what rules out a direct call.
    void Move(testscripts::Vector3& position) { position.x += 1.0f; }
    // Tells a null reference from a real object, so a test can see that null arrived as null.
    bool Holds(Ref<testscripts::Texture> texture) { return static_cast<bool>(texture); }
    void Fail() { ostrac::Raise<testscripts::MoxelException>("Texture 'Logo' is not readable"); }
    void FailInCpp() { throw std::runtime_error("plain C++ failure"); }
    static int32_t Answer() { return 42; }
    int32_t Remembered() { return rememberedCount; }
    // Has no OSTRAC_METHOD line, so a lookup by name must not find it.
    void Secret() {}
    // Returns nothing and takes one value and one const reference, which is the shape a direct
    // call accepts. The fields it fills let two ways of calling be compared.
    void Remember(int32_t count, const Ref<String>& name)
    {
        rememberedCount = count;
        rememberedName = name;
    }
    static void Tally(int32_t amount) { s_Tally += amount; }

    int32_t rememberedCount = 0;
    Ref<String> rememberedName;
    // Static, so it keeps its total from one test to the next. Tests compare against a value read
    // beforehand, not against zero.
    static inline int32_t s_Tally = 0;
};

// Greet and Describe hide the base versions; they do not override them in C++. A call through a
// Greeter reference in C++ would still run the base method, while the runtime picks these by the
// object's class.
class LoudGreeter : public Greeter
{
public:
    Ref<String> Greet(Ref<String>) { return String::Create("HELLO"); }
    Ref<String> Describe() { return String::Create("loud"); }
};

// Implements the interface in name only: its method was never registered.
class MuteGreeter : public ostrac::Object
{
};
} // namespace calls

OSTRAC_GAME_INTERFACE(calls::IGreeter)
{
    // Gives the interface a method with a signature but no function. An implementing class must
    // register a Greet of its own for a call to reach anything.
    klass.AbstractMethod<ostrac::Ref<ostrac::String>(ostrac::Ref<ostrac::String>)>("Greet");
}
OSTRAC_GAME_CLASS(calls::Greeter, ostrac::Object)
{
    // Declaring the interface does not bind its methods. The Greet registered on the next line is
    // what answers for it.
    klass.Implements<calls::IGreeter>();
    OSTRAC_METHOD(Greet);
    OSTRAC_METHOD(Describe);
    OSTRAC_METHOD(Add);
    OSTRAC_METHOD(Twice);
    OSTRAC_METHOD(Move);
    OSTRAC_METHOD(Holds);
    OSTRAC_METHOD(Fail);
    OSTRAC_METHOD(FailInCpp);
    OSTRAC_METHOD(Answer);
    OSTRAC_METHOD(Remembered);
    OSTRAC_METHOD(Remember);
    OSTRAC_METHOD(Tally);
}
OSTRAC_GAME_CLASS(calls::LoudGreeter, calls::Greeter)
{
    // Only the two replaced methods are registered here. The others, such as Remembered, are
    // resolved for this class through the base.
    OSTRAC_METHOD(Greet);
    OSTRAC_METHOD(Describe);
}
OSTRAC_GAME_CLASS(calls::MuteGreeter, ostrac::Object)
{
    // With Implements but no Greet, resolving the interface method gives null and invoking it
    // raises MissingMethodException.
    klass.Implements<calls::IGreeter>();
}

namespace
{
using ostrac::ClassOf;
using ostrac::Exception;
using ostrac::Method;
using ostrac::Ref;
using ostrac::String;

// GoogleTest builds a new fixture for each test, so the objects start with their default field
// values and the exception slot starts empty.
class Invocation : public testing::Test
{
protected:
    // A count of -1 accepts a method whatever its number of parameters, so the same helper finds
    // Add with two and Describe with none. The lookup starts at Greeter, so a test that wants a
    // derived version must resolve it.
    Method* GreeterMethod(const char* name) { return ClassOf<calls::Greeter>()->FindMethod(name, -1, 0); }

    Ref<calls::Greeter> greeter = ostrac::New<calls::Greeter>();
    Ref<calls::LoudGreeter> loud = ostrac::New<calls::LoudGreeter>();
    Ref<Exception> exception;
};

TEST_F(Invocation, ValuesArePassedByAddressAndReturnedBoxed)
{
    int32_t a = 2;
    int32_t b = 40;
    // For a value parameter the array holds the address of the value. The variables must therefore
    // stay alive until the call returns.
    void* arguments[] = {&a, &b};
    Ref<ostrac::Object> sum = ostrac::Invoke(GreeterMethod("Add"), greeter.Get(), arguments, 2, &exception);
    ASSERT_TRUE(sum);
    EXPECT_FALSE(exception);
    // The box has the class of the declared return type, and UnboxValue gives a pointer to the
    // value inside it. That pointer is useful only while the Ref keeps the box alive.
    EXPECT_EQ(ClassOf<int32_t>(), sum->GetClass());
    EXPECT_EQ(42, *static_cast<int32_t*>(ostrac::UnboxValue(sum.Get())));

    testscripts::Vector3 vector = {1.0f, 2.0f, 3.0f};
    void* vectorArgument[] = {&vector};
    Ref<ostrac::Object> twice = ostrac::Invoke(GreeterMethod("Twice"), greeter.Get(), vectorArgument, 1, &exception);
    ASSERT_TRUE(twice);
    EXPECT_EQ(6.0f, static_cast<testscripts::Vector3*>(ostrac::UnboxValue(twice.Get()))->z);

    // A ref parameter writes through to the caller's value; void gives null.
    EXPECT_FALSE(ostrac::Invoke(GreeterMethod("Move"), greeter.Get(), vectorArgument, 1, &exception));
    EXPECT_FALSE(exception);
    // Move added 1 to the caller's own vector, taking x from 1 to 2. Twice took its parameter by
    // value and left it unchanged.
    EXPECT_EQ(2.0f, vector.x);
    // The type code is the same as for a parameter passed by value, so code that inspects
    // parameters has to read byRef too.
    EXPECT_EQ(ostrac::kTypeValueType, GreeterMethod("Move")->GetParameterType(0)->code);
    EXPECT_TRUE(GreeterMethod("Move")->GetParameterType(0)->byRef);
    EXPECT_FALSE(GreeterMethod("Twice")->GetParameterType(0)->byRef);
}

TEST_F(Invocation, ValueResultsWrittenInPlaceAreTheBoxedResults)
{
    int32_t a = 2;
    int32_t b = 40;
    void* addArguments[] = {&a, &b};
    testscripts::Vector3 vector = {1.0f, -2.0f, 3.5f};
    void* vectorArgument[] = {&vector};
    Ref<testscripts::Texture> texture = ostrac::New<testscripts::Texture>();
    void* textureArgument[] = {texture.Get()};
    void* noTexture[] = {nullptr};
    struct Case
    {
        const char* method;
        ostrac::Object* target;
        void** arguments;
        int32_t count;
    };
    // Holds appears twice so that both true and false are written as results. Answer is static and
    // runs with neither target nor arguments.
    const Case cases[] = {
        {"Add", greeter.Get(), addArguments, 2},
        {"Twice", greeter.Get(), vectorArgument, 1},
        {"Holds", greeter.Get(), textureArgument, 1},
        {"Holds", greeter.Get(), noTexture, 1},
        {"Answer", nullptr, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.method);
        Method* method = GreeterMethod(c.method);
        ASSERT_NE(nullptr, method->GetValueThunk());
        Ref<ostrac::Object> boxed = ostrac::Invoke(method, c.target, c.arguments, c.count, &exception);
        ASSERT_TRUE(boxed);
        // Asking for the class of the boxed result makes the request match the method's return
        // type exactly, as InvokeForValue requires.
        ostrac::Class* valueClass = boxed->GetClass();
        const size_t size = valueClass->GetValueOps()->size;
        // Must be larger than the biggest value tested, because the byte just after the value is
        // read as a guard. The fill pattern makes an overrun visible there.
        unsigned char written[32];
        std::memset(written, 0xAB, sizeof(written));
        EXPECT_TRUE(ostrac::InvokeForValue(method, c.target, c.arguments, c.count, valueClass, written, &exception));
        EXPECT_FALSE(exception);
        EXPECT_EQ(0, std::memcmp(written, ostrac::UnboxValue(boxed.Get()), size));
        EXPECT_EQ(0xAB, written[size]) << "written past the value";
    }

    // Anything but a value of the class asked for writes nothing: a bool,
    // an object, nothing at all.
    int32_t untouched = -7;
    const Case others[] = {
        {"Holds", greeter.Get(), noTexture, 1},
        {"Describe", greeter.Get(), nullptr, 0},
        {"Move", greeter.Get(), vectorArgument, 1},
    };
    // A false return with an empty exception slot means the call gave no value of the requested
    // class. A caller that needs to tell this from a failed call has to look at the slot.
    for (const Case& c : others)
    {
        SCOPED_TRACE(c.method);
        EXPECT_FALSE(ostrac::InvokeForValue(GreeterMethod(c.method), c.target, c.arguments, c.count, ClassOf<int32_t>(),
                                            &untouched, &exception));
        EXPECT_FALSE(exception);
        EXPECT_EQ(-7, untouched);
    }
    // A value thunk exists only where there is a value to write. Describe returns an object and
    // Move returns nothing, so both have none.
    EXPECT_EQ(nullptr, GreeterMethod("Describe")->GetValueThunk());
    EXPECT_EQ(nullptr, GreeterMethod("Move")->GetValueThunk());

    // Exceptions, thrown or raised at the boundary, are stored as by Invoke.
    EXPECT_FALSE(ostrac::InvokeForValue(GreeterMethod("Fail"), greeter.Get(), nullptr, 0, ClassOf<int32_t>(),
                                        &untouched, &exception));
    ASSERT_TRUE(exception);
    EXPECT_EQ(ClassOf<testscripts::MoxelException>(), exception->GetClass());
    // The array holds two entries, but the count passed is 1. The count is what gets checked
    // against the parameters, and the refusal leaves the destination at -7.
    EXPECT_FALSE(ostrac::InvokeForValue(GreeterMethod("Add"), greeter.Get(), addArguments, 1, ClassOf<int32_t>(),
                                        &untouched, &exception));
    ASSERT_TRUE(exception);
    EXPECT_EQ("Parameter count mismatch.", ostrac::StringToUtf8(exception->GetMessage()));
    EXPECT_EQ(-7, untouched);
}

TEST_F(Invocation, ReferencesArePassedAsObjectsAndStaticMethodsNeedNoTarget)
{
    Ref<String> name = String::Create("Mora");
    // A reference parameter takes the object pointer itself, not the address of the Ref that holds
    // it.
    void* arguments[] = {name.Get()};
    Ref<ostrac::Object> greeting = ostrac::Invoke(GreeterMethod("Greet"), greeter.Get(), arguments, 1, &exception);
    ASSERT_TRUE(greeting);
    EXPECT_TRUE(static_cast<String*>(greeting.Get())->Equals("Hello, Mora"));

    // Null is a valid argument for a reference parameter, whereas a null entry for a value
    // parameter is refused.
    void* noTexture[] = {nullptr};
    Ref<ostrac::Object> held = ostrac::Invoke(GreeterMethod("Holds"), greeter.Get(), noTexture, 1, &exception);
    EXPECT_FALSE(*static_cast<bool*>(ostrac::UnboxValue(held.Get())));

    Ref<ostrac::Object> answer = ostrac::Invoke(GreeterMethod("Answer"), nullptr, nullptr, 0, &exception);
    ASSERT_TRUE(answer);
    EXPECT_EQ(42, *static_cast<int32_t*>(ostrac::UnboxValue(answer.Get())));
}

TEST_F(Invocation, ScriptExceptionsAreCaughtWithTheirClassAndMessage)
{
    struct Case
    {
        const char* method;
        ostrac::Class* exceptionClass;
        const char* message;
    };
    // A script exception keeps its own class. A std::runtime_error has no script class, so it
    // arrives as the base Exception with its what() text as the message.
    const Case cases[] = {
        {"Fail", ClassOf<testscripts::MoxelException>(), "Texture 'Logo' is not readable"},
        {"FailInCpp", ClassOf<Exception>(), "plain C++ failure"},
    };
    for (const Case& c : cases)
    {
        Ref<ostrac::Object> result = ostrac::Invoke(GreeterMethod(c.method), greeter.Get(), nullptr, 0, &exception);
        EXPECT_FALSE(result);
        // Stops the test here if the slot is empty, since the next lines read through it.
        ASSERT_TRUE(exception) << c.method;
        EXPECT_EQ(c.exceptionClass, exception->GetClass());
        EXPECT_EQ(c.message, ostrac::StringToUtf8(exception->GetMessage())) << c.method;

        // Without a slot the exception is dropped; the call still returns.
        EXPECT_FALSE(ostrac::Invoke(GreeterMethod(c.method), greeter.Get(), nullptr, 0, nullptr));
    }

    // A call that succeeds clears the slot.
    exception = Exception::Create(ClassOf<Exception>(), "left from before");
    // The slot holds an older exception at this point. If success left it there, a caller would
    // take this call for a failed one.
    ostrac::Invoke(GreeterMethod("Describe"), greeter.Get(), nullptr, 0, &exception);
    EXPECT_FALSE(exception);
}

TEST_F(Invocation, CallsTheMethodCannotTakeAreRefused)
{
    Ref<String> text = String::Create("not a texture");
    Ref<testscripts::Texture> texture = ostrac::New<testscripts::Texture>();
    int32_t one = 1;
    void* textArgument[] = {text.Get()};
    void* oneArgument[] = {&one};
    // The first entry stands for an int32_t. There is no address to read it from, so the call has
    // to be refused before the method runs.
    void* missingValue[] = {nullptr, &one};
    struct Case
    {
        Method* method;
        ostrac::Object* target;
        void** arguments;
        int32_t count;
        ostrac::Class* exceptionClass;
        const char* message;
    };
    // The cases cover a wrong count, a value without an address, an argument of the wrong class, a
    // null target, a target of an unrelated class and a null method. The class and the exact
    // message are both compared, so rewording a message in the runtime needs a change here.
    const Case cases[] = {
        {GreeterMethod("Add"), greeter.Get(), oneArgument, 1, ClassOf<ostrac::ArgumentException>(),
         "Parameter count mismatch."},
        {GreeterMethod("Add"), greeter.Get(), missingValue, 2, ClassOf<ostrac::ArgumentException>(),
         "A value argument was passed without its value."},
        {GreeterMethod("Holds"), greeter.Get(), textArgument, 1, ClassOf<ostrac::ArgumentException>(),
         "Object of type 'System.String' cannot be converted to type 'MoxelEngine.Texture'."},
        {GreeterMethod("Describe"), nullptr, nullptr, 0, ClassOf<ostrac::NullReferenceException>(), ""},
        {GreeterMethod("Describe"), texture.Get(), nullptr, 0, ClassOf<ostrac::ArgumentException>(),
         "Object does not match target type."},
        {nullptr, greeter.Get(), nullptr, 0, ClassOf<ostrac::NullReferenceException>(),
         "The method to invoke is null."},
    };
    for (const Case& c : cases)
    {
        // The slot is reused without being cleared, so the class and message checks also show that
        // each refusal replaces the one before it.
        EXPECT_FALSE(ostrac::Invoke(c.method, c.target, c.arguments, c.count, &exception));
        ASSERT_TRUE(exception) << c.message;
        EXPECT_EQ(c.exceptionClass, exception->GetClass()) << c.message;
        EXPECT_EQ(c.message, ostrac::StringToUtf8(exception->GetMessage()));
    }
}

TEST_F(Invocation, VirtualAndInterfaceMethodsResolveForTheObjectsClass)
{
    Method* describe = GreeterMethod("Describe");
    // Looked up on LoudGreeter, this must find its own registration before the one inherited from
    // Greeter.
    Method* loudDescribe = ClassOf<calls::LoudGreeter>()->FindMethod("Describe", -1, 0);
    Method* greet = ClassOf<calls::IGreeter>()->FindMethod("Greet", 1, 0);
    ASSERT_NE(nullptr, greet);
    EXPECT_TRUE(greet->IsAbstract());

    // The method passed in names what to call, and the object's class decides which version is
    // returned. With a plain Greeter the same request gives back the method it started from.
    EXPECT_EQ(loudDescribe, ostrac::GetVirtualMethod(loud.Get(), describe));
    EXPECT_EQ(describe, ostrac::GetVirtualMethod(greeter.Get(), describe));
    EXPECT_EQ(ClassOf<calls::LoudGreeter>()->FindMethod("Greet", 1, 0), ostrac::GetVirtualMethod(loud.Get(), greet));
    EXPECT_EQ(GreeterMethod("Greet"), ostrac::GetVirtualMethod(greeter.Get(), greet));
    Ref<testscripts::Texture> unrelated = ostrac::New<testscripts::Texture>();
    // Texture is not a Greeter, so nothing can be resolved and the result is null. Callers must
    // check for that before using it.
    EXPECT_EQ(nullptr, ostrac::GetVirtualMethod(unrelated.Get(), describe));

    // Invoking the interface method runs the object's implementation.
    Ref<String> name = String::Create("Mora");
    void* arguments[] = {name.Get()};
    // The abstract method is passed as it is, and Invoke finds the implementation. "HELLO" comes
    // from LoudGreeter; Greeter's version would have given "Hello, Mora".
    Ref<ostrac::Object> greeting = ostrac::Invoke(greet, loud.Get(), arguments, 1, &exception);
    ASSERT_TRUE(greeting);
    EXPECT_TRUE(static_cast<String*>(greeting.Get())->Equals("HELLO"));

    Ref<calls::MuteGreeter> mute = ostrac::New<calls::MuteGreeter>();
    EXPECT_EQ(nullptr, ostrac::GetVirtualMethod(mute.Get(), greet));
    // The class claims the interface, so only the lack of an implementation can stop this call. It
    // ends in an exception and not in a jump to a null function.
    EXPECT_FALSE(ostrac::Invoke(greet, mute.Get(), arguments, 1, &exception));
    ASSERT_TRUE(exception);
    EXPECT_EQ(ClassOf<ostrac::MissingMethodException>(), exception->GetClass());
}

// The direct call exists only for a method returning nothing whose
// parameters are taken by value or const reference, under exactly those
// plain types, and does what the thunk with an argument array does.
TEST_F(Invocation, DirectCallsTakeExactlyTheParametersAndActAsTheThunk)
{
    Method* remember = GreeterMethod("Remember");
    // The types must match in kind, order and number. A raw String pointer, the two types swapped,
    // or the first one alone each give null.
    EXPECT_EQ(nullptr, (remember->GetDirectCall<int32_t, String*>()));
    EXPECT_EQ(nullptr, (remember->GetDirectCall<Ref<String>, int32_t>()));
    EXPECT_EQ(nullptr, remember->GetDirectCall<int32_t>());
    // The parameter types are right here, but Add returns a value, and that alone rules out a
    // direct call.
    EXPECT_EQ(nullptr, (GreeterMethod("Add")->GetDirectCall<int32_t, int32_t>()));
    // Move changes its argument through a non-const reference, so neither the plain type nor the
    // reference type is accepted.
    EXPECT_EQ(nullptr, GreeterMethod("Move")->GetDirectCall<testscripts::Vector3>());
    EXPECT_EQ(nullptr, GreeterMethod("Move")->GetDirectCall<testscripts::Vector3&>());

    // The const reference in Remember is requested as plain Ref<String>, without const or the
    // reference sign.
    auto direct = remember->GetDirectCall<int32_t, Ref<String>>();
    ASSERT_NE(nullptr, direct);
    int32_t count = 7;
    Ref<String> name = String::Create("Mora");
    void* arguments[] = {&count, name.Get()};
    // A second object receives the call through the argument array, so its fields can be compared
    // with those the direct call sets on the fixture's object.
    Ref<calls::Greeter> byThunk = ostrac::New<calls::Greeter>();
    EXPECT_FALSE(ostrac::Invoke(remember, byThunk.Get(), arguments, 2, &exception));
    // The caller passes the function, the target and then the typed arguments. There is no
    // exception slot, so whatever is raised travels up to the caller.
    direct(remember->GetFunction(), greeter.Get(), 7, name);
    EXPECT_EQ(byThunk->rememberedCount, greeter->rememberedCount);
    EXPECT_EQ(byThunk->rememberedName, greeter->rememberedName);
    EXPECT_EQ(name, greeter->rememberedName);

    // An instance method without a target raises, as the thunk's caller does.
    ostrac::CallScript([&] { direct(remember->GetFunction(), nullptr, 1, name); }, &exception);
    ASSERT_TRUE(exception);
    EXPECT_EQ(ClassOf<ostrac::NullReferenceException>(), exception->GetClass());
    // The refused call carried a count of 1, so the 7 from the earlier call shows that nothing was
    // stored.
    EXPECT_EQ(7, greeter->rememberedCount);

    // A static method needs none; an exception raised inside passes through.
    const int32_t tally = calls::Greeter::s_Tally;
    Method* tallyMethod = GreeterMethod("Tally");
    ASSERT_NE(nullptr, tallyMethod->GetDirectCall<int32_t>());
    tallyMethod->GetDirectCall<int32_t>()(tallyMethod->GetFunction(), nullptr, 5);
    EXPECT_EQ(tally + 5, calls::Greeter::s_Tally);
    Method* fail = GreeterMethod("Fail");
    ASSERT_NE(nullptr, fail->GetDirectCall<>());
    // Fail takes no parameters, hence the empty type list. Its exception must reach CallScript
    // with its class intact.
    ostrac::CallScript([&] { fail->GetDirectCall<>()(fail->GetFunction(), greeter.Get()); }, &exception);
    ASSERT_TRUE(exception);
    EXPECT_EQ(ClassOf<testscripts::MoxelException>(), exception->GetClass());
}

TEST_F(Invocation, OnlyRegisteredMethodsCanBeFoundByName)
{
    EXPECT_EQ(nullptr, ClassOf<calls::Greeter>()->FindMethod("Secret", -1, 0));
    // Implementing an interface does not add the interface's abstract method to a lookup by name
    // on the class.
    EXPECT_EQ(nullptr, ClassOf<calls::MuteGreeter>()->FindMethod("Greet", -1, 0));
}

// The text of what a call left: its result, or its exception's class,
// message and stack.
std::string Outcome(const Ref<ostrac::Object>& result, const Ref<Exception>& exception)
{
    // The exception is tested first, so a result that came with one would not show. The stack
    // trace may be null and then adds no text.
    if (exception)
    {
        return std::string("threw ") + exception->GetClass()->GetName() + ": " +
               ostrac::StringToUtf8(exception->GetMessage()).c_str() + " at " +
               (exception->GetStackTrace() != nullptr ? ostrac::StringToUtf8(exception->GetStackTrace()).c_str() : "");
    }
    if (!result)
        return "null";
    // Strings are told apart by their text, other objects by class name alone. Two boxed integers
    // of different value look the same here, so numbers have to be compared separately.
    if (result->GetClass() == ClassOf<String>())
        return ostrac::StringToUtf8(static_cast<String*>(result.Get())).c_str();
    return std::string("a ") + result->GetClass()->GetName();
}

TEST_F(Invocation, ResolvedCallsAnswerAsTheFullCalls)
{
    // Set on one object only. Remembered then gives 5 for greeter and 0 for loud, so a call that
    // reached the wrong target would show in the value.
    greeter->rememberedCount = 5;
    struct Case
    {
        const char* method;
        ostrac::Object* target;
    };
    const Case cases[] = {
        {"Describe", greeter.Get()}, {"Describe", loud.Get()},      {"Fail", greeter.Get()},
        {"FailInCpp", loud.Get()},   {"Remembered", greeter.Get()}, {"Remembered", loud.Get()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.method) + " on " + c.target->GetClass()->GetName());
        // The resolved calls take a method already chosen for the object's class, so this step
        // comes first. It turns Describe on loud into LoudGreeter's version.
        Method* resolved = ostrac::GetVirtualMethod(c.target, GreeterMethod(c.method));
        ASSERT_NE(nullptr, resolved);
        // Starts out filled so that the shorter call has to clear it on success, as Invoke does.
        // An old exception left behind would make the two outcomes differ.
        Ref<Exception> resolvedException = Exception::Create(ClassOf<Exception>(), "left from before");
        Ref<ostrac::Object> full = ostrac::Invoke(resolved, c.target, nullptr, 0, &exception);
        Ref<ostrac::Object> lean = ostrac::InvokeResolved(resolved, c.target, &resolvedException);
        EXPECT_EQ(Outcome(full, exception), Outcome(lean, resolvedException));

        int32_t fullValue = -7;
        int32_t leanValue = -7;
        // Filled again because the call above has changed the slot, and the value form has to
        // clear it too.
        resolvedException = Exception::Create(ClassOf<Exception>(), "left from before");
        const bool fullWritten =
            ostrac::InvokeForValue(resolved, c.target, nullptr, 0, ClassOf<int32_t>(), &fullValue, &exception);
        const bool leanWritten =
            ostrac::InvokeResolvedForValue(resolved, c.target, ClassOf<int32_t>(), &leanValue, &resolvedException);
        EXPECT_EQ(fullWritten, leanWritten);
        EXPECT_EQ(fullValue, leanValue);
        // Both results are passed as null because the values were compared above, which leaves the
        // exceptions as the only difference that can show.
        EXPECT_EQ(Outcome(nullptr, exception), Outcome(nullptr, resolvedException));
    }
    // Also covers a resolved call without an exception slot.
    EXPECT_EQ("loud", Outcome(ostrac::InvokeResolved(ostrac::GetVirtualMethod(loud.Get(), GreeterMethod("Describe")),
                                                     loud.Get(), nullptr),
                              nullptr));

    // A null target is refused as the full call refuses it.
    Ref<Exception> resolvedException;
    ostrac::Invoke(GreeterMethod("Describe"), nullptr, nullptr, 0, &exception);
    ostrac::InvokeResolved(GreeterMethod("Describe"), nullptr, &resolvedException);
    // Without this check, two calls that both failed to raise would compare equal as "null".
    ASSERT_TRUE(resolvedException);
    EXPECT_EQ(Outcome(nullptr, exception), Outcome(nullptr, resolvedException));
    int32_t untouched = -7;
    // Remembered would return an int32_t, so the null target is the only reason for this call to
    // write nothing.
    EXPECT_FALSE(ostrac::InvokeResolvedForValue(GreeterMethod("Remembered"), nullptr, ClassOf<int32_t>(), &untouched,
                                                &exception));
    EXPECT_EQ(ClassOf<ostrac::NullReferenceException>(), exception->GetClass());
    EXPECT_EQ(-7, untouched);
}

TEST_F(Invocation, OnlyAttachedThreadsRunScriptCode)
{
    Method* describe = GreeterMethod("Describe");
    // The worker only records what it saw in these flags, and the main thread checks them once it
    // has finished.
    bool refusedBeforeAttach = false;
    bool ranWhenAttached = false;
    bool sameObjectOnReattach = false;
    bool detached = false;
    testing::internal::CaptureStdout();
    std::thread worker(
        [&]
        {
            // The && operators run these in order and stop at the first false, so the flag is true
            // only if the thread is unknown and both the invocation and the constructor are
            // refused.
            refusedBeforeAttach = ostrac::ThreadCurrent() == nullptr &&
                                  !ostrac::Invoke(describe, greeter.Get(), nullptr, 0, nullptr) &&
                                  !ostrac::RunDefaultConstructor(greeter.Get(), nullptr);
            // Attaching again must return the same object and not create a second one for the
            // thread.
            ostrac::Thread* thread = ostrac::ThreadAttach();
            sameObjectOnReattach =
                thread != nullptr && ostrac::ThreadAttach() == thread && ostrac::ThreadCurrent() == thread;
            // The target was created on the main thread. Being attached is what counts, not which
            // thread made the object.
            ranWhenAttached = static_cast<bool>(ostrac::Invoke(describe, greeter.Get(), nullptr, 0, nullptr));
            // Done by the worker itself, because a thread can detach only itself, and done last,
            // because script calls are refused afterwards.
            ostrac::ThreadDetach(thread);
            detached = ostrac::ThreadCurrent() == nullptr;
        });
    // Must come before the flags and the captured output are read. The lambda holds the locals by
    // reference, so they also have to outlive the worker.
    worker.join();
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(refusedBeforeAttach);
    EXPECT_TRUE(sameObjectOnReattach);
    EXPECT_TRUE(ranWhenAttached);
    EXPECT_TRUE(detached);
    EXPECT_NE(std::string::npos, log.find("not attached"));

    testing::internal::CaptureStdout();
    ostrac::Thread* mainThread = ostrac::ThreadCurrent();
    // Null does not name the calling thread, so the request is refused with a message. The main
    // thread stays attached, which the other tests in this process depend on.
    ostrac::ThreadDetach(nullptr);
    EXPECT_EQ(mainThread, ostrac::ThreadCurrent());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("can only detach itself"));
}
} // namespace
