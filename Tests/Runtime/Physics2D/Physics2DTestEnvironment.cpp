// Starts the object model with the 2D physics classes and module once for
// the whole test program, as engine start-up does: the module's create
// callback installs the manager, the settings' class set-up makes the world.
// A recorder of the 2D contact messages and a sprite renderer are
// registered beside them.
#include <gtest/gtest.h>

#include "Contact2DRecorder.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Textures/Sprite.h"
#include "Tests/Support/Physics2DClassCallbacks.h"

namespace
{
class Physics2DEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterPhysics2DClassCallbacks();
        RegisterClassCallbacksOf<Contact2DRecorder>(&Contact2DRecorder::InitializeClass);
        // A sprite renderer whose bounds the colliders fit themselves to.
        RegisterClassCallbacksOf<Sprite>();
        RegisterClassCallbacksOf<Renderer>(&Renderer::InitializeClass, &Renderer::PostInitializeClass,
                                           &Renderer::CleanupClass);
        RegisterClassCallbacksOf<SpriteRenderer>(&SpriteRenderer::InitializeClass, nullptr,
                                                 &SpriteRenderer::CleanupClass);
        InstallPhysics2DModule();
        StartObjectModel();
    }

    void TearDown() override { StopObjectModel(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new Physics2DEnvironment);
}  // namespace
