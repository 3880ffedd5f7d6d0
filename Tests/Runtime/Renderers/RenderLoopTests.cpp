// The render loop context: which queue each visible renderer's materials
// land in, the replacement shader's choice of sub-shader, and the texture
// slots that command buffers and scripts reach by number.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/RenderLoop.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Runtime/Meshes/MeshTestFixture.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"

namespace
{
// Feeds hand-built cull results to a render loop and reads back the two queues it fills, then
// exercises its numbered texture slots. The fixture provides a recording device and a camera for
// the loop to be built on. Its helpers make tracked shaders and materials and append visible nodes
// to the shared cull results. A test must finish those results, replacement shader included,
// before it calls Prepare.
class RenderLoopTest : public MeshTest
{
protected:
    RenderLoopTest() : m_Device(*LabelNewObject<RecordingDevice>(kMemGfxDeviceId))
    {
        // The recording device is in place before the camera component is created.
        SetGfxDevice(&m_Device);
        m_Camera = static_cast<Camera*>(AddComponentToGameObject(m_Viewer.GameObject(), Camera::kClassID, nullptr));
    }

    ~RenderLoopTest() override
    {
        // Goes by instance id, not by pointer, so an object that is already gone is skipped
        // instead of being destroyed twice. The body runs before the members are destroyed, so
        // m_Globals still exists while shaders and materials go away.
        for (int32_t id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroySingleObject(object);
        m_Made.clear();
    }

    // The shader is tracked, so the reference stays valid until the fixture is torn down.
    Shader& MakeShader(const std::string& text)
    {
        Shader* shader = ProduceObject<Shader>();
        Track(shader);
        ScopedShaderGlobals::SetShaderText(*shader, text);
        return *shader;
    }

    // A flat shader whose one sub-shader carries `tags` (empty for none).
    Material& MakeMaterial(const std::string& tags = "")
    {
        // A fresh shader for each call, so changing one material's shader text or tags cannot
        // affect another material.
        Shader& shader = MakeShader("Shader \"Test/Flat\" { SubShader { " + tags + " Pass { Color (1, 0, 0, 1) } } }");
        Material* material = Material::CreateMaterial(&shader, 0);
        Track(material);
        return *material;
    }

    // A visible node for the renderer, its material slots as given.
    void AddVisible(RendererObject& object, std::initializer_list<int32_t> materials)
    {
        // The count is set first because SetMaterialAt ignores an index past the end of the list.
        object.Renderer().SetMaterialCount(static_cast<int>(materials.size()));
        int slot = 0;
        for (int32_t material : materials)
            object.Renderer().SetMaterialAt(material, slot++);
        VisibleNode node;
        // Plain pointer: the caller's object must live until Prepare has run.
        node.renderer = &object.Renderer();
        m_Results.visibleRenderers.push_back(node);
    }

    RecordingDevice& m_Device;
    ScopedShaderGlobals m_Globals;
    RendererObject m_Viewer;
    Camera* m_Camera = nullptr;
    CullResults m_Results;
};

TEST_F(RenderLoopTest, MaterialsLandInTheQueueOfTheirRenderQueue)
{
    struct Case
    {
        int customQueue;
        bool inFirstQueue;
    };
    // The border is tested from both sides: 2500 is the last value in the first queue and 2501
    // starts the second.
    const Case cases[] = {{2000, true}, {2500, true}, {2501, false}, {3000, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.customQueue);
        Material& material = MakeMaterial();
        material.SetCustomRenderQueue(c.customQueue);
        RendererObject object;
        // The node from the previous round points at a renderer that went out of scope with that
        // round.
        m_Results.visibleRenderers.clear();
        AddVisible(object, {material.GetInstanceID()});
        RenderLoop loop(*m_Camera);
        loop.Prepare(m_Results, 0);
        const RenderObjectQueue& expected = c.inFirstQueue ? loop.GetFirstQueue() : loop.GetSecondQueue();
        const RenderObjectQueue& other = c.inFirstQueue ? loop.GetSecondQueue() : loop.GetFirstQueue();
        // Must be an ASSERT, since the checks below read element 0.
        ASSERT_EQ(1u, expected.size());
        EXPECT_TRUE(other.empty());
        EXPECT_EQ(c.customQueue, expected[0].queue);
        EXPECT_EQ(&material, expected[0].material);
        EXPECT_EQ(kNoReplacementSubShader, expected[0].subShaderIndex);
    }
}

TEST_F(RenderLoopTest, AnEmptyMaterialSlotIsDrawnWithTheDefaultMaterial)
{
    Material& material = MakeMaterial();
    Material* fallback = Material::GetDefaultMaterial();
    ASSERT_NE(nullptr, fallback);
    // Tracked so that the default material goes away with this test, because the next line ties it
    // to a shader that the test also destroys.
    Track(fallback);
    fallback->SetShader(material.GetShader());
    RendererObject object;
    // Id 0 is the empty slot.
    AddVisible(object, {0, material.GetInstanceID()});
    RenderLoop loop(*m_Camera);
    loop.Prepare(m_Results, 0);
    ASSERT_EQ(2u, loop.GetFirstQueue().size());
    EXPECT_EQ(fallback, loop.GetFirstQueue()[0].material);
    EXPECT_EQ(0, loop.GetFirstQueue()[0].materialIndex);
    EXPECT_EQ(&material, loop.GetFirstQueue()[1].material);
    EXPECT_EQ(1, loop.GetFirstQueue()[1].materialIndex);
}

TEST_F(RenderLoopTest, AShadowsOnlyRendererIsInNoQueue)
{
    Material& opaque = MakeMaterial();
    Material& transparent = MakeMaterial();
    // One material for each queue, so both queues would get an entry if the shadow mode were
    // ignored.
    transparent.SetCustomRenderQueue(3000);
    RendererObject object;
    object.Renderer().SetCastShadows(kShadowCastingShadowsOnly);
    AddVisible(object, {opaque.GetInstanceID(), transparent.GetInstanceID()});
    RenderLoop loop(*m_Camera);
    loop.Prepare(m_Results, 0);
    EXPECT_TRUE(loop.GetFirstQueue().empty());
    EXPECT_TRUE(loop.GetSecondQueue().empty());
}

TEST_F(RenderLoopTest, AReplacementShaderDrawsTheSubShaderMatchingTheMaterialsTag)
{
    Shader& replacement = MakeShader(
        "Shader \"Test/Replace\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { Color (0, 1, 0, 1) } } "
        "SubShader { Tags { \"RenderType\"=\"Transparent\" } Pass { Color (0, 0, 1, 1) } } }");
    Material& opaque = MakeMaterial("Tags { \"RenderType\"=\"Opaque\" }");
    Material& transparent = MakeMaterial("Tags { \"RenderType\"=\"Transparent\" }");
    Material& untagged = MakeMaterial();
    Material& overridden = MakeMaterial("Tags { \"RenderType\"=\"Opaque\" }");
    // Set on the material itself, this outranks the Opaque tag of its shader and selects
    // sub-shader 1.
    overridden.SetOwnTagValue(ShaderTagRegistry::GetID("RenderType"), ShaderTagRegistry::GetID("Transparent"));
    RendererObject object;
    AddVisible(object, {opaque.GetInstanceID(), transparent.GetInstanceID(), untagged.GetInstanceID(),
                        overridden.GetInstanceID()});
    m_Results.replacementShader = &replacement;
    // The cull results name the tag by property name index, whereas the material above uses ids
    // from the tag registry. The two numberings are separate and must not be mixed.
    m_Results.replacementTag = GetPropertyNameIndex("RenderType");
    RenderLoop loop(*m_Camera);
    loop.Prepare(m_Results, 0);

    const RenderObjectQueue& queue = loop.GetFirstQueue();
    // Four slots give three entries, because the untagged material has no matching sub-shader. The
    // others keep their slot order.
    ASSERT_EQ(3u, queue.size());
    EXPECT_EQ(&opaque, queue[0].material);
    EXPECT_EQ(0, queue[0].subShaderIndex);
    EXPECT_EQ(&transparent, queue[1].material);
    EXPECT_EQ(1, queue[1].subShaderIndex);
    EXPECT_EQ(&overridden, queue[2].material);
    EXPECT_EQ(1, queue[2].subShaderIndex);
    for (const RenderObjectData& entry : queue)
        EXPECT_EQ(&replacement, entry.shader);
}

TEST_F(RenderLoopTest, FindReplacementSubShaderWithoutReplacementOrTag)
{
    Material& material = MakeMaterial();
    Shader& replacement = MakeShader("Shader \"Test/Any\" { SubShader { Pass { } } }");
    // Without a replacement shader the tag, here 5, plays no part and the shader's own active
    // sub-shader is the answer.
    EXPECT_EQ(material.GetShader()->GetActiveSubShaderIndex(),
              FindReplacementSubShader(*material.GetShader(), material, nullptr, 5));
    // Tag -1 means that nothing is to be matched, so the replacement's sub-shader 0 is taken.
    EXPECT_EQ(0, FindReplacementSubShader(*material.GetShader(), material, &replacement, -1));
    // A tag is asked for but the material has none, and -1 says that there is nothing to draw.
    EXPECT_EQ(-1, FindReplacementSubShader(*material.GetShader(), material, &replacement,
                                           ShaderTagRegistry::GetID("RenderType")));
}

TEST_F(RenderLoopTest, TextureSlotsOutsideTheRangeAnswerNoneAndStoreNothing)
{
    RenderLoop loop(*m_Camera);
    // Made-up addresses that are compared but must not be dereferenced.
    auto* first = reinterpret_cast<RenderTexture*>(0x10);
    auto* active = reinterpret_cast<RenderTexture*>(0x20);
    loop.SetRenderTexture(0, first);
    loop.SetRenderTexture(kRenderLoopActiveTextureSlot, first);
    loop.SetRenderTexture(-1, first);
    loop.SetRenderTexture(kRenderLoopTextureSlotCount, first);
    m_Device.SetActiveRenderTexture(active);
    EXPECT_EQ(first, loop.GetRenderTexture(0));
    // This slot answers with the device's active texture, not with the pointer stored in it above.
    EXPECT_EQ(active, loop.GetRenderTexture(kRenderLoopActiveTextureSlot));
    EXPECT_EQ(nullptr, loop.GetRenderTexture(-1));
    EXPECT_EQ(nullptr, loop.GetRenderTexture(kRenderLoopTextureSlotCount));
    // The last valid slot is still empty, so the write one past the end did not spill into it.
    EXPECT_EQ(nullptr, loop.GetRenderTexture(kRenderLoopTextureSlotCount - 1));
    // Takes the made-up pointer back out of the device before the test ends.
    m_Device.SetActiveRenderTexture(nullptr);
    // Not pool textures: forgotten without handing them back.
    for (int slot = 0; slot < kRenderLoopTextureSlotCount; ++slot)
        loop.SetRenderTexture(slot, nullptr);
}
}  // namespace
