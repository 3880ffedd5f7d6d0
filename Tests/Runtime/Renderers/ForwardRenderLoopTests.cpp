// The forward and vertex-lit loops: the pass entries an object gets, the
// sort orders with their tie-breaks, the clear of the main opaque pass,
// additive passes per per-pixel light with their scissor rectangles, the
// shadow-receiver entries and the shadow keywords.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "Runtime/BuiltinParams/BuiltinShaderParamNames.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/Shadows.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Renderers/ForwardRenderLoop.h"
#include "Runtime/Renderers/LightmapSettings.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/RenderLoop.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Runtime/Renderers/LoopTestDevice.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"

namespace
{
// Sends hand-built cull results through the forward and vertex-lit paths and checks what reached a
// recording device, mostly by index count, since objects get meshes of different triangle counts.
// The fixture's helpers fill m_Results in a fixed order: objects, then lights, then
// LinkLightsToObjects, which sizes its lists by what is there. Render then runs a fresh loop over
// them. The sort orders, pass usability, receiver bounds and shadow keywords are called directly.
// Whatever a test registers in a manager slot, the camera services or the render manager is taken
// out again before its objects go away.
const char* const kBaseOnly =
    "Shader \"Test/BaseOnly\" { SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } Color (1, 0, 0, 1) } } }";
// The same base pass as above plus an additive one, so extra draws for extra lights can come only
// from objects with this shader.
const char* const kBaseAndAdd =
    "Shader \"Test/BaseAndAdd\" { SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } Color (1, 0, 0, 1) }"
    " Pass { Tags { \"LightMode\"=\"ForwardAdd\" } Color (0, 1, 0, 1) } } }";
// Serves only the light pre-pass: neither a forward nor a vertex-lit sub-shader.
const char* const kPrePassOnly =
    "Shader \"Test/PrePassOnly\" { SubShader { Pass { Tags { \"LightMode\"=\"PrePassBase\" } Color (1, 0, 0, 1) } } }";
// Two passes for the two kinds of object: Vertex for those without a lightmap and VertexLM for
// those with one. An object should get one of them, not both.
const char* const kVertexLit =
    "Shader \"Test/VertexLit\" { SubShader { Pass { Tags { \"LightMode\"=\"Vertex\" } Color (1, 0, 0, 1) }"
    " Pass { Tags { \"LightMode\"=\"VertexLM\" } Color (0, 1, 0, 1) } } }";

class ForwardRenderLoopTest : public MeshTest
{
protected:
    // The viewport of 200 by 100 is what the scissor test works its pixel rectangles out from.
    ForwardRenderLoopTest() : m_Device(*LabelNewObject<LoopTestDevice>(kMemGfxDeviceId))
    {
        SetGfxDevice(&m_Device);
        Shader::InstallBuildServices(true);
        m_Camera = static_cast<Camera*>(AddComponentToGameObject(m_Viewer.GameObject(), Camera::kClassID, nullptr));
        m_Device.SetViewport(RectInt{0, 0, 200, 100});
    }
    // The renderers are destroyed before the meshes and materials they name. Tracked objects are
    // looked up by ID, so one that is already gone is skipped.
    ~ForwardRenderLoopTest() override
    {
        m_Objects.clear();
        for (int32_t id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        m_Made.clear();
        Shader::InstallBuildServices(false);
    }

    // Each call makes a new shader and a new material, so two objects share state only when they
    // are given the same returned material.
    Material& MakeMaterial(const char* text)
    {
        Shader* shader = ProduceObject<Shader>();
        Track(shader);
        ScopedShaderGlobals::SetShaderText(*shader, text);
        Material* material = Material::CreateMaterial(shader, 0);
        Track(material);
        return *material;
    }

    // A visible renderer with one material, in front of the camera.
    RendererObject& AddObject(Material& material, int triangles, float z = 5.0f)
    {
        // The visible node stores the renderer's address, so the objects are kept behind
        // unique_ptr and don't move when more are added.
        RendererObject& object = *m_Objects.emplace_back(std::make_unique<RendererObject>());
        object.Renderer().SetSharedMesh(MakeTriangleList(triangles).GetInstanceID());
        object.Renderer().SetMaterialAt(material.GetInstanceID(), 0);
        // Keeps objects from being merged, so that draws and their index counts can be matched to
        // objects one by one.
        object.Renderer().SetBatchingDisabled(true);
        object.GetTransform().SetLocalPosition(Vector3f(0, 0, z));
        VisibleNode node;
        node.renderer = &object.Renderer();
        // Copied after the position is set. The bounds are then overwritten by hand, a box one
        // unit wide around the object.
        node.transformInfo = object.Renderer().GetTransformInfo();
        node.transformInfo.worldAABB = AABB{Vector3f(0, 0, z), Vector3f(0.5f, 0.5f, 0.5f)};
        m_Results.visibleRenderers.push_back(node);
        return object;
    }

    // An important point light on screen, lighting every object added so far.
    VisibleLight& AddPointLight(float left, float width)
    {
        // The visible light keeps a pointer to this one. A deque doesn't move its elements when
        // another is added at the end, so the pointer stays good.
        Light& light = m_Lights.emplace_back(kMemBaseObjectId, kCreateAndRegister);
        light.Reset();
        light.SetType(kLightPoint);
        VisibleLight visible;
        visible.light = &light;
        visible.type = kLightPoint;
        // Marked important, so that the light gets additive passes of its own.
        visible.renderMode = kLightRenderModeImportant;
        visible.range = light.GetRange();
        // The rectangle is given in fractions of the viewport: left, bottom, width and height.
        // These lights cover the full height.
        visible.screenRect[0] = left;
        visible.screenRect[1] = 0.0f;
        visible.screenRect[2] = width;
        visible.screenRect[3] = 1.0f;
        m_Results.lights.lights.push_back(visible);
        m_Results.lights.localCount++;
        m_Results.lights.hasAnyLight = true;
        return m_Results.lights.lights.back();
    }

    // Every node lit by every light, most important first.
    void LinkLightsToObjects()
    {
        // The lists are stored one after the other. Node n owns the entries from offsets[n] up to
        // offsets[n + 1], so there is one more offset than there are nodes. Two nodes with two
        // lights give the offsets 0, 2, 4.
        PerObjectLights& lists = m_Results.perObjectLights;
        lists.entries.clear();
        lists.offsets.assign(1, 0);
        for (size_t node = 0; node < m_Results.visibleRenderers.size(); ++node)
        {
            // The second value falls with the index, 10 and then 9, which keeps each list in order
            // of importance.
            for (size_t light = 0; light < m_Results.lights.lights.size(); ++light)
                lists.entries.push_back(ObjectLightEntry{static_cast<int32_t>(light), 10.0f - light});
            lists.offsets.push_back(static_cast<int32_t>(lists.entries.size()));
        }
        // One flag per node, all zero: no object here is lit by a light that is off screen.
        lists.litByOffScreenLights.assign(m_Results.visibleRenderers.size(), 0);
    }

    // A new loop each time, so that nothing but the device, the camera and the shader context
    // carries over from one render to the next.
    void Render(int path)
    {
        RenderLoop loop(*m_Camera);
        loop.DoRenderLoop(path, m_Results, m_Context, 0);
    }

    // Reads the first range of each draw, in drawing order. As batching is off, that is the
    // object's whole mesh: three indices per triangle.
    std::vector<uint32_t> DrawnIndexCounts() const
    {
        std::vector<uint32_t> counts;
        for (const RecordingDevice::Draw& draw : m_Device.draws)
            counts.push_back(draw.ranges[0].indexCount);
        return counts;
    }

    LoopTestDevice& m_Device;
    ScopedShaderGlobals m_Globals;
    RendererObject m_Viewer;
    Camera* m_Camera = nullptr;
    std::deque<Light> m_Lights;
    std::vector<std::unique_ptr<RendererObject>> m_Objects;
    CullResults m_Results;
    ShaderPassContext m_Context;
};

TEST_F(ForwardRenderLoopTest, EmptyQueuesClearOnlyForTheMainOpaquePass)
{
    for (int path : {kRenderLoopForward, kRenderLoopVertexLit})
    {
        SCOPED_TRACE(path);
        m_Device.clears = 0;
        Render(path);
        // Exactly one clear: the opaque pass clears though its queue is empty, and the transparent
        // pass that follows adds no second one.
        EXPECT_EQ(1, m_Device.clears);
        EXPECT_TRUE(m_Device.draws.empty());
    }
}

// Each run buffer by name, with the number of draws made before it ran.
std::vector<std::pair<std::string, size_t>>& RunBuffers()
{
    static std::vector<std::pair<std::string, size_t>> s_Run;
    return s_Run;
}
// Lets the same callback reach the fixture's device. It is null outside the test that sets it.
LoopTestDevice* s_BufferDevice = nullptr;

TEST_F(ForwardRenderLoopTest, CommandBuffersRunAroundTheOpaqueAndTheTransparentDrawsAlsoForEmptyQueues)
{
    const CameraServices saved = GetCameraServices();
    CameraServices services = saved;
    // Stands in for running the buffer: it notes the name and how many draws had been made by
    // then, which places the buffer among the draws.
    services.executeCommandBuffer = [](RenderingCommandBuffer& buffer, ShaderPassContext&) {
        RunBuffers().emplace_back(buffer.GetName(), s_BufferDevice->draws.size());
    };
    SetCameraServices(services);
    s_BufferDevice = &m_Device;
    // The vertex-lit path runs its buffers at these same forward events, so one set on the camera
    // serves all cases.
    const CameraEvent events[] = {BeforeForwardOpaque, AfterForwardOpaque, BeforeForwardAlpha, AfterForwardAlpha};
    const char* const names[] = {"before opaque", "after opaque", "before alpha", "after alpha"};
    RenderingCommandBuffer* buffers[4];
    for (int i = 0; i < 4; ++i)
    {
        buffers[i] = RenderingCommandBuffer::Create(names[i]);
        m_Camera->GetCommandBuffers().AddCommandBuffer(events[i], *buffers[i]);
    }
    Material& transparent = MakeMaterial(kBaseOnly);
    // Queue 3000 makes the object transparent, so it is drawn by the second part of the loop.
    transparent.SetCustomRenderQueue(3000);
    Material& vertexTransparent = MakeMaterial(kVertexLit);
    vertexTransparent.SetCustomRenderQueue(3000);

    struct Case
    {
        int path;
        bool objects;
        std::vector<size_t> drawsBefore;
    };
    // With objects, the one opaque draw falls between the first two buffers and the one
    // transparent draw between the last two, hence 0, 1, 1, 2. Empty queues draw nothing, but all
    // four buffers still run.
    const Case cases[] = {
        {kRenderLoopForward, false, {0, 0, 0, 0}},
        {kRenderLoopVertexLit, false, {0, 0, 0, 0}},
        {kRenderLoopForward, true, {0, 1, 1, 2}},
        {kRenderLoopVertexLit, true, {0, 1, 1, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "path " << c.path << (c.objects ? " with objects" : " empty"));
        // Only the nodes are dropped. The renderers of earlier cases stay alive in m_Objects but
        // are no longer visible to the loop.
        m_Results.visibleRenderers.clear();
        m_Device.draws.clear();
        RunBuffers().clear();
        if (c.objects)
        {
            const bool forward = c.path == kRenderLoopForward;
            AddObject(MakeMaterial(forward ? kBaseOnly : kVertexLit), 1);
            AddObject(forward ? transparent : vertexTransparent, 2);
        }
        Render(c.path);
        // An ASSERT, because the loop below reads four entries.
        ASSERT_EQ(4u, RunBuffers().size());
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(names[i], RunBuffers()[i].first);
            EXPECT_EQ(c.drawsBefore[i], RunBuffers()[i].second) << names[i];
        }
    }
    SetCameraServices(saved);
    s_BufferDevice = nullptr;
    // The buffers are taken off the camera before they are released, so that it never holds one
    // that is gone.
    RemoveAllCommandBuffers(m_Camera->GetCommandBuffers());
    for (RenderingCommandBuffer* buffer : buffers)
        buffer->Release();
}

TEST_F(ForwardRenderLoopTest, AnObjectWithoutAForwardOrVertexLitSubShaderIsSkippedAndLaterObjectsStillDraw)
{
    AddObject(MakeMaterial(kPrePassOnly), 1);
    AddObject(MakeMaterial(kBaseOnly), 2);
    Render(kRenderLoopForward);
    // The six indices are the second object's. The one that was skipped adds no draw and does not
    // end the walk.
    EXPECT_EQ((std::vector<uint32_t>{6}), DrawnIndexCounts());

    RenderLoop loop(*m_Camera);
    loop.Prepare(m_Results, 0);
    // Pass entries name their object by its index in the queue. Sorting moves entries but must
    // leave that index as it was.
    std::vector<RenderPassEntry> entries = {{1, MakePassWord(0, 4) | kForwardFirstPassBit}};
    SortPassEntries(entries, loop.GetFirstQueue(), PassSortOrder::kForwardOpaque);
    EXPECT_EQ(1, entries[0].objectIndex);
}

TEST_F(ForwardRenderLoopTest, AdditionalLightsDrawOneAdditivePassEachOnlyWhereTheShaderHasOne)
{
    AddObject(MakeMaterial(kBaseOnly), 1, 5.0f);
    AddObject(MakeMaterial(kBaseAndAdd), 2, 6.0f);
    AddPointLight(0.25f, 0.5f);
    AddPointLight(0.5f, 0.25f);
    // Comes after both lights and both objects are added, because the lists are sized from them.
    // The base-only object is lit by both lights as well and still gets no additive pass.
    LinkLightsToObjects();
    Render(kRenderLoopForward);
    // The base-only object once; the other's base pass and one additive
    // pass per light.
    EXPECT_EQ((std::vector<uint32_t>{3, 6, 6, 6}), DrawnIndexCounts());
    ASSERT_EQ(2u, m_Device.scissorsSinceClear.size());
    const auto asList = [](const RectInt& r) {
        return std::vector<int>{r.x, r.y, r.width, r.height};
    };
    // A quarter of 200 pixels is 50 and half of them is 100. The second light starts at 100 and is
    // 50 wide.
    EXPECT_EQ((std::vector<int>{50, 0, 100, 100}), asList(m_Device.scissorsSinceClear[0]));
    EXPECT_EQ((std::vector<int>{100, 0, 50, 100}), asList(m_Device.scissorsSinceClear[1]));
    // The scissor must be off again after the last light, or it would cut off whatever is drawn
    // next.
    EXPECT_FALSE(m_Device.IsScissorEnabled());
}

TEST_F(ForwardRenderLoopTest, AnObjectWithoutAdditionalLightsNeverGetsItsAdditivePass)
{
    AddObject(MakeMaterial(kBaseAndAdd), 2);
    Render(kRenderLoopForward);
    // The shader has an additive pass, but with no light to draw it for, the base pass is the only
    // draw.
    EXPECT_EQ((std::vector<uint32_t>{6}), DrawnIndexCounts());
    EXPECT_TRUE(m_Device.scissorsSinceClear.empty());
}

TEST_F(ForwardRenderLoopTest, TheVertexLitPathDrawsTheUnlightmappedOrTheLightmappedPassAndSkipsForwardOnlyShaders)
{
    AddObject(MakeMaterial(kVertexLit), 1, 5.0f);
    RendererObject& lightmapped = AddObject(MakeMaterial(kVertexLit), 2, 6.0f);
    // Having a lightmap is what moves this object from the Vertex pass to the VertexLM pass.
    lightmapped.Renderer().SetLightmapIndexInt(0, 0);
    AddObject(MakeMaterial(kBaseOnly), 3, 7.0f);
    Render(kRenderLoopVertexLit);
    // One pass each, nearest first; the forward-only shader has no vertex-lit sub-shader.
    EXPECT_EQ((std::vector<uint32_t>{3, 6}), DrawnIndexCounts());
}

// The scene's lightmap settings with one lightmap, for the loops' per-object lightmap state.
class LoopLightmapTest : public ForwardRenderLoopTest
{
protected:
    LoopLightmapTest()
    {
        // The loops find the settings through the manager context, so they are put into its slot
        // before anything is rendered.
        SetManagerPtrInContext(kLightmapSettingsSlot, &*m_Settings);
        m_Lightmap = ProduceObject<Texture2D>();
        Track(m_Lightmap);
        std::vector<LightmapData> lightmaps(1);
        lightmaps[0].m_Lightmap.SetInstanceID(m_Lightmap->GetInstanceID());
        m_Settings->SetLightmaps(lightmaps);
    }
    // The slot is emptied here because this body runs before m_Settings is destroyed, so the
    // context never points at settings that are gone.
    ~LoopLightmapTest() override { SetManagerPtrInContext(kLightmapSettingsSlot, nullptr); }

    // Gives the texture ID that the last draw left in the device's built-in values. The -9 for an
    // unknown name equals none of the fixed values the test expects.
    int32_t BoundLightmap()
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinTexture("moxel_Lightmap", &index));
        return index >= 0 ? m_Device.GetBuiltinParamValues().textures[index].textureID : -9;
    }
    // Looks at the context after the loop has run. With one object drawn, this is the state set
    // for that object.
    bool KeywordOn(const char* name) const
    {
        return m_Context.keywords.IsEnabled(ShaderKeywordRegistry::GetOrCreate(name));
    }

    LocalManager<LightmapSettings> m_Settings;
    Texture2D* m_Lightmap = nullptr;
};

TEST_F(LoopLightmapTest, EachPathPutsTheObjectsLightmapKeywordsAndTextureOnTheDevice)
{
    struct Case
    {
        int path;
        const char* shader;
        int lightmapIndex;
        bool lightmapped;
        bool ownTexture;
    };
    const Case cases[] = {
        {kRenderLoopForward, kBaseOnly, 0, true, true},
        {kRenderLoopForward, kBaseOnly, -1, false, false},
        {kRenderLoopVertexLit, kVertexLit, 0, true, true},
        // Past the settings' list: the default entry, still lightmapped.
        {kRenderLoopVertexLit, kVertexLit, 3, true, false},
        {kRenderLoopVertexLit, kVertexLit, -1, false, false},
    };
    Material& forward = MakeMaterial(kBaseOnly);
    Material& vertexLit = MakeMaterial(kVertexLit);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "path " << c.path << " index " << c.lightmapIndex);
        m_Results.visibleRenderers.clear();
        m_Device.draws.clear();
        int index = -1;
        ASSERT_TRUE(FindBuiltinTexture("moxel_Lightmap", &index));
        // A mark put there before the render. If it is still -1 afterwards, the loop set no
        // lightmap; a 0 means that it set the empty default.
        m_Device.GetBuiltinParamValues().textures[index].textureID = -1;
        // The shader texts are compared by address, which works because the cases hold these same
        // two constants.
        RendererObject& object = AddObject(c.shader == kBaseOnly ? forward : vertexLit, 1);
        object.Renderer().SetLightmapIndexInt(c.lightmapIndex, 0);
        m_Results.visibleRenderers.back().renderer = &object.Renderer();
        Render(c.path);
        EXPECT_EQ(1u, m_Device.draws.size());
        EXPECT_EQ(c.lightmapped, KeywordOn("LIGHTMAP_ON"));
        EXPECT_EQ(!c.lightmapped, KeywordOn("LIGHTMAP_OFF"));
        // The lightmap's own ID when the index is in the list, 0 when the object is lightmapped
        // but its index is past the end, and the untouched -1 without a lightmap.
        const int32_t expected = c.ownTexture ? m_Lightmap->GetTextureID() : (c.lightmapped ? 0 : -1);
        EXPECT_EQ(expected, BoundLightmap());
    }
    // The settings' decode values go up with the loop.
    int decode = -1;
    ASSERT_TRUE(FindBuiltinVector("moxel_Lightmap_HDR", &decode));
    const Vector4f expected = m_Settings->GetLightmapDecodeValues();
    const Vector4f seen = m_Device.GetBuiltinParamValues().GetVector(decode);
    EXPECT_EQ((std::vector<float>{expected.x, expected.y}), (std::vector<float>{seen.x, seen.y}));
}

TEST_F(ForwardRenderLoopTest, ShadowReceiverValuesComeFromTheLightAndTheShadowMapSize)
{
    Light& light = m_Lights.emplace_back(kMemBaseObjectId, kCreateAndRegister);
    light.Reset();
    VisibleLight point;
    point.light = &light;
    point.type = kLightPoint;
    // The range goes up as its inverse: 1 / 4 is the 0.25 in the fourth component below.
    point.range = 4.0f;
    point.position[0] = 1.0f;
    point.position[1] = 2.0f;
    point.position[2] = 3.0f;
    // This program registers the texture classes it needs itself.
    if (Object::ClassIDToClassInfo(RenderTexture::kClassID) == nullptr)
    {
        RegisterClassCallbacksOf<RenderTexture>();
        Object::RunClassRegistration();
    }
    RenderTexture* shadowMap = ProduceObject<RenderTexture>(0, kMemTextureId);
    ASSERT_NE(nullptr, shadowMap);
    Track(shadowMap);
    // Width and height differ, so offsets worked out from the wrong side would show.
    shadowMap->SetWidth(64);
    shadowMap->SetHeight(32);
    Matrix4x4f shadowMatrix;
    shadowMatrix.SetTranslate(Vector3f(5, 6, 7));
    SetupShadowReceiverParams(ShadowDistances{10.0f, 10.0f}, *m_Camera, point, *shadowMap, shadowMatrix, m_Context);

    BuiltinShaderValues& values = m_Device.GetBuiltinParamValues();
    // Looks a vector up by name in the values on the device. The -9 for an unknown name makes the
    // comparison fail instead of reading a bad index.
    const auto vector = [&values](const char* name) {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVector(name, &index)) << name;
        const Vector4f v = index >= 0 ? values.GetVector(index) : Vector4f(-9, -9, -9, -9);
        return std::vector<float>{v.x, v.y, v.z, v.w};
    };
    EXPECT_EQ((std::vector<float>{1, 2, 3, 0.25f}), vector("_LightPositionRange"));
    // The offsets are half a texel, 0.5 / 64 across and 0.5 / 32 down. The first one goes to the
    // negative corner and the last to the positive.
    EXPECT_EQ((std::vector<float>{-0.5f / 64, -0.5f / 32, 0, 0}), vector("_ShadowOffsets0"));
    EXPECT_EQ((std::vector<float>{0.5f / 64, 0.5f / 32, 0, 0}), vector("_ShadowOffsets3"));
    // Strength 1: no light left in shadow, faded over the last fifth of the distance.
    const std::vector<float> fade = vector("_LightShadowData");
    EXPECT_EQ(0.0f, fade[0]);
    // The last fifth of a distance of 10 is 2 units, and the fade goes up as one over that length.
    EXPECT_FLOAT_EQ(1.0f / 2.0f, fade[2]);
    EXPECT_EQ(fade, vector("moxel_LightmapFade"));
    int matrix = -1;
    ASSERT_TRUE(FindBuiltinMatrix("moxel_World2Shadow", &matrix));
    // The z translation of 7 stands in row 2, column 3, which shows that the light's matrix
    // reached the device and was not transposed.
    EXPECT_EQ(7.0f, values.GetMatrix(matrix).Get(2, 3));
}

// A camera renderable that notes how many draws came before it.
class CountingRenderable : public Material, public Renderable
{
public:
    // Deriving from Material makes it an Object too, and that is how the render manager is told to
    // remove it. Both references must outlive it.
    CountingRenderable(LoopTestDevice& device, std::vector<size_t>& drawsBefore)
        : Material(kMemBaseObjectId, kCreateAndRegister), m_Device(device), m_DrawsBefore(drawsBefore)
    {}
    // Draws nothing itself, so the draws counted are those of the scene objects alone.
    void Render(const CullResults&, ShaderPassContext&) override { m_DrawsBefore.push_back(m_Device.draws.size()); }

private:
    LoopTestDevice& m_Device;
    std::vector<size_t>& m_DrawsBefore;
};

TEST_F(ForwardRenderLoopTest, CameraRenderablesDrawOnceWhenTheLoopReachesTheirQueue)
{
    Material& opaque = MakeMaterial(kBaseOnly);
    // 2450 still counts as opaque, while 3100 below is transparent. The queues of the three
    // renderables lie before, between and after these two.
    opaque.SetCustomRenderQueue(2450);
    Material& transparent = MakeMaterial(kBaseOnly);
    transparent.SetCustomRenderQueue(3100);
    AddObject(opaque, 1);
    AddObject(transparent, 2);
    std::vector<size_t> drawsBefore;
    CountingRenderable geometry(m_Device, drawsBefore);
    CountingRenderable overlay(m_Device, drawsBefore);
    CountingRenderable late(m_Device, drawsBefore);
    GetRenderManager().AddCameraRenderable(&geometry, 2000);
    GetRenderManager().AddCameraRenderable(&overlay, 3000);
    GetRenderManager().AddCameraRenderable(&late, 4000);
    Render(kRenderLoopForward);
    // The renderables live on the stack, so they have to leave the manager before the test
    // returns.
    for (Object* renderable :
         {static_cast<Object*>(&geometry), static_cast<Object*>(&overlay), static_cast<Object*>(&late)})
        GetRenderManager().RemoveCameraRenderable(renderable);
    // Before the opaque object, between the two, and after the transparent one.
    EXPECT_EQ((std::vector<size_t>{0, 1, 2}), drawsBefore);
    EXPECT_EQ((std::vector<uint32_t>{3, 6}), DrawnIndexCounts());
}

// Two entries whose keys differ in one place: the sort puts the second
// queue entry first, against the object-index tie-break.
class PassSortTest : public ForwardRenderLoopTest
{
protected:
    // The entries start out as 0 and then 1, and the lower object index wins a full tie. Index 1
    // in front therefore proves that the key under test decided.
    std::vector<RenderPassEntry> Sorted(const RenderObjectData& first, const RenderObjectData& second,
                                        uint32_t firstWord, uint32_t secondWord, PassSortOrder order)
    {
        m_Queue = {first, second};
        std::vector<RenderPassEntry> entries = {{0, firstWord}, {1, secondWord}};
        SortPassEntries(entries, m_Queue, order);
        return entries;
    }

    // Both entries of a comparison begin from this, so they tie in every key until a case changes
    // one.
    RenderObjectData Base()
    {
        RenderObjectData data;
        data.material = m_MaterialA;
        data.shader = m_MaterialA->GetShader();
        data.queue = 2000;
        // Sort distances are negative here, so the larger number is the nearer object: -25 is
        // nearer than -30.
        data.sortDistance = -25.0f;
        data.lightmapIndices = 0xFFFFFFFFu;
        return data;
    }

    void SetUpMaterials()
    {
        m_MaterialA = &MakeMaterial(kBaseOnly);
        m_MaterialB = &MakeMaterial(kBaseAndAdd);
        // The shader and material keys compare instance IDs, so A must be the one with the lower
        // ID. The check below makes sure that the shaders are in the same order.
        if (m_MaterialB->GetInstanceID() < m_MaterialA->GetInstanceID())
            std::swap(m_MaterialA, m_MaterialB);
        ASSERT_LT(m_MaterialA->GetShader()->GetInstanceID(), m_MaterialB->GetShader()->GetInstanceID());
    }

    RenderObjectQueue m_Queue;
    Material* m_MaterialA = nullptr;
    Material* m_MaterialB = nullptr;
};

TEST_F(PassSortTest, OpaqueTiesBreakOnFirstPassDistanceBandLightmapStaticBatchShaderMaterialPassThenDistance)
{
    SetUpMaterials();
    // Each case makes the first entry worse than the second in one key.
    using Change = void (*)(RenderObjectData & worse, uint32_t & worseWord, RenderObjectData & better,
                            const Material& a, const Material& b);
    const std::pair<const char*, Change> cases[] = {
        {"first pass",
         [](RenderObjectData&, uint32_t& w, RenderObjectData&, const Material&, const Material&) {
             // The better entry keeps its first-pass bit and goes before the one that has lost it.
             w &= ~kForwardFirstPassBit;
         }},
        {"lightmap",
         [](RenderObjectData& w, uint32_t&, RenderObjectData& b, const Material&, const Material&) {
             w.lightmapIndices = 3;
             b.lightmapIndices = 2;
         }},
        {"static batch descending",
         [](RenderObjectData& w, uint32_t&, RenderObjectData& b, const Material&, const Material&) {
             // Larger batch keys go first in the forward order, so 1 loses to 7. The vertex-lit
             // order turns this round.
             w.staticBatchKey = 1;
             b.staticBatchKey = 7;
         }},
        {"shader",
         [](RenderObjectData& w, uint32_t&, RenderObjectData&, const Material&, const Material& b) {
             // Only the shader field changes. The material stays A's, so the shader key alone can
             // decide.
             w.shader = b.GetShader();
         }},
        {"material",
         [](RenderObjectData& w, uint32_t&, RenderObjectData&, const Material&, const Material& b) {
             // The shader field still names A's shader, so the shader key ties and the decision
             // falls to the material.
             w.material = const_cast<Material*>(&b);
         }},
        {"pass",
         [](RenderObjectData&, uint32_t& w, RenderObjectData&, const Material&, const Material&) {
             w |= 1u;
         }},
        {"exact distance, nearest first",
         [](RenderObjectData& w, uint32_t&, RenderObjectData& b, const Material&, const Material&) {
             // -30 and -29 have the same top byte in their float bits, so the coarse distance band
             // ties and the exact distance decides at the very end.
             w.sortDistance = -30.0f;
             b.sortDistance = -29.0f;
         }},
    };
    for (const auto& [name, change] : cases)
    {
        SCOPED_TRACE(name);
        RenderObjectData worse = Base();
        RenderObjectData better = Base();
        uint32_t worseWord = kForwardFirstPassBit;
        change(worse, worseWord, better, *m_MaterialA, *m_MaterialB);
        // The worse entry is put in front. If its key were ignored it would stay there, because of
        // its lower object index.
        const std::vector<RenderPassEntry> sorted =
            Sorted(worse, better, worseWord, kForwardFirstPassBit, PassSortOrder::kForwardOpaque);
        EXPECT_EQ(1, sorted[0].objectIndex);
    }
}

TEST_F(PassSortTest, TransparentEntriesGoFarthestFirstAndTiesKeepMaterialIndexOrder)
{
    SetUpMaterials();
    RenderObjectData second = Base();
    second.materialIndex = 1;
    RenderObjectData first = Base();
    // This entry has the lower material index but the material with the higher ID, and it stands
    // second in the queue. It still comes first, so the material index is looked at before both of
    // those.
    first.materialIndex = 0;
    first.material = m_MaterialB;
    EXPECT_EQ(1, Sorted(second, first, 0, 0, PassSortOrder::kForwardTransparent)[0].objectIndex);

    RenderObjectData near = Base();
    // -1 is near and -100 is far. The far entry has to be drawn first, so that the near one blends
    // over it.
    near.sortDistance = -1.0f;
    RenderObjectData far = Base();
    far.sortDistance = -100.0f;
    EXPECT_EQ(1, Sorted(near, far, 0, 0, PassSortOrder::kForwardTransparent)[0].objectIndex);
}

TEST_F(PassSortTest, TheVertexLitOrderUsesTheStaticLightmapIndexAscendingBatchesAndNoShaderKey)
{
    SetUpMaterials();
    struct Case
    {
        const char* name;
        // The low half of the word is the static lightmap index and the high half the dynamic one.
        // 0x00050001 and 0x00020001 share the low half, so they tie.
        uint32_t lightmaps[2];
        int32_t batches[2];
        bool otherShader;
        int expectedFirst;
    };
    const Case cases[] = {
        // Only the dynamic index differs: the object index decides.
        {"dynamic lightmap ignored", {0x00050001u, 0x00020001u}, {0, 0}, false, 0},
        {"static lightmap", {0x00000003u, 0x00000002u}, {0, 0}, false, 1},
        {"static batch ascending", {0, 0}, {7, 1}, false, 1},
        {"no shader key", {0, 0}, {0, 0}, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderObjectData a = Base();
        RenderObjectData b = Base();
        a.lightmapIndices = c.lightmaps[0];
        b.lightmapIndices = c.lightmaps[1];
        a.staticBatchKey = c.batches[0];
        b.staticBatchKey = c.batches[1];
        if (c.otherShader)
            a.shader = m_MaterialB->GetShader();
        // Both entries carry the first-pass bit, which keeps that key out of the comparison.
        const uint32_t word = kVertexLitFirstPassBit;
        EXPECT_EQ(c.expectedFirst, Sorted(a, b, word, word, PassSortOrder::kVertexLitOpaque)[0].objectIndex);
    }
}

TEST(ForwardPassUsability, PassTypesByPathLightmapAndAdditionalLights)
{
    struct Case
    {
        int passType;
        bool vertexLitFallback;
        bool lightmapped;
        bool rgbm;
        bool additional;
        bool usable;
    };
    // Without the fallback, types 0 and 4 are usable and 5 only with additional lights. With it, 1
    // needs an object without a lightmap, 2 a lightmapped one without RGBM and 3 a lightmapped one
    // with RGBM, while 0 fits either way in and 4 is refused.
    const Case cases[] = {
        {0, false, false, false, false, true},  {4, false, false, false, false, true},
        {5, false, false, false, false, false}, {5, false, false, false, true, true},
        {1, false, false, false, false, false}, {0, true, false, false, false, true},
        {1, true, false, false, false, true},   {1, true, true, false, false, false},
        {2, true, true, false, false, true},    {2, true, true, true, false, false},
        {3, true, true, true, false, true},     {3, true, false, true, false, false},
        {4, true, false, false, false, false},  {8, false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.passType << " fallback " << c.vertexLitFallback
                                        << " lightmapped " << c.lightmapped << " rgbm " << c.rgbm << " additional "
                                        << c.additional);
        PassUsability usability;
        usability.vertexLitFallback = c.vertexLitFallback;
        usability.lightmapped = c.lightmapped;
        usability.rgbmLightmaps = c.rgbm;
        usability.hasAdditionalLights = c.additional;
        EXPECT_EQ(c.usable, IsForwardPassUsable(c.passType, usability));
        // Switched-off options overrule the rest: each case, usable or not, has to turn false.
        usability.optionsEnabled = false;
        EXPECT_FALSE(IsForwardPassUsable(c.passType, usability));
    }
}

TEST(ShadowReceiverBounds, ALocalLightStartingBeyondTheShadowDistanceGetsNoEntry)
{
    Matrix4x4f view;
    view.SetIdentity();
    VisibleLight near;
    near.type = kLightPoint;
    near.range = 2.0f;
    near.position[2] = -10.0f;
    // A local light counts from the near end of its range. The first begins at 10 - 2 = 8, inside
    // the shadow distance of 15; this one begins at 30 - 2 = 28 and gets no entry.
    VisibleLight far = near;
    far.position[2] = -30.0f;
    VisibleLight sun;
    sun.type = kLightDirectional;
    // A directional light has no place of its own, so even a position this far away must not drop
    // it.
    sun.position[2] = -1000.0f;
    ShadowedLightList list;
    const MinMaxAABB box{Vector3f(0, 0, 0), Vector3f(1, 1, 1)};
    for (const VisibleLight* light : {&near, &far, &sun})
        AddShadowReceiverBounds(box, *light, view, list, 15.0f);
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(&near, list[0].light);
    EXPECT_EQ(&sun, list[1].light);

    // The same light again: its entry grows to hold both boxes and no second one is added. The
    // union runs from (-2, 0, 0) to (1, 3, 1).
    AddShadowReceiverBounds(MinMaxAABB{Vector3f(-2, 0, 0), Vector3f(0, 3, 1)}, near, view, list, 15.0f);
    ASSERT_EQ(2u, list.size());
    const float expected[6] = {-2, 0, 0, 1, 3, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], list[0].receiverBounds[i]) << i;
    EXPECT_EQ(nullptr, list[0].shadowTexture);
}

TEST(ShadowKeywords, SoftShadowsAreAllowedOnlyAboveQualityShadowSettingOne)
{
    constexpr int kQualitySettingsSlot = 11;
    QualitySettings quality(kMemManagerId, kCreateAndRegister);
    quality.Reset();
    // A reference to the level in use, so the changes below take effect without setting it again.
    QualitySetting& level = quality.GetLevels()[static_cast<size_t>(quality.GetCurrentIndex())];
    SetManagerPtrInContext(kQualitySettingsSlot, &quality);
    level.shadowDistance = 20.0f;
    level.shadows = 1;
    EXPECT_FALSE(AreSoftShadowsAllowed());
    level.shadows = 2;
    EXPECT_TRUE(AreSoftShadowsAllowed());
    // The setting is still 2 here. A shadow distance of zero rules soft shadows out by itself.
    level.shadowDistance = 0.0f;
    EXPECT_FALSE(AreSoftShadowsAllowed());
    // Done before the settings on the stack go away, so that the slot does not point at them any
    // longer.
    SetManagerPtrInContext(kQualitySettingsSlot, nullptr);
}

TEST(ShadowKeywords, SoftShadowsAreHardWhenSoftShadowsAreNotAllowed)
{
    ScopedShaderGlobals globals;
    const int soft = ShaderKeywordRegistry::GetOrCreate("SHADOWS_SOFT");
    const int off = ShaderKeywordRegistry::GetOrCreate("SHADOWS_OFF");
    const int depth = ShaderKeywordRegistry::GetOrCreate("SHADOWS_DEPTH");
    const int cube = ShaderKeywordRegistry::GetOrCreate("SHADOWS_CUBE");
    ShaderKeywordSet keywords;
    // Soft shadows are asked for but the last argument forbids them: the spot light keeps its
    // depth keyword and loses just the soft one.
    SetShadowKeywords(keywords, kLightSpot, kShadowTypeSoft, false, false);
    EXPECT_FALSE(keywords.IsEnabled(soft));
    EXPECT_TRUE(keywords.IsEnabled(depth));
    // Works on the same set without a reset, so it also shows that the point light's cube keyword
    // takes the place of the spot light's depth keyword.
    SetShadowKeywords(keywords, kLightPoint, kShadowTypeSoft, false, true);
    EXPECT_TRUE(keywords.IsEnabled(soft));
    EXPECT_TRUE(keywords.IsEnabled(cube));
    EXPECT_FALSE(keywords.IsEnabled(depth));
    // Has to clear what the point light left on, so that the off keyword is not enabled next to a
    // shadow keyword.
    SetShadowsOff(keywords);
    EXPECT_TRUE(keywords.IsEnabled(off));
    EXPECT_FALSE(keywords.IsEnabled(soft));
    EXPECT_FALSE(keywords.IsEnabled(cube));
}
}  // namespace
