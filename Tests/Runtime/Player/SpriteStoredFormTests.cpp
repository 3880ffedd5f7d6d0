// The stored form of a sprite's geometry: written and read back, nothing is
// lost.
#include <gtest/gtest.h>

#include "Runtime/Textures/Sprite.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"

namespace
{
std::vector<uint8_t> WriteObject(Object& object)
{
    return WriteStoredWith([&](BinaryWriteTransfer& transfer) { object.VirtualTransferWrite(transfer); });
}

TEST(SpriteStoredForm, BorderAndRenderDataSurviveARoundTrip)
{
    Sprite written(kMemBaseObjectId, kCreateAndRegister);
    written.SetBorder(Vector4f(1.0f, 2.0f, 3.0f, 4.0f));
    SpriteRenderData renderData;
    renderData.m_TextureRect = Rectf{8.0f, 16.0f, 32.0f, 64.0f};
    renderData.m_TextureRectOffset = Vector2f(2.0f, 1.0f);
    renderData.m_SettingsRaw = SpriteRenderData::kPackingModeTight;
    written.SetRenderData(renderData);

    Sprite read(kMemBaseObjectId, kCreateAndRegister);
    const StoredReadResult result = ReadStored(read, WriteObject(written));
    EXPECT_FALSE(result.corrupted);
    EXPECT_TRUE(result.atEnd);
    EXPECT_EQ(4.0f, read.GetBorder().w);
    EXPECT_EQ(64.0f, read.GetRenderData().m_TextureRect.height);
    EXPECT_EQ(Vector2f(2.0f, 1.0f), read.GetRenderData().m_TextureRectOffset);
    EXPECT_TRUE(read.GetRenderData().IsPackedTight());
}
}  // namespace
