// The internal calls of GameObject: creation, search, state, messages and
// component queries.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
// Covers a game object's creation, lookup and use from script. The searches take just a string and
// are static, while the calls that act on one game object take it as the first argument. Component
// classes are passed as System.Type objects, so a query has two Object* arguments in a row: the
// game object, then the type. Results come back as a Ref, except in GetComponentFastPath, which
// fills a slot the caller owns.
class ArrayBase;
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::GameObject
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

// Binds the new script object to a new game object of that name.
inline const DeclaredCall<void(Object*, String*)> Internal_CreateGameObject{
    "MoxelEngine.GameObject::Internal_CreateGameObject(MoxelEngine.GameObject,System.String)"};
inline const DeclaredCall<Ref<Object>(String*)> Find{"MoxelEngine.GameObject::Find(System.String)"};
inline const DeclaredCall<Ref<Object>(String*)> FindGameObjectWithTag{
    "MoxelEngine.GameObject::FindGameObjectWithTag(System.String)"};
// One Ref holds the whole array here, whereas the singular search above returns a single object.
inline const DeclaredCall<Ref<ArrayBase>(String*)> FindGameObjectsWithTag{
    "MoxelEngine.GameObject::FindGameObjectsWithTag(System.String)"};

inline const DeclaredCall<Ref<Object>(Object*)> get_transform{"MoxelEngine.GameObject::get_transform()"};
inline const DeclaredCall<Ref<String>(Object*)> get_tag{"MoxelEngine.GameObject::get_tag()"};
inline const DeclaredCall<void(Object*, String*)> set_tag{"MoxelEngine.GameObject::set_tag(System.String)"};
inline const DeclaredCall<int32_t(Object*)> get_layer{"MoxelEngine.GameObject::get_layer()"};
inline const DeclaredCall<void(Object*, int32_t)> set_layer{"MoxelEngine.GameObject::set_layer(System.Int32)"};

using Flag = DeclaredCall<bool(Object*)>;
using SetFlag = DeclaredCall<void(Object*, bool)>;
inline const Flag get_active{"MoxelEngine.GameObject::get_active()"};
// This and SetActive have the same signature but different script names, so each needs its own
// declaration.
inline const SetFlag set_active{"MoxelEngine.GameObject::set_active(System.Boolean)"};
inline const SetFlag SetActive{"MoxelEngine.GameObject::SetActive(System.Boolean)"};
inline const Flag get_activeSelf{"MoxelEngine.GameObject::get_activeSelf()"};
inline const Flag get_activeInHierarchy{"MoxelEngine.GameObject::get_activeInHierarchy()"};
inline const SetFlag SetActiveRecursively{"MoxelEngine.GameObject::SetActiveRecursively(System.Boolean)"};

// Component types cross as their System.Type objects.
inline const DeclaredCall<Ref<Object>(Object*, Object*)> GetComponent{
    "MoxelEngine.GameObject::GetComponent(System.Type)"};
// The component through the caller's result slot.
inline const DeclaredCall<void(Object*, Object*, Ref<Object>&)> GetComponentFastPath{
    "MoxelEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)"};
// The arguments are the game object, the component type, four flags and a last script object. The
// four flags are adjacent and of one type, so the compiler does not catch a changed order; keep to
// the order of the script method's parameters.
inline const DeclaredCall<Ref<ArrayBase>(Object*, Object*, bool, bool, bool, bool, Object*)> GetComponentsInternal{
    "MoxelEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean,"
    "System.Boolean,System.Object)"};
// Both arguments are Object*, so passing the type before the game object would compile.
inline const DeclaredCall<Ref<Object>(Object*, Object*)> Internal_AddComponentWithType{
    "MoxelEngine.GameObject::Internal_AddComponentWithType(System.Type)"};

// The options cross as their underlying integer.
inline const DeclaredCall<void(Object*, String*, Object*, int32_t)> SendMessage{
    "MoxelEngine.GameObject::SendMessage(System.String,System.Object,MoxelEngine.SendMessageOptions)"};
}  // namespace MoxelEngine::Calls::GameObject
