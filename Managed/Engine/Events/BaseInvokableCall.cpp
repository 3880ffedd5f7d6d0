// The listener base's constructor checks and argument checks.
#include "Managed/Engine/Events/BaseInvokableCall.h"

#include <string>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/Type.h"

namespace MoxelEngine::Events
{
// Holds the checks that event listeners share: the constructor refuses a missing target or method,
// and the two static checks test an invocation's arguments. Each reports failure by raising a
// script exception, so returning normally means the check passed.
BaseInvokableCall::BaseInvokableCall(ostrac::Object* target, const ostrac::Method* function)
{
    if (target == nullptr)
        ostrac::RaiseArgumentNull("target");
    if (function == nullptr)
        ostrac::RaiseArgumentNull("function");
}

void BaseInvokableCall::ThrowOnInvalidArg(ostrac::Object* arg, ostrac::Class* expected)
{
    if (arg == nullptr)
        return;
    ostrac::Class* given = arg->GetClass();
    // A boxed value must be of exactly the expected class, while an object may also be of a
    // derived one. Without an expected class every non-null argument fails, and the message then
    // says "(unknown)".
    const bool isInstance =
        expected != nullptr && (expected->IsValueType() ? given == expected : given->IsSubclassOf(expected));
    if (isInstance)
        return;
    ostrac::Utf8String givenName = ostrac::GetTypeFullName(given->GetType());
    ostrac::Utf8String expectedName =
        expected != nullptr ? ostrac::GetTypeFullName(expected->GetType()) : ostrac::Utf8String("(unknown)");
    const std::string message = "Passed argument 'args[0]' is of the wrong type. Type:" + std::string(givenName) +
                                " Expected:" + std::string(expectedName);
    ostrac::Raise<ostrac::ArgumentException>(message.c_str());
}

void BaseInvokableCall::ThrowOnInvalidSize(const ArgumentArray& args, int32_t expected)
{
    // Extra arguments are refused as well as missing ones: with 2 expected, both 1 and 3 raise.
    if (args.Length() != expected)
    {
        const std::string message = "Passed argument 'args' is invalid size. Expected size is " + std::to_string(expected);
        ostrac::Raise<ostrac::ArgumentException>(message.c_str());
    }
}
} // namespace MoxelEngine::Events

OSTRAC_CLASS_IN(::MoxelEngine::kEventsScope, MoxelEngine::Events::BaseInvokableCall, ostrac::Object) {}
