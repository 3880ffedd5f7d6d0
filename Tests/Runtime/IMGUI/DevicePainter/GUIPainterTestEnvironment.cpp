// The painter tests' environment: every engine class registered as the
// player registers them.
#include <gtest/gtest.h>

#include "Runtime/Objects/Object.h"
#include "Runtime/Player/ClassRegistrationList.h"

namespace
{
class GUIPainterEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        Object::RunClassRegistration();
        Object::RunInitializeCallbacks();
    }
    void TearDown() override { Object::RunCleanupCallbacks(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new GUIPainterEnvironment);
}  // namespace
