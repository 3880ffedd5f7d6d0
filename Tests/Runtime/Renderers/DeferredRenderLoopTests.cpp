// The deferred loops on a recording device: their queue orders with the
// ties they leave, the state key's LOD-fade rule, the object stencil
// values and the shadow distance test, the base pass walk (leftovers with
// their shadow receivers, stencil states, batching), the render path
// material's error, the whole queue handed to the forward loop without the
// deferred material, the G-buffer's normals format, and the light shapes
// (quads for directional lights and for missing volume meshes).
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/GraphicsSettings/GraphicsSettings.h"
#include "Runtime/Lighting/LayerStencilMap.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightingStagePlan.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Renderers/DeferredLightingStage.h"
#include "Runtime/Renderers/DeferredRenderLoop.h"
#include "Runtime/Renderers/ForwardRenderLoop.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/ObjectStateKey.h"
#include "Runtime/Renderers/PrePassRenderLoop.h"
#include "Runtime/Renderers/RenderLoop.h"
#include "Runtime/Renderers/RenderPathMaterial.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Runtime/Renderers/LoopTestDevice.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Runs hand-built cull results through the deferred base pass and the whole deferred loop, and
// reads back the draws and stencil states that a recording device collected. The fixture's
// AddObject puts a renderer and its visible node into m_Results, a RenderLoop prepares a queue
// from them, and the tests hand that queue on. Where objects must be told apart they get meshes of
// different triangle counts, so the index count of a draw names its object. The sort orders, state
// keys, stencil values and shadow distance are called directly, without the fixture. Device caps
// and camera services are shared by the whole process, so a test that changes them saves them
// first and puts them back.
const char* const kPrePassAndForward =
    "Shader \"Test/PrePass\" { SubShader { Pass { Tags { \"LightMode\"=\"PrePassBase\" } Color (1, 0, 0, 1) }"
    " Pass { Tags { \"LightMode\"=\"PrePassFinal\" } Color (0, 1, 0, 1) }"
    " Pass { Tags { \"LightMode\"=\"ForwardBase\" } Color (0, 0, 1, 1) } } }";
// Has neither a PrePassBase nor a Deferred pass, so the base pass can't draw its objects and must
// leave them over.
const char* const kForwardOnly =
    "Shader \"Test/ForwardOnly\" { SubShader { Pass { Tags { \"LightMode\"=\"ForwardBase\" } Color (1, 0, 0, 1) } } }";
// One pass short of the two a render path shader needs. The light shape test also uses it, as a
// plain pass to draw with.
const char* const kOnePass = "Shader \"Test/OnePass\" { SubShader { Pass { Color (1, 1, 1, 1) } } }";
// The second pass is empty: the pass count is what matters to the check, not what the pass does.
const char* const kTwoPasses = "Shader \"Test/TwoPasses\" { SubShader { Pass { Color (1, 1, 1, 1) } Pass { } } }";
// This text and the next differ, apart from their names, in the DisableBatching tag alone, so a
// different number of draws comes from that tag.
const char* const kGBufferBatched =
    "Shader \"Test/GBuffer\" { SubShader { Pass { Tags { \"LightMode\"=\"Deferred\" } Color (1, 0, 0, 1) } } }";
const char* const kGBufferBatchingOff =
    "Shader \"Test/GBufferNoBatching\" { SubShader { Tags { \"DisableBatching\"=\"True\" }"
    " Pass { Tags { \"LightMode\"=\"Deferred\" } Color (1, 0, 0, 1) } } }";

// Records the stencil states set, with their references.
class StencilRecordingDevice : public LoopTestDevice
{
public:
    // The handle given out is the address of the device's own copy of the description, which lets
    // SetStencilState cast it back and read the fields.
    DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override
    {
        m_Descs.push_back(std::make_unique<GfxStencilStateDesc>(desc));
        return reinterpret_cast<DeviceStencilState*>(m_Descs.back().get());
    }
    // Null states are not recorded, so the last entry is the last real state set. The description
    // is copied into the record together with its reference value.
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override
    {
        if (state != nullptr)
            stencils.push_back({*reinterpret_cast<const GfxStencilStateDesc*>(state), stencilRef});
    }

    struct SetStencil
    {
        GfxStencilStateDesc desc;
        int ref;
    };
    std::vector<SetStencil> stencils;

private:
    // Owns what the handles point at. The descriptions sit behind unique_ptr so that a handle
    // stays valid when the vector grows.
    std::vector<std::unique_ptr<GfxStencilStateDesc>> m_Descs;
};

class DeferredRenderLoopTest : public MeshTest
{
protected:
    // The fixture holds the device by reference and does not delete it. The device and the build
    // services are in place before the tests make shaders from text.
    DeferredRenderLoopTest() : m_Device(*LabelNewObject<StencilRecordingDevice>(kMemGfxDeviceId))
    {
        SetGfxDevice(&m_Device);
        Shader::InstallBuildServices(true);
        m_Camera = static_cast<Camera*>(AddComponentToGameObject(m_Viewer.GameObject(), Camera::kClassID, nullptr));
        m_Device.SetViewport(RectInt{0, 0, 200, 100});
    }
    // The renderers go first, while the meshes and materials they name still exist. The tracked
    // objects are kept as instance IDs, so one that is already gone looks up as null and is
    // skipped. The build services are switched off last, after the shaders are destroyed.
    ~DeferredRenderLoopTest() override
    {
        m_Objects.clear();
        for (int32_t id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        m_Made.clear();
        Shader::InstallBuildServices(false);
    }

    // Makes a new shader on every call, even for the same text. The render path test needs this to
    // get two shaders that differ only in identity.
    Shader& MakeShader(const char* text)
    {
        Shader* shader = ProduceObject<Shader>();
        Track(shader);
        ScopedShaderGlobals::SetShaderText(*shader, text);
        return *shader;
    }
    // Brings its own new shader, so two calls never share a material or a shader. Objects meant to
    // batch must be given the result of a single call.
    Material& MakeMaterial(const char* text)
    {
        Material* material = Material::CreateMaterial(&MakeShader(text), 0);
        Track(material);
        return *material;
    }

    // A visible renderer 5 units in front of the camera, half a unit wide.
    RendererObject& AddObject(Material& material, int triangles, bool receivesShadows = true)
    {
        // Held through unique_ptr, because the visible node keeps the renderer's address and
        // callers keep the reference while more objects are added.
        RendererObject& object = *m_Objects.emplace_back(std::make_unique<RendererObject>());
        object.Renderer().SetSharedMesh(MakeTriangleList(triangles).GetInstanceID());
        object.Renderer().SetMaterialAt(material.GetInstanceID(), 0);
        // With batching off an object makes a draw of its own, so draws can be counted per object.
        // The batching test turns it on again.
        object.Renderer().SetBatchingDisabled(true);
        object.Renderer().SetReceiveShadows(receivesShadows);
        object.GetTransform().SetLocalPosition(Vector3f(0, 0, 5));
        VisibleNode node;
        node.renderer = &object.Renderer();
        // Taken after the position is set, since the node keeps a copy that later moves would not
        // reach.
        node.transformInfo = object.Renderer().GetTransformInfo();
        // The bounds are written by hand as centre and half size: z runs from 4.5 to 5.5 whatever
        // the mesh looks like, and the receiver bounds are checked against these numbers.
        node.transformInfo.worldAABB = AABB{Vector3f(0, 0, 5), Vector3f(0.5f, 0.5f, 0.5f)};
        m_Results.visibleRenderers.push_back(node);
        return object;
    }

    StencilRecordingDevice& m_Device;
    ScopedShaderGlobals m_Globals;
    RendererObject m_Viewer;
    Camera* m_Camera = nullptr;
    std::vector<std::unique_ptr<RendererObject>> m_Objects;
    CullResults m_Results;
    ShaderPassContext m_Context;
};

// Fields not passed here keep their defaults in both entries of a comparison, so they cannot
// decide it.
RenderObjectData Entry(uint32_t sortingKey, int16_t queue, float distance, uint32_t lightmaps, int32_t batch,
                       int16_t sortingOrder)
{
    RenderObjectData data;
    data.sortingKey = sortingKey;
    data.queue = queue;
    data.sortDistance = distance;
    data.lightmapIndices = lightmaps;
    data.staticBatchKey = batch;
    data.distanceSortingOrder = sortingOrder;
    return data;
}

TEST(DeferredSortOrder, EachKeyDecidesInItsTurn)
{
    // Each case below loses to this entry in one key but wins in the key right after it. Two keys
    // tested in the wrong turn would therefore flip a result. The distances 3.5, 4 and 4.5 share
    // the top byte 0x40 of their float bits, so they fall in one band and leave the decision to
    // later keys.
    const RenderObjectData base = Entry(1, 2000, 4.0f, 5, 0, 0);
    const struct
    {
        const char* name;
        RenderObjectData later;
    } cases[] = {
        {"sorting key larger", Entry(2, 1000, 1.0f, 0, 9, 9)},
        {"queue larger", Entry(1, 2001, 1.0f, 0, 9, 9)},
        // 4 and 64 differ in their top byte.
        {"distance band larger", Entry(1, 2000, 64.0f, 0, 9, 9)},
        {"lightmaps larger", Entry(1, 2000, 4.5f, 6, 9, 9)},
        {"static batch smaller", Entry(1, 2000, 4.5f, 5, -1, 9)},
        {"distance smaller", Entry(1, 2000, 3.5f, 5, 0, 9)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both orders agree on these keys. Asking in both directions also shows that the
        // comparison is strict, as a sort needs.
        for (bool prePass : {true, false})
        {
            EXPECT_TRUE(PrePassOrderLess(base, c.later, prePass));
            EXPECT_FALSE(PrePassOrderLess(c.later, base, prePass));
        }
    }
    // Only the pre-pass order looks at the distance sorting order.
    const RenderObjectData ordered = Entry(1, 2000, 4.0f, 5, 0, 3);
    // The larger distance sorting order, 3 against 0, goes first here. Without the pre-pass flag
    // the same two entries tie in both directions.
    EXPECT_TRUE(PrePassOrderLess(ordered, base, true));
    EXPECT_FALSE(PrePassOrderLess(ordered, base, false));
    EXPECT_FALSE(PrePassOrderLess(base, ordered, false));
    // Equal in every key: neither comes first.
    EXPECT_FALSE(PrePassOrderLess(base, base, true));
}

TEST(ObjectStateKey, LODFadesDifferBySignToleranceAndSixteenth)
{
    // Times 16 the fades 0.5 and 0.52 are 8 and 8.32, which match, while 0.57 gives 9.12 and
    // differs. On the negative side -0.51 gives -8.16 and differs from -8, but the tiny step to
    // -0.5000005 is within the tolerance and counts as equal.
    const struct
    {
        float a;
        float b;
        bool differs;
    } cases[] = {
        {0.5f, 0.52f, false},    // the same sixteenth
        {0.5f, 0.57f, true},     // the next sixteenth
        {0.0f, -0.0001f, true},  // signs differ
        {-0.5f, -0.5000005f, false}, {-0.5f, -0.51f, true},
    };
    for (const auto& c : cases)
    {
        ObjectStateKey a;
        ObjectStateKey b;
        a.lodFade = c.a;
        b.lodFade = c.b;
        EXPECT_EQ(c.differs, ObjectStateKey::Differs(a, b)) << c.a << " " << c.b;
        // The forward loops keep their draw state by the same rule.
        LoopStateKey forwardA;
        LoopStateKey forwardB;
        // Both keys are marked valid and are otherwise left at their defaults, so the fade alone
        // decides.
        forwardA.valid = forwardB.valid = true;
        forwardA.lodFade = c.a;
        forwardB.lodFade = c.b;
        EXPECT_EQ(!c.differs, SameDrawState(forwardA, forwardB)) << "forward " << c.a << " " << c.b;
    }
    ObjectStateKey a;
    ObjectStateKey b;
    // The mirrored bit is kept inside the sub-shader field, so an object and its mirrored twin get
    // different state keys even with the same sub-shader.
    b.subShader = kMirroredSubShaderBit;
    EXPECT_TRUE(ObjectStateKey::Differs(a, b));
    // Clears the mirrored bit again, so that the lightmap indices are the one difference left.
    b = a;
    b.lightmapIndices = 1;
    EXPECT_TRUE(ObjectStateKey::Differs(a, b));
}

TEST(DeferredStencil, ObjectValuesAndTheShadowDistance)
{
    LayerStencilMap map;
    // Only layer 8 is in the mask, so layer 0 adds no layer bits to the values below.
    map.Build(1u << 8);
    // The values are built from bits: 0x80 is in all of them, 0x40 joins for an object with
    // neither a lightmap nor probes, 0x20 for one beyond the shadow distance, and layer 8 adds 8.
    // So 0xC0 is the plain case, 0xE0 the distant one and 0xC8 the one on layer 8.
    const struct
    {
        uint16_t lightmap;
        bool probes;
        bool beyond;
        int layer;
        uint8_t expected;
    } cases[] = {
        {0xFFFF, false, false, 0, 0xC0}, {0xFFFE, true, false, 0, 0x80},  {3, false, false, 0, 0x80},
        {0xFFFF, false, true, 0, 0xE0},  {0xFFFF, false, false, 8, 0xC8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ComputeObjectStencilValue(c.lightmap, c.probes, c.beyond, c.layer, map))
            << c.lightmap << " " << c.probes << " " << c.beyond << " " << c.layer;

    Matrix4x4f view;
    view.SetIdentity();
    const Vector3f extents(0.5f, 0.5f, 2.0f);
    EXPECT_TRUE(IsWithinShadowDistance(10.0f, view, extents, 10.0f));
    // The box reaches back within the distance along the view axis.
    EXPECT_TRUE(IsWithinShadowDistance(11.5f, view, extents, 10.0f));
    // The half depth of 2 is taken off the distance first: 12.5 leaves 10.5, past the limit of 10,
    // while 11.5 leaves 9.5 and passes.
    EXPECT_FALSE(IsWithinShadowDistance(12.5f, view, extents, 10.0f));
}

TEST(DeferredGBuffer, TargetsTwoAndThreeFallBackToEightBitRGBA)
{
    DeviceCaps& caps = GetDeviceCaps();
    const bool saved = caps.renderTextureFormatSupported[kGBufferNormalsFormat];
    // The support flag is forced both ways, so the outcome does not depend on the device. The
    // checks are EXPECTs, which carry on after a failure, so the saved flag is put back.
    caps.renderTextureFormatSupported[kGBufferNormalsFormat] = true;
    EXPECT_EQ(kGBufferNormalsFormat, GBufferNormalsFormat());
    caps.renderTextureFormatSupported[kGBufferNormalsFormat] = false;
    EXPECT_EQ(0, GBufferNormalsFormat());
    caps.renderTextureFormatSupported[kGBufferNormalsFormat] = saved;
}

TEST_F(DeferredRenderLoopTest, TheBasePassLeavesObjectsWithoutAPrePassSubShaderWithTheirReceivers)
{
    AddObject(MakeMaterial(kPrePassAndForward), 1);
    AddObject(MakeMaterial(kForwardOnly), 2);
    // The third object receives no shadows, yet it has to be left over just like the second.
    AddObject(MakeMaterial(kForwardOnly), 3, false);
    RenderLoop loop(*m_Camera);
    loop.Prepare(m_Results, 0);
    RenderObjectQueue queue = loop.GetFirstQueue();
    LayerStencilMap map;
    map.Build(0);
    // The objects' boxes begin 4.5 units away, inside a shadow distance of 100 and outside one of
    // 1. The same queue is walked for both.
    const struct
    {
        float shadowDistance;
        bool forwardReceivers;
    } cases[] = {{100.0f, true}, {1.0f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shadowDistance);
        m_Device.draws.clear();
        m_Device.stencils.clear();
        RenderObjectQueue leftovers;
        DeferredBasePassResult result;
        // The bounds must start out empty: the walk grows them, and in the second case they have
        // to come back still empty.
        result.receivers = EmptyReceiverBounds();
        // The false asks for the pre-pass base pass. The batching test passes true for the
        // G-buffer pass instead.
        DrawDeferredBasePass(loop, queue, map, c.shadowDistance, leftovers, false, result, m_Context);
        ASSERT_EQ(2u, leftovers.size());
        EXPECT_EQ(c.forwardReceivers, result.forwardReceivers);
        EXPECT_EQ(!c.forwardReceivers, AreReceiverBoundsEmpty(result.receivers));
        if (c.forwardReceivers)
        {
            EXPECT_EQ(Vector3f(-0.5f, -0.5f, 4.5f), result.receivers.min);
            EXPECT_EQ(Vector3f(0.5f, 0.5f, 5.5f), result.receivers.max);
        }
        // Only the pre-pass object's base pass drew, with the base stencil state.
        ASSERT_EQ(1u, m_Device.draws.size());
        // Three indices are one triangle, which is the mesh of the first object.
        EXPECT_EQ(3u, m_Device.draws[0].ranges[0].indexCount);
        // The pass's own state, then the base pass's over it.
        ASSERT_FALSE(m_Device.stencils.empty());
        // The mask 0xEF leaves bit 0x10 unwritten. Both reference values checked below lie within
        // it.
        EXPECT_EQ(0xEF, m_Device.stencils.back().desc.writeMask);
        EXPECT_EQ(kStencilOpReplace, m_Device.stencils.back().desc.stencilPassOpFront);
        // Realtime-lit, and beyond the shadow distance in the second case.
        EXPECT_EQ(c.forwardReceivers ? 0xC0 : 0xE0, m_Device.stencils.back().ref);
    }
}

TEST_F(DeferredRenderLoopTest, AShaderWhoseBatchingIsOffFlushesTheGBufferBeforeEveryEntry)
{
    // Deferred-shading passes are built only for a device that runs the loop.
    DeviceCaps& caps = GetDeviceCaps();
    const bool saved = caps.hasDeferredRenderLoop;
    caps.hasDeferredRenderLoop = true;
    const struct
    {
        const char* text;
        size_t draws;
    } cases[] = {{kGBufferBatched, 1}, {kGBufferBatchingOff, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The nodes in m_Results point at these renderers, so both lists are emptied together
        // before new objects are made.
        m_Objects.clear();
        m_Results.visibleRenderers.clear();
        Material& material = MakeMaterial(c.text);
        AddObject(material, 1);
        AddObject(material, 1);
        // AddObject switched batching off. With it on again, the shader's tag is the one thing
        // left that can split the draws.
        for (auto& object : m_Objects)
            object->Renderer().SetBatchingDisabled(false);
        RenderLoop loop(*m_Camera);
        loop.Prepare(m_Results, 0);
        RenderObjectQueue queue = loop.GetFirstQueue();
        LayerStencilMap map;
        map.Build(0);
        RenderObjectQueue leftovers;
        DeferredBasePassResult result;
        result.receivers = EmptyReceiverBounds();
        m_Device.draws.clear();
        DrawDeferredBasePass(loop, queue, map, 0.0f, leftovers, true, result, m_Context);
        EXPECT_TRUE(leftovers.empty());
        // The two entries share a material and have meshes of the same size: one draw means they
        // were batched, two that the batch was flushed between them.
        EXPECT_EQ(c.draws, m_Device.draws.size());
    }
    caps.hasDeferredRenderLoop = saved;
}

TEST_F(DeferredRenderLoopTest, ARenderPathShaderNeedsTwoPasses)
{
    BuiltinShaderSettings setting;
    // Carries the made material from one call to the next. It starts at 0, meaning none has been
    // made yet.
    int slot = 0;
    EXPECT_EQ(nullptr, GetRenderPathMaterial(setting, slot, 2));
    {
        LogCapture log;
        setting.m_Shader.SetInstanceID(MakeShader(kOnePass).GetInstanceID());
        EXPECT_EQ(nullptr, GetRenderPathMaterial(setting, slot, 2));
        // The whole message list is compared, so a second message would fail the test as well.
        EXPECT_EQ((std::vector<std::string>{"This custom render path shader needs to have at least 2 passes."}),
                  log.Messages());
    }
    Shader& two = MakeShader(kTwoPasses);
    setting.m_Shader.SetInstanceID(two.GetInstanceID());
    Material* made = GetRenderPathMaterial(setting, slot, 2);
    ASSERT_NE(nullptr, made);
    Track(made);
    EXPECT_EQ(made, GetRenderPathMaterial(setting, slot, 2));
    // Same text, but another shader object. The material made before is kept and given the new
    // shader, so pointers to it stay good when the setting changes.
    Shader& other = MakeShader(kTwoPasses);
    setting.m_Shader.SetInstanceID(other.GetInstanceID());
    EXPECT_EQ(made, GetRenderPathMaterial(setting, slot, 2));
    EXPECT_EQ(&other, made->GetShader());
}

TEST_F(DeferredRenderLoopTest, WithoutTheDeferredMaterialTheForwardLoopDrawsTheQueue)
{
    AddObject(MakeMaterial(kForwardOnly), 1);
    // This shader could be drawn by the pre-pass, but it has a ForwardBase pass too. That is what
    // lets the forward loop take it over when the deferred material is missing.
    AddObject(MakeMaterial(kPrePassAndForward), 2);
    RenderLoop loop(*m_Camera);
    loop.Prepare(m_Results, 0);
    RenderObjectQueue queue = loop.GetFirstQueue();
    RenderObjectQueue leftovers;
    DeferredDepthTextures depth;
    DoDeferredRenderLoop(loop, queue, leftovers, depth, m_Results.lights, m_Context);
    // Both objects come back, the one with pre-pass passes included, and no depth texture is
    // handed out.
    EXPECT_EQ(2u, leftovers.size());
    EXPECT_EQ(nullptr, depth.depth);

    m_Device.draws.clear();
    loop.DoRenderLoop(kRenderLoopDeferred, m_Results, m_Context, 0);
    EXPECT_EQ(2u, m_Device.draws.size());
}

// The builtinMesh callback below captures nothing, so the mesh it answers with is passed through
// this variable. Zero stands for a missing mesh.
int32_t s_VolumeMesh = 0;

TEST_F(DeferredRenderLoopTest, LightShapesAreVolumesOrQuadsAndAMissingMeshDrawsTheQuad)
{
    const CameraServices saved = GetCameraServices();
    CameraServices services = saved;
    services.builtinMesh = [](const char*) {
        return s_VolumeMesh;
    };
    SetCameraServices(services);
    // Five triangles give 15 indices and a quad gives 6, so the index count tells which shape was
    // drawn.
    Mesh& sphere = MakeTriangleList(5);
    RenderLoop loop(*m_Camera);
    Material& material = MakeMaterial(kOnePass);
    const VertexChannelMap* channels = material.SetPass(0, m_Context, 0);
    ASSERT_NE(nullptr, channels);
    Matrix4x4f identity;
    identity.SetIdentity();

    // In the last two cases the mesh is there, so their 6 indices come from the light type and
    // from the quad flag, not from the fallback.
    const struct
    {
        const char* name;
        int type;
        bool asQuad;
        bool meshPresent;
        uint32_t expectedIndices;
    } cases[] = {
        // First: the reference is kept once the mesh is found.
        {"point without its mesh", kLightPoint, false, false, 6},
        {"point volume", kLightPoint, false, true, 15},
        {"directional", kLightDirectional, false, true, 6},
        {"point as quad", kLightPoint, true, true, 6},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_VolumeMesh = c.meshPresent ? sphere.GetInstanceID() : 0;
        VisibleLight light;
        light.type = c.type;
        light.range = 2.0f;
        m_Device.draws.clear();
        DrawLightShape(loop, light, Vector3f(0, 0, 5), identity, c.asQuad, *channels);
        ASSERT_EQ(1u, m_Device.draws.size());
        EXPECT_EQ(c.expectedIndices, m_Device.draws[0].ranges[0].indexCount);
    }
    SetCameraServices(saved);
    s_VolumeMesh = 0;
}
}  // namespace
