// Starts the object model once for the whole program with the texture,
// material and procedural classes, so that the procedural service runs as
// the engine starts it.
#include <gtest/gtest.h>

#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Procedural/ProceduralMaterial.h"
#include "Runtime/Procedural/ProceduralTexture.h"
#include "Runtime/Procedural/SubstanceArchive.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/Texture.h"

namespace
{
class ProceduralEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterObjectModelClasses();
        RegisterClassCallbacksOf<Shader>();
        RegisterClassCallbacksOf<Material>();
        RegisterClassCallbacksOf<Texture>(&Texture::InitializeClass, nullptr, &Texture::CleanupClass);
        RegisterClassCallbacksOf<Texture2D>();
        RegisterClassCallbacksOf<SubstanceArchive>(nullptr, &SubstanceArchive::PostInitializeClass,
                                                   &SubstanceArchive::CleanupClass);
        RegisterClassCallbacksOf<ProceduralMaterial>();
        RegisterClassCallbacksOf<ProceduralTexture>();
        ExecuteStaticInitializations();
        StartObjectModel();
    }

    void TearDown() override
    {
        StopObjectModel();
        ExecuteStaticCleanups();
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ProceduralEnvironment);
}  // namespace
