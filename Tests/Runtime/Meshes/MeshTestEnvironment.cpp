// Starts the object model with the mesh class once for the whole program.
#include <gtest/gtest.h>

#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelClasses.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Tests/Runtime/Meshes/RecordingMeshUser.h"

namespace
{
class MeshEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Mesh>();
        RegisterClassCallbacksOf<RecordingMeshUser>(&RecordingMeshUser::InitializeClass);
        // The mesh ID pool is made by the start-up registry.
        ExecuteStaticInitializations();
        StartObjectModel();
    }

    void TearDown() override
    {
        StopObjectModel();
        ExecuteStaticCleanups();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new MeshEnvironment);
}  // namespace
