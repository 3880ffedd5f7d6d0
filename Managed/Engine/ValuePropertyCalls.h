// The internal calls behind value-type properties (a position, an anchor):
// the value read into a zeroed local or passed by address, as the engine
// takes values.
//
//   Vector3 Transform::position() const
//   {
//       return GetValueByCall(Calls::Transform::INTERNAL_get_position, this);
//   }
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/InternalCalls/TransformCalls.h"

namespace MoxelEngine
{
template <class Value>
using ValueCall = ostrac::DeclaredCall<void(ostrac::Object*, Value*)>;

template <class Value>
Value GetValueByCall(const ValueCall<Value>& call, const ostrac::Object* receiver)
{
    Value value{};
    call(const_cast<ostrac::Object*>(receiver), &value);
    return value;
}

template <class Value>
void SetValueByCall(const ValueCall<Value>& call, ostrac::Object* receiver, std::type_identity_t<Value> value)
{
    call(receiver, &value);
}

// A full internal-call name as a template argument.
template <size_t N>
struct CallName
{
    constexpr CallName(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N];
};

template <CallName Name, class Value>
Value GetValueByCall(const ostrac::Object* receiver)
{
    static ostrac::InternalCall<void(ostrac::Object*, Value*)> call(Name.text);
    Value value{};
    call(const_cast<ostrac::Object*>(receiver), &value);
    return value;
}

template <CallName Name, class Value>
void SetValueByCall(ostrac::Object* receiver, Value value)
{
    static ostrac::InternalCall<void(ostrac::Object*, Value*)> call(Name.text);
    call(receiver, &value);
}
}  // namespace MoxelEngine
