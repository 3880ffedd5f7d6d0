// The sprite renderer over its sprite: the sprite's bounds as its own, the
// channels a pass draws it with, and the CPU fence a batched draw leaves in
// the sprite for its destruction to wait on.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Shaders/Properties/ShaderPropertyBlock.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
class FenceDevice : public GfxDeviceNull
{
public:
    int GetNextCPUFence() override { return 41; }
    void WaitOnCPUFence(int fence) override { waits.push_back(fence); }
    std::vector<int> waits;
};

class SpriteRendererTest : public testing::Test
{
protected:
    SpriteRendererTest() : m_Device(*LabelNewObject<FenceDevice>(kMemGfxDeviceId))
    {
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
        DestroySingleObject(m_Renderer);
        if (m_Sprite != nullptr)
            DestroySingleObject(m_Sprite);
        SetGfxDevice(nullptr);
    }

    FenceDevice& m_Device;
    Sprite* m_Sprite = nullptr;
    SpriteRenderer* m_Renderer = nullptr;
};

TEST_F(SpriteRendererTest, TheLocalBoundsAreTheSpritesOrNone)
{
    m_Renderer->UpdateLocalAABB();
    EXPECT_EQ(kZeroAABB.extents, m_Renderer->GetLocalAABB().extents);
    m_Sprite->SetRect(Rectf{0, 0, 200, 100});
    m_Renderer->SetSprite(m_Sprite->GetInstanceID());
    m_Renderer->UpdateLocalAABB();
    EXPECT_EQ(m_Sprite->GetBounds().extents, m_Renderer->GetLocalAABB().extents);
    EXPECT_EQ(Vector3f(1, 0.5f, 0.1f), m_Renderer->GetLocalAABB().extents);
}

TEST_F(SpriteRendererTest, ABatchedDrawLeavesTheNextFenceThatDestructionWaitsOn)
{
    EXPECT_EQ(0x0Du, SpriteRenderer::GetSpriteChannels(0x0Fu & ~0x02u));
    m_Renderer->SetSprite(m_Sprite->GetInstanceID());
    m_Renderer->RecordBatchedDraw();
    ASSERT_TRUE(m_Sprite->HasRenderFence());
    EXPECT_EQ(41u, m_Sprite->GetRenderFence());
    DestroySingleObject(m_Sprite);
    m_Sprite = nullptr;
    EXPECT_EQ(std::vector<int>{41}, m_Device.waits);
}

TEST_F(SpriteRendererTest, ASpriteWithoutTextureSetsNoTextureAndZeroTexelSize)
{
    const int mainTex = GetPropertyNameIndex("_MainTex");
    const int texelSize = GetPropertyNameIndex("_MainTex_TexelSize");
    ShaderPropertyBlock& block = m_Renderer->GetPropertyBlock();
    block.SetTexture(mainTex, 2, 77);
    const float stale[4] = {1, 2, 3, 4};
    block.SetVector(texelSize, stale);
    m_Renderer->SetSprite(m_Sprite->GetInstanceID());
    EXPECT_EQ(0, m_Renderer->GetPropertyBlock().GetTextureInstanceID(mainTex));
    ASSERT_NE(nullptr, m_Renderer->GetPropertyBlock().FindVector(texelSize));
    EXPECT_EQ(Vector4f(0, 0, 0, 0), *m_Renderer->GetPropertyBlock().FindVector(texelSize));
    EXPECT_EQ(m_Renderer->GetPropertyBlock().GetHash(),
              ShaderPropertyBlock(m_Renderer->GetPropertyBlock()).ComputeHash());

    // The same sprite again leaves the block alone.
    m_Renderer->GetPropertyBlock().SetVector(texelSize, stale);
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
    for (const Case& c :
         {Case{0, ColorRGBA32(128, 128, 128, 128)}, Case{kActiveColorSpaceLinear, ColorRGBA32(55, 55, 55, 128)}})
    {
        static int32_t s_Space;
        s_Space = c.colorSpace;
        SetActiveColorSpaceQuery([] { return s_Space; });
        const ColorRGBA32 color = m_Renderer->GetVertexColor();
        EXPECT_EQ(c.expected.r, color.r) << c.colorSpace;
        EXPECT_EQ(c.expected.g, color.g) << c.colorSpace;
        EXPECT_EQ(c.expected.b, color.b) << c.colorSpace;
        EXPECT_EQ(c.expected.a, color.a) << c.colorSpace;
    }
    SetActiveColorSpaceQuery(nullptr);
}

TEST_F(SpriteRendererTest, ANewRendererIsWhiteWithoutShadowsAndDrawsWithTransformType2)
{
    EXPECT_EQ(1.0f, m_Renderer->GetColor().r);
    EXPECT_EQ(1.0f, m_Renderer->GetColor().a);
    EXPECT_EQ(0, m_Renderer->GetCastShadows());
    EXPECT_FALSE(m_Renderer->GetReceiveShadows());
    m_Renderer->UpdateTransformInfo();
    EXPECT_EQ(2, m_Renderer->GetTransformType());
}
}  // namespace
