#include "Runtime/Objects/ObjectModelStartup.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"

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
