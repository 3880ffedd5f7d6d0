// The internal calls behind value-type properties (a position, an anchor):
// the value read into a zeroed local or passed by address, as the engine
// takes values.
//
//   Vector3 Transform::position() const
//   {
//       return GetValueByCall(Calls::Transform::INTERNAL_get_position, this);
//   }
#pragma once

#include <type_traits>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Object.h"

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
}  // namespace MoxelEngine
