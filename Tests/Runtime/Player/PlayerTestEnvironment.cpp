// Starts the object model with the stand-in classes and the player managers
// once for the whole test program, in the engine's start-up order, and shuts
// it down at the end.
#include <gtest/gtest.h>

#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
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
        RegisterInputManagerClass();
        RegisterPlayerTestClasses();
        RegisterClassCallbacksOf<OcclusionArea>();
        RegisterClassCallbacksOf<OcclusionPortal>();
        RegisterClassCallbacksOf<SceneSettings>();
        StartObjectModel();
    }

    void TearDown() override
    {
        StopObjectModel();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PlayerEnvironment);
}  // namespace
