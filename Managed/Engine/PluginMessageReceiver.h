// The objects SDK layers raise their events on: a named game object, kept
// across scene loads, whose component receives the messages queued for it
// through the plugin message queue (delivered on the main thread once per
// frame, as native SDK callbacks are).
#pragma once

#include "Managed/Engine/GameObject.h"
#include "Platform/ScriptRuntime/String.h"
#include "Runtime/InternalCalls/LocalServicesCalls.h"

namespace MoxelEngine
{
// Makes the object named `name` with a `Receiver` component when there is
// none.
template <class Receiver>
void EnsurePluginMessageReceiver(const char* name)
{
    const ostrac::Ref<ostrac::String> objectName = ostrac::String::Create(name);
    if (GameObject::Find(objectName))
        return;
    ostrac::Ref<GameObject> object = GameObject::Create(objectName);
    object->AddComponent<Receiver>();
    Object::DontDestroyOnLoad(object);
}

inline void QueuePluginMessage(const char* objectName, const char* method, const ostrac::Ref<ostrac::String>& message)
{
    Tollfen::Calls::LocalServices::QueuePluginMessage(ostrac::String::Create(objectName).Get(),
                                                      ostrac::String::Create(method).Get(), message.Get());
}
}  // namespace MoxelEngine
