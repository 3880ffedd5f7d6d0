// The object model's class callback records.
#include "Runtime/Objects/ObjectModelClasses.h"

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

void RegisterObjectModelClasses()
{
    RegisterClassCallbacksOf<Moxel::GameObject>(&Moxel::GameObject::InitializeClass, nullptr,
                                                &Moxel::GameObject::CleanupClass);
    RegisterClassCallbacksOf<Moxel::Component>();
    RegisterClassCallbacksOf<LevelGameManager>();
    RegisterClassCallbacksOf<Transform>();
    RegisterClassCallbacksOf<GlobalGameManager>();
    RegisterClassCallbacksOf<Behaviour>(&Behaviour::InitializeClass, nullptr, &Behaviour::CleanupClass);
    RegisterClassCallbacksOf<GameManager>();
    RegisterClassCallbacksOf<EditorExtension>();
}
