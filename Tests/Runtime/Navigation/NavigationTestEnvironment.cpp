// Starts the object model with the navigation classes once for the whole
// test program, so components can sit on game objects, and stops it at the
// end.
#include <gtest/gtest.h>

#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"

namespace
{
class NavigationEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<NavMeshData>();
        RegisterClassCallbacksOf<NavMeshSettings>();
        RegisterClassCallbacksOf<NavMeshObsolete>();
        RegisterClassCallbacksOf<NavMeshAgent>(&NavMeshAgent::InitializeClass);
        RegisterClassCallbacksOf<NavMeshObstacle>(&NavMeshObstacle::InitializeClass);
        RegisterClassCallbacksOf<OffMeshLink>();
        StartObjectModel();
    }

    void TearDown() override { StopObjectModel(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new NavigationEnvironment);
}  // namespace
