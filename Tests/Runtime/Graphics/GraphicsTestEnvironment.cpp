// Starts the object model once for the whole program with the classes that
// command buffers and projectors draw: meshes, shaders, materials, render
// textures, renderers, cameras, lights and projectors.
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Graphics/Projector.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
// Brings the object model up before the first test and takes it down after the last, through the
// googletest environment hooks. SetUp first registers the classes, then runs the static
// initializations and only then starts the model; TearDown undoes the last two in reverse order. A
// test that produces an object of a further class needs that class registered here as well.
class GraphicsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Mesh>();
        RegisterClassCallbacksOf<Shader>();
        RegisterClassCallbacksOf<Material>();
        RegisterClassCallbacksOf<Texture>();
        RegisterClassCallbacksOf<RenderTexture>();
        // Renderer hands over three callbacks, so it also has work after initialization and at
        // cleanup; the classes below pass only an initializer.
        RegisterClassCallbacksOf<Renderer>(&Renderer::InitializeClass, &Renderer::PostInitializeClass,
                                           &Renderer::CleanupClass);
        RegisterClassCallbacksOf<MeshRenderer>(&MeshRenderer::InitializeClass);
        RegisterClassCallbacksOf<MeshFilter>(&MeshFilter::InitializeClass);
        RegisterClassCallbacksOf<Camera>(&Camera::InitializeClass);
        RegisterClassCallbacksOf<Light>(&Light::InitializeClass);
        RegisterClassCallbacksOf<Projector>(&Projector::InitializeClass);
        // This has to come after the registrations above, so that the callbacks they add are known
        // when it runs.
        ExecuteStaticInitializations();
        StartObjectModel();
    }

    void TearDown() override
    {
        StopObjectModel();
        ExecuteStaticCleanups();
    }
};

// The initializer runs before main, early enough for RUN_ALL_TESTS to see the environment.
// Googletest owns the object and deletes it, so nothing here may.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new GraphicsEnvironment);
}  // namespace
