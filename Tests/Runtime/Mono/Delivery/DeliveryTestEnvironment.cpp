// Starts the object model and then the script runtime through the glue, as
// the glue's tests do, with the delayed-call manager registered besides;
// shuts them down in the player's order.
#include <gtest/gtest.h>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ObjectModelClasses.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/RectTransform.h"

namespace
{
class DeliveryEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterMonoBehaviourClass();
        RegisterMonoManagerClass();
        RegisterMonoScriptClass();
        RegisterClassCallbacksOf<UI::RectTransform>(&UI::RectTransform::InitializeClass);
        RegisterClassCallbacksOf<DelayedCallManager>();
        StartObjectModel();
        InitializeScriptingRootDomain();
    }

    void TearDown() override
    {
        CleanupScripting();
        StopObjectModel();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new DeliveryEnvironment);
}  // namespace
