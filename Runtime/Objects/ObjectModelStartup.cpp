// The object model's start-up and shutdown stages, and the records of its own classes.
#include "Runtime/Objects/ObjectModelStartup.h"

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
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

void StartObjectModelClasses()
{
    Object::RunClassRegistration();
    Moxel::GameObject::CreateMessageRegistry();
    InitializeManagerContext();
}

void StartObjectModelModules()
{
    RuntimeCallbackRegistry& modules = GetRuntimeCallbackRegistry();
    RuntimeCallbackRegistry::EnsureModulesRegistered(modules);
    modules.CallCreateCallbacks();
}

void StartObjectModelGraphics()
{
    Object::RunPostInitializeCallbacks();
    Moxel::GameObject::InitializeMessageHandlers();
}

void StopObjectModel()
{
    Object::RunCleanupCallbacks();
    RuntimeCallbackRegistry& modules = GetRuntimeCallbackRegistry();
    RuntimeCallbackRegistry::EnsureModulesRegistered(modules);
    modules.CallReleaseCallbacks();
}

void StartObjectModel()
{
    StartObjectModelClasses();
    StartObjectModelModules();
    Object::RunInitializeCallbacks();
    StartObjectModelGraphics();
}
