// Shadow maps and their casters: the map's size from the camera and the
// light (minimums winning over smaller maximums), its format and shape per
// light and device, the memory budget, the empty-receiver and no-caster
// answers, the casters' sort keys and LOD-fade states, the culling state of
// two-sided casters, and the collection shader's subshader choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/GfxDevice/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderValues.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/ScreenSpaceShadows.h"
#include "Runtime/Renderers/ShadowCasterDrawing.h"
#include "Runtime/Renderers/ShadowMapRendering.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Renderers/LoopTestDevice.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"

namespace
{
constexpr int kQualitySettingsSlot = 11;
constexpr uint32_t kDepthKeyMax = 16383;

// A camera record of the pixel size and a visible light covering the share
// of the screen given.
struct SizeCase
{
    int type;
    float pixelWidth, pixelHeight;
    float screenShare;
    int shift;
    float videoMemory;
    int maxRenderTexture, maxCube;
    int expected;
};

TEST(ShadowMapSize, FollowsTheCameraAndTheLightWithinTheDevicesLimits)
{
    const SizeCase cases[] = {
        // 1136 x 3.8 = 4316 -> 8192, halved by shift 1; the maximum is 4096 with 480 MB or more.
        {kLightDirectional, 1136, 640, 1, 1, 8192, 8192, 8192, 4096},
        {kLightDirectional, 1136, 640, 1, 0, 256, 8192, 8192, 2048},
        // A tiny camera still gets the minimum, also above a smaller maximum.
        {kLightDirectional, 2, 2, 1, 3, 8192, 8192, 8192, 32},
        {kLightDirectional, 2, 2, 1, 3, 8192, 16, 8192, 32},
        {kLightSpot, 4, 4, 0.5f, 3, 8192, 8192, 8192, 16},
        {kLightPoint, 4, 4, 0.5f, 3, 8192, 8192, 8, 16},
        // Spot: next power of two of 2 R; point: of R; each limited to its maximum.
        {kLightSpot, 800, 600, 0.5f, 0, 8192, 8192, 8192, 1024},
        {kLightSpot, 800, 600, 0.5f, 0, 8192, 512, 8192, 512},
        {kLightPoint, 800, 600, 0.5f, 0, 8192, 8192, 8192, 512},
        {kLightPoint, 800, 600, 0.5f, 0, 256, 8192, 8192, 512},
        {kLightArea, 800, 600, 0.5f, 0, 256, 8192, 8192, 128},
    };
    for (const SizeCase& c : cases)
    {
        ShadowCullInfo info;
        info.pixelWidth = c.pixelWidth;
        info.pixelHeight = c.pixelHeight;
        VisibleLight light;
        light.screenRect[2] = light.screenRect[3] = c.screenShare;
        DeviceCaps caps;
        caps.videoMemoryMB = c.videoMemory;
        caps.maxRenderTextureSize = c.maxRenderTexture;
        caps.maxCubeMapSize = c.maxCube;
        EXPECT_EQ(c.expected, CalculateShadowMapSize(info, light, c.type, c.shift, caps))
            << c.type << " " << c.pixelWidth << " " << c.shift;
    }
}

TEST(ShadowMapShape, PerLightAndDevice)
{
    DeviceCaps caps;
    caps.hasRenderToCubemap = true;
    caps.renderTextureFormatSupported[RenderTexture::kFormatARGB32] = true;
    caps.isGLES = true;
    // Two cascades: twice as wide as high; depth compared by the sampler where it can.
    EXPECT_EQ(256, ChooseShadowMapShape(kLightDirectional, 512, 2, caps).height);
    EXPECT_EQ(512, ChooseShadowMapShape(kLightDirectional, 512, 4, caps).height);
    EXPECT_EQ(RenderTexture::kFormatDepth, ChooseShadowMapShape(kLightSpot, 512, 1, caps).format);
    caps.hasNativeShadowMaps = true;
    EXPECT_EQ(RenderTexture::kFormatShadowMap, ChooseShadowMapShape(kLightSpot, 512, 1, caps).format);

    // A point light on OpenGL ES encodes its depth in four 8-bit channels of a cube.
    const ShadowMapShape point = ChooseShadowMapShape(kLightPoint, 256, 1, caps);
    EXPECT_TRUE(point.cube);
    EXPECT_EQ(RenderTexture::kFormatARGB32, point.format);
    EXPECT_EQ(256, point.height);
    caps.renderTextureFormatSupported[RenderTexture::kFormatARGB32] = false;
    EXPECT_EQ(-1, ChooseShadowMapShape(kLightPoint, 256, 1, caps).format) << "no shadows without the format";
    caps.isGLES = false;
    caps.renderTextureFormatSupported[15] = true;
    EXPECT_EQ(15, ChooseShadowMapShape(kLightPoint, 256, 1, caps).format);
    caps.renderTextureFormatSupported[14] = true;
    EXPECT_EQ(14, ChooseShadowMapShape(kLightPoint, 256, 1, caps).format);
    caps.hasRenderToCubemap = false;
    EXPECT_EQ(-1, ChooseShadowMapShape(kLightPoint, 256, 1, caps).format);
}

TEST(ShadowMapBudget, HalvesTheMapUntilItFitsThirtyPercentOfTheFreeMemory)
{
    DeviceCaps caps;
    caps.videoMemoryMB = 64.0f;
    ShadowMapShape shape;
    shape.width = shape.height = 4096;
    shape.format = RenderTexture::kFormatDepth;
    FitShadowMapToMemoryBudget(shape, caps, 0);
    const int64_t budgetKB = static_cast<int64_t>(0.3f * 64 * 1024);
    const auto sizeKB = [&](int w, int h) {
        return RenderTexture::GetSizeInBytes(w, h, 1, shape.format, 1, 2, false) / 1024;
    };
    EXPECT_LT(sizeKB(shape.width, shape.height), budgetKB);
    EXPECT_GE(sizeKB(shape.width * 2, shape.height * 2), budgetKB);

    // Memory already in use leaves less; with none free the halving stops at the smallest sizes.
    ShadowMapShape used = {4096, 4096, RenderTexture::kFormatDepth, false};
    FitShadowMapToMemoryBudget(used, caps, static_cast<int64_t>(60) * 1024 * 1024);
    EXPECT_LT(used.width, shape.width);
    ShadowMapShape none = {4096, 4096, RenderTexture::kFormatDepth, false};
    FitShadowMapToMemoryBudget(none, caps, static_cast<int64_t>(64) * 1024 * 1024);
    EXPECT_LE(none.width, 8);
}

TEST(ShadowCasterKeys, DepthIsClampedAndNotANumberGivesZero)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    Matrix4x4f zeroW;
    zeroW.SetIdentity();
    zeroW.Get(3, 3) = 0.0f;
    struct Case
    {
        const Matrix4x4f* matrix;
        Vector3f center;
        uint32_t expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {&identity, Vector3f(0, 0, -0.5f), 0},
        {&identity, Vector3f(0, 0, 3.0f), kDepthKeyMax},
        {&identity, Vector3f(0, 0, 0.5f), static_cast<uint32_t>(0.5f * kDepthKeyMax)},
        {&identity, Vector3f(0, 0, nan), 0},
        {&zeroW, Vector3f(0, 0, 0.5f), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ShadowCasterDepthKey(*c.matrix, c.center)) << c.center.z;

    // Two-sided casters sort after one-sided ones, then state, mesh, depth.
    const uint64_t key = ShadowCasterSortKey(true, 0xFFFFFFFFu, 0x12345u, 77);
    EXPECT_EQ(1u, key >> 63);
    EXPECT_EQ(0x7FFFFFFFu, (key >> 32) & 0x7FFFFFFFu);
    EXPECT_EQ(0x2345u, (key >> 16) & 0xFFFFu);
    EXPECT_EQ(77u, key & 0xFFFFu);
    EXPECT_LT(ShadowCasterSortKey(false, 9, 9, 9), ShadowCasterSortKey(true, 0, 0, 0));
    EXPECT_LT(ShadowCasterSortKey(false, 1, 9, 9), ShadowCasterSortKey(false, 2, 0, 0));
    EXPECT_LT(ShadowCasterSortKey(false, 1, 1, 9), ShadowCasterSortKey(false, 1, 2, 0));
}

TEST(ShadowCasterKeys, LODFadesShareAStateWithinOneSixteenth)
{
    struct Case
    {
        float a, b;
        bool same;
    };
    const Case cases[] = {
        {0.50f, 0.52f, true},         {0.50f, 0.57f, false},  {0.0f, 0.0f, true},   {-0.5f, -0.5f, true},
        {-0.5f, -0.5f + 1e-7f, true}, {-0.5f, -0.51f, false}, {-0.1f, 0.1f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.same, SameShadowLODFade(c.a, c.b)) << c.a << " " << c.b;
}

// A caster-drawing device: what culling each forced mode asked for.
class CasterDevice : public LoopTestDevice
{
public:
    void SetForceCullMode(int mode) override
    {
        cullModes.push_back(mode);
        LoopTestDevice::SetForceCullMode(mode);
    }
    void SetGlobalDepthBias(float bias, float slope) override
    {
        depthBiases.push_back(bias);
        LoopTestDevice::SetGlobalDepthBias(bias, slope);
    }
    std::vector<int> cullModes;
    std::vector<float> depthBiases;
};

const char* const kCaster =
    "Shader \"Test/Caster\" { SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } "
    "Color (1, 0, 0, 1) } Pass { Tags { \"LightMode\"=\"ShadowCaster\" } Color (0, 0, 0, 1) } } }";

class ShadowCasterDrawing : public MeshTest
{
protected:
    ShadowCasterDrawing() : m_Device(*LabelNewObject<CasterDevice>(kMemGfxDeviceId))
    {
        SetGfxDevice(&m_Device);
        Shader::InstallBuildServices(true);
        m_Info.cullingWorldToClip.SetIdentity();
    }
    ~ShadowCasterDrawing() override
    {
        m_Objects.clear();
        for (int32_t id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        m_Made.clear();
        Shader::InstallBuildServices(false);
    }

    Material& MakeMaterial()
    {
        Shader* shader = ProduceObject<Shader>();
        Track(shader);
        ScopedShaderGlobals::SetShaderText(*shader, kCaster);
        Material* material = Material::CreateMaterial(shader, 0);
        Track(material);
        return *material;
    }

    void AddCaster(Material& material, int castMode, int mask, float z)
    {
        RendererObject& object = *m_Objects.emplace_back(std::make_unique<RendererObject>());
        object.Renderer().SetSharedMesh(MakeTriangleList(1).GetInstanceID());
        object.Renderer().SetMaterialAt(material.GetInstanceID(), 0);
        object.Renderer().SetCastShadows(static_cast<uint8_t>(castMode));
        m_Nodes.emplace_back().renderer = &object.Renderer();
        m_Bounds.push_back(AABB{Vector3f(0, 0, z), Vector3f(0.5f, 0.5f, 0.5f)});
        ShadowCasterPass& pass = m_Passes.emplace_back();
        pass.shader = material.GetShader();
        pass.material = &material;
        ShadowCaster& caster = m_Casters.emplace_back();
        caster.firstPass = static_cast<int64_t>(m_Passes.size() - 1);
        caster.endPass = caster.firstPass + 1;
        caster.cascadeMask = mask;
    }
    void LinkCasters()
    {
        for (size_t i = 0; i < m_Casters.size(); ++i)
        {
            m_Casters[i].node = &m_Nodes[i];
            m_Casters[i].bounds = &m_Bounds[i];
        }
    }

    CasterDevice& m_Device;
    ScopedShaderGlobals m_Globals;
    std::vector<std::unique_ptr<RendererObject>> m_Objects;
    std::vector<RendererSceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
    ShadowCasterList m_Casters;
    ShadowCasterPassList m_Passes;
    ShadowCullInfo m_Info;
    ShaderPassContext m_Context;
};

TEST_F(ShadowCasterDrawing, ATwoSidedCasterSwitchesCullingOffOnceAndBackAtTheEnd)
{
    Material& material = MakeMaterial();
    AddCaster(material, 1, 1, 0.2f);
    AddCaster(material, 1, 1, 0.4f);
    AddCaster(material, 2, 1, 0.3f);
    AddCaster(material, 2, 1, 0.6f);
    LinkCasters();
    Matrix4x4f world;
    world.SetTranslate(Vector3f(1, 2, 3));
    m_Device.SetWorldMatrix(world);
    const int before = m_Device.GetFrameStats().counters.shadowCasters;
    RenderShadowCasters(0, m_Casters, m_Passes, m_Info, m_Context);
    EXPECT_EQ(4, m_Device.GetFrameStats().counters.shadowCasters - before);
    EXPECT_EQ((std::vector<int>{0, -1}), m_Device.cullModes);
    EXPECT_EQ((std::vector<float>{1.0f, 0.0f}), m_Device.depthBiases);
    // One batch per state: the one-sided pair, then the two-sided pair.
    EXPECT_EQ(2u, m_Device.draws.size());
    EXPECT_EQ(3.0f, m_Device.GetWorldMatrix().Get(2, 3)) << "the world matrix is put back";
}

TEST_F(ShadowCasterDrawing, CastersOutsideTheMaskLeaveTheDeviceAlone)
{
    Material& material = MakeMaterial();
    AddCaster(material, 2, 2, 0.2f);
    AddCaster(material, 1, 0, 0.4f);
    LinkCasters();
    RenderShadowCasters(0, m_Casters, m_Passes, m_Info, m_Context);
    EXPECT_TRUE(m_Device.cullModes.empty());
    EXPECT_TRUE(m_Device.depthBiases.empty());
    EXPECT_TRUE(m_Device.draws.empty());
    // The second cascade's bit draws the first caster.
    RenderShadowCasters(1, m_Casters, m_Passes, m_Info, m_Context);
    EXPECT_EQ(1u, m_Device.draws.size());
}

TEST_F(ShadowCasterDrawing, ManyPassesPerCasterSortOffTheStack)
{
    // More items than the stack array holds.
    Material& material = MakeMaterial();
    for (int i = 0; i < 120; ++i)
        AddCaster(material, 1 + i % 2, 1, 0.001f * static_cast<float>(i));
    LinkCasters();
    const int before = m_Device.GetFrameStats().counters.shadowCasters;
    RenderShadowCasters(0, m_Casters, m_Passes, m_Info, m_Context);
    EXPECT_EQ(120, m_Device.GetFrameStats().counters.shadowCasters - before);
    EXPECT_EQ(2u, m_Device.draws.size());
}

TEST_F(ShadowCasterDrawing, EmptyReceiversOrNoCastersGiveNoShadowMap)
{
    CullResults results;
    VisibleLight visible;
    Light light(kMemBaseObjectId, kCreateAndRegister);
    light.Reset();
    light.SetType(kLightSpot);
    visible.light = &light;
    visible.shadowEntry = 0;
    results.shadowEntries.emplace_back();
    Matrix4x4f outputs[kMaxShadowCascades];
    const float inf = std::numeric_limits<float>::infinity();
    const MinMaxAABB empty{Vector3f(inf, inf, inf), Vector3f(1, 1, 1)};
    const int clearsBefore = m_Device.clears;
    EXPECT_EQ(nullptr, RenderShadowMap(m_Info, results, visible, empty, m_Context, outputs));
    const MinMaxAABB receivers{Vector3f(-1, -1, -1), Vector3f(1, 1, 1)};
    // A light whose culling found no caster.
    EXPECT_EQ(nullptr, RenderShadowMap(m_Info, results, visible, receivers, m_Context, outputs));
    EXPECT_EQ(clearsBefore, m_Device.clears) << "no device state changes";
}

TEST_F(ShadowCasterDrawing, CascadeValuesReachTheDeviceAndOneCascadeSetsItsKeyword)
{
    Matrix4x4f matrices[kMaxShadowCascades];
    for (int i = 0; i < kMaxShadowCascades; ++i)
        matrices[i].SetScale(Vector3f(static_cast<float>(i + 1), 1.0f, 1.0f));
    const float splits[kMaxShadowCascades + 1] = {0.3f, 2.0f, 5.0f, 9.0f, 20.0f};
    std::copy(std::begin(splits), std::end(splits), m_Info.splitDistances);
    const int keyword = ShaderKeywordRegistry::GetOrCreate("SHADOWS_SINGLE_CASCADE");
    int nearIndex = -1;
    int scalesIndex = -1;
    ASSERT_TRUE(FindBuiltinVector("_LightSplitsNear", &nearIndex));
    ASSERT_TRUE(FindBuiltinVector("moxel_ShadowCascadeScales", &scalesIndex));
    for (const int count : {1, 2, 4})
    {
        m_Info.cascadeCount = count;
        SetCascadeShaderValues(matrices, m_Info, m_Context);
        EXPECT_EQ(count < 2, m_Context.keywords.IsEnabled(keyword)) << count;
    }
    const BuiltinShaderValues& values = m_Device.GetBuiltinParamValues();
    EXPECT_EQ(2.0f, values.GetVector(nearIndex).y);
    EXPECT_EQ(9.0f, values.GetVector(nearIndex).w);
    // Each scale is the first matrix's x scale over the cascade's.
    EXPECT_NEAR(0.5f, values.GetVector(scalesIndex).y, 1e-5f);
    EXPECT_NEAR(0.25f, values.GetVector(scalesIndex).w, 1e-5f);
}

TEST_F(ShadowCasterDrawing, HardShadowsAndLowShaderLevelsCollectWithTheFirstSubShader)
{
    Shader& shader = *ProduceObject<Shader>();
    Track(&shader);
    ScopedShaderGlobals::SetShaderText(
        shader, "Shader \"Test/Collect\" { SubShader { Tags { \"ShadowmapFilter\"=\"HardShadow\" } Pass { Color (1, 1, "
                "1, 1) } } SubShader { Tags { \"ShadowmapFilter\"=\"PCF_5x5\" } Pass { Color (0, 0, 0, 1) } } }");
    QualitySettings quality(kMemManagerId, kCreateAndRegister);
    quality.Reset();
    SetManagerPtrInContext(kQualitySettingsSlot, &quality);
    DeviceCaps& caps = GetDeviceCaps();
    const DeviceCaps saved = caps;
    caps.isES2 = false;
    caps.shaderCapsLevel = 30;
    ASSERT_TRUE(AreSoftShadowsAllowed());
    EXPECT_EQ(0, ChooseShadowCollectionSubShader(shader, kShadowTypeHard));
    EXPECT_EQ(1, ChooseShadowCollectionSubShader(shader, kShadowTypeSoft));
    caps.shaderCapsLevel = 20;
    EXPECT_EQ(0, ChooseShadowCollectionSubShader(shader, kShadowTypeSoft));
    caps = saved;
    SetManagerPtrInContext(kQualitySettingsSlot, nullptr);
}
}  // namespace
