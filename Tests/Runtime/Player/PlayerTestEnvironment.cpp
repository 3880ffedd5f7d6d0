// Registers the object model's classes and the player managers once for the
// whole test program, as the engine's start-up does.
#include <gtest/gtest.h>

#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectModelClasses.h"
#include "Runtime/Player/PlayerManagerClasses.h"

namespace
{
class PlayerManagerEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterPlayerManagerClasses();
        Object::RunClassRegistration();
        Object::RunInitializeCallbacks();
    }

    void TearDown() override { Object::RunCleanupCallbacks(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PlayerManagerEnvironment);
}  // namespace
