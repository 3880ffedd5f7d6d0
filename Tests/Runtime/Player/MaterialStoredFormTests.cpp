// The stored forms of the values scripts set on materials and of a sprite's
// geometry: written and read back, nothing is lost, and a material read back
// resolves its values by property ID again.
#include <gtest/gtest.h>

#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Textures/Sprite.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"

namespace
{
// Goes through the virtual write operation, so the same helper serves materials and sprites.
std::vector<uint8_t> WriteObject(Object& object)
{
    return WriteStoredWith([&](BinaryWriteTransfer& transfer) { object.VirtualTransferWrite(transfer); });
}

TEST(MaterialStoredForm, ColoursFloatsAndTextureScaleAndOffsetSurviveARoundTrip)
{
    const int color = GetPropertyNameIndex("_Color");
    const int cutoff = GetPropertyNameIndex("_Cutoff");
    const int mainTex = GetPropertyNameIndex("_MainTex");
    Material written(kMemBaseObjectId, kCreateAndRegister);
    // The values are exact binary fractions, so the comparisons below can ask for equality without
    // a tolerance. Blue alone is 0.25, so a channel read in the wrong place shows.
    written.SetColor(color, ColorRGBAf{1.0f, 0.5f, 0.25f, 1.0f});
    written.SetFloat(cutoff, 0.75f);
    written.SetTextureScale(mainTex, Vector2f(2.0f, 3.0f));
    written.SetTextureOffset(mainTex, Vector2f(0.5f, 0.25f));

    Material read(kMemBaseObjectId, kCreateAndRegister);
    const StoredReadResult result = ReadStored(read, WriteObject(written));
    EXPECT_FALSE(result.corrupted);
    // Reading has to use up exactly the bytes written. A field that one direction handles and the
    // other skips would leave bytes over or run short, even if the values checked below happened
    // to match.
    EXPECT_TRUE(result.atEnd);

    EXPECT_EQ(0.25f, read.GetColor(color).b);
    EXPECT_EQ(0.75f, read.GetFloat(cutoff));
    EXPECT_EQ(Vector2f(2.0f, 3.0f), read.GetTextureScale(mainTex));
    EXPECT_EQ(Vector2f(0.5f, 0.25f), read.GetTextureOffset(mainTex));
    // Looks in the property sheet as well as through the getter, by the same property ID. The
    // assertion stops the test before a null result is dereferenced.
    ASSERT_NE(nullptr, read.GetPropertySheet().FindFloat(cutoff));
    EXPECT_EQ(0.75f, *read.GetPropertySheet().FindFloat(cutoff));
}

TEST(SpriteStoredForm, BorderAndRenderDataSurviveARoundTrip)
{
    Sprite written(kMemBaseObjectId, kCreateAndRegister);
    // Four different values, so checking the last component also catches a border whose components
    // are shifted or swapped.
    written.SetBorder(Vector4f(1.0f, 2.0f, 3.0f, 4.0f));
    SpriteRenderData renderData;
    renderData.m_TextureRect = Rectf{8.0f, 16.0f, 32.0f, 64.0f};
    renderData.m_TextureRectOffset = Vector2f(2.0f, 1.0f);
    // Set as the raw settings value and checked through IsPackedTight, which ties the stored bits
    // to their meaning.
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
