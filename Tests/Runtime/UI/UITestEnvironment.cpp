// Starts the object model once for the whole program with the classes a
// canvas draws with (meshes, shaders, materials, textures), the cameras
// canvases are submitted to, and the UI canvas classes.
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Player/CanvasHooks.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace
{
class UIEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<UI::RectTransform>();
        RegisterClassCallbacksOf<Mesh>();
        RegisterClassCallbacksOf<Shader>();
        RegisterClassCallbacksOf<Material>();
        RegisterClassCallbacksOf<Texture>();
        RegisterClassCallbacksOf<Texture2D>();
        RegisterClassCallbacksOf<Camera>(&Camera::InitializeClass);
        RegisterClassCallbacksOf<UI::CanvasRenderer>(&UI::CanvasRenderer::InitializeClass);
        RegisterClassCallbacksOf<UI::CanvasGroup>(&UI::CanvasGroup::InitializeClass);
        RegisterClassCallbacksOf<UI::Canvas>(&InstallCanvasHooks, nullptr, &RemoveCanvasHooks);
        ExecuteStaticInitializations();
        StartObjectModel();
    }

    void TearDown() override
    {
        StopObjectModel();
        ExecuteStaticCleanups();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new UIEnvironment);
}  // namespace
