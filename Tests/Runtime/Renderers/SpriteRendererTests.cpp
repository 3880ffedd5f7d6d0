// The sprite renderer over its sprite: the sprite's bounds as its own, the
// channels a pass draws it with, the CPU fence a batched draw leaves in the
// sprite for its destruction to wait on, its single draws and the runs its
// merged draws form, its default material and its sprite-swap binding.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Animation/KinetraAnimation.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Math/Simd/BatchVertexTransform.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Renderers/SpriteRendererAnimationBinding.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"

namespace
{
// Draws are recorded with their vertices and indices; each applied property
// sheet leaves its "_RunTag" float.
class FenceDevice : public RecordingDevice
{
public:
    // A fixed number lets a test tell this fence from a default value: the sprite must store 41
    // and its destruction must hand back 41.
    int GetNextCPUFence() override { return 41; }
    // The wait is only noted down and returns at once, so a test can check which fences were
    // waited on and how many times.
    void WaitOnCPUFence(int fence) override { waits.push_back(fence); }
    void ApplyShaderProperties(const Shadrix::PropertySheet& sheet) override
    {
        // A sheet without the tag is logged as -1, so the list gets one entry for each applied
        // sheet. Its length therefore counts the applications, and its values tell whose block was
        // used.
        const float* tag = sheet.FindFloat(GetPropertyNameIndex("_RunTag"));
        appliedTags.push_back(tag != nullptr ? *tag : -1.0f);
    }
    std::vector<int> waits;
    std::vector<float> appliedTags;
};

// Shared setup of one bare sprite and one renderer over a recording device. The two are not
// linked: a test calls SetSprite itself, so it can also look at the renderer before it has a
// sprite.
class SpriteRendererTest : public testing::Test
{
protected:
    SpriteRendererTest() : m_Device(*LabelNewObject<FenceDevice>(kMemGfxDeviceId))
    {
        // The function-local static makes the comma expression run once per process, although the
        // fixture is constructed anew for every test. Both classes must be registered before
        // RunClassRegistration and before the first ProduceObject of either.
        static const bool registered =
            (RegisterClassCallbacksOf<Sprite>(), RegisterClassCallbacksOf<SpriteRenderer>(), true);
        (void)registered;
        Object::RunClassRegistration();
        SetGfxDevice(&m_Device);
        m_Sprite = ProduceObject<Sprite>(0, kMemBaseObjectId);
        m_Renderer = ProduceObject<SpriteRenderer>(0, kMemBaseObjectId);
    }
    ~SpriteRendererTest() override
    {
        // Both objects go while the device is still installed, since destroying a sprite that
        // carries a render fence calls WaitOnCPUFence on the device. Clearing the device first
        // would leave that wait without one.
        DestroySingleObject(m_Renderer);
        // A test that destroys the sprite itself sets the pointer to null, which keeps this from
        // destroying it a second time.
        if (m_Sprite != nullptr)
            DestroySingleObject(m_Sprite);
        SetGfxDevice(nullptr);
    }

    FenceDevice& m_Device;
    Sprite* m_Sprite = nullptr;
    SpriteRenderer* m_Renderer = nullptr;
};

// Sprites of four vertices (a unit quad at x = 10 * their number) and any
// index count, their renderers, and the channels of a pass reading
// position, colour and one UV set.
class SpriteDrawingTest : public SpriteRendererTest
{
protected:
    SpriteDrawingTest()
    {
        // Without a normal channel a drawn vertex takes 24 bytes: 12 for the position, 4 for the
        // colour and 8 for the UV pair. Tests that read raw bytes or float indices from a draw
        // depend on this set of channels.
        m_Channels.Bind(kShaderChannelVertex, 0);
        m_Channels.Bind(kShaderChannelColor, 1);
        m_Channels.Bind(kShaderChannelTexCoord0, 2);
    }
    ~SpriteDrawingTest() override
    {
        // This runs before the base destructor, so the device is still there for sprites whose
        // draws left a fence to wait on.
        for (Object* object : m_Made)
            DestroySingleObject(object);
    }

    // A renderer of a sprite with `indexCount` indices; none makes a
    // renderer whose sprite does not resolve.
    SpriteRenderer& MakeSpriteRenderer(int indexCount)
    {
        auto* renderer = ProduceObject<SpriteRenderer>(0, kMemBaseObjectId);
        m_Made.push_back(renderer);
        // A negative count stops before SetSprite, while a count of 0 goes on and gives a
        // resolvable sprite with vertices but no indices.
        if (indexCount < 0)
            return *renderer;
        auto* sprite = ProduceObject<Sprite>(0, kMemBaseObjectId);
        // Sprites go to the front and renderers to the back, so the destructor's front-to-back
        // walk destroys the sprites first.
        m_Made.insert(m_Made.begin(), sprite);
        SpriteRenderData data;
        // The size already includes this renderer and this sprite. The first pair made in a test
        // therefore starts at x = 20 and the second at x = 40, which keeps the quads apart and
        // lets a position identify its sprite.
        const float x = 10.0f * static_cast<float>(m_Made.size());
        for (int v = 0; v < 4; ++v)
        {
            SpriteVertex vertex;
            // Bit 0 of the vertex number picks the x side and bit 1 the y side, so vertices 0 to 3
            // are (0,0), (1,0), (0,1) and (1,1), shifted by x.
            vertex.pos = Vector3f(x + static_cast<float>(v & 1), static_cast<float>(v >> 1), 0.0f);
            vertex.uv = Vector2f(static_cast<float>(v & 1), static_cast<float>(v >> 1));
            data.m_Vertices.push_back(vertex);
        }
        // The indices cycle through the four vertices, so six of them are 0, 1, 2, 3, 0, 1. They
        // need not form a sensible quad; the tests only compare their number and values.
        for (int i = 0; i < indexCount; ++i)
            data.m_Indices.push_back(static_cast<uint16_t>(i % 4));
        sprite->SetRenderData(data);
        renderer->SetSprite(sprite->GetInstanceID());
        return *renderer;
    }

    std::vector<BatchInstanceData> Items(const std::vector<SpriteRenderer*>& renderers)
    {
        std::vector<BatchInstanceData> items;
        for (SpriteRenderer* renderer : renderers)
        {
            BatchInstanceData item;
            // With identity matrices the merged vertices stay at the sprite's own positions unless
            // a test changes an item afterwards. The items hold plain pointers, so the renderers
            // must outlive them.
            item.worldMatrix.SetIdentity();
            item.renderer = renderer;
            items.push_back(item);
        }
        return items;
    }

    static Vector3f PositionAt(const RecordingDevice::Draw& draw, int vertex)
    {
        return Vector3f(RecordingDevice::VertexFloat(draw, vertex, 0), RecordingDevice::VertexFloat(draw, vertex, 1),
                        RecordingDevice::VertexFloat(draw, vertex, 2));
    }

    // Everything listed here is destroyed by the fixture, so a test must not destroy such an
    // object itself.
    std::vector<Object*> m_Made;
    VertexChannelMap m_Channels;
};

TEST_F(SpriteRendererTest, TheLocalBoundsAreTheSpritesOrNone)
{
    // No sprite has been set yet, so this covers the zero bounds of a renderer without one.
    m_Renderer->UpdateLocalAABB();
    EXPECT_EQ(kZeroAABB.extents, m_Renderer->GetLocalAABB().extents);
    m_Sprite->SetRect(Rectf{0, 0, 200, 100});
    m_Renderer->SetSprite(m_Sprite->GetInstanceID());
    m_Renderer->UpdateLocalAABB();
    EXPECT_EQ(m_Sprite->GetBounds().extents, m_Renderer->GetLocalAABB().extents);
    // The extents are half sizes: a 200 by 100 rect becomes 2 by 1 units, hence 1 and 0.5.
    EXPECT_EQ(Vector3f(1, 0.5f, 0.1f), m_Renderer->GetLocalAABB().extents);
}

TEST_F(SpriteRendererTest, ABatchedDrawLeavesTheNextFenceThatDestructionWaitsOn)
{
    // 0x0F without bit 0x02 is 0x0D, and the same mask comes back: the function must not add the
    // missing channel again.
    EXPECT_EQ(0x0Du, SpriteRenderer::GetSpriteChannels(0x0Fu & ~0x02u));
    m_Renderer->SetSprite(m_Sprite->GetInstanceID());
    m_Renderer->RecordBatchedDraw();
    ASSERT_TRUE(m_Sprite->HasRenderFence());
    EXPECT_EQ(41u, m_Sprite->GetRenderFence());
    DestroySingleObject(m_Sprite);
    // The fixture's destructor would otherwise destroy the sprite again.
    m_Sprite = nullptr;
    // Comparing the whole list also proves that there was exactly one wait.
    EXPECT_EQ(std::vector<int>{41}, m_Device.waits);
}

TEST_F(SpriteRendererTest, ASpriteWithoutTextureSetsNoTextureAndZeroTexelSize)
{
    const int mainTex = GetPropertyNameIndex("_MainTex");
    const int texelSize = GetPropertyNameIndex("_MainTex_TexelSize");
    ShaderPropertyBlock& block = m_Renderer->GetPropertyBlock();
    // The block is filled with old values first, so the checks below fail if SetSprite merely
    // skips a sprite that has no texture instead of overwriting both properties.
    block.SetTexture(mainTex, 2, 77);
    const float stale[4] = {1, 2, 3, 4};
    block.SetVector(texelSize, stale);
    m_Renderer->SetSprite(m_Sprite->GetInstanceID());
    EXPECT_EQ(0, m_Renderer->GetPropertyBlock().GetTextureInstanceID(mainTex));
    ASSERT_NE(nullptr, m_Renderer->GetPropertyBlock().FindVector(texelSize));
    EXPECT_EQ(Vector4f(0, 0, 0, 0), *m_Renderer->GetPropertyBlock().FindVector(texelSize));
    // The stored hash must match the new contents. It is recomputed on a copy, so the calculation
    // cannot refresh the very hash being checked.
    EXPECT_EQ(m_Renderer->GetPropertyBlock().GetHash(),
              ShaderPropertyBlock(m_Renderer->GetPropertyBlock()).ComputeHash());

    // The same sprite again leaves the block alone.
    m_Renderer->GetPropertyBlock().SetVector(texelSize, stale);
    // The old vector put in just before survives only if setting an unchanged sprite writes
    // nothing.
    m_Renderer->SetSprite(m_Sprite->GetInstanceID());
    EXPECT_EQ(Vector4f(1, 2, 3, 4), *m_Renderer->GetPropertyBlock().FindVector(texelSize));
}

TEST_F(SpriteRendererTest, TheVertexColourIsTheTintMadeLinearInALinearProject)
{
    struct Case
    {
        int32_t colorSpace;
        ColorRGBA32 expected;
    };
    m_Renderer->SetColor(ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    // 0.5 * 255 is 127.5, which rounds to 128. In linear space the sRGB curve turns 0.5 into about
    // 0.214, and 0.214 * 255 rounds to 55. Alpha is not a colour intensity and stays 128 in both
    // cases.
    for (const Case& c :
         {Case{0, ColorRGBA32(128, 128, 128, 128)}, Case{kActiveColorSpaceLinear, ColorRGBA32(55, 55, 55, 128)}})
    {
        // The variable is static so that the lambda can read it without a capture.
        static int32_t s_Space;
        s_Space = c.colorSpace;
        SetActiveColorSpaceQuery([] { return s_Space; });
        const ColorRGBA32 color = m_Renderer->GetVertexColor();
        EXPECT_EQ(c.expected.r, color.r) << c.colorSpace;
        EXPECT_EQ(c.expected.g, color.g) << c.colorSpace;
        EXPECT_EQ(c.expected.b, color.b) << c.colorSpace;
        EXPECT_EQ(c.expected.a, color.a) << c.colorSpace;
    }
    // The query is global state, so it is reset to keep the linear setting out of later tests.
    SetActiveColorSpaceQuery(nullptr);
}

TEST_F(SpriteRendererTest, ANewRendererIsWhiteWithoutShadowsAndDrawsWithTransformType2)
{
    EXPECT_EQ(1.0f, m_Renderer->GetColor().r);
    EXPECT_EQ(1.0f, m_Renderer->GetColor().a);
    EXPECT_EQ(0, m_Renderer->GetCastShadows());
    EXPECT_FALSE(m_Renderer->GetReceiveShadows());
    // The transform type is read only after this update has worked it out.
    m_Renderer->UpdateTransformInfo();
    EXPECT_EQ(2, m_Renderer->GetTransformType());
}

TEST_F(SpriteDrawingTest, RunsHoldAtMost2048IndicesAndALargerSpriteIsDrawnAlone)
{
    struct Case
    {
        const char* name;
        std::vector<int> sprites;  // index counts; -1 a sprite that does not resolve
        std::vector<size_t> drawnIndices;
    };
    // Traced against the limit: 1000 + 1000 + 100 is 2100, so the third sprite opens a new draw,
    // while 2000 + 48 is exactly 2048 and still fits. A 3000-index sprite closes the run before
    // it, so draw order is kept. An unresolved sprite adds nothing and does not split the run
    // around it.
    const Case cases[] = {
        {"two fit, the third starts a run", {1000, 1000, 100}, {2000, 100}},
        {"exactly 2048", {2000, 48}, {2048}},
        {"one sprite too large", {3000}, {3000}},
        {"a large sprite between small ones", {100, 3000, 100}, {100, 3000, 100}},
        {"an unresolved sprite inside a run", {1000, -1, 1000}, {2000}},
        {"nothing drawable", {-1, -1}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The device keeps adding to this list, so each case starts from an empty one.
        m_Device.draws.clear();
        std::vector<SpriteRenderer*> renderers;
        for (int indexCount : c.sprites)
            renderers.push_back(&MakeSpriteRenderer(indexCount));
        const std::vector<BatchInstanceData> items = Items(renderers);
        // The call goes through the first renderer even when its own sprite does not resolve, as
        // in the last case.
        renderers[0]->RenderMultiple(items.data(), static_cast<int>(items.size()), true, m_Channels);
        // This must be an ASSERT, because the loop below indexes the recorded draws by the
        // expected count.
        ASSERT_EQ(c.drawnIndices.size(), m_Device.draws.size());
        for (size_t d = 0; d < c.drawnIndices.size(); ++d)
            EXPECT_EQ(c.drawnIndices[d], m_Device.draws[d].indices.size()) << "draw " << d;
    }
}

TEST_F(SpriteDrawingTest, ARunPlacesEachSpriteByItsItemRebasesItsIndicesAndMarksItDrawn)
{
    SpriteRenderer& first = MakeSpriteRenderer(6);
    SpriteRenderer& second = MakeSpriteRenderer(6);
    second.SetColor(ColorRGBAf{1.0f, 0.0f, 0.0f, 1.0f});
    std::vector<BatchInstanceData> items = Items({&first, &second});
    // Only the second item is moved, so a mix-up of the item matrices would show in the positions.
    items[1].worldMatrix.SetTranslate(Vector3f(0, 5, 0));
    first.RenderMultiple(items.data(), 2, true, m_Channels);

    ASSERT_EQ(1u, m_Device.draws.size());
    const RecordingDevice::Draw& draw = m_Device.draws[0];
    EXPECT_EQ(static_cast<uint32_t>(SpriteVertexStride(false, false)), draw.stride);
    // Both sprites have the indices 0, 1, 2, 3, 0, 1. The second copy is raised by 4, the number
    // of vertices the first sprite put into the shared buffer.
    const std::vector<uint16_t> expected = {0, 1, 2, 3, 0, 1, 4, 5, 6, 7, 4, 5};
    EXPECT_EQ(expected, draw.indices);
    // Vertex 4 of the draw is vertex 0 of the second sprite, moved up by its item's matrix.
    EXPECT_EQ(second.GetSprite()->GetRenderData().m_Vertices[0].pos + Vector3f(0, 5, 0), PositionAt(draw, 4));
    uint8_t color[4];
    // Skips four vertices and the 12-byte position: with a stride of 24 that is byte 108, the
    // colour of the second sprite's first vertex.
    std::memcpy(color, draw.vertices.data() + 4 * draw.stride + 12, 4);
    EXPECT_EQ(255, color[0]);
    EXPECT_EQ(0, color[1]);
    EXPECT_EQ(41u, first.GetSprite()->GetRenderFence());
    EXPECT_TRUE(second.GetSprite()->HasRenderFence());
    // The counter counts the merged sprites, not the single draw they ended up in.
    EXPECT_EQ(2, m_Device.GetFrameStats().counters.dynamicBatches.objects);
}

TEST_F(SpriteDrawingTest, ARunIsDrawnWithItsFirstRenderersBlockOnly)
{
    const int tag = GetPropertyNameIndex("_RunTag");
    std::vector<SpriteRenderer*> renderers;
    for (float value : {1.0f, 2.0f, 3.0f})
    {
        SpriteRenderer& renderer = MakeSpriteRenderer(6);
        renderer.GetPropertyBlock().SetFloat(tag, value);
        renderers.push_back(&renderer);
    }
    const std::vector<BatchInstanceData> items = Items(renderers);
    renderers[0]->RenderMultiple(items.data(), 3, true, m_Channels);
    EXPECT_EQ(1u, m_Device.draws.size());
    // One entry means that one sheet was applied for the whole run; the tags 2 and 3 never reach
    // the device.
    EXPECT_EQ(std::vector<float>{1.0f}, m_Device.appliedTags);

    // Without dynamic batching each sprite is drawn alone with its own block.
    m_Device.draws.clear();
    m_Device.appliedTags.clear();
    // The same items are passed again with only the batching flag changed, so the difference comes
    // from that flag alone.
    renderers[0]->RenderMultiple(items.data(), 3, false, m_Channels);
    EXPECT_EQ(3u, m_Device.draws.size());
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((std::vector<float>{1.0f, 2.0f, 3.0f}), m_Device.appliedTags);
}

TEST_F(SpriteDrawingTest, ASingleDrawWritesTheSpriteUnmovedInTheLayoutThePassReads)
{
    SpriteRenderer& renderer = MakeSpriteRenderer(6);
    renderer.SetColor(ColorRGBAf{0.0f, 0.0f, 1.0f, 0.5f});
    struct Case
    {
        bool normals;
        int stride;
        int colorOffset;
    };
    // The normal adds 12 bytes between position and colour, so the stride grows from 24 to 36 and
    // the colour moves from byte 12 to byte 24.
    for (const Case& c : {Case{false, 24, 12}, Case{true, 36, 24}})
    {
        // A copy is changed, so the extra normal channel does not leak into the later draws that
        // use m_Channels.
        VertexChannelMap channels = m_Channels;
        if (c.normals)
            channels.Bind(kShaderChannelNormal, 3);
        m_Device.draws.clear();
        renderer.Render(0, channels);
        ASSERT_EQ(1u, m_Device.draws.size()) << c.normals;
        const RecordingDevice::Draw& draw = m_Device.draws[0];
        EXPECT_EQ(static_cast<uint32_t>(c.stride), draw.stride);
        EXPECT_EQ(renderer.GetSprite()->GetRenderData().m_Indices,
                  std::vector<uint16_t>(draw.indices.begin(), draw.indices.end()));
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(renderer.GetSprite()->GetRenderData().m_Vertices[static_cast<size_t>(v)].pos,
                      PositionAt(draw, v));
        uint8_t color[4];
        // Reads the colour of vertex 1, one stride in, so a wrong stride would be noticed as well
        // as a wrong offset.
        std::memcpy(color, draw.vertices.data() + draw.stride + static_cast<size_t>(c.colorOffset), 4);
        EXPECT_EQ(0, color[0]);
        EXPECT_EQ(255, color[2]);
        EXPECT_EQ(128, color[3]);
    }
    // A sprite without indices, or no sprite, draws nothing.
    m_Device.draws.clear();
    // The sprite still resolves and keeps its four vertices, so the empty index list alone must
    // stop the draw.
    renderer.GetSprite()->GetRenderData().m_Indices.clear();
    renderer.Render(0, m_Channels);
    MakeSpriteRenderer(-1).Render(0, m_Channels);
    EXPECT_TRUE(m_Device.draws.empty());
}

TEST_F(SpriteDrawingTest, ASpriteWokenBeforeItsTextureHadASizeGetsItsCoordinatesAtItsFirstDraw)
{
    SpriteRenderer& renderer = MakeSpriteRenderer(6);
    auto* texture = ProduceObject<Texture2D>(0, kMemBaseObjectId);
    m_Made.insert(m_Made.begin(), texture);
    Sprite& sprite = *renderer.GetSprite();
    // The texture is put straight into the render data, after the renderer was given its sprite,
    // so SetSprite has not seen it.
    sprite.GetRenderData().m_Texture.SetInstanceID(texture->GetInstanceID());
    sprite.GetRenderData().m_UVsDirty = true;
    sprite.AwakeFromLoad(0);
    // The flag must survive waking: without a texture size there is nothing to divide the
    // positions by, and the work is left to the draw.
    ASSERT_TRUE(sprite.GetRenderData().m_UVsDirty);

    texture->SetDeviceSize(64, 32);
    renderer.Render(0, m_Channels);
    ASSERT_EQ(1u, m_Device.draws.size());
    // This corner lies at (21, 1), so its coordinates should be 21 / 64 = 0.328125 and 1 / 32 =
    // 0.03125. It was made with (1, 1), so a match proves they were recalculated.
    const SpriteVertex& corner = sprite.GetRenderData().m_Vertices[3];
    // Position, colour, then the coordinates: the position over the texture's size.
    EXPECT_EQ(corner.pos.x / 64.0f, RecordingDevice::VertexFloat(m_Device.draws[0], 3, 4));
    // The float index is 4 because the position fills floats 0 to 2 and the packed colour takes
    // the space of one more.
    EXPECT_EQ(corner.pos.y / 32.0f, RecordingDevice::VertexFloat(m_Device.draws[0], 3, 5));
    // Its texture reaches the property block although it was not loaded when the sprite was set.
    renderer.UpdateSpriteProperties();
    EXPECT_EQ(texture->GetInstanceID(),
              renderer.GetPropertyBlock().GetTextureInstanceID(GetPropertyNameIndex("_MainTex")));
}

TEST_F(SpriteDrawingTest, TheDefaultMaterialIsLoadedWhenGraphicsStartUpCompletes)
{
    // Both are static so that the loader, a lambda without captures, can reach them.
    static Material* s_Builtin;
    static std::string s_Asked;
    s_Builtin = ProduceObject<Material>(0, kMemBaseObjectId);
    m_Made.push_back(s_Builtin);
    SpriteRenderer::SetBuiltinMaterialLoader([](const char* name) {
        s_Asked = name;
        return s_Builtin;
    });
    // This only hooks the load to the graphics start-up callback; a reset before that callback
    // runs still leaves the renderer without a material.
    SpriteRenderer::InitializeClass();
    m_Renderer->SmartReset();
    EXPECT_EQ(0, m_Renderer->GetMaterial(0).GetInstanceID());

    GetGlobalCallbacks().afterGraphicsInitialized.Invoke();
    EXPECT_EQ("Sprites-Default.mat", s_Asked);
    ASSERT_EQ(s_Builtin, SpriteRenderer::GetDefaultSpriteMaterial());
    // The reset is repeated so that the renderer takes up the default that now exists.
    m_Renderer->SmartReset();
    EXPECT_EQ(1, m_Renderer->GetMaterialCount());
    EXPECT_EQ(s_Builtin->GetInstanceID(), m_Renderer->GetMaterial(0).GetInstanceID());

    // The default and the start-up hook are global, so they are removed before the fixture
    // destroys the material that the default points to.
    SpriteRenderer::CleanupClass();
    SpriteRenderer::SetBuiltinMaterialLoader(nullptr);
    EXPECT_EQ(nullptr, SpriteRenderer::GetDefaultSpriteMaterial());
    // The clean-up took the loader off the start-up list.
    GetGlobalCallbacks().afterGraphicsInitialized.Invoke();
    EXPECT_EQ(nullptr, SpriteRenderer::GetDefaultSpriteMaterial());
}

TEST_F(SpriteDrawingTest, SpriteCurvesSwapTheRenderersSprite)
{
    KinetraAnimation animation;
    // The animation module must be installed before the binding is initialised, since the binding
    // is then looked up in this very object.
    SetIAnimation(&animation);
    InitializeSpriteRendererAnimationBinding();
    IAnimationBinding* binding =
        animation.FindBinding(SpriteRenderer::kClassID, SpriteRendererAnimationBinding::kBindingType);
    ASSERT_NE(nullptr, binding);

    GenericBinding generic;
    // 99 is a marker: a successful parse has to replace it with 0.
    generic.attribute = 99;
    // A match needs both the name and the object-reference flag. The first call lacks the flag and
    // the second has the wrong name.
    EXPECT_FALSE(binding->ParseAttribute("m_Sprite", 0, generic));
    EXPECT_FALSE(binding->ParseAttribute("m_Color", kAnimationCurveIsPPtr, generic));
    ASSERT_TRUE(binding->ParseAttribute("m_Sprite", kAnimationCurveIsPPtr, generic));
    EXPECT_EQ(0u, generic.attribute);

    SpriteRenderer& renderer = MakeSpriteRenderer(6);
    BoundProperty bound;
    bound.valueHandle = 5;
    bound.targetObject = &renderer;
    EXPECT_EQ(Sprite::kClassID, binding->BindValue(renderer, generic, bound));
    // Binding reports the value type through its return value and must leave the caller's handle
    // as it was.
    EXPECT_EQ(5u, bound.valueHandle);
    EXPECT_EQ(renderer.GetSpriteInstanceID(), binding->GetPPtrValue(bound));
    // The new sprite belongs to the base fixture, so the change is seen through the renderer named
    // in targetObject.
    binding->SetPPtrValue(bound, m_Sprite->GetInstanceID());
    EXPECT_EQ(m_Sprite->GetInstanceID(), renderer.GetSpriteInstanceID());
    // The curve carries object references, so the float reading is a plain 0.
    EXPECT_EQ(0.0f, binding->GetFloatValue(bound));
    EXPECT_EQ("", binding->CurveAttributeToSerializedPropertyPath(generic));
    EXPECT_EQ("", binding->SerializedPropertyPathToCurveAttribute(renderer, "m_Sprite"));

    CleanupSpriteRendererAnimationBinding();
    // The animation is a local variable, so the global pointer to it is cleared before it goes out
    // of scope.
    SetIAnimation(nullptr);
}
}  // namespace
