// Starts the object model and then the script runtime through the glue, as
// the player does, and shuts them down in the player's order. The
// delayed-call manager and the camera are there for the script lifecycle's
// deferred Start and image effects, the tag manager for the scripting API's
// tag lookups, the light and the screen elements for their script classes.
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/TagManager.h"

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
        // Its awakening calls into the scripts.
        RegisterClassCallbacksOf<UI::RectTransform>(&UI::RectTransform::InitializeClass);
        RegisterClassCallbacksOf<DelayedCallManager>();
        RegisterClassCallbacksOf<TagManager>();
        RegisterClassCallbacksOf<Camera>(&Camera::InitializeClass);
        RegisterClassCallbacksOf<Light>();
        RegisterClassCallbacksOf<GUIElement>();
        RegisterClassCallbacksOf<GUITexture>();
        RegisterClassCallbacksOf<GUILayer>();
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
