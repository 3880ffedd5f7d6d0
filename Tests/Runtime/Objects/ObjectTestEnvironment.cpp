// Starts the object model once for the whole test program, in the order the
// engine's start-up uses, and shuts it down at the end.
#include <gtest/gtest.h>

#include "ObjectTestClasses.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/Player/ClassRegistrationList.h"

namespace
{
class ObjectModelEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        RegisterTestClassCallbacks();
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

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ObjectModelEnvironment);
}  // namespace
