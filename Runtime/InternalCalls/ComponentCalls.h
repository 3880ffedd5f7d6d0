// The internal calls of Component and Behaviour. Types cross as their
// reflection objects; the fast component query writes its result into the
// caller's reference.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/InternalCalls/PropertyCalls.h"

namespace ostrac
{
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::Component
{
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<Ref<Object>(Object*)> get_transform{"MoxelEngine.Component::get_transform()"};
inline const DeclaredCall<Ref<Object>(Object*)> get_gameObject{"MoxelEngine.Component::get_gameObject()"};
inline const DeclaredCall<void(Object*, Object*, Ref<Object>&)> GetComponentFastPath{
    "MoxelEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)"};
inline const DeclaredCall<void(Object*, Object*, Object*)> GetComponentsForListInternal{
    "MoxelEngine.Component::GetComponentsForListInternal(System.Type,System.Object)"};

// A message by method name, with its argument and SendMessageOptions as int32_t.
using MessageCall = DeclaredCall<void(Object*, String*, Object*, int32_t)>;
inline const MessageCall SendMessage{
    "MoxelEngine.Component::SendMessage(System.String,System.Object,MoxelEngine.SendMessageOptions)"};
inline const MessageCall BroadcastMessage{
    "MoxelEngine.Component::BroadcastMessage(System.String,System.Object,MoxelEngine.SendMessageOptions)"};
}  // namespace MoxelEngine::Calls::Component

// Active and enabled: enabled and on a game object active in the hierarchy.
#define MOXEL_BEHAVIOUR_PROPERTIES(Property)                                                                           \
    Property(Behaviour, enabled, bool, ByValue) Property(Behaviour, isActiveAndEnabled, bool, ByValueReadOnly)

namespace MoxelEngine::Calls::Behaviour
{
MOXEL_BEHAVIOUR_PROPERTIES(MOXEL_DECLARE_PROPERTY_CALLS)
}  // namespace MoxelEngine::Calls::Behaviour
