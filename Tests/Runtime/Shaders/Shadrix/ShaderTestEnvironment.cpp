// The shader tests' environment: every engine class registered as the
// player registers them, and the shader globals started and stopped by the
// engine's own steps.
#include <gtest/gtest.h>

#include "Runtime/Objects/Object.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Shaders/ShaderGlobals.h"

namespace
{
class ShaderTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        Object::RunClassRegistration();
        Object::RunInitializeCallbacks();
        InitializeShaderGlobals();
    }
    void TearDown() override
    {
        CleanupShaderGlobals();
        Object::RunCleanupCallbacks();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ShaderTestEnvironment);
}  // namespace
