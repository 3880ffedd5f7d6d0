// Starts the object model with the mesh, material, script mapper, filter, renderer, emitter, LOD group, texture,
// lightmap, light, line, trail and billboard classes once for the whole program.
#include <gtest/gtest.h>

#include "Runtime/Animation/Animator.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/ParticleSystem/Legacy/MeshParticleEmitter.h"
#include "Runtime/Renderers/BillboardAsset.h"
#include "Runtime/Renderers/BillboardRenderer.h"
#include "Runtime/Renderers/LODGroup.h"
#include "Runtime/Renderers/LightmapSettings.h"
#include "Runtime/Renderers/LineRenderer.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Renderers/TrailRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/Meshes/RecordingMeshUser.h"

namespace
{
// Registers the classes that the mesh tests touch, runs the static initializations and starts the
// object model before the first test, then undoes both starts after the last one. SetUp does its
// work in a fixed order: class registration, then static initialization, then StartObjectModel, so
// objects can be produced once it returns. TearDown goes backwards, stopping the object model
// before the static cleanups. An instance is handed to googletest while the program's globals are
// being initialized, so the tests need no call of their own to get this state, and they share it.
class MeshEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Mesh>();
        RegisterClassCallbacksOf<Shader>();
        RegisterClassCallbacksOf<Material>();
        RegisterClassCallbacksOf<ScriptMapper>();
        // The three arguments are the initialize, post-initialize and cleanup callbacks, in that
        // order; entries that pass fewer leave the later ones at their defaults.
        RegisterClassCallbacksOf<Renderer>(&Renderer::InitializeClass, &Renderer::PostInitializeClass,
                                           &Renderer::CleanupClass);
        RegisterClassCallbacksOf<MeshRenderer>(&MeshRenderer::InitializeClass);
        RegisterClassCallbacksOf<MeshFilter>(&MeshFilter::InitializeClass);
        // The nullptr fills the post-initialize place, so that CleanupClass lands in the third
        // position and is not taken for a post-initialize callback.
        RegisterClassCallbacksOf<SkinnedMeshRenderer>(&SkinnedMeshRenderer::InitializeClass, nullptr,
                                                      &SkinnedMeshRenderer::CleanupClass);
        RegisterClassCallbacksOf<Animator>();
        RegisterClassCallbacksOf<MeshParticleEmitter>(&MeshParticleEmitter::InitializeClass, nullptr,
                                                      &MeshParticleEmitter::CleanupClass);
        RegisterClassCallbacksOf<Camera>();
        RegisterClassCallbacksOf<Light>(&Light::InitializeClass);
        RegisterClassCallbacksOf<LODGroup>(&LODGroup::InitializeClass, nullptr, &LODGroup::CleanupClass);
        RegisterClassCallbacksOf<RecordingMeshUser>(&RecordingMeshUser::InitializeClass);
        RegisterClassCallbacksOf<Texture>();
        RegisterClassCallbacksOf<Texture2D>();
        RegisterClassCallbacksOf<RenderTexture>();
        RegisterClassCallbacksOf<LightProbes>();
        RegisterClassCallbacksOf<LightmapSettings>();
        RegisterClassCallbacksOf<LineRenderer>(&LineRenderer::InitializeClass);
        RegisterClassCallbacksOf<TrailRenderer>(&TrailRenderer::InitializeClass);
        RegisterClassCallbacksOf<BillboardAsset>();
        RegisterClassCallbacksOf<BillboardRenderer>();
        // The mesh ID pool is made by the start-up registry.
        ExecuteStaticInitializations();
        // Comes last because the classes and the static state set up above must be in place before
        // the object model starts.
        StartObjectModel();
    }

    void TearDown() override
    {
        // The object model stops while the statics made by ExecuteStaticInitializations still
        // exist; the other order would take away pools that its objects may still use.
        StopObjectModel();
        ExecuteStaticCleanups();
    }
};

// Googletest takes ownership of the environment and deletes it, so it must not be deleted here.
// The pointer is kept so that the registration runs as the initializer of a namespace-scope
// variable, ahead of main.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new MeshEnvironment);
}  // namespace
