// Starts the object model with the text module's classes and the textures
// and materials fonts refer to and the meshes text is kept in, once for the whole test program.
#include <gtest/gtest.h>

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/Module/Font.h"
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
