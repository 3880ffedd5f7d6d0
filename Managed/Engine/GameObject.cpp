// MoxelEngine.GameObject: creation, search, state and component queries,
// by internal call.
#include "Managed/Engine/GameObject.h"

#include "Managed/Engine/Component.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Transform.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::InternalCall;
using ostrac::Ref;
using ObjectRef = Ref<ostrac::Object>;
using StringRef = Ref<ostrac::String>;
using ArrayRef = Ref<ostrac::ArrayBase>;

ostrac::Object* Receiver(const GameObject* self) { return const_cast<GameObject*>(self); }

bool GetFlag(const GameObject* self, InternalCall<bool(ostrac::Object*)>& call) { return call(Receiver(self)); }
}  // namespace

Ref<GameObject> GameObject::Create(const StringRef& name)
{
    Ref<GameObject> created = ostrac::New<GameObject>();
    static InternalCall<void(ostrac::Object*, ostrac::String*)> call(
        "MoxelEngine.GameObject::Internal_CreateGameObject(MoxelEngine.GameObject,System.String)");
    call(created.Get(), name.Get());
    return created;
}

Ref<GameObject> GameObject::Find(const StringRef& name)
{
    static InternalCall<ObjectRef(ostrac::String*)> call("MoxelEngine.GameObject::Find(System.String)");
    return ostrac::CastTo<GameObject>(call(name.Get()));
}

Ref<GameObject> GameObject::FindGameObjectWithTag(const StringRef& tag)
{
    static InternalCall<ObjectRef(ostrac::String*)> call(
        "MoxelEngine.GameObject::FindGameObjectWithTag(System.String)");
    return ostrac::CastTo<GameObject>(call(tag.Get()));
}

ComponentArray<GameObject> GameObject::FindGameObjectsWithTag(const StringRef& tag)
{
    static InternalCall<ArrayRef(ostrac::String*)> call(
        "MoxelEngine.GameObject::FindGameObjectsWithTag(System.String)");
    return AsComponentArray<GameObject>(call(tag.Get()));
}

Ref<Transform> GameObject::transform() const
{
    static InternalCall<ObjectRef(ostrac::Object*)> call("MoxelEngine.GameObject::get_transform()");
    return ostrac::CastTo<Transform>(call(Receiver(this)));
}

StringRef GameObject::tag() const
{
    static InternalCall<StringRef(ostrac::Object*)> call("MoxelEngine.GameObject::get_tag()");
    return call(Receiver(this));
}

void GameObject::set_tag(const StringRef& value)
{
    static InternalCall<void(ostrac::Object*, ostrac::String*)> call(
        "MoxelEngine.GameObject::set_tag(System.String)");
    call(this, value.Get());
}

int32_t GameObject::layer() const
{
    static InternalCall<int32_t(ostrac::Object*)> call("MoxelEngine.GameObject::get_layer()");
    return call(Receiver(this));
}

void GameObject::set_layer(int32_t value)
{
    static InternalCall<void(ostrac::Object*, int32_t)> call("MoxelEngine.GameObject::set_layer(System.Int32)");
    call(this, value);
}

bool GameObject::active() const
{
    static InternalCall<bool(ostrac::Object*)> call("MoxelEngine.GameObject::get_active()");
    return GetFlag(this, call);
}

void GameObject::set_active(bool value)
{
    static InternalCall<void(ostrac::Object*, bool)> call("MoxelEngine.GameObject::set_active(System.Boolean)");
    call(this, value);
}

void GameObject::SetActive(bool value)
{
    static InternalCall<void(ostrac::Object*, bool)> call("MoxelEngine.GameObject::SetActive(System.Boolean)");
    call(this, value);
}

bool GameObject::activeSelf() const
{
    static InternalCall<bool(ostrac::Object*)> call("MoxelEngine.GameObject::get_activeSelf()");
    return GetFlag(this, call);
}

bool GameObject::activeInHierarchy() const
{
    static InternalCall<bool(ostrac::Object*)> call("MoxelEngine.GameObject::get_activeInHierarchy()");
    return GetFlag(this, call);
}

void GameObject::SetActiveRecursively(bool state)
{
    static InternalCall<void(ostrac::Object*, bool)> call(
        "MoxelEngine.GameObject::SetActiveRecursively(System.Boolean)");
    call(this, state);
}

Ref<Component> GameObject::GetComponent(ostrac::Object* type) const
{
    static InternalCall<ObjectRef(ostrac::Object*, ostrac::Object*)> call(
        "MoxelEngine.GameObject::GetComponent(System.Type)");
    return ostrac::CastTo<Component>(call(Receiver(this), type));
}

ObjectRef GameObject::GetComponentFastPath(ostrac::Object* type) const
{
    static InternalCall<void(ostrac::Object*, ostrac::Object*, ObjectRef&)> call(
        "MoxelEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)");
    ObjectRef result;
    call(Receiver(this), type, result);
    return result;
}

// Depth first: this game object when it is active in the hierarchy, then
// each child's subtree in sibling order. An inactive game object's children
// are inactive in the hierarchy too, so nothing below it is found.
Ref<Component> GameObject::GetComponentInChildren(ostrac::Object* type) const
{
    if (activeInHierarchy())
    {
        Ref<Component> own = GetComponent(type);
        if (Exists(own.Get()))
            return own;
    }
    Ref<Transform> transform = this->transform();
    if (!Exists(transform.Get()))
        return nullptr;
    Ref<Transform::Enumerator> children = transform->GetEnumerator();
    while (children->MoveNext())
    {
        Ref<Transform> child = ostrac::CastTo<Transform>(children->get_Current());
        Ref<GameObject> childObject = child->gameObject();
        if (!childObject)
            ostrac::Raise<ostrac::NullReferenceException>();
        Ref<Component> found = childObject->GetComponentInChildren(type);
        if (Exists(found.Get()))
            return found;
    }
    return nullptr;
}

ArrayRef GameObject::GetComponentsInternal(ostrac::Object* type, bool useSearchTypeAsArrayReturnType, bool recursive,
                                           bool includeInactive, bool reverse, ostrac::Object* resultList) const
{
    static InternalCall<ArrayRef(ostrac::Object*, ostrac::Object*, bool, bool, bool, bool, ostrac::Object*)> call(
        "MoxelEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean,"
        "System.Boolean,System.Object)");
    return call(Receiver(this), type, useSearchTypeAsArrayReturnType, recursive, includeInactive, reverse,
                resultList);
}

Ref<Component> GameObject::AddComponent(ostrac::Object* componentType)
{
    static InternalCall<ObjectRef(ostrac::Object*, ostrac::Object*)> call(
        "MoxelEngine.GameObject::Internal_AddComponentWithType(System.Type)");
    return ostrac::CastTo<Component>(call(this, componentType));
}

void GameObject::SendMessage(const StringRef& methodName, ostrac::Object* value, SendMessageOptions options) const
{
    static InternalCall<void(ostrac::Object*, ostrac::String*, ostrac::Object*, int32_t)> call(
        "MoxelEngine.GameObject::SendMessage(System.String,System.Object,MoxelEngine.SendMessageOptions)");
    call(Receiver(this), methodName.Get(), value, static_cast<int32_t>(options));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GameObject, MoxelEngine::Object, "GameObject") {}
