// Static members that are one internal call: the call site is a
// function-local static per full name, resolved on its first call.
//
//   float Time::deltaTime() { return Calls::Time::get_deltaTime(); }
#pragma once

#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/TimeCalls.h"

namespace MoxelEngine
{
template <CallName Name, class Signature, class... Args>
auto CallByName(Args&&... arguments)
{
    static ostrac::InternalCall<Signature> call(Name.text);
    return call(std::forward<Args>(arguments)...);
}

// A value-type result through the address of a zeroed local.
template <CallName Name, class Value>
Value ValueByName()
{
    Value value{};
    CallByName<Name, void(Value*)>(&value);
    return value;
}
}  // namespace MoxelEngine
