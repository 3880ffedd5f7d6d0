// Starts the object model once for the whole program with every engine
// class registered as the player registers them and the shader globals
// started, so that built materials load with their shaders and the
// procedural service runs as the engine starts it.
#include <gtest/gtest.h>

#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Shaders/ShaderGlobals.h"

namespace
{
class ProceduralDeviceEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        ExecuteStaticInitializations();
        StartObjectModel();
        InitializeShaderGlobals();
    }

    void TearDown() override
    {
        CleanupShaderGlobals();
        StopObjectModel();
        ExecuteStaticCleanups();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ProceduralDeviceEnvironment);
}  // namespace
