// MoxelEngine.GameObject: creation, search, state and component queries,
// by internal call.
#include "Managed/Engine/GameObject.h"

#include "Managed/Engine/Component.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Transform.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/GameObjectCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ObjectRef = Ref<ostrac::Object>;
using StringRef = Ref<ostrac::String>;
using ArrayRef = Ref<ostrac::ArrayBase>;

// The internal calls take a non-const object, so the const methods cast here, in one place, and
// can stay const for their callers.
ostrac::Object* Receiver(const GameObject* self) { return const_cast<GameObject*>(self); }
}  // namespace

Ref<GameObject> GameObject::Create(const StringRef& name)
{
    Ref<GameObject> created = ostrac::New<GameObject>();
    // The managed object exists first and is handed to the call, which creates the native game
    // object for it. A null name is passed on as null.
    Calls::GameObject::Internal_CreateGameObject(created.Get(), name.Get());
    return created;
}

Ref<GameObject> GameObject::Find(const StringRef& name)
{
    return ostrac::CastTo<GameObject>(Calls::GameObject::Find(name.Get()));
}

Ref<GameObject> GameObject::FindGameObjectWithTag(const StringRef& tag)
{
    return ostrac::CastTo<GameObject>(Calls::GameObject::FindGameObjectWithTag(tag.Get()));
}

ComponentArray<GameObject> GameObject::FindGameObjectsWithTag(const StringRef& tag)
{
    // The untyped array from the call is wrapped as an array of GameObject, so callers need no
    // cast for each element.
    return AsComponentArray<GameObject>(Calls::GameObject::FindGameObjectsWithTag(tag.Get()));
}

Ref<Transform> GameObject::transform() const
{
    return ostrac::CastTo<Transform>(Calls::GameObject::get_transform(Receiver(this)));
}

StringRef GameObject::tag() const
{
    return Calls::GameObject::get_tag(Receiver(this));
}

void GameObject::set_tag(const StringRef& value)
{
    Calls::GameObject::set_tag(this, value.Get());
}

int32_t GameObject::layer() const
{
    return Calls::GameObject::get_layer(Receiver(this));
}

void GameObject::set_layer(int32_t value)
{
    Calls::GameObject::set_layer(this, value);
}

bool GameObject::active() const
{
    // Uses its own internal call instead of forwarding to activeInHierarchy, so a change to one
    // getter does not reach the other.
    return Calls::GameObject::get_active(Receiver(this));
}

void GameObject::set_active(bool value)
{
    Calls::GameObject::set_active(this, value);
}

void GameObject::SetActive(bool value)
{
    Calls::GameObject::SetActive(this, value);
}

bool GameObject::activeSelf() const
{
    return Calls::GameObject::get_activeSelf(Receiver(this));
}

bool GameObject::activeInHierarchy() const
{
    return Calls::GameObject::get_activeInHierarchy(Receiver(this));
}

void GameObject::SetActiveRecursively(bool state)
{
    Calls::GameObject::SetActiveRecursively(this, state);
}

Ref<Component> GameObject::GetComponent(ostrac::Object* type) const
{
    return ostrac::CastTo<Component>(Calls::GameObject::GetComponent(Receiver(this), type));
}

ObjectRef GameObject::GetComponentFastPath(ostrac::Object* type) const
{
    ObjectRef result;
    // The component comes back through the last argument, so result stays null if the call writes
    // nothing. The GetComponent template then casts it to the wanted type.
    Calls::GameObject::GetComponentFastPath(Receiver(this), type, result);
    return result;
}

// Depth first: this game object when it is active in the hierarchy, then
// each child's subtree in sibling order. An inactive game object's children
// are inactive in the hierarchy too, so nothing below it is found.
Ref<Component> GameObject::GetComponentInChildren(ostrac::Object* type) const
{
    // Only this object's own components depend on the test. The walk below still visits the
    // children of an inactive object, and each of them fails the same test.
    if (activeInHierarchy())
    {
        Ref<Component> own = GetComponent(type);
        // Exists is used instead of a plain null test, so a reference that is set but no longer
        // stands for a live component does not end the search.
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
        // A child transform without a game object is treated as an error and ends the whole
        // search, instead of being skipped.
        if (!childObject)
            ostrac::Raise<ostrac::NullReferenceException>();
        // Recursion finishes one child's subtree before the next sibling. If A has children B and
        // C, B has a child D, and both C and D carry the type, the order A, B, D, C returns D's
        // component. The call depth grows with the depth of the hierarchy.
        Ref<Component> found = childObject->GetComponentInChildren(type);
        if (Exists(found.Get()))
            return found;
    }
    return nullptr;
}

ArrayRef GameObject::GetComponentsInternal(ostrac::Object* type, bool useSearchTypeAsArrayReturnType, bool recursive,
                                           bool includeInactive, bool reverse, ostrac::Object* resultList) const
{
    // The flags go through unchanged and in this order. Four of them are adjacent bools, so
    // swapped arguments would still compile. With a resultList the components land there and the
    // returned array is null.
    return Calls::GameObject::GetComponentsInternal(Receiver(this), type, useSearchTypeAsArrayReturnType, recursive, includeInactive, reverse,
                resultList);
}

Ref<Component> GameObject::AddComponent(ostrac::Object* componentType)
{
    // A refused component comes back as null, and the cast passes that null on, so callers must
    // check the result.
    return ostrac::CastTo<Component>(Calls::GameObject::Internal_AddComponentWithType(this, componentType));
}

void GameObject::SendMessage(const StringRef& methodName, ostrac::Object* value, SendMessageOptions options) const
{
    // The options enum crosses to the native side as a plain int32_t, so its numeric values are
    // part of the contract with the engine.
    Calls::GameObject::SendMessage(Receiver(this), methodName.Get(), value, static_cast<int32_t>(options));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::GameObject, MoxelEngine::Object) {}
