// The managed call by name: only registered instance methods are found,
// the argument passes when the parameter takes it or widens to it, and
// everything else is a missing method, never a call.
#include <gtest/gtest.h>

#include <string>

#include "Managed/Engine/SetupCoroutine.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/TypeObject.h"
#include "Tests/Managed/Engine/ValueTestSupport.h"

namespace invoking
{
// Clerk is a script class whose void methods note in heard that they ran and with what argument,
// while others return a number or raise. The tests call these methods by name through InvokeMember
// and InvokeStatic, always inside CallScript, which hands a raised script exception back as a
// reference. A row then passes by the text heard, by the unboxed result, or by the exception's
// class.
class Clerk : public ostrac::Object
{
public:
    void Greet() { heard = "greet"; }
    // Takes 64 bits so that a boxed int32_t has to be widened on the way in: 7 arrives as "count
    // 7".
    void Count(int64_t value) { heard = "count " + std::to_string(value); }
    // std::to_string writes six decimals, which is why 0.5 is expected as "weigh 0.500000".
    void Weigh(double value) { heard = "weigh " + std::to_string(value); }
    void Label(ostrac::String* text) { heard = "label " + std::string(ostrac::StringToUtf8(text).c_str()); }
    int32_t Answer() { return 42; }
    void Fail() { ostrac::Raise<ostrac::InvalidOperationException>("clerk failed"); }
    // Public in C++ but never registered: no call by name reaches it.
    void Secret() { heard = "secret"; }
    // Adding one makes the result depend on the argument: 8 must come back as 9, so a call that
    // lost its argument would show.
    static int32_t Open(int32_t hour) { return hour + 1; }
    static int32_t Close() { return 18; }
    std::string heard;
};
}  // namespace invoking

// Calls by name see just what is listed here. A new Clerk method that a test calls by name needs a
// line of its own, and adding Secret would break the rows that expect it to be missing.
OSTRAC_CLASS(invoking::Clerk, ostrac::Object, "Invoking.dll", "", "Clerk")
{
    OSTRAC_METHOD(Greet);
    OSTRAC_METHOD(Count);
    OSTRAC_METHOD(Weigh);
    OSTRAC_METHOD(Label);
    OSTRAC_METHOD(Answer);
    OSTRAC_METHOD(Fail);
    OSTRAC_METHOD(Open);
    OSTRAC_METHOD(Close);
}

namespace
{
using MoxelEngine::SetupCoroutine;
using valuetests::Box;

// The exception's class and message, or empty when the call went through.
std::string Invoke(invoking::Clerk& clerk, const char* name, ostrac::Object* argument,
                   ostrac::Ref<ostrac::Object>* result = nullptr)
{
    // Stays empty when the call goes through, which is how the code below tells success from
    // failure.
    ostrac::Ref<ostrac::Exception> thrown;
    ostrac::Ref<ostrac::Object> returned = ostrac::CallScript(
        [&] { return SetupCoroutine::InvokeMember(&clerk, ostrac::String::Create(name).Get(), argument); }, &thrown);
    if (result != nullptr)
        *result = returned;
    if (!thrown)
        return "";
    // The class name comes without its namespace, so a failure reads "InvalidOperationException:
    // clerk failed".
    return std::string(thrown->GetClass()->GetName()) + ": " + ostrac::StringToUtf8(thrown->GetMessage()).c_str();
}

TEST(SetupCoroutineInvokeMember, CallsARegisteredMethodWithAnArgumentItTakesOrWidensTo)
{
    // The rows cover no argument, an exact match, int32_t to int64_t, float to double, int32_t to
    // double, and a string. The table's Refs own the boxed arguments while the loop passes raw
    // pointers.
    const struct
    {
        const char* method;
        ostrac::Ref<ostrac::Object> argument;
        const char* heard;
    } cases[] = {
        {"Greet", nullptr, "greet"},
        {"Count", Box<int64_t>(9), "count 9"},
        {"Count", Box<int32_t>(7), "count 7"},
        {"Weigh", Box<float>(0.5f), "weigh 0.500000"},
        {"Weigh", Box<int32_t>(3), "weigh 3.000000"},
        {"Label", ostrac::String::Create("shelf"), "label shelf"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.method);
        // A new clerk for each row, so that text left in heard by an earlier row can't pass for
        // this one's.
        ostrac::Ref<invoking::Clerk> clerk = ostrac::New<invoking::Clerk>();
        EXPECT_EQ("", Invoke(*clerk, test.method, test.argument.Get()));
        EXPECT_EQ(test.heard, clerk->heard);
    }
}

TEST(SetupCoroutineInvokeMember, ReturnsTheResultAndPassesOnWhatTheMethodThrows)
{
    ostrac::Ref<invoking::Clerk> clerk = ostrac::New<invoking::Clerk>();
    ostrac::Ref<ostrac::Object> result;
    EXPECT_EQ("", Invoke(*clerk, "Answer", nullptr, &result));
    // Asserted, not just expected, because the next line reads through the unboxed pointer.
    ASSERT_NE(nullptr, result.Get());
    // UnboxValue gives an untyped pointer to the value in the box, so the cast must name the
    // method's own return type, int32_t.
    EXPECT_EQ(42, *static_cast<int32_t*>(ostrac::UnboxValue(result.Get())));
    // The method's exception arrives with its own class and message, not wrapped in another one.
    EXPECT_EQ("InvalidOperationException: clerk failed", Invoke(*clerk, "Fail", nullptr));
}

TEST(SetupCoroutineInvokeMember, WhatNoRegisteredMethodTakesIsAMissingMethod)
{
    ostrac::Ref<invoking::Clerk> clerk = ostrac::New<invoking::Clerk>();
    // Each row fails for its own reason: an unregistered method, an argument for a method that
    // takes none, a number for a string, a double that would have to narrow to int64_t, and a
    // string for a number.
    const struct
    {
        const char* method;
        ostrac::Ref<ostrac::Object> argument;
    } cases[] = {
        {"Secret", nullptr},
        {"Greet", Box<int32_t>(1)},
        {"Label", Box<int32_t>(5)},
        {"Count", Box<double>(1.0)},
        {"Weigh", ostrac::String::Create("heavy")},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.method);
        EXPECT_EQ(std::string("MissingMethodException: Method 'Clerk.") + test.method + "' not found.",
                  Invoke(*clerk, test.method, test.argument.Get()));
    }
    // One clerk serves all the rows, so this single check after the loop shows that none of the
    // refused calls ran a method that writes to heard.
    EXPECT_EQ("", clerk->heard);
}
// The static form finds only static methods of the class the type stands for.
TEST(SetupCoroutineInvokeStatic, CallsARegisteredStaticMethodAndNothingElse)
{
    // InvokeStatic is given a type object, as scripts hold it, and not the runtime's class, so the
    // class is turned into its type object first.
    auto* clerkType = static_cast<ostrac::TypeObject*>(ostrac::ClassOf<invoking::Clerk>()->GetTypeObject());
    const struct
    {
        const char* method;
        ostrac::Ref<ostrac::Object> argument;
        int32_t answer;  // -1: a missing method
    } cases[] = {
        {"Open", Box<int32_t>(8), 9},
        {"Close", nullptr, 18},
        {"Close", Box<int32_t>(1), -1},
        {"Greet", nullptr, -1},
        {"Secret", nullptr, -1},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.method);
        // Declared inside the loop so that each row starts without an exception from the one
        // before.
        ostrac::Ref<ostrac::Exception> thrown;
        ostrac::Ref<ostrac::Object> result = ostrac::CallScript(
            [&] {
                return SetupCoroutine::InvokeStatic(clerkType, ostrac::String::Create(test.method).Get(),
                                                    test.argument.Get());
            },
            &thrown);
        // A negative answer can serve as the mark for a missing method because the real answers
        // here, 9 and 18, are positive.
        if (test.answer < 0)
        {
            ASSERT_TRUE(thrown);
            EXPECT_EQ(ostrac::ClassOf<ostrac::MissingMethodException>(), thrown->GetClass());
            // A refused call has no result to unbox, so the row ends here.
            continue;
        }
        ASSERT_FALSE(thrown);
        EXPECT_EQ(test.answer, *static_cast<int32_t*>(ostrac::UnboxValue(result.Get())));
    }
}
}  // namespace
