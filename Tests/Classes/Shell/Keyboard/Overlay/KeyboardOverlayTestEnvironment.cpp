// The keyboard drawing tests' environment: every engine class registered as
// the player registers them, so the GUI painter fills with the engine's own
// white texture.
#include <gtest/gtest.h>

#include "Runtime/Objects/Object.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Textures/Texture.h"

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
        // The engine's white texture, made by the first drawing, goes with the classes.
        DestroySingleObject(GetBuiltinWhiteTexture());
        Object::RunCleanupCallbacks();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new KeyboardOverlayEnvironment);
}  // namespace
