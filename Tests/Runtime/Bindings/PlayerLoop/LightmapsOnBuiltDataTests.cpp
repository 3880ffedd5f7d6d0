// The entrance of the built data with its baked lightmap: the scene's
// lightmap settings hold the floor's lightmap, the floor renderer names it,
// and binding the floor's lightmaps puts that texture and "LIGHTMAP_ON" on
// the device while an unlit wall gets "LIGHTMAP_OFF"; the scene's light
// probes load with their cells, and the book trolley, which carries no
// lightmap, takes its SH from them while the lightmapped floor does not.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/ObjectLightSelection.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Renderers/LightmapSettings.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/RendererShaderState.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/Bindings/PlayerLoop/BuiltDataFrame.h"

namespace
{
using LightmapsOnBuiltData = StartupTest;

// Searches the loaded mesh renderers and returns the first whose object has this name, so with
// duplicate names the result depends on the order of the array. Callers have to check for null.
MeshRenderer* FindRenderer(const char* gameObjectName)
{
    DynamicArray<Object*> renderers;
    Object::FindAllDerivedObjectsArray(MeshRenderer::kClassID, renderers, true);
    for (Object* object : renderers)
    {
        auto* renderer = static_cast<MeshRenderer*>(object);
        // The pointer is tested before the name is read, so a renderer without a game object is
        // passed over. Wrapping the name in std::string compares the characters; two const char
        // pointers would be compared by address.
        if (renderer->GetGameObjectPtr() != nullptr &&
            std::string(renderer->GetGameObjectPtr()->GetName()) == gameObjectName)
            return renderer;
    }
    // Reached when no renderer matches, including when the array is empty.
    return nullptr;
}

TEST_F(LightmapsOnBuiltData, TheFloorBindsTheEntrancesLightmap)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // The lightmap is followed from the settings' reference to the loaded texture, and its texture
    // ID then serves as the expected value twice: in the settings' entry 0 and in the device's
    // slot for "moxel_Lightmap". Floor and wall are set up on the same context, floor first, so
    // the second call has to turn "LIGHTMAP_ON" off again and not merely add "LIGHTMAP_OFF". With
    // the wall first, a leftover keyword would go unnoticed.
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartAndRunOneFrame(folder));

        const LightmapSettings* settings = GetLightmapSettings();
        ASSERT_NE(nullptr, settings);
        ASSERT_EQ(1, settings->GetLightmapCount());
        auto* lightmap =
            dynamic_cast<Texture2D*>(InstanceIDToObject(settings->GetLightmaps()[0].m_Lightmap.GetInstanceID()));
        ASSERT_NE(nullptr, lightmap);
        EXPECT_STREQ("EntranceLightmap", lightmap->GetName());
        EXPECT_EQ(lightmap->GetTextureID(), settings->GetLightmapTexture(0).lightmap);
        EXPECT_EQ(kLightmapsModeNonDirectional, settings->GetLightmapsMode());

        MeshRenderer* floor = FindRenderer("Floor Surface");
        MeshRenderer* wall = FindRenderer("Left Wall");
        ASSERT_NE(nullptr, floor);
        ASSERT_NE(nullptr, wall);
        EXPECT_EQ(0, floor->GetLightmapIndexInt());
        EXPECT_EQ(kNoLightmapIndex, wall->GetLightmapIndexInt());

        ShaderPassContext context;
        auto on = [&](const char* keyword) {
            // Captures the context by reference and looks the keyword up at each call, so the same
            // lambda shows the state after the floor's setup and later after the wall's. A
            // misspelt name would read as disabled and not as an error.
            return context.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate(keyword));
        };
        int texture = -1;
        ASSERT_TRUE(FindBuiltinTexture("moxel_Lightmap", &texture));
        SetupLightmapKeywordsAndTextures(settings, context, floor->GetLightmapIndexInt(),
                                         floor->GetRealtimeLightmapIndexInt());
        EXPECT_TRUE(on("LIGHTMAP_ON"));
        EXPECT_TRUE(on("DIRLIGHTMAP_OFF"));
        EXPECT_TRUE(on("DYNAMICLIGHTMAP_OFF"));
        EXPECT_EQ(lightmap->GetTextureID(), GetGfxDevice().GetBuiltinParamValues().textures[texture].textureID);
        SetupLightmapKeywordsAndTextures(settings, context, wall->GetLightmapIndexInt(),
                                         wall->GetRealtimeLightmapIndexInt());
        EXPECT_TRUE(on("LIGHTMAP_OFF"));
        EXPECT_FALSE(on("LIGHTMAP_ON"));
        StopEngine();
    });
}
// Follows the probe data from the scene to the device: the settings' probes, the choice of which
// renderer uses them, the interpolated SH for the trolley, and the shader constants made from it.
// The floor is the counterexample, a renderer in the same scene that must be refused.
TEST_F(LightmapsOnBuiltData, TheTrolleyTakesItsSHFromTheEntrancesProbes)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // The trolley's probe index is read only after GetRendererLightProbeSH, which is expected to
    // leave the cell it found on the renderer. In sh.At the first index is the colour channel and
    // the second the coefficient, so At(0, 0) is red's constant term and At(0, 1) its upward term.
    // The latter must arrive in the y component of "moxel_SHAr" unchanged, hence the exact
    // comparison; its being positive is what shows more light from above than from below.
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartAndRunOneFrame(folder));

        const LightmapSettings* settings = GetLightmapSettings();
        ASSERT_NE(nullptr, settings);
        const LightProbes* probes = settings->GetLightProbes();
        ASSERT_NE(nullptr, probes);
        EXPECT_STREQ("Entrance Probes", probes->GetName());
        EXPECT_EQ(18, probes->GetProbeCount());
        EXPECT_GT(probes->GetTetrahedronCount(), 0);
        EXPECT_FALSE(LightProbeGroup::GetEnabledGroups().empty());

        MeshRenderer* trolley = FindRenderer("Book Trolley");
        MeshRenderer* floor = FindRenderer("Floor Surface");
        ASSERT_NE(nullptr, trolley);
        ASSERT_NE(nullptr, floor);
        EXPECT_TRUE(RendererUsesLightProbes(*trolley, true, true));
        EXPECT_FALSE(RendererUsesLightProbes(*floor, true, true));

        SphericalHarmonicsL2 sh;
        ASSERT_TRUE(GetRendererLightProbeSH(*trolley, trolley->GetWorldAABB(), sh));
        EXPECT_GE(trolley->GetLightProbeIndex(), 0) << "the trolley keeps the cell it was found in";
        // The flat ambient's red 0.3 plus what the daylight and the lamp
        // throw back; more from above than from below.
        EXPECT_GT(sh.At(0, 0), 0.3f);
        EXPECT_LT(sh.At(0, 0), 1.0f);

        ShaderPassContext context;
        SetSHConstants(nullptr, context, sh.coefficients);
        int shar = -1;
        ASSERT_TRUE(FindBuiltinVector("moxel_SHAr", &shar));
        const Vector4f onDevice = GetGfxDevice().GetBuiltinParamValues().vectors[shar];
        EXPECT_EQ(sh.At(0, 1), onDevice.y);
        EXPECT_GT(onDevice.y, 0.0f) << "the upward term of the red channel";
        StopEngine();
    });
}
}  // namespace
