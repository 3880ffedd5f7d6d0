// The internal calls behind value-type properties (a position, an anchor):
// one call site per full name, the value read into a zeroed local or
// passed by address, as the engine takes values.
//
//   Vector3 Transform::position() const
//   {
//       return GetValueByCall<"MoxelEngine.Transform::INTERNAL_get_position(MoxelEngine.Vector3&)", Vector3>(this);
//   }
#pragma once

#include <algorithm>
#include <cstddef>

#include "Platform/ScriptRuntime/InternalCall.h"

namespace MoxelEngine
{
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
