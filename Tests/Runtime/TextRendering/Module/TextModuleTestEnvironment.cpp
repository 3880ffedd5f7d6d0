// Starts the object model with the text module's classes, the textures
// and materials fonts refer to, the meshes text is kept in and the
// renderers that draw text meshes, and the screen text element, once for
// the whole test program.
#include <gtest/gtest.h>

#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/Module/Font.h"
#include "Runtime/TextRendering/Module/GUIText.h"
#include "Runtime/TextRendering/Module/TextMesh.h"
#include "Runtime/Textures/Texture.h"

namespace
{
class TextModuleEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Texture2D>();
        RegisterClassCallbacksOf<Shader>();
        RegisterClassCallbacksOf<Material>();
        RegisterClassCallbacksOf<Mesh>();
        RegisterClassCallbacksOf<Font>(&InitFontSystem, nullptr, &CleanupFontSystem);
        RegisterClassCallbacksOf<Renderer>(&Renderer::InitializeClass, &Renderer::PostInitializeClass,
                                           &Renderer::CleanupClass);
        RegisterClassCallbacksOf<MeshRenderer>(&MeshRenderer::InitializeClass);
        RegisterClassCallbacksOf<TextMesh>(&TextMesh::InitializeClass);
        RegisterClassCallbacksOf<GUIElement>();
        RegisterClassCallbacksOf<TextRenderingPrivate::GUIText>();
        StartObjectModel();
        Texture::InitializeClass();
    }

    void TearDown() override
    {
        Texture::CleanupClass();
        StopObjectModel();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new TextModuleEnvironment);
}  // namespace
