// Starts the object model once for the whole test program, in the order the
// engine's start-up uses, and shuts it down at the end.
#include <gtest/gtest.h>

#include "ObjectTestClasses.h"
#include "Runtime/Objects/ClassRegistration.h"

void RegisterTestClassCallbacks()
{
    RegisterClassCallbacksOf<TestObject>();
    RegisterClassCallbacksOf<DerivedTestObject>();
    RegisterClassCallbacksOf<AbstractTestObject>();
}

namespace
{
class ObjectModelEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterTestClassCallbacks();
        Object::RunClassRegistration();
        Object::RunInitializeCallbacks();
        Object::RunPostInitializeCallbacks();
    }

    void TearDown() override { Object::RunCleanupCallbacks(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ObjectModelEnvironment);
} // namespace
