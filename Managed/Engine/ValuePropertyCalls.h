// The internal calls behind value-type properties (a position, an anchor):
// the value read into a zeroed local or passed by address, as the engine
// takes values.
//
//   Vector3 Transform::position() const
//   {
//       return GetValueByCall(Calls::Transform::INTERNAL_get_position, this);
//   }
//
// A class whose properties are a table (Runtime/InternalCalls/
// PropertyCalls.h) writes its accessors with one line in its public part,
//
//   class BoxCollider : public Collider
//   {
//   public:
//       MOXEL_BOX_COLLIDER_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)
//   };
//
// which gives each property `Vector3 center() const` and, unless it is
// read-only, `void set_center(Vector3 value)`; a static property gives
// `static float timeScale()` and `static void set_timeScale(float value)`.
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

// A table line as the managed class's accessors.
#define MOXEL_PROPERTY_ACCESSORS(Class, name, Value, Passing) MOXEL_PROPERTY_ACCESSORS_##Passing(Class, name, Value)
#define MOXEL_PROPERTY_ACCESSORS_ByAddressReadOnly(Class, name, Value)                                                 \
    Value name() const { return ::MoxelEngine::GetValueByCall(::MoxelEngine::Calls::Class::name.get, this); }
#define MOXEL_PROPERTY_ACCESSORS_ByAddress(Class, name, Value)                                                         \
    MOXEL_PROPERTY_ACCESSORS_ByAddressReadOnly(Class, name, Value) void set_##name(Value value)                        \
    {                                                                                                                  \
        ::MoxelEngine::SetValueByCall(::MoxelEngine::Calls::Class::name.set, this, value);                             \
    }
#define MOXEL_PROPERTY_ACCESSORS_ByValueReadOnly(Class, name, Value)                                                   \
    Value name() const { return ::MoxelEngine::Calls::Class::name.get(const_cast<Class*>(this)); }
#define MOXEL_PROPERTY_ACCESSORS_ByValue(Class, name, Value)                                                           \
    MOXEL_PROPERTY_ACCESSORS_ByValueReadOnly(Class, name, Value) void set_##name(Value value)                          \
    {                                                                                                                  \
        ::MoxelEngine::Calls::Class::name.set(this, value);                                                            \
    }
#define MOXEL_PROPERTY_ACCESSORS_StaticReadOnly(Class, name, Value)                                                    \
    static Value name() { return ::MoxelEngine::Calls::Class::name.get(); }
#define MOXEL_PROPERTY_ACCESSORS_Static(Class, name, Value)                                                            \
    MOXEL_PROPERTY_ACCESSORS_StaticReadOnly(Class, name, Value) static void set_##name(Value value)                    \
    {                                                                                                                  \
        ::MoxelEngine::Calls::Class::name.set(value);                                                                  \
    }
