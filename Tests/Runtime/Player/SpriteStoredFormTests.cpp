// The stored form of a sprite's geometry: written and read back, nothing is
// lost; vertices of the older layout bring their texture coordinates.
#include <gtest/gtest.h>

#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Textures/Sprite.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Serialize/ConvertingReadTestSupport.h"

namespace
{
std::vector<uint8_t> WriteObject(Object& object)
{
    // The virtual call lets this helper take any Object and still write the fields of its actual
    // class.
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
    // Reaching the end shows that the read consumed exactly what was written; a field handled in
    // one direction only would leave bytes over or run short.
    EXPECT_TRUE(result.atEnd);
    // The last component is checked because a shift anywhere earlier in the border would change
    // it.
    EXPECT_EQ(4.0f, read.GetBorder().w);
    EXPECT_EQ(64.0f, read.GetRenderData().m_TextureRect.height);
    EXPECT_EQ(Vector2f(2.0f, 1.0f), read.GetRenderData().m_TextureRectOffset);
    EXPECT_TRUE(read.GetRenderData().IsPackedTight());
}
}  // namespace

namespace
{
// A sprite as stored while its vertices still carried their texture
// coordinates (vertex version 1).
struct StoredSpriteVertexVersion1
{
    // Each stored struct gives the type name of the live class, so the old data is presented as
    // that class in another layout.
    static const char* GetTypeString() { return "SpriteVertex"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(pos, "pos", kMetaCompoundMathType);
        transfer.Transfer(uv, "uv", kMetaCompoundMathType);
    }
    Vector3f pos;
    Vector2f uv;
};

struct StoredSpriteRenderDataVersion1
{
    static const char* GetTypeString() { return "SpriteRenderData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(texture, "texture");
        transfer.Transfer(vertices, "vertices");
        transfer.Transfer(indices, "indices");
        // The indices are 16 bits wide, so three of them take 6 bytes and end off a four-byte
        // boundary; the padding comes before the floats that follow.
        transfer.Align();
        transfer.Transfer(textureRect, "textureRect");
        transfer.Transfer(textureRectOffset, "textureRectOffset", kMetaCompoundMathType);
        transfer.Transfer(settingsRaw, "settingsRaw");
        transfer.Transfer(uvTransform, "uvTransform", kMetaCompoundMathType);
    }
    PPtr<Texture2D> texture;
    std::vector<StoredSpriteVertexVersion1> vertices;
    std::vector<uint16_t> indices;
    Rectf textureRect;
    Vector2f textureRectOffset{0, 0};
    uint32_t settingsRaw = 0;
    // Scale 1 and offset 0 on both axes, so positions pass through unchanged when the coordinates
    // are computed.
    Vector4f uvTransform{1, 0, 1, 0};
};

struct StoredSpriteVersion1
{
    static const char* GetTypeString() { return "Sprite"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The order of these calls is the order of the stored bytes, so moving one changes the
        // layout under test.
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(rect, "m_Rect");
        transfer.Transfer(offset, "m_Offset", kMetaCompoundMathType);
        transfer.Transfer(border, "m_Border", kMetaCompoundMathType);
        transfer.Transfer(pixelsToUnits, "m_PixelsToUnits");
        transfer.Transfer(extrude, "m_Extrude");
        transfer.Transfer(renderData, "m_RD");
        transfer.Align();
    }
    std::string name = "tag";
    Rectf rect{0, 0, 32, 16};
    Vector2f offset{0, 0};
    Vector4f border{0, 0, 0, 0};
    float pixelsToUnits = 100;
    uint32_t extrude = 3;
    StoredSpriteRenderDataVersion1 renderData;
};

using SpriteVersion1Read = InstalledConvertersBothOrders;

TEST_P(SpriteVersion1Read, StoredVertexUVsLoadAndTheAwakeReplacesThem)
{
    StoredSpriteVersion1 old;
    // The stored coordinates deliberately differ from those the positions would give: vertex 0
    // holds (0.9, 0.8) here but comes to (0.25, 0.25) after the awake, so the two sources can't be
    // confused.
    old.renderData.vertices = {{{64, 32, 0}, {0.9f, 0.8f}}, {{0, 0, 0}, {0.1f, 0.2f}}, {{64, 0, 0}, {0.3f, 0.4f}}};
    old.renderData.indices = {0, 1, 2};
    Sprite sprite(kMemBaseObjectId, kCreateAndRegister);
    EXPECT_FALSE(Convert(old, sprite, BigEndian()).outOfBounds);
    // A reference, not a copy, so the checks after AwakeFromLoad see the recomputed vertices.
    const SpriteRenderData& data = sprite.GetRenderData();
    ASSERT_EQ(3u, data.m_Vertices.size());
    EXPECT_EQ(Vector2f(0.9f, 0.8f), data.m_Vertices[0].uv);
    EXPECT_EQ(Vector3f(64, 0, 0), data.m_Vertices[2].pos);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), data.m_Indices);
    EXPECT_EQ(3u, sprite.GetExtrude());
    EXPECT_EQ(32.0f, sprite.GetRect().width);

    // The test runs once per byte order, and the static keeps the registration to one run per
    // process. It has to come before the texture is produced.
    static const bool registered = (RegisterClassCallbacksOf<Texture2D>(), Object::RunClassRegistration(), true);
    (void)registered;
    Texture2D& texture = *ProduceObject<Texture2D>(0, kMemTextureId);
    ASSERT_TRUE(texture.InitTexture(256, 128, kTexFormatRGBA32, 0, 1, 0));
    sprite.GetRenderData().m_Texture.SetInstanceID(texture.GetInstanceID());
    ASSERT_EQ(&texture, sprite.GetTexture());
    ASSERT_EQ(256, texture.GetGLWidth());
    // The converted coordinates are still marked dirty although they were loaded, which is why the
    // awake replaces them.
    ASSERT_TRUE(data.m_UVsDirty);
    sprite.AwakeFromLoad(0);
    // Vertex 0 lies at (64, 32) on a 256 by 128 texture: 64/256 and 32/128 are both 0.25.
    EXPECT_EQ(Vector2f(0.25f, 0.25f), data.m_Vertices[0].uv);
    // The sprite refers to the texture by instance ID only, so the test destroys it itself.
    DestroySingleObject(&texture);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, SpriteVersion1Read, testing::Bool());

TEST(SpriteStoredForm, TheMeshAndUVTransformSurviveARoundTrip)
{
    Sprite written(kMemBaseObjectId, kCreateAndRegister);
    written.SetExtrude(4);
    SpriteRenderData& data = written.GetRenderData();
    // Only the first vertex has nonzero coordinates; reading zero back from it proves that they
    // were not stored.
    data.m_Vertices = {SpriteVertex{{1, 2, 0}, {0.5f, 0.5f}}, SpriteVertex{{3, 4, 0}, {}}, SpriteVertex{{5, 6, 0}, {}}};
    // Descending order, so indices regenerated in sequence would not pass for the stored ones.
    data.m_Indices = {2, 1, 0};
    data.m_UVTransform = Vector4f(100, 16, 100, 8);

    Sprite read(kMemBaseObjectId, kCreateAndRegister);
    const StoredReadResult result = ReadStored(read, WriteObject(written));
    EXPECT_FALSE(result.corrupted);
    EXPECT_TRUE(result.atEnd);
    ASSERT_EQ(3u, read.GetRenderData().m_Vertices.size());
    EXPECT_EQ(Vector3f(5, 6, 0), read.GetRenderData().m_Vertices[2].pos);
    EXPECT_EQ(Vector2f(0, 0), read.GetRenderData().m_Vertices[0].uv) << "the current layout stores no uv";
    EXPECT_EQ((std::vector<uint16_t>{2, 1, 0}), read.GetRenderData().m_Indices);
    EXPECT_EQ(Vector4f(100, 16, 100, 8), read.GetRenderData().m_UVTransform);
    EXPECT_EQ(4u, read.GetExtrude());
    // With no coordinates in the data, the flag must be set after a read or the zeros would be
    // taken as final.
    EXPECT_TRUE(read.GetRenderData().m_UVsDirty);
}
}  // namespace
