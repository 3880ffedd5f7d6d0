// Game-object creation by component names.
#include "Runtime/ObjectOperations/GameObjectUtility.h"

#include <cstdarg>

#include "Runtime/ObjectOperations/AddComponent.h"
#include "Runtime/Objects/GameObject.h"

using Moxel::GameObject;

namespace
{
// Builds a game object and adds components to it by class name, taken from a null-ended argument
// list. The public functions differ only in the defaults they supply and all end here, where the
// steps run in a fixed order: hide flags, reset, name, awake, optional activation, then
// components. The caller starts the va_list and must close it after this returns.
GameObject& CreateGameObjectV(const char* name, bool activate, uint32_t hideFlags, const char* className,
                              va_list moreNames)
{
    GameObject& gameObject =
        *static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    gameObject.SetHideFlags(hideFlags);
    gameObject.Reset();
    gameObject.SetName(name);
    gameObject.AwakeFromLoad(4);
    if (activate)
        gameObject.Activate();
    // The object is already awake and, if asked, active when its components arrive, so they join
    // it in that state.
    AddComponentsV(gameObject, className, moreNames);
    return gameObject;
}
}  // namespace

GameObject& CreateGameObject(const char* name, const char* className, ...)
{
    va_list moreNames;
    va_start(moreNames, className);
    GameObject& gameObject = CreateGameObjectV(name, true, 0, className, moreNames);
    va_end(moreNames);
    return gameObject;
}

GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, uint32_t hideFlags, const char* className,
                                          ...)
{
    va_list moreNames;
    va_start(moreNames, className);
    GameObject& gameObject = CreateGameObjectV(name, activate, hideFlags, className, moreNames);
    va_end(moreNames);
    return gameObject;
}

GameObject& CreateGameObjectWithTransform(const char* name)
{
    // Only a null name gets the default; an empty one is passed on as it is.
    return CreateGameObject(name != nullptr ? name : "New Game Object", "Transform", nullptr);
}
