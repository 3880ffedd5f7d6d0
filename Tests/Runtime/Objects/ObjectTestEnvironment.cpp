// Starts the object model once for the whole test program, in the order the
// engine's start-up uses, and shuts it down at the end.
#include <gtest/gtest.h>

#include "ObjectTestClasses.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Objects/ObjectModelStartup.h"

namespace
{
class ObjectModelEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAllClasses();
        RegisterTestClassCallbacks();
        StartObjectModel();
    }

    void TearDown() override
    {
        StopObjectModel();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ObjectModelEnvironment);
}  // namespace
