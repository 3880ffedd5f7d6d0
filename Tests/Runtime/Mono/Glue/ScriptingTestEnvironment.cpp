// Starts the object model and then the script runtime through the glue, as
// the player does, and shuts them down in the player's order.
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ObjectModelClasses.h"
#include "Runtime/Objects/ObjectModelStartup.h"

namespace
{
class ScriptingEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterMonoBehaviourClass();
        RegisterMonoManagerClass();
        RegisterMonoScriptClass();
        StartObjectModel();
        InitializeScriptingRootDomain();
    }

    void TearDown() override
    {
        CleanupScripting();
        StopObjectModel();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptingEnvironment);
}  // namespace
