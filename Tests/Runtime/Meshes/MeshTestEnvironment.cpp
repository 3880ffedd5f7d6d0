// Starts the object model with the mesh class once for the whole program.
#include <gtest/gtest.h>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelClasses.h"
#include "Runtime/Objects/ObjectModelStartup.h"

namespace
{
class MeshEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Mesh>();
        StartObjectModel();
    }

    void TearDown() override { StopObjectModel(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new MeshEnvironment);
}  // namespace
