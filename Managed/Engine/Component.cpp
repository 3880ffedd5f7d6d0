// MoxelEngine.Component: forwards to its game object, by internal call.
#include "Managed/Engine/Component.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Transform.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine
{
namespace
{
using ostrac::InternalCall;
using ostrac::Ref;
using ObjectRef = Ref<ostrac::Object>;
using MessageCall = InternalCall<void(ostrac::Object*, ostrac::String*, ostrac::Object*, int32_t)>;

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
    static InternalCall<ObjectRef(ostrac::Object*)> call("MoxelEngine.Component::get_transform()");
    return ostrac::CastTo<Transform>(call(Receiver(this)));
}

Ref<GameObject> Component::gameObject() const
{
    static InternalCall<ObjectRef(ostrac::Object*)> call("MoxelEngine.Component::get_gameObject()");
    return ostrac::CastTo<GameObject>(call(Receiver(this)));
}

Ref<ostrac::String> Component::tag() const { return Checked(gameObject()).tag(); }

Ref<Component> Component::GetComponent(ostrac::Object* type) const { return Checked(gameObject()).GetComponent(type); }

Ref<Component> Component::GetComponentInChildren(ostrac::Object* type) const
{
    return Checked(gameObject()).GetComponentInChildren(type);
}

void Component::GetComponents(ostrac::Object* type, ostrac::Object* results) const
{
    static InternalCall<void(ostrac::Object*, ostrac::Object*, ostrac::Object*)> call(
        "MoxelEngine.Component::GetComponentsForListInternal(System.Type,System.Object)");
    call(Receiver(this), type, results);
}

ObjectRef Component::GetComponentFastPath(ostrac::Object* type) const
{
    static InternalCall<void(ostrac::Object*, ostrac::Object*, ObjectRef&)> call(
        "MoxelEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)");
    ObjectRef result;
    call(Receiver(this), type, result);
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
    static MessageCall call(
        "MoxelEngine.Component::SendMessage(System.String,System.Object,MoxelEngine.SendMessageOptions)");
    call(Receiver(this), methodName.Get(), value, static_cast<int32_t>(options));
}

void Component::BroadcastMessage(const Ref<ostrac::String>& methodName, ostrac::Object* parameter,
                                 SendMessageOptions options) const
{
    static MessageCall call(
        "MoxelEngine.Component::BroadcastMessage(System.String,System.Object,MoxelEngine.SendMessageOptions)");
    call(Receiver(this), methodName.Get(), parameter, static_cast<int32_t>(options));
}
}  // namespace MoxelEngine

MOXEL_ENGINE_CLASS(MoxelEngine::Component, MoxelEngine::Object, "Component") {}
