// Starts the object model with the particle system and its renderer, the
// renderer base, cameras, meshes, materials, shaders, wind zones, the legacy
// emitters, animator, collider and renderer, the delayed calls and the physics
// classes once for the whole program; the job queue starts per test where a
// test wants workers.
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/MeshParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/ParticleSystem/Legacy/ParticleRenderer.h"
#include "Runtime/ParticleSystem/Legacy/WorldParticleCollider.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/ParticleSystem/ParticleCollisionRecorder.h"
#include "Tests/Support/PhysicsClassCallbacks.h"

namespace
{
// gtest runs SetUp once before the first test and TearDown once after the last, so the tests of
// the program share one started object model and must leave it usable for each other.
class ParticleEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Registration comes first, then the static initialisations, then the start of the object
        // model. A class that a test creates has to be registered here, before that start.
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Mesh>();
        RegisterClassCallbacksOf<Shader>();
        RegisterClassCallbacksOf<Material>();
        RegisterClassCallbacksOf<Texture>();
        // The three callbacks are initialise, post-initialise and clean up, in this order; classes
        // without the middle step pass nullptr to keep the places right.
        RegisterClassCallbacksOf<Renderer>(&Renderer::InitializeClass, &Renderer::PostInitializeClass,
                                           &Renderer::CleanupClass);
        RegisterClassCallbacksOf<Camera>();
        RegisterClassCallbacksOf<ParticleSystem>(&ParticleSystem::InitializeClass, nullptr,
                                                 &ParticleSystem::CleanupClass);
        // The collision recorder's function stands where the other classes pass their own
        // InitializeClass.
        RegisterClassCallbacksOf<ParticleSystemRenderer>(&InitializeRendererWithCollisionRecorder);
        RegisterClassCallbacksOf<WindZone>();
        // The base class gets its own registration beside the ellipsoid and mesh emitters derived
        // from it, each with its own callbacks.
        RegisterClassCallbacksOf<ParticleEmitter>(&ParticleEmitter::InitializeClass, nullptr,
                                                  &ParticleEmitter::CleanupClass);
        RegisterClassCallbacksOf<EllipsoidParticleEmitter>(&EllipsoidParticleEmitter::InitializeClass, nullptr,
                                                           &EllipsoidParticleEmitter::CleanupClass);
        RegisterClassCallbacksOf<MeshParticleEmitter>(&MeshParticleEmitter::InitializeClass, nullptr,
                                                      &MeshParticleEmitter::CleanupClass);
        RegisterClassCallbacksOf<DelayedCallManager>();
        RegisterClassCallbacksOf<WorldParticleCollider>();
        RegisterClassCallbacksOf<ParticleRenderer>();
        RegisterClassCallbacksOf<ParticleAnimator>(&ParticleAnimator::InitializeClass, nullptr,
                                                   &ParticleAnimator::CleanupClass);
        // World collisions against a real physics scene.
        RegisterPhysicsClassCallbacks();
        ExecuteStaticInitializations();
        StartObjectModel();
    }

    void TearDown() override
    {
        // The reverse of SetUp: the object model stops before the static cleanups run, so it does
        // not outlive what they tear down.
        StopObjectModel();
        ExecuteStaticCleanups();
    }
};

// Initialised at namespace scope, so the environment is registered before main runs the tests.
// gtest takes ownership of the object and deletes it, so nothing here may delete it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ParticleEnvironment);
}  // namespace
