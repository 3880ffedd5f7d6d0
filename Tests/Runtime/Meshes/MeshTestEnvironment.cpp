// Starts the object model with the mesh, material, renderer and LOD group classes once
// for the whole program.
#include <gtest/gtest.h>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelClasses.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Renderers/LODGroup.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
class MeshEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Mesh>();
        RegisterClassCallbacksOf<Shader>();
        RegisterClassCallbacksOf<Material>();
        RegisterClassCallbacksOf<Renderer>(&Renderer::InitializeClass, &Renderer::PostInitializeClass,
                                           &Renderer::CleanupClass);
        RegisterClassCallbacksOf<MeshRenderer>();
        RegisterClassCallbacksOf<LODGroup>(&LODGroup::InitializeClass, nullptr, &LODGroup::CleanupClass);
        StartObjectModel();
    }

    void TearDown() override { StopObjectModel(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new MeshEnvironment);
}  // namespace
