// The per-object state the render loops set between draws: probe use,
// LOD fade keywords, the SH vectors, lightmap scale-offsets and the quality
// filter for passes.
#include <gtest/gtest.h>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Renderers/RendererShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shadrix/Pass.h"
#include "Runtime/Shaders/Shadrix/RuntimeShader.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"

namespace
{
constexpr int kQualitySettingsSlot = 11;

class RendererShaderStateTest : public testing::Test
{
protected:
    // SetGfxDevice runs in the body, after the members are built. The device must be current
    // because the tests pass nullptr to several setters and expect the values in m_Device.
    RendererShaderStateTest() : m_Device(*LabelNewObject<RecordingDevice>(kMemGfxDeviceId)) { SetGfxDevice(&m_Device); }

    bool KeywordOn(const char* name) const
    {
        return m_Context.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate(name));
    }
    // Uses EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
    // If the name is unknown, the result is a vector of -9, which none of the tests expects.
    Vector4f DeviceVector(const char* name) const
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, &index)) << name;
        return index >= 0 ? m_Device.GetBuiltinParamValues().GetVector(index) : Vector4f(-9, -9, -9, -9);
    }
    Vector4f ContextVector(const char* name) const
    {
        const Vector4f* found = m_Context.properties.FindVector(GetPropertyNameIndex(name));
        EXPECT_NE(nullptr, found) << name;
        return found != nullptr ? *found : Vector4f(-9, -9, -9, -9);
    }

    RecordingDevice& m_Device;
    ScopedShaderGlobals m_Globals;
    ShaderPassContext m_Context;
};

TEST(RendererLightProbeUse, LightmapsAndTheScenesProbesDecide)
{
    struct Case
    {
        int usage;
        int lightmap;
        int dynamicLightmap;
        bool tetrahedra;
        bool present;
        bool uses;
    };
    // Usage 1 needs tetrahedra and no lightmap of either kind: lightmap 0 or dynamic lightmap 3
    // turns the probes off, while 0xFFFE does not count as a lightmap. Usage 2 follows the present
    // flag rather than tetrahedra. Usage 0 takes no probes even with both flags true.
    const Case cases[] = {
        {1, -1, -1, true, true, true},     {1, 0, -1, true, true, false},   {1, -1, 3, true, true, false},
        {1, 0xFFFE, -1, true, true, true}, {1, -1, -1, false, true, false}, {2, -1, -1, false, true, true},
        {2, -1, -1, true, false, false},   {0, -1, -1, true, true, false},
    };
    RendererObject object;
    Renderer& renderer = object.Renderer();
    for (const Case& c : cases)
    {
        renderer.SetLightProbeUsage(c.usage);
        renderer.SetLightmapIndex(0, c.lightmap);
        renderer.SetLightmapIndex(1, c.dynamicLightmap);
        EXPECT_EQ(c.uses, RendererUsesLightProbes(renderer, c.tetrahedra, c.present))
            << c.usage << " " << c.lightmap << " " << c.dynamicLightmap;
    }
}

TEST_F(RendererShaderStateTest, LODFadeSetsOneKeywordByItsSignAndTheDeviceGetsItsSize)
{
    struct Case
    {
        float fade;
        bool crossfade;
        bool percentage;
    };
    // The cases share one context, so their order matters: going from -0.5 to 0.25 must turn the
    // percentage keyword off as it turns crossfade on, and the last 0 must turn both off.
    const Case cases[] = {{0.0f, false, false}, {-0.5f, false, true}, {0.25f, true, false}, {0.0f, false, false}};
    for (const Case& c : cases)
    {
        SetLODFade(m_Device, m_Context, c.fade);
        EXPECT_EQ(c.crossfade, KeywordOn("LOD_FADE_CROSSFADE")) << c.fade;
        EXPECT_EQ(c.percentage, KeywordOn("LOD_FADE_PERCENTAGE")) << c.fade;
        // The sign shows in the keywords alone; the device gets 0.5 for -0.5.
        EXPECT_EQ(std::fabs(c.fade), m_Device.GetBuiltinParamValues().GetVector(kBuiltinVectorLODFade).x) << c.fade;
    }
}

TEST_F(RendererShaderStateTest, SHCoefficientsBecomeTheSevenVectors)
{
    float coefficients[kSHCoefficientCount] = {};
    // With red's coefficient 0 at 1 and the rest at 0, the w of moxel_SHAr is c0 - c6 = 1. The w
    // of moxel_SHC is a constant 1, so both vectors come out the same here.
    coefficients[0] = 1.0f;
    SetSHConstants(nullptr, m_Context, coefficients);
    for (const char* name : {"moxel_SHAr", "moxel_SHC"})
    {
        ExpectVector(Vector4f(0, 0, 0, 1), DeviceVector(name), name);
        ExpectVector(Vector4f(0, 0, 0, 1), ContextVector(name), name);
    }

    // Coefficient i of channel k holds 100 k + i.
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 9; ++i)
            coefficients[k * 9 + i] = static_cast<float>(100 * k + i);
    // Creating the setter already puts a zero set on the device, before the first Apply.
    SHConstantsSetter setter(nullptr, m_Context);
    ExpectVector(Vector4f(0, 0, 0, 0), DeviceVector("moxel_SHAg"), "zero set");
    setter.Apply(coefficients);
    // A channel's first vector is (c3, c1, c2, c0 - c6) and its second (c4, c5, 3 * c6, c7). Green
    // is channel 1, so moxel_SHAg is (103, 101, 102, -6); blue's moxel_SHBb has z = 3 * 206 = 618.
    // moxel_SHC gathers c8 of red, green and blue.
    ExpectVector(Vector4f(103, 101, 102, 100 - 106), DeviceVector("moxel_SHAg"), "moxel_SHAg");
    ExpectVector(Vector4f(204, 205, 3 * 206, 207), DeviceVector("moxel_SHBb"), "moxel_SHBb");
    ExpectVector(Vector4f(8, 108, 208, 1), DeviceVector("moxel_SHC"), "moxel_SHC");
    ExpectVector(Vector4f(4, 5, 18, 7), ContextVector("moxel_SHBr"), "moxel_SHBr");
}

TEST_F(RendererShaderStateTest, LightmapScaleOffsetsGoUpOnlyWhenTheyChange)
{
    RendererObject lit;
    lit.Renderer().SetLightmapIndex(0, 2);
    lit.Renderer().SetLightmapST(Vector4f(0.5f, 0.25f, 0.125f, 0.75f));
    // The realtime index stays at -1, yet both vectors are expected on the device: the lightmap
    // index of 2 is enough to send them.
    lit.Renderer().SetRealtimeLightmapST(Vector4f(2, 3, 4, 5));
    RendererObject unlit;

    LightmapScaleOffsetSetter setter(nullptr);
    ExpectVector(Vector4f(1, 1, 0, 0), DeviceVector("moxel_LightmapST"), "defaults");
    EXPECT_TRUE(setter.AreDefaultsCurrent());
    setter.Apply(lit.Renderer(), false);
    ExpectVector(Vector4f(0.5f, 0.25f, 0.125f, 0.75f), DeviceVector("moxel_LightmapST"), "lit");
    ExpectVector(Vector4f(2, 3, 4, 5), DeviceVector("moxel_DynamicLightmapST"), "lit dynamic");
    EXPECT_FALSE(setter.AreDefaultsCurrent());
    // This renderer has no lightmap, so the setter must put the defaults back; otherwise it would
    // be drawn with the previous object's scale and offset.
    setter.Apply(unlit.Renderer(), false);
    ExpectVector(Vector4f(1, 1, 0, 0), DeviceVector("moxel_LightmapST"), "unlit");
    EXPECT_TRUE(setter.AreDefaultsCurrent());
    // Passing true makes the setter ignore the renderer's own values although it has a lightmap,
    // so scale 1 and offset 0 stay.
    setter.Apply(lit.Renderer(), true);
    EXPECT_TRUE(setter.AreDefaultsCurrent());
    ExpectVector(Vector4f(1, 1, 0, 0), DeviceVector("moxel_DynamicLightmapST"), "forced");

    SetRendererLightmapScaleOffset(lit.Renderer(), m_Device, false);
    ExpectVector(Vector4f(0.5f, 0.25f, 0.125f, 0.75f),
                 m_Device.GetBuiltinParamValues().GetVector(kBuiltinVectorLightmapST), "fixed function");
    SetRendererLightmapScaleOffset(lit.Renderer(), m_Device, true);
    ExpectVector(Vector4f(1, 1, 0, 0), m_Device.GetBuiltinParamValues().GetVector(kBuiltinVectorLightmapST),
                 "fixed function forced");
}

TEST_F(RendererShaderStateTest, APassRequiringSoftVegetationFollowsTheQualityLevel)
{
    Shader* shader = ProduceObject<Shader>();
    ScopedShaderGlobals::SetShaderText(*shader, "Shader \"Test/Grass\" { SubShader { Pass { Color (1, 1, 1, 1) } } }");
    Material* material = Material::CreateMaterial(shader, 0);
    ASSERT_NE(nullptr, shader->GetRuntimeShader());
    Shadrix::SubShader& subShader =
        *shader->GetRuntimeShader()->subShaders[static_cast<size_t>(shader->GetActiveSubShaderIndex())];
    ASSERT_LE(1, subShader.passCount);
    // The pass as a "RequireOptions" = "SoftVegetation" tag leaves it.
    Shadrix::Pass& pass = *subShader.passes[0];
    // Saved because the test changes the shader's own pass; the flag is put back before the shader
    // is destroyed.
    const bool saved = pass.softVegetation;
    pass.softVegetation = true;

    QualitySettings quality(kMemManagerId, kCreateAndRegister);
    quality.Reset();
    // A reference into the settings, so that flipping the flag below changes what the quality
    // functions read.
    QualitySetting& level = quality.GetLevels()[static_cast<size_t>(quality.GetCurrentIndex())];
    SetManagerPtrInContext(kQualitySettingsSlot, &quality);
    level.softVegetation = false;
    EXPECT_EQ(0u, GetQualityRequiredOptions());
    EXPECT_FALSE(IsPassAllowedByQuality(0, *material));
    level.softVegetation = true;
    EXPECT_EQ(kQualityOptionSoftVegetation, GetQualityRequiredOptions());
    EXPECT_TRUE(IsPassAllowedByQuality(0, *material));
    pass.softVegetation = false;
    level.softVegetation = false;
    EXPECT_TRUE(IsPassAllowedByQuality(0, *material));

    pass.softVegetation = saved;
    // quality is a local, so the slot must be emptied before it goes out of scope, or the context
    // would keep a dangling pointer.
    SetManagerPtrInContext(kQualitySettingsSlot, nullptr);
    DestroySingleObject(material);
    DestroySingleObject(shader);
}
}  // namespace
