// The camera depth pass: its sort key, which LOD fades share a batch, and
// the objects it leaves out.
#include <gtest/gtest.h>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/RenderDepthPass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shadrix/ShaderTagRegistry.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Runtime/Renderers/RendererTestSupport.h"
#include "Tests/Runtime/Shaders/ScopedShaderGlobals.h"

namespace
{
// Checks the bit layout of the depth pass's sort key, the rule for sharing a batch between LOD
// fades, and the items collected from hand-made cull results. The collecting tests give a shader
// its text, make materials from it, wrap renderers in visible nodes and run a collector with an
// identity view. The fixture installs a recording device and destroys one shader and one material,
// so a test destroys whatever else it makes.
TEST(RenderDepthPassKey, PacksSubShaderBatchDepthAndMaterial)
{
    // 2.0f is 0x40000000: its top ten bits are 0x100.
    const uint32_t key = MakeDepthPassSortKey(3, 0x1A5, 2.0f, 0x2A);
    // The sub-shader index fills the top five bits, so it decides the order before the other
    // fields.
    EXPECT_EQ(3u, key >> 27);
    // The batch value is cut to its low eight bits: 0x1A5 becomes 0xA5.
    EXPECT_EQ(0xA5u, (key >> 19) & 0xFFu);
    EXPECT_EQ(0x100u, (key >> 9) & 0x3FFu);
    // The material value loses its lowest bit and keeps the next five: 0x2A shifted right by one
    // is 0x15.
    EXPECT_EQ(0x15u, (key >> 4) & 0x1Fu);
    EXPECT_EQ(0u, key & 0xFu);
    // The sub-shader outranks everything below it.
    EXPECT_LT(MakeDepthPassSortKey(0, 0xFF, 1000.0f, 0x3E), MakeDepthPassSortKey(1, 0, 0.0f, 0));
}

TEST(RenderDepthPassBatches, LODFadesShareABatchInTheSameSixteenthWithTheSameSign)
{
    struct Case
    {
        float a;
        float b;
        bool shared;
    };
    // Times sixteen, 0.50 and 0.52 give 8.0 and 8.32, both step 8, while 0.60 gives 9.6, step 9.
    // Negative fades drop the fraction towards zero, so -8.0 and -8.32 share step -8. Equal sizes
    // with opposite signs stay apart.
    const Case cases[] = {
        {0.50f, 0.52f, true}, {0.50f, 0.60f, false},  {0.0f, 0.05f, true},
        {-0.5f, 0.5f, false}, {-0.50f, -0.52f, true}, {0.0f, 0.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shared, IsSameLODFadeStep(c.a, c.b)) << c.a << " " << c.b;
}

class RenderDepthPassTest : public testing::Test
{
protected:
    RenderDepthPassTest() : m_Device(*LabelNewObject<RecordingDevice>(kMemGfxDeviceId)) { SetGfxDevice(&m_Device); }
    ~RenderDepthPassTest() override
    {
        // The material goes before the shader it was made from.
        DestroySingleObject(m_Material);
        DestroySingleObject(m_Shader);
    }

    RecordingDevice& m_Device;
    ScopedShaderGlobals m_Globals;
    Shader* m_Shader = ProduceObject<Shader>();
    Material* m_Material = nullptr;
};

TEST_F(RenderDepthPassTest, ShadowsOnlyTransparentAndCasterlessObjectsAreLeftOut)
{
    // The single pass is not a shadow caster, which is what keeps out the last case below, an
    // ordinary object in queue 2000 that casts shadows.
    ScopedShaderGlobals::SetShaderText(*m_Shader, "Shader \"Test/Flat\" { SubShader { Pass { Color (1, 0, 0, 1) } } }");
    m_Material = Material::CreateMaterial(m_Shader, 0);
    struct Case
    {
        uint8_t castShadows;
        int queue;
    };
    const Case cases[] = {{kShadowCastingShadowsOnly, 2000}, {1, 3000}, {1, 2000}};
    for (const Case& c : cases)
    {
        RendererObject object;
        object.Renderer().SetCastShadows(c.castShadows);
        object.Renderer().SetMaterialAt(m_Material->GetInstanceID(), 0);
        m_Material->SetCustomRenderQueue(c.queue);
        CullResults results;
        VisibleNode node;
        // The node holds a plain pointer, so the renderer object must outlive the collecting call.
        node.renderer = &object.Renderer();
        results.visibleRenderers.push_back(node);
        std::vector<DepthPassItem> items;
        Matrix4x4f view;
        view.SetIdentity();
        CollectDepthPassItems(results, view, nullptr, items);
        EXPECT_TRUE(items.empty()) << int(c.castShadows) << " " << c.queue;
    }
}
}  // namespace

namespace
{
TEST_F(RenderDepthPassTest, TheReplacementPassMatchesTagsAndSortsByLayerFirst)
{
    // Sub-shader 0 matches the value Opaque and sub-shader 1 Transparent. The indexes expected
    // below follow from this order.
    ScopedShaderGlobals::SetShaderText(*m_Shader, "Shader \"Test/Replace\" { "
                                                  "SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { } } "
                                                  "SubShader { Tags { \"RenderType\"=\"Transparent\" } Pass { } } }");
    m_Material = Material::CreateMaterial(m_Shader, 0);
    Shader* opaqueShader = ProduceObject<Shader>();
    ScopedShaderGlobals::SetShaderText(
        *opaqueShader, "Shader \"Test/Opaque\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { } } }");
    Shader* untaggedShader = ProduceObject<Shader>();
    ScopedShaderGlobals::SetShaderText(*untaggedShader, "Shader \"Test/Plain\" { SubShader { Pass { } } }");
    Material* opaque = Material::CreateMaterial(opaqueShader, 0);
    Material* untagged = Material::CreateMaterial(untaggedShader, 0);
    Material* transparent = Material::CreateMaterial(opaqueShader, 0);
    // The material's own value beats its shader's Opaque tag, so this material matches sub-shader
    // 1.
    transparent->SetOwnTagValue(ShaderTagRegistry::GetID("RenderType"), ShaderTagRegistry::GetID("Transparent"));

    RendererObject front;
    RendererObject back;
    RendererObject shadowsOnly;
    front.Renderer().SetMaterialCount(3);
    front.Renderer().SetMaterialAt(transparent->GetInstanceID(), 0);
    front.Renderer().SetMaterialAt(untagged->GetInstanceID(), 1);
    front.Renderer().SetMaterialAt(opaque->GetInstanceID(), 2);
    // A higher sorting order sorts after whatever its shader.
    front.Renderer().SetSortingOrder(5);
    back.Renderer().SetMaterialAt(transparent->GetInstanceID(), 0);
    shadowsOnly.Renderer().SetMaterialAt(opaque->GetInstanceID(), 0);
    shadowsOnly.Renderer().SetCastShadows(kShadowCastingShadowsOnly);
    CullResults results;
    for (RendererObject* object : {&front, &back, &shadowsOnly})
    {
        VisibleNode node;
        node.renderer = &object->Renderer();
        results.visibleRenderers.push_back(node);
    }
    std::vector<DepthPassItem> items;
    Matrix4x4f view;
    view.SetIdentity();
    CollectReplacementItems(results, view, *m_Shader, ShaderTagRegistry::GetID("RenderType"), items);

    // Of five material slots three remain: the untagged material matches no sub-shader, and the
    // shadows-only renderer is dropped.
    ASSERT_EQ(3u, items.size());
    // The back renderer comes first even with sub-shader 1, because sorting order outranks the
    // sub-shader. Within the front renderer sub-shader 0 precedes 1, the reverse of the slot
    // order.
    EXPECT_EQ(&back.Renderer(), items[0].node->renderer);
    EXPECT_EQ(1, items[0].subShaderIndex);
    EXPECT_EQ(opaque, items[1].material);
    EXPECT_EQ(0, items[1].subShaderIndex);
    EXPECT_EQ(transparent, items[2].material);
    EXPECT_EQ(1, items[2].subShaderIndex);
    for (const DepthPassItem& item : items)
        EXPECT_EQ(m_Shader, item.shader);

    // The fixture does not know these objects. Materials are listed before the shaders they use.
    for (Object* object : std::initializer_list<Object*>{opaque, untagged, transparent, opaqueShader, untaggedShader})
        DestroySingleObject(object);
}
}  // namespace
