// MoxelEngine.Component: forwards to its game object, by internal call.
#include "Managed/Engine/Component.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Transform.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/ComponentCalls.h"

namespace MoxelEngine
{
namespace
{
using ostrac::Ref;
using ObjectRef = Ref<ostrac::Object>;

ostrac::Object* Receiver(const Component* self) { return const_cast<Component*>(self); }

// A member of the game object, called as scripts call it: null raises.
GameObject& Checked(const Ref<GameObject>& gameObject)
{
    if (!gameObject)
        ostrac::Raise<ostrac::NullReferenceException>();
    return *gameObject;
}
}  // namespace

Ref<Transform> Component::transform() const
{
    return ostrac::CastTo<Transform>(Calls::Component::get_transform(Receiver(this)));
}

Ref<GameObject> Component::gameObject() const
{
    return ostrac::CastTo<GameObject>(Calls::Component::get_gameObject(Receiver(this)));
}

Ref<ostrac::String> Component::tag() const { return Checked(gameObject()).tag(); }

Ref<Component> Component::GetComponent(ostrac::Object* type) const { return Checked(gameObject()).GetComponent(type); }

Ref<Component> Component::GetComponentInChildren(ostrac::Object* type) const
{
    return Checked(gameObject()).GetComponentInChildren(type);
}

void Component::GetComponents(ostrac::Object* type, ostrac::Object* results) const
{
    Calls::Component::GetComponentsForListInternal(Receiver(this), type, results);
}

ObjectRef Component::GetComponentFastPath(ostrac::Object* type) const
{
    ObjectRef result;
    Calls::Component::GetComponentFastPath(Receiver(this), type, result);
    return result;
}

Ref<ostrac::ArrayBase> Component::GetComponentsOfGameObject(ostrac::Object* type, bool recursive,
                                                            bool includeInactive, bool reverse) const
{
    return Checked(gameObject()).GetComponentsInternal(type, true, recursive, includeInactive, reverse, nullptr);
}

void Component::SendMessage(const Ref<ostrac::String>& methodName, ostrac::Object* value,
                            SendMessageOptions options) const
{
    Calls::Component::SendMessage(Receiver(this), methodName.Get(), value, static_cast<int32_t>(options));
}

void Component::BroadcastMessage(const Ref<ostrac::String>& methodName, ostrac::Object* parameter,
                                 SendMessageOptions options) const
{
    Calls::Component::BroadcastMessage(Receiver(this), methodName.Get(), parameter, static_cast<int32_t>(options));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Component, MoxelEngine::Object) {}
