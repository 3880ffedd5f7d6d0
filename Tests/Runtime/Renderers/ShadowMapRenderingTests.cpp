// Shadow maps and their casters: the map's size from the camera and the
// light (minimums winning over smaller maximums), its format and shape per
// light and device, the memory budget, the empty-receiver and no-caster
// answers, the casters' sort keys and LOD-fade states, the culling state of
// two-sided casters, and the collection shader's subshader choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/BuiltinShaderValues.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/Shadows.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Renderers/LineRenderer.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/ScreenSpaceShadows.h"
#include "Runtime/Renderers/ShadowCasterDrawing.h"
#include "Runtime/Renderers/ShadowMapRendering.h"
#include "Runtime/Renderers/TrailRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Renderers/LoopTestDevice.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/ScopedScriptMapper.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"

namespace
{
// The manager context slot in which the tests put their own QualitySettings. It holds a plain
// pointer, so it is set back to null before the settings object goes away.
constexpr int kShadowQualitySettingsSlot = 11;
// The largest 14-bit value; a depth of 1 or more maps to it.
constexpr uint32_t kDepthKeyMax = 16383;

// A camera record of the pixel size and a visible light covering the share
// of the screen given.
struct SizeCase
{
    // The type is passed to the size function as an argument of its own; the test's VisibleLight
    // has no light behind it.
    int type;
    float pixelWidth, pixelHeight;
    float screenShare;
    // The number of times the rounded size is halved. The halving comes before the device's
    // maximum: 8192 >> 1 = 4096 passes the limit of 4096, while limiting first would have given
    // 2048.
    int shift;
    float videoMemory;
    int maxRenderTexture, maxCube;
    int expected;
};

TEST(ShadowMapSize, FollowsTheCameraAndTheLightWithinTheDevicesLimits)
{
    // The tiny directional case: 2 x 3.8 = 7.6 rounds up to 8, and shift 3 leaves 1, so the
    // minimum of 32 applies, even where the device's maximum is 16. Spot and point lights have a
    // minimum of 16. Half of 800 pixels is 400, which rounds up to 512 for the point light; its
    // double, 800, rounds up to 1024 for the spot light.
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
        // Elements 2 and 3 are the rectangle's width and height, as shares of the screen.
        light.screenRect[2] = light.screenRect[3] = c.screenShare;
        DeviceCaps caps;
        caps.videoMemoryMB = c.videoMemory;
        caps.maxRenderTextureSize = c.maxRenderTexture;
        // The cube limit applies to point lights: the last tiny case sets it to 8 and still
        // expects the minimum of 16.
        caps.maxCubeMapSize = c.maxCube;
        EXPECT_EQ(c.expected, CalculateShadowMapSize(info, light, c.type, c.shift, caps))
            << c.type << " " << c.pixelWidth << " " << c.shift;
    }
}

TEST(ShadowMapShape, PerLightAndDevice)
{
    // One record is changed step by step, so each check depends on the flags set above it and the
    // order of the lines matters.
    DeviceCaps caps;
    caps.hasRenderToCubemap = true;
    caps.renderTextureFormatSupported[kRTFormatARGB32] = true;
    caps.isGLES = true;
    // Two cascades: twice as wide as high; depth compared by the sampler where it can.
    EXPECT_EQ(256, ChooseShadowMapShape(kLightDirectional, 512, 2, caps).height);
    // Four cascades form a 2 x 2 grid, so the map is square again.
    EXPECT_EQ(512, ChooseShadowMapShape(kLightDirectional, 512, 4, caps).height);
    // Without native shadow maps the spot light gets a plain depth texture; the flag set next
    // changes the format and nothing else in the call.
    EXPECT_EQ(kRTFormatDepth, ChooseShadowMapShape(kLightSpot, 512, 1, caps).format);
    caps.hasNativeShadowMaps = true;
    EXPECT_EQ(kRTFormatShadowMap, ChooseShadowMapShape(kLightSpot, 512, 1, caps).format);

    // A point light on OpenGL ES encodes its depth in four 8-bit channels of a cube.
    const ShadowMapShape point = ChooseShadowMapShape(kLightPoint, 256, 1, caps);
    EXPECT_TRUE(point.cube);
    EXPECT_EQ(kRTFormatARGB32, point.format);
    EXPECT_EQ(256, point.height);
    // Native shadow maps are still on here, yet the answer is -1: a point light on OpenGL ES does
    // not fall back to that format.
    caps.renderTextureFormatSupported[kRTFormatARGB32] = false;
    EXPECT_EQ(-1, ChooseShadowMapShape(kLightPoint, 256, 1, caps).format) << "no shadows without the format";
    caps.isGLES = false;
    // Off OpenGL ES, format 15 is taken when it is the only one of the two supported; once 14 is
    // supported as well, 14 wins.
    caps.renderTextureFormatSupported[15] = true;
    EXPECT_EQ(15, ChooseShadowMapShape(kLightPoint, 256, 1, caps).format);
    caps.renderTextureFormatSupported[14] = true;
    EXPECT_EQ(14, ChooseShadowMapShape(kLightPoint, 256, 1, caps).format);
    // Both formats are still supported, so the -1 comes from the missing cube rendering alone.
    caps.hasRenderToCubemap = false;
    EXPECT_EQ(-1, ChooseShadowMapShape(kLightPoint, 256, 1, caps).format);
}

TEST(ShadowMapBudget, HalvesTheMapUntilItFitsThirtyPercentOfTheFreeMemory)
{
    DeviceCaps caps;
    caps.videoMemoryMB = 64.0f;
    ShadowMapShape shape;
    shape.width = shape.height = 4096;
    shape.format = kRTFormatDepth;
    // The last argument is the memory already in use, in bytes; with 0 the whole 64 MB counts as
    // free.
    FitShadowMapToMemoryBudget(shape, caps, 0);
    // 0.3 x 64 x 1024 = 19660.8, cut to 19660 KB.
    const int64_t budgetKB = static_cast<int64_t>(0.3f * 64 * 1024);
    const auto sizeKB = [&](int w, int h) {
        return RenderTexture::GetSizeInBytes(w, h, 1, shape.format, 1, 2, false) / 1024;
    };
    // The two checks close in on the result from both sides: the fitted map is below the budget
    // and the next larger one is not, so the halving neither stopped early nor went a step too
    // far. A map of exactly the budget's size counts as too large.
    EXPECT_LT(sizeKB(shape.width, shape.height), budgetKB);
    EXPECT_GE(sizeKB(shape.width * 2, shape.height * 2), budgetKB);

    // Memory already in use leaves less; with none free the halving stops at the smallest sizes.
    ShadowMapShape used = {4096, 4096, kRTFormatDepth, false};
    // 60 of 64 MB in use leaves 4 MB, and thirty percent of that is about 1.2 MB, far below the 19
    // MB of the first call.
    FitShadowMapToMemoryBudget(used, caps, static_cast<int64_t>(60) * 1024 * 1024);
    EXPECT_LT(used.width, shape.width);
    ShadowMapShape none = {4096, 4096, kRTFormatDepth, false};
    // With all memory in use the budget is 0 and no size can be below it, so the loop needs an end
    // of its own.
    FitShadowMapToMemoryBudget(none, caps, static_cast<int64_t>(64) * 1024 * 1024);
    EXPECT_LE(none.width, 8);
}

TEST(ShadowCasterKeys, DepthIsClampedAndNotANumberGivesZero)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    Matrix4x4f zeroW;
    zeroW.SetIdentity();
    // With this element 0, the w of every transformed point is 0 and the perspective divide has no
    // usable result; the key must still be a defined number.
    zeroW.Get(3, 3) = 0.0f;
    struct Case
    {
        const Matrix4x4f* matrix;
        Vector3f center;
        uint32_t expected;
    };
    // Comparisons with a NaN are false, so clamping by comparison alone can let it through, and
    // converting it to an integer is undefined in C++.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The identity leaves z as it is: -0.5 is clamped to 0, 3 to 16383, and 0.5 gives 8191.5, cut
    // to 8191.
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
    // The state loses its top bit instead of running into the two-sided bit above it.
    EXPECT_EQ(0x7FFFFFFFu, (key >> 32) & 0x7FFFFFFFu);
    // Of 0x12345 the low 16 bits remain, 0x2345, so different meshes can share a mesh field.
    EXPECT_EQ(0x2345u, (key >> 16) & 0xFFFFu);
    EXPECT_EQ(77u, key & 0xFFFFu);
    // In these three comparisons the higher field is smaller on the left while the fields below it
    // are larger, so a field in the wrong place would turn the result round.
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
    // The cases fit steps of a sixteenth rounded down, not a distance: 0.50 and 0.52 times 16 are
    // 8 and 8.32, both step 8, while 0.57 gives 9.12. -0.5 and -0.51 are only 0.01 apart, but
    // -8.16 falls in step -9.
    const Case cases[] = {
        {0.50f, 0.52f, true},         {0.50f, 0.57f, false},  {0.0f, 0.0f, true},   {-0.5f, -0.5f, true},
        {-0.5f, -0.5f + 1e-7f, true}, {-0.5f, -0.51f, false}, {-0.1f, 0.1f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.same, SameShadowLODFade(c.a, c.b)) << c.a << " " << c.b;
}

int LightShadowBiasIndex()
{
    // Looked up by name, so the tests do not depend on where the value is stored. The index stays
    // -1 if the name is not found, and the expectation reports it.
    int index = -1;
    EXPECT_TRUE(FindBuiltinVector("moxel_LightShadowBias", &index));
    return index;
}

// A caster-drawing device: what culling each forced mode asked for, the
// normal bias each pass was set with, and the target, viewport and matrices
// of every clear and draw.
class CasterDevice : public LoopTestDevice
{
public:
    // A copy of the device's state at one draw. Viewport and matrices change from cascade to
    // cascade, so reading them after the render would show only the last ones.
    struct DrawState
    {
        RectInt viewport;
        Matrix4x4f view, projection;
        // Not owned, and only good for comparing with a map the test still holds.
        const RenderTexture* target;
    };
    struct ClearRecord
    {
        uint32_t flags;
        Vector4f color;
        const RenderTexture* target;
    };

    void SetForceCullMode(GfxCullMode mode) override
    {
        // Like the other overrides that record, this one passes the call on, so the base device
        // keeps its own state and counts right.
        cullModes.push_back(mode);
        LoopTestDevice::SetForceCullMode(mode);
    }
    void SetGlobalDepthBias(float bias, float slope) override
    {
        // The slope is passed on but not recorded.
        depthBiases.push_back(bias);
        LoopTestDevice::SetGlobalDepthBias(bias, slope);
    }
    void SetShadersThreadable(GpuProgram* const programs[kShaderStageCount],
                              const GpuProgramParameters* const parameters[kShaderStageCount],
                              const uint8_t* values) override
    {
        // Read at the moment the pass's shaders are set: the renderer puts the bias back
        // afterwards, so a look at the value after drawing would miss the change.
        normalBiasAtPass.push_back(GetBuiltinParamValues().GetVector(LightShadowBiasIndex()).z);
        LoopTestDevice::SetShadersThreadable(programs, parameters, values);
    }
    void Clear(uint32_t flags, const float* color, float depth, int stencil) override
    {
        // Four floats are read from color here, so it must not be null even when the flags leave
        // the colour alone.
        clearRecords.push_back(
            ClearRecord{flags, Vector4f(color[0], color[1], color[2], color[3]), GetActiveRenderTexture()});
        LoopTestDevice::Clear(flags, color, depth, stencil);
    }
    void DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                     const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                     const VertexChannelMap& channels) override
    {
        drawStates.push_back(
            DrawState{GetViewport(), GetViewMatrix(), GetProjectionMatrix(), GetActiveRenderTexture()});
        LoopTestDevice::DrawBuffers(indexBuffer, streams, streamCount, ranges, rangeCount, declaration, channels);
    }

    // Render textures get placeholder surfaces, so that maps and masks can be made.
    RenderSurfaceBase* CreateRenderColorSurface(TextureID, int width, int height, int, int, TextureDimension, int,
                                                uint32_t) override
    {
        return PlaceholderSurface(true, width, height);
    }
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID, int width, int height, int, TextureDimension,
                                                DepthBufferFormat, uint32_t) override
    {
        return PlaceholderSurface(false, width, height);
    }

    // The lists grow until a test clears them; a test that renders several times has to clear the
    // ones it compares before each render.
    std::vector<GfxCullMode> cullModes;
    std::vector<float> depthBiases;
    std::vector<float> normalBiasAtPass;
    std::vector<ClearRecord> clearRecords;
    std::vector<DrawState> drawStates;

private:
    RenderSurfaceBase* PlaceholderSurface(bool color, int width, int height)
    {
        RenderSurfaceDesc desc;
        desc.width = static_cast<uint32_t>(width);
        desc.height = static_cast<uint32_t>(height);
        return CreatePlaceholderSurface(nullptr, color, desc);
    }
};

const char* const kCaster =
    "Shader \"Test/Caster\" { SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } "
    "Color (1, 0, 0, 1) } Pass { Tags { \"LightMode\"=\"ShadowCaster\" } Color (0, 0, 0, 1) } } }";

class ShadowCasterDrawing : public MeshTest
{
protected:
    ShadowCasterDrawing() : m_Device(*LabelNewObject<CasterDevice>(kMemGfxDeviceId))
    {
        // The device has to be in place before any shader or render texture is made, as those go
        // through the current device.
        SetGfxDevice(&m_Device);
        Shader::InstallBuildServices(true);
        // With the identity a point's z is also its depth, so the z given to AddCaster can be
        // chosen directly between 0 and 1.
        m_Info.cullingWorldToClip.SetIdentity();
    }
    ~ShadowCasterDrawing() override
    {
        // The game objects go first, as their renderers refer to the meshes and materials
        // destroyed next. Left to the member destructors they would go last, since those run after
        // this body.
        m_Objects.clear();
        for (int32_t id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        m_Made.clear();
        // Last, so the build services are still installed while the shaders are destroyed.
        Shader::InstallBuildServices(false);
    }

    Material& MakeMaterial()
    {
        // Each call makes a new shader and a new material. Casters meant to share a batch must
        // therefore be given the same Material.
        Shader* shader = ProduceObject<Shader>();
        Track(shader);
        ScopedShaderGlobals::SetShaderText(*shader, kCaster);
        Material* material = Material::CreateMaterial(shader, 0);
        Track(material);
        return *material;
    }

    void AddCaster(Material& material, int castMode, int mask, float z)
    {
        // m_Objects keeps the game object alive for as long as the caster lists point to its
        // renderer.
        RendererObject& object = *m_Objects.emplace_back(std::make_unique<RendererObject>());
        object.Renderer().SetSharedMesh(MakeTriangleList(1).GetInstanceID());
        AddCaster(object.Renderer(), material, castMode, mask, AABB{Vector3f(0, 0, z), Vector3f(0.5f, 0.5f, 0.5f)});
    }
    // Cast mode 1 makes a one-sided caster and 2 a two-sided one. The bounds come from the caller
    // and need not match the mesh.
    void AddCaster(Renderer& renderer, Material& material, int castMode, int mask, const AABB& bounds)
    {
        renderer.SetMaterialAt(material.GetInstanceID(), 0);
        renderer.SetCastShadows(static_cast<uint8_t>(castMode));
        // m_Nodes and m_Bounds may move their elements as they grow, so the caster gets no pointer
        // to them here; LinkCasters sets those later.
        m_Nodes.emplace_back().renderer = &renderer;
        m_Bounds.push_back(bounds);
        ShadowCasterPass& pass = m_Passes.emplace_back();
        pass.shader = material.GetShader();
        pass.material = &material;
        ShadowCaster& caster = m_Casters.emplace_back();
        // The caster's passes are given as indices with an open end, [firstPass, endPass). Indices
        // stay right when m_Passes grows. Each caster here has one pass: the third gets 2 and 3.
        caster.firstPass = static_cast<int64_t>(m_Passes.size() - 1);
        caster.endPass = caster.firstPass + 1;
        // Bit k stands for cascade k: mask 1 draws in cascade 0, mask 2 in cascade 1, and mask 0
        // in none.
        caster.cascadeMask = mask;
    }
    // Call this after the last AddCaster and before rendering, and again after adding more
    // casters. AddCaster appends one element to each list, so entry i of each belongs to caster i.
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
    // The depths of the two kinds overlap, 0.2 and 0.4 against 0.3 and 0.6, so sorting by depth
    // alone would mix them and switch culling more than once.
    AddCaster(material, 1, 1, 0.2f);
    AddCaster(material, 1, 1, 0.4f);
    AddCaster(material, 2, 1, 0.3f);
    AddCaster(material, 2, 1, 0.6f);
    LinkCasters();
    Matrix4x4f world;
    // A translation nobody else sets; its z of 3 is what the last check looks for in row 2, column
    // 3.
    world.SetTranslate(Vector3f(1, 2, 3));
    m_Device.SetWorldMatrix(world);
    // The counter runs on over the device's life, so the test compares the difference.
    const int before = m_Device.GetFrameStats().counters.shadowCasters;
    RenderShadowCasters(0, m_Casters, m_Passes, m_Info, m_Context);
    EXPECT_EQ(4, m_Device.GetFrameStats().counters.shadowCasters - before);
    // One pair of calls for two two-sided casters: culling goes off before the first and back
    // after the last, and the one-sided casters ask for nothing.
    EXPECT_EQ((std::vector<GfxCullMode>{kGfxCullOff, kGfxCullNotForced}), m_Device.cullModes);
    // The depth bias is set once for the whole list and returned to 0 at the end, not set again
    // for each caster.
    EXPECT_EQ((std::vector<float>{1.0f, 0.0f}), m_Device.depthBiases);
    // One batch per state: the one-sided pair, then the two-sided pair.
    EXPECT_EQ(2u, m_Device.draws.size());
    EXPECT_EQ(3.0f, m_Device.GetWorldMatrix().Get(2, 3)) << "the world matrix is put back";
}

TEST_F(ShadowCasterDrawing, CastersOutsideTheMaskLeaveTheDeviceAlone)
{
    Material& material = MakeMaterial();
    // Mask 2 is cascade 1 alone and mask 0 is no cascade, so the first call, for cascade 0, finds
    // nothing to draw.
    AddCaster(material, 2, 2, 0.2f);
    AddCaster(material, 1, 0, 0.4f);
    LinkCasters();
    RenderShadowCasters(0, m_Casters, m_Passes, m_Info, m_Context);
    // With nothing to draw even the set-up is left out: neither the bias nor the culling is
    // touched, not even to put it back.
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
    // The cast modes alternate, 1, 2, 1, 2, so the 60 casters of each kind come out together only
    // if the sort works for the longer list too.
    for (int i = 0; i < 120; ++i)
        AddCaster(material, 1 + i % 2, 1, 0.001f * static_cast<float>(i));
    LinkCasters();
    const int before = m_Device.GetFrameStats().counters.shadowCasters;
    RenderShadowCasters(0, m_Casters, m_Passes, m_Info, m_Context);
    EXPECT_EQ(120, m_Device.GetFrameStats().counters.shadowCasters - before);
    // All 120 casters are counted but need two draws, one for each side of the sort.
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
    // An index into results.shadowEntries; 0 is the entry added next, which lists no casters.
    visible.shadowEntry = 0;
    results.shadowEntries.emplace_back();
    Matrix4x4f outputs[kMaxShadowCascades];
    const float inf = std::numeric_limits<float>::infinity();
    // A minimum at infinity above a finite maximum is how a box without any point looks.
    const MinMaxAABB empty{Vector3f(inf, inf, inf), Vector3f(1, 1, 1)};
    // Taken before both calls, so the check at the end covers the two ways out together.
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
    // Five boundaries for four cascades. A cascade's near distance is the boundary with its own
    // index, so y is 2 and w is 9.
    const float splits[kMaxShadowCascades + 1] = {0.3f, 2.0f, 5.0f, 9.0f, 20.0f};
    std::copy(std::begin(splits), std::end(splits), m_Info.splitDistances);
    const int keyword = ShaderKeywordRegistry::GetOrCreate("SHADOWS_SINGLE_CASCADE");
    int nearIndex = -1;
    int scalesIndex = -1;
    ASSERT_TRUE(FindBuiltinVector("_LightSplitsNear", &nearIndex));
    ASSERT_TRUE(FindBuiltinVector("moxel_ShadowCascadeScales", &scalesIndex));
    // The order matters. One cascade comes first, so the keyword has to be switched off again for
    // two, and four comes last, so the values checked below are those of all four cascades.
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
    SetManagerPtrInContext(kShadowQualitySettingsSlot, &quality);
    DeviceCaps& caps = GetDeviceCaps();
    // A copy, since caps refers to the global record that the lines below change.
    const DeviceCaps saved = caps;
    caps.isES2 = false;
    caps.shaderCapsLevel = 30;
    // The shader level can only make a difference while soft shadows are allowed at all.
    ASSERT_TRUE(AreSoftShadowsAllowed());
    // The level is high enough for the soft filter here, so the 0 comes from the hard shadow type.
    // At level 20 the soft type gets 0 as well.
    EXPECT_EQ(0, ChooseShadowCollectionSubShader(shader, kShadowTypeHard));
    EXPECT_EQ(1, ChooseShadowCollectionSubShader(shader, kShadowTypeSoft));
    caps.shaderCapsLevel = 20;
    EXPECT_EQ(0, ChooseShadowCollectionSubShader(shader, kShadowTypeSoft));
    // The record and the context slot are shared with other tests, and quality ends with this one,
    // so both are put back.
    caps = saved;
    SetManagerPtrInContext(kShadowQualitySettingsSlot, nullptr);
}

// An active game object with a transform and one component of the class.
class ComponentHolder
{
public:
    explicit ComponentHolder(int classID)
    {
        m_GameObject = static_cast<Moxel::GameObject*>(
            Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
        // Produce gives a bare object; it is reset and awakened here before any component is
        // added.
        m_GameObject->Reset();
        m_GameObject->AwakeFromLoad(4);
        m_Transform = static_cast<Transform*>(AddComponentToGameObject(*m_GameObject, Transform::kClassID, nullptr));
        // Activated before the component is added, so the component joins an object that is
        // already active.
        m_GameObject->Activate();
        m_Component = AddComponentToGameObject(*m_GameObject, classID, nullptr);
        EXPECT_NE(nullptr, m_Component) << classID;
    }
    // Destroying the game object takes its transform and component with it, so neither is
    // destroyed here.
    ~ComponentHolder() { DestroyObjectWithChecks(m_GameObject, false); }
    ComponentHolder(const ComponentHolder&) = delete;
    ComponentHolder& operator=(const ComponentHolder&) = delete;

    // The cast is not checked: T has to be the class made by the constructor or one of its bases,
    // as where a line renderer is fetched as a Renderer.
    template <class T> T& Get() { return *static_cast<T*>(m_Component); }
    Transform& GetTransform() { return *m_Transform; }

private:
    Moxel::GameObject* m_GameObject = nullptr;
    Transform* m_Transform = nullptr;
    Object* m_Component = nullptr;
};

TEST_F(ShadowCasterDrawing, StripCastersDrawWithoutNormalBiasAndTheNextCasterGetsItBack)
{
    const int biasIndex = LightShadowBiasIndex();
    BuiltinShaderValues& values = m_Device.GetBuiltinParamValues();
    // z is the normal bias the device records. It differs from 0, the value expected for strips,
    // and x differs from z, so a mix-up would show.
    const Vector4f bias(0.1f, 1.0f, 0.5f, 0.0f);
    struct Case
    {
        int stripClass;
        // Two-sided casters sort last: the strip is drawn first when the mesh is the two-sided one.
        bool stripFirst;
    };
    const Case cases[] = {
        {LineRenderer::kClassID, true},
        {LineRenderer::kClassID, false},
        {TrailRenderer::kClassID, true},
        {TrailRenderer::kClassID, false},
    };
    Material& material = MakeMaterial();
    // The holders live until the test ends, so no strip renderer is destroyed while m_Nodes may
    // still point to it.
    std::vector<std::unique_ptr<ComponentHolder>> strips;
    for (const Case& c : cases)
    {
        // The lists start empty for each case, so exactly two casters are drawn; the renderers of
        // earlier cases stay alive but are no longer listed.
        m_Casters.clear();
        m_Passes.clear();
        m_Nodes.clear();
        m_Bounds.clear();
        ComponentHolder& holder = *strips.emplace_back(std::make_unique<ComponentHolder>(c.stripClass));
        Renderer& strip = holder.Get<Renderer>();
        const AABB box{Vector3f(0, 0, 0.5f), Vector3f(0.5f, 0.5f, 0.5f)};
        // The strip is added first in all cases; the cast modes alone decide the drawing order, as
        // the one-sided caster sorts ahead.
        AddCaster(strip, material, c.stripFirst ? 1 : 2, 1, box);
        AddCaster(material, c.stripFirst ? 2 : 1, 1, 0.5f);
        LinkCasters();
        values.SetVector(biasIndex, bias);
        m_Device.normalBiasAtPass.clear();
        RenderShadowCasters(0, m_Casters, m_Passes, m_Info, m_Context);
        // One entry for each pass: {0, 0.5} when the strip comes first, {0.5, 0} when it comes
        // second.
        const std::vector<float> expected =
            c.stripFirst ? std::vector<float>{0.0f, bias.z} : std::vector<float>{bias.z, 0.0f};
        EXPECT_EQ(expected, m_Device.normalBiasAtPass) << c.stripClass << " " << c.stripFirst;
        // Where the strip is drawn last no caster follows to bring the bias back, so it has to be
        // restored at the end of the list too.
        const Vector4f after = values.GetVector(biasIndex);
        EXPECT_EQ(bias.z, after.z) << "the value is put back";
        EXPECT_EQ(bias.x, after.x);
    }
}

// A stereo head-mounted display.
class StereoDevice : public IVRDevice
{
public:
    bool IsStereoEnabled() override { return true; }
};

// The window is this many pixels on each side, and the camera takes its size from it.
constexpr int kCameraPixels = 64;
// 64 x 3.8 = 243 texels, up to the next power of two.
constexpr int kDirectionalMapSize = 256;

// A whole shadow map of a directional light shining straight down, for a
// perspective camera at (0, 1, 0) looking down +z with a shadow distance of
// 20, and one large caster that reaches every cascade; the temporary pool,
// the quality level and the device's desktop flag as each test sets them.
class ShadowMapDrawing : public ShadowCasterDrawing
{
protected:
    // The saved values are the first members declared, so they are copied before anything in this
    // fixture changes the originals.
    ShadowMapDrawing() : m_SavedCaps(GetDeviceCaps()), m_SavedWindow(GetRenderManager().GetWindowRect())
    {
        // Created render textures are found by their texture IDs.
        Texture::InitializeClass();
        CreateRenderBufferManager();
        m_Quality->Reset();
        // Level() edits this same level, so it has to be the current one for the edits to count.
        m_Quality->SetCurrentIndex(QualitySettings::kFantastic);
        Level().shadows = 2;
        Level().shadowDistance = 20.0f;
        Level().shadowResolution = 3;
        Level().shadowProjection = kShadowProjectionStableFit;
        SetManagerPtrInContext(kShadowQualitySettingsSlot, &*m_Quality);
        DeviceCaps& caps = GetDeviceCaps();
        caps.isDesktopGL = true;
        caps.videoMemoryMB = 1024.0f;
        caps.maxRenderTextureSize = 4096;
        caps.renderTextureCount = 8;
        caps.renderTextureFormatSupported[kRTFormatDepth] = true;
        caps.renderTextureFormatSupported[kRTFormatARGB32] = true;
        // This gives the camera its 64 x 64 pixels, and with them the 256-texel map the tests
        // expect.
        GetRenderManager().SetWindowRect({0, 0, kCameraPixels, kCameraPixels});

        m_Camera = &m_Viewer.Get<Camera>();
        m_Viewer.GetTransform().SetLocalPosition(Vector3f(0, 1, 0));
        m_Camera->SetFov(60.0f);
        m_Camera->SetNear(0.3f);
        m_Camera->SetFar(100.0f);
        m_Light = &m_Sun.Get<Light>();
        m_Light->SetType(kLightDirectional);
        // A quarter turn about x takes the light's forward direction from +z to straight down.
        m_Sun.GetTransform().SetLocalEulerAngles(Vector3f(90, 0, 0));
        // A copy: the change reaches the light only when it is handed back through SetShadows.
        ShadowSettings shadows = m_Light->GetShadows();
        shadows.m_Type = kShadowTypeHard;
        m_Light->SetShadows(shadows);

        // The fixture's caster is the first one added, and Render relies on that: it looks for
        // m_Nodes[0] and uses m_Bounds[0].
        RendererObject& caster = *m_Objects.emplace_back(std::make_unique<RendererObject>());
        caster.Renderer().SetSharedMesh(MakeTriangleList(1).GetInstanceID());
        // The box spans x from -15 to 15, y from 0 to 1 and z from -5 to 25, so it covers all of
        // kWideReceivers.
        AddCaster(caster.Renderer(), MakeMaterial(), 1, 1, AABB{Vector3f(0, 0.5f, 10), Vector3f(15, 0.5f, 15)});
    }
    ~ShadowMapDrawing() override
    {
        // The collection keeps its material for the run; it goes with the test's shader.
        CleanupShadowCollectionMaterial();
        // The manager and the device interface are left without references to the camera and the
        // stereo device, which end with the test.
        GetRenderManager().SetCurrentCameraID(0);
        SetIVRDevice(nullptr);
        // No texture of the pool may stay active when the pool destroys its textures in the next
        // step.
        RenderTexture::SetActive(nullptr);
        // The pool goes before the texture class is cleaned up, since its textures still need
        // their IDs to be taken out.
        DestroyRenderBufferManager();
        Texture::CleanupClass();
        GetRenderManager().SetWindowRect(m_SavedWindow);
        GetDeviceCaps() = m_SavedCaps;
        // This body runs before m_Quality is destroyed, so the context never points to a dead
        // object.
        SetManagerPtrInContext(kShadowQualitySettingsSlot, nullptr);
    }

    // A reference into the settings: a test changes it before a call of Render, and that render
    // then uses the new values.
    QualitySetting& Level() { return m_Quality->GetLevels()[QualitySettings::kFantastic]; }

    // The light's map for the receivers, the record built as the camera's
    // cull builds it; with `withCasters` false the light's culling found none.
    // The lists are the renderer scene's dynamic nodes, as the scene's own
    // visibility callback reads them, with the caster given its large box.
    RenderTexture* Render(const MinMaxAABB& receivers, Matrix4x4f outputs[kMaxShadowCascades], bool withCasters = true)
    {
        // A renderer made since the last pass is not in the scene yet; without this call the
        // search below would not find the caster.
        Renderer::ProcessPendingSceneUpdates();
        const RendererScene& scene = GetRendererScene();
        const RendererSceneNode* nodes = scene.GetDynamicNodes();
        const int count = scene.GetDynamicNodeCount();
        // Found by its renderer, as its place among the scene's dynamic nodes is not fixed.
        const auto caster = std::find_if(
            nodes, nodes + count, [&](const RendererSceneNode& node) { return node.renderer == m_Nodes[0].renderer; });
        EXPECT_NE(nodes + count, caster) << "the caster is in the scene";
        // The boxes run parallel to the nodes. Other nodes get one without size, far below the
        // receivers; the caster's is replaced next.
        m_SceneBounds.assign(static_cast<size_t>(count), AABB{Vector3f(0, -100, 0), Vector3f(0, 0, 0)});
        if (caster != nodes + count)
            m_SceneBounds[static_cast<size_t>(caster - nodes)] = m_Bounds[0];
        m_Results.shadowEntries.clear();
        // Build is handed the same parameters record, so the dynamic list is put in after it.
        m_Info.Build(*m_Camera, m_Results.parameters, nullptr, -1);
        // The list points into m_SceneBounds, a member, so the boxes outlive this call.
        m_Results.parameters.renderers.lists[kRendererListDynamic] =
            RendererCullList{m_SceneBounds.data(), nodes, count};
        ShadowEntry& entry = m_Results.shadowEntries.emplace_back();
        // A light's casters are indices into the dynamic node list: a caster at node 2 is entered
        // as 2.
        if (withCasters && caster != nodes + count)
            entry.casters[kRendererListDynamic].push_back(static_cast<int>(caster - nodes));
        entry.casterCount[kRendererListDynamic] = static_cast<int>(entry.casters[kRendererListDynamic].size());
        VisibleLight visible;
        visible.light = m_Light;
        visible.shadowEntry = 0;
        // Cleared so that the records a test reads belong to this render alone.
        m_Device.drawStates.clear();
        m_Device.clearRecords.clear();
        // The map comes from the temporary pool. A caller that gets one has to release it, or it
        // counts as taken in the next render.
        return RenderShadowMap(m_Info, m_Results, visible, receivers, m_Context, outputs);
    }

    // The viewports the casters were drawn in, each once, in drawing order.
    std::vector<RectInt> DrawnViewports() const
    {
        // Each draw is compared with the last viewport listed: A, A, B gives A, B. A return to an
        // earlier viewport would be listed again, so tiles drawn in turns would show up as extra
        // entries.
        std::vector<RectInt> viewports;
        for (const CasterDevice::DrawState& state : m_Device.drawStates)
            if (viewports.empty() || !SameRect(viewports.back(), state.viewport))
                viewports.push_back(state.viewport);
        return viewports;
    }

    static bool SameRect(const RectInt& a, const RectInt& b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    static bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
    {
        // i % 4 is the row and i / 4 the column. The comparison is exact, which suits matrices
        // that should be copies; a NaN makes two matrices differ.
        for (int i = 0; i < 16; ++i)
            if (a.Get(i % 4, i / 4) != b.Get(i % 4, i / 4))
                return false;
        return true;
    }

    const DeviceCaps m_SavedCaps;
    const RenderWindowRect m_SavedWindow;
    LocalManager<QualitySettings> m_Quality;
    ComponentHolder m_Viewer{Camera::kClassID};
    ComponentHolder m_Sun{Light::kClassID};
    // The boxes the cull list points to; kept here so they last beyond Render.
    std::vector<AABB> m_SceneBounds;
    CullResults m_Results;
    Camera* m_Camera = nullptr;
    Light* m_Light = nullptr;
};

// Wide enough to reach into each cascade's slice of the 20-unit shadow distance, and inside the
// caster's box.
const MinMaxAABB kWideReceivers{Vector3f(-15, 0, -1), Vector3f(15, 1, 25)};

std::string RectText(const RectInt& rect)
{
    // For failure messages, as in "128,0 128x128".
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " + std::to_string(rect.width) + "x" +
           std::to_string(rect.height);
}

TEST_F(ShadowMapDrawing, CascadesDrawIntoTheirTilesAndOneCascadeLeavesTheOuterRingUndrawn)
{
    // 256 and 128 texels, the sides of the whole map and of one tile.
    constexpr int kFull = kDirectionalMapSize;
    constexpr int kHalf = kDirectionalMapSize / 2;
    struct Case
    {
        int cascades;
        int width, height;
        // Per drawn cascade: where its casters are drawn, and the tile its output matrix addresses.
        std::vector<RectInt> viewports;
        std::vector<RectInt> tiles;
    };
    const Case cases[] = {
        // One cascade: the whole map, drawn inside a ring of one texel.
        {1, kFull, kFull, {{1, 1, kFull - 2, kFull - 2}}, {{0, 0, kFull, kFull}}},
        // Two: twice as wide as high, two square tiles side by side.
        {2,
         kFull,
         kHalf,
         {{0, 0, kHalf, kHalf}, {kHalf, 0, kHalf, kHalf}},
         {{0, 0, kHalf, kHalf}, {kHalf, 0, kHalf, kHalf}}},
        // Three: only the first cascade, over the whole map.
        {3, kFull, kFull, {{0, 0, kFull, kFull}}, {{0, 0, kFull, kFull}}},
        // Four: a 2 x 2 grid, row by row.
        {4,
         kFull,
         kFull,
         {{0, 0, kHalf, kHalf}, {kHalf, 0, kHalf, kHalf}, {0, kHalf, kHalf, kHalf}, {kHalf, kHalf, kHalf, kHalf}},
         {{0, 0, kHalf, kHalf}, {kHalf, 0, kHalf, kHalf}, {0, kHalf, kHalf, kHalf}, {kHalf, kHalf, kHalf, kHalf}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cascades);
        // Render reads the level anew, so the same fixture serves each cascade count.
        Level().shadowCascades = c.cascades;
        Matrix4x4f outputs[kMaxShadowCascades];
        RenderTexture* map = Render(kWideReceivers, outputs);
        ASSERT_NE(nullptr, map);
        EXPECT_EQ(c.width, map->GetWidth());
        EXPECT_EQ(c.height, map->GetHeight());
        // The whole map is cleared to the far depth first, the ring included.
        ASSERT_FALSE(m_Device.clearRecords.empty());
        // The first clear is the one that matters: casters drawn before it would be lost.
        EXPECT_EQ(map, m_Device.clearRecords.front().target);
        EXPECT_EQ(Vector4f(1, 1, 1, 1), m_Device.clearRecords.front().color);

        const std::vector<RectInt> viewports = DrawnViewports();
        // The number has to match before the loops below use k for both lists.
        ASSERT_EQ(c.viewports.size(), viewports.size());
        for (size_t k = 0; k < viewports.size(); ++k)
            EXPECT_TRUE(SameRect(c.viewports[k], viewports[k])) << k << ": " << RectText(viewports[k]);
        for (const CasterDevice::DrawState& state : m_Device.drawStates)
            EXPECT_EQ(map, state.target);

        // Output k takes cascade k's light view onto its tile of the map.
        for (size_t k = 0; k < c.tiles.size(); ++k)
        {
            // A draw made in cascade k's viewport carries the view and projection of that cascade,
            // which the output matrix is checked against.
            const auto drawn = std::find_if(
                m_Device.drawStates.begin(), m_Device.drawStates.end(),
                [&](const CasterDevice::DrawState& state) { return SameRect(state.viewport, c.viewports[k]); });
            ASSERT_NE(m_Device.drawStates.end(), drawn) << k;
            const CasterDevice::DrawState& state = *drawn;
            Matrix4x4f clipToWorld;
            // The inverse takes a point from clip space back to the world, where the output matrix
            // starts.
            ASSERT_TRUE(InvertMatrix4x4Full(state.projection * state.view, clipToWorld));
            const RectInt& tile = c.tiles[k];
            // Two opposite corners, (-1, -1) and (1, 1), are enough to fix both the offset and the
            // scale on each axis.
            for (const float corner : {-1.0f, 1.0f})
            {
                const Vector3f world = clipToWorld.MultiplyPoint3(Vector3f(corner, corner, 0.0f));
                const Vector3f texel = outputs[k].MultiplyPoint3(world);
                const float share = (corner + 1.0f) * 0.5f;
                // The output gives shares of the whole map. For the second of two cascades, the
                // upper corner should land at 128 + 1 x 128 = 256 texels, a share of 1, and the
                // lower one at 128, a share of 0.5.
                EXPECT_NEAR(static_cast<float>(tile.x) + share * static_cast<float>(tile.width),
                            texel.x * static_cast<float>(c.width), 1e-2f)
                    << k;
                EXPECT_NEAR(static_cast<float>(tile.y) + share * static_cast<float>(tile.height),
                            texel.y * static_cast<float>(c.height), 1e-2f)
                    << k;
            }
        }
        // The outputs of cascades not drawn copy the first drawn one.
        for (size_t k = c.tiles.size(); k < kMaxShadowCascades; ++k)
            EXPECT_TRUE(SameMatrix(outputs[0], outputs[k])) << k;
        // Returned in each round, so no case starts with the previous map still taken.
        GetRenderBufferManager()->ReleaseTempBuffer(map);
    }
}

TEST_F(ShadowMapDrawing, CascadesThatCannotBeFittedCopyTheFirstDrawnOrElseTheLastOutput)
{
    // The two answers when nothing is drawn. The outputs then copy the last one, number 3, which
    // is zero below four cascades and the identity with four.
    Matrix4x4f identity;
    identity.SetIdentity();
    Matrix4x4f zero;
    zero.SetZero();
    constexpr int kHalf = kDirectionalMapSize / 2;
    struct Case
    {
        const char* name;
        int cascades;
        float shadowDistance;
        MinMaxAABB receivers;
        // The one cascade drawn; -1 for none, when every output is `whenNoneDrawn`.
        int drawn;
        const Matrix4x4f* whenNoneDrawn;
    };
    // Close fit with two cascades split at 5.225: receivers in one slice leave the other unfitted.
    const Case cases[] = {
        {"receivers near", 2, 20.0f, MinMaxAABB{Vector3f(-1, 0, 1), Vector3f(1, 0.5f, 3)}, 0, nullptr},
        {"receivers far", 2, 20.0f, MinMaxAABB{Vector3f(-1, 0, 10), Vector3f(1, 0.5f, 15)}, 1, nullptr},
        // A shadow distance at the near plane fits nothing: output 3 is zero below four cascades.
        {"one, none fitted", 1, 0.3f, kWideReceivers, -1, &zero},
        {"two, none fitted", 2, 0.3f, kWideReceivers, -1, &zero},
        {"four, none fitted", 4, 0.3f, kWideReceivers, -1, &identity},
    };
    Level().shadowProjection = kShadowProjectionCloseFit;
    // The split lies at 0.3 + 0.25 x (20 - 0.3) = 5.225. Receivers from z 1 to 3 are in the first
    // slice alone, those from 10 to 15 in the second alone.
    Level().shadowCascade2Split = 0.25f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Level().shadowCascades = c.cascades;
        Level().shadowDistance = c.shadowDistance;
        Matrix4x4f outputs[kMaxShadowCascades];
        // A scale of 7 is none of the expected results, so an output that was never written fails
        // the comparison.
        for (Matrix4x4f& output : outputs)
            output.SetScale(Vector3f(7, 7, 7));
        RenderTexture* map = Render(c.receivers, outputs);
        // A map is returned even when no cascade could be fitted; it is cleared but holds no
        // casters.
        ASSERT_NE(nullptr, map);
        const std::vector<RectInt> viewports = DrawnViewports();
        if (c.drawn < 0)
        {
            EXPECT_TRUE(viewports.empty());
            for (int k = 0; k < kMaxShadowCascades; ++k)
                EXPECT_TRUE(SameMatrix(*c.whenNoneDrawn, outputs[k])) << k;
        }
        else
        {
            ASSERT_EQ(1u, viewports.size());
            // The second cascade keeps its own tile, at x = 128, though the first is not drawn.
            EXPECT_EQ(c.drawn * kHalf, viewports[0].x);
            // If the drawn output were the identity, the copies below could not be told from
            // outputs that were merely reset.
            EXPECT_FALSE(SameMatrix(identity, outputs[c.drawn]));
            for (int k = 0; k < kMaxShadowCascades; ++k)
                EXPECT_TRUE(SameMatrix(outputs[c.drawn], outputs[k])) << k;
        }
        GetRenderBufferManager()->ReleaseTempBuffer(map);
    }
}

TEST_F(ShadowMapDrawing, SplitsBeyondTheCascadeCountGrowByOnePercentAndUnusedOutputsStayZero)
{
    struct Case
    {
        // qualityCascades is what the quality level asks for, cascades what the camera and light
        // end up with.
        const char* name;
        LightType type;
        bool orthographic;
        int qualityCascades;
        int cascades;
    };
    const Case cases[] = {
        {"directional, one", kLightDirectional, false, 1, 1},
        {"directional, two", kLightDirectional, false, 2, 2},
        {"directional, four", kLightDirectional, false, 4, 4},
        // An orthographic camera and any other light split nothing.
        {"orthographic", kLightDirectional, true, 4, 1},
        {"spot", kLightSpot, false, 4, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Level().shadowCascades = c.qualityCascades;
        m_Light->SetType(c.type);
        // Range and angle give the spot case a cone to render.
        m_Light->SetRange(30.0f);
        m_Light->SetSpotAngle(90.0f);
        m_Camera->SetOrthographic(c.orthographic);
        Matrix4x4f outputs[kMaxShadowCascades];
        // Filled with a scale of 7, so the zero outputs of the spot light must have been written.
        for (Matrix4x4f& output : outputs)
            output.SetScale(Vector3f(7, 7, 7));
        RenderTexture* map = Render(kWideReceivers, outputs);
        ASSERT_NE(nullptr, map);
        EXPECT_EQ(c.cascades, m_Info.cascadeCount);
        // Boundary 0 is the near plane and boundary number cascadeCount the shadow distance, where
        // the fraction is 1.
        EXPECT_FLOAT_EQ(m_Camera->GetNear(), m_Info.splitDistances[0]);
        EXPECT_FLOAT_EQ(m_Info.shadowDistance, m_Info.splitDistances[c.cascades]);
        EXPECT_EQ(1.0f, m_Info.splitFractions[c.cascades]);
        // With one cascade and a distance of 20 the next boundaries are 20.2, 20.402 and so on up
        // to index 4. With four cascades the loop has nothing to check.
        for (int i = c.cascades + 1; i <= kMaxShadowCascades; ++i)
        {
            EXPECT_FLOAT_EQ(m_Info.splitDistances[i - 1] * 1.01f, m_Info.splitDistances[i]) << i;
            EXPECT_FLOAT_EQ(m_Info.splitFractions[i - 1] * 1.01f, m_Info.splitFractions[i]) << i;
        }
        // A light that is not split fills output 0 and leaves the others zero, unlike a
        // directional light, whose unused outputs copy a drawn one.
        if (c.type == kLightSpot)
        {
            Matrix4x4f zero;
            zero.SetZero();
            EXPECT_FALSE(SameMatrix(zero, outputs[0]));
            for (int k = 1; k < kMaxShadowCascades; ++k)
                EXPECT_TRUE(SameMatrix(zero, outputs[k])) << k;
        }
        GetRenderBufferManager()->ReleaseTempBuffer(map);
    }
}

TEST_F(ShadowMapDrawing, APointLightOnESCastsOnlyWithFourChannelTargets)
{
    DeviceCaps& caps = GetDeviceCaps();
    caps.isGLES = true;
    caps.hasRenderToCubemap = true;
    caps.maxCubeMapSize = 1024;
    m_Light->SetType(kLightPoint);
    m_Light->SetRange(30.0f);
    RenderBufferManager& pool = *GetRenderBufferManager();
    Matrix4x4f outputs[kMaxShadowCascades];
    // The failing case has to come first: it expects an empty pool, and the map of the other case
    // would stay there after its release.
    for (const bool fourChannels : {false, true})
    {
        SCOPED_TRACE(fourChannels);
        caps.renderTextureFormatSupported[kRTFormatARGB32] = fourChannels;
        RenderTexture* map = Render(kWideReceivers, outputs);
        if (!fourChannels)
        {
            EXPECT_EQ(nullptr, map);
            // Taken and free textures are added up, so one that was taken and given back would be
            // noticed as well.
            EXPECT_EQ(0, pool.GetTempBufferCount() + pool.GetFreeCount()) << "no texture was taken";
            EXPECT_TRUE(m_Device.clearRecords.empty());
            // There is no map to check or release in this case.
            continue;
        }
        ASSERT_NE(nullptr, map);
        EXPECT_EQ(kTextureDimensionCube, map->GetDimension());
        EXPECT_EQ(kRTFormatARGB32, map->GetColorFormat());
        // Every face is cleared before its casters are drawn.
        EXPECT_EQ(6u, m_Device.clearRecords.size());
        pool.ReleaseTempBuffer(map);
    }
}

TEST_F(ShadowMapDrawing, ALightWithoutCastersGivesBackTheTextureItTookAndDrawsNothing)
{
    Matrix4x4f outputs[kMaxShadowCascades];
    // Here the receivers are fine, so the light gets as far as taking a texture before it turns
    // out that no caster is listed.
    EXPECT_EQ(nullptr, Render(kWideReceivers, outputs, false));
    RenderBufferManager& pool = *GetRenderBufferManager();
    EXPECT_EQ(0, pool.GetTempBufferCount());
    ASSERT_EQ(1, pool.GetFreeCount()) << "taken and returned";
    // The same size and format as the light's map, so the pool hands out the one it has free. That
    // it is already created shows it was used and not just reserved.
    RenderTexture* taken = pool.GetTempBuffer(kDirectionalMapSize, kDirectionalMapSize, 1, kRTFormatDepth, 0, 1, 1);
    EXPECT_TRUE(taken->IsCreated()) << "the light's casters were looked for";
    EXPECT_TRUE(m_Device.clearRecords.empty());
    EXPECT_TRUE(m_Device.drawStates.empty());
}

TEST_F(ShadowMapDrawing, TheMaskStartsMagentaAndTheMapGoesBackToThePoolOutsideStereo)
{
    Shader& shader = *ProduceObject<Shader>();
    Track(&shader);
    ScopedShaderGlobals::SetShaderText(
        shader, "Shader \"Hidden/Internal-PrePassCollectShadows\" { SubShader { Pass { Color (0, 0, 0, 1) } } }");
    // Lets the shader be found by its name while the test runs.
    ScopedScriptMapper mapper;
    mapper.Name(shader, "Hidden/Internal-PrePassCollectShadows");
    RenderBufferManager& pool = *GetRenderBufferManager();
    // The mask takes the size of the camera being rendered.
    GetRenderManager().SetCurrentCameraID(m_Camera->GetInstanceID());
    const int screen = ShaderKeywordRegistry::GetOrCreate("SHADOWS_SCREEN");
    const int depth = ShaderKeywordRegistry::GetOrCreate("SHADOWS_DEPTH");
    const int soft = ShaderKeywordRegistry::GetOrCreate("SHADOWS_SOFT");
    ASSERT_TRUE(AreSoftShadowsAllowed());
    // The test's shader has one subshader, so index 1, which soft shadows get from level 30 on,
    // would not exist.
    ASSERT_LT(GetDeviceCaps().shaderCapsLevel, 30) << "soft shadows collect with the first subshader here";
    struct Case
    {
        bool inStereo;
        int shadowType;
    };
    // The two cases cover both shadow types as well as both ways of treating the map.
    const Case cases[] = {{false, kShadowTypeHard}, {true, kShadowTypeSoft}};
    StereoDevice stereo;
    for (const Case& c : cases)
    {
        const bool inStereo = c.inStereo;
        SCOPED_TRACE(inStereo);
        SetIVRDevice(inStereo ? &stereo : nullptr);
        // Makes sure the camera really follows the device just set, as the count of textures below
        // depends on it.
        ASSERT_EQ(inStereo, m_Camera->UsesStereoRendering());
        // The test takes the map itself in place of a rendered one, so one buffer is already taken
        // when CollectShadows starts.
        RenderTexture* map = pool.GetTempBuffer(kDirectionalMapSize, kDirectionalMapSize, 1, kRTFormatDepth, 0, 1, 1);
        ASSERT_NE(nullptr, map);
        m_Device.clearRecords.clear();
        m_Device.drawStates.clear();
        // Outside stereo this call also releases the map, so the test must not use or release it
        // afterwards.
        RenderTexture* mask = CollectShadows(*m_Camera, *m_Light, map, c.shadowType, m_Context);
        ASSERT_NE(nullptr, mask);
        // The lighting passes read the mask from now on, soft where the light is.
        EXPECT_TRUE(m_Context.keywords.IsEnabled(screen));
        EXPECT_FALSE(m_Context.keywords.IsEnabled(depth));
        EXPECT_EQ(c.shadowType == kShadowTypeSoft, m_Context.keywords.IsEnabled(soft));
        EXPECT_STREQ("Screenspace ShadowMap", mask->GetName());
        // The colour alone is cleared, before the quad; what the quad leaves keeps (1, 0, 1, 0).
        ASSERT_EQ(1u, m_Device.clearRecords.size());
        EXPECT_EQ(mask, m_Device.clearRecords[0].target);
        // Exactly the colour flag: a depth or stencil bit in addition would fail.
        EXPECT_EQ(static_cast<uint32_t>(kGfxClearColor), m_Device.clearRecords[0].flags);
        EXPECT_EQ(Vector4f(1, 0, 1, 0), m_Device.clearRecords[0].color);
        ASSERT_EQ(1u, m_Device.drawStates.size()) << "one quad";
        EXPECT_EQ(mask, m_Device.drawStates[0].target);
        // A stereo camera keeps the map for its second eye.
        EXPECT_EQ(inStereo ? 2 : 1, pool.GetTempBufferCount());
        pool.ReleaseTempBuffer(mask);
        // The map is still taken only in the stereo case; in the other, CollectShadows has given
        // it back and a second release would be wrong.
        if (inStereo)
            pool.ReleaseTempBuffer(map);
    }
}
}  // namespace
