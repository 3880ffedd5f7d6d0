// The keyboard drawing tests' environment: every engine class registered as
// the player registers them, so the GUI painter fills with the engine's own
// white texture.
#include <gtest/gtest.h>

#include "Runtime/Objects/Object.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Tests/Runtime/Textures/BuiltinTexturesTestSupport.h"

namespace
{
class KeyboardOverlayEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        Object::RunClassRegistration();
        Object::RunInitializeCallbacks();
    }
    void TearDown() override
    {
        // The engine's built-in textures, made by the first drawing, go with the classes.
        DestroyBuiltinTextures();
        Object::RunCleanupCallbacks();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new KeyboardOverlayEnvironment);
}  // namespace
