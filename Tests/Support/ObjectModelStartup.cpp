/*
 * Brings the object model up and down in a fixed order: classes and messages are registered before
 * the module and class callbacks run, and at the stop the class clean-ups run ahead of the module
 * releases.
 */
#include "Tests/Support/ObjectModelStartup.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"

void StartObjectModel()
{
    Object::RunClassRegistration();
    Moxel::GameObject::CreateMessageRegistry();
    RuntimeCallbackRegistry& modules = GetRuntimeCallbackRegistry();
    RuntimeCallbackRegistry::EnsureModulesRegistered(modules);
    modules.CallCreateCallbacks();
    Object::RunInitializeCallbacks();
    Object::RunPostInitializeCallbacks();
    Moxel::GameObject::InitializeMessageHandlers();
}

void StopObjectModel()
{
    Object::RunCleanupCallbacks();
    GetRuntimeCallbackRegistry().CallReleaseCallbacks();
}
