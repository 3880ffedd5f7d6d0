// The sprite renderer over its sprite: the sprite's bounds as its own, the
// channels a pass draws it with, and the CPU fence a batched draw leaves in
// the sprite for its destruction to wait on.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Renderers/SpriteRenderer.h"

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
}  // namespace
