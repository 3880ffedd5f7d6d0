// Starts the object model with the stand-in classes and the player managers
// once for the whole test program, in the engine's start-up order, and shuts
// it down at the end.
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelClasses.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/Player/PlayerManagerClasses.h"

void RegisterPlayerTestClasses();

namespace
{
class PlayerEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterMonoBehaviourClass();
        RegisterPlayerManagerClasses();
        RegisterPlayerTestClasses();
        Object::RunClassRegistration();
        Moxel::GameObject::CreateMessageRegistry();
        RuntimeCallbackRegistry& modules = GetRuntimeCallbackRegistry();
        RuntimeCallbackRegistry::EnsureModulesRegistered(modules);
        modules.CallCreateCallbacks();
        Object::RunInitializeCallbacks();
        Object::RunPostInitializeCallbacks();
        Moxel::GameObject::InitializeMessageHandlers();
    }

    void TearDown() override
    {
        Object::RunCleanupCallbacks();
        GetRuntimeCallbackRegistry().CallReleaseCallbacks();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PlayerEnvironment);
}  // namespace
