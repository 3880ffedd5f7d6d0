// A render texture's stored form: what it writes reads back into another,
// and stored colour and depth formats outside their tables are corrected
// on load with an error naming the texture, and sizes no device takes
// saturate the byte count.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/Objects/ObjectTransferRunner.h"
#include "Tests/Runtime/Textures/TextureTestDevice.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The stored fields written by hand, so a test can store what no setter takes.
struct StoredRenderTexture
{
    // Carries the type name of the real class, so the hand-written fields are stored as a render
    // texture.
    static const char* GetTypeString() { return "RenderTexture"; }
    // Order and types have to match what RenderTexture reads, because the test feeds it these
    // bytes. A field moved or left out here would shift the ones after it.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(width, "m_Width");
        transfer.Transfer(height, "m_Height");
        transfer.Transfer(antiAliasing, "m_AntiAliasing");
        transfer.Transfer(depthFormat, "m_DepthFormat");
        transfer.Transfer(colorFormat, "m_ColorFormat");
        transfer.Transfer(mipMap, "m_MipMap");
        transfer.Transfer(generateMips, "m_GenerateMips");
        transfer.Transfer(srgb, "m_SRGB");
        // Three bools in a row leave the position unaligned, so padding goes in before the
        // settings.
        transfer.Align();
        transfer.Transfer(settings, "m_TextureSettings");
    }

    std::string name = "Mirror";
    // Width and height differ, so a swap of the two on reading would show.
    int32_t width = 128, height = 64, antiAliasing = 2, depthFormat = 1, colorFormat = 2;
    bool mipMap = true, generateMips = false, srgb = false;
    GLTextureSettings settings;
};

class RenderTextureStoredForm : public TextureTestFixture
{
protected:
    RenderTextureStoredForm()
    {
        static const bool registered = (RegisterClassCallbacksOf<RenderTexture>(), true);
        (void)registered;
        Object::RunClassRegistration();
    }
};
}  // namespace

TEST_F(RenderTextureStoredForm, TheStoredFieldsReadBackInTheirOrder)
{
    StoredRenderTexture stored;
    stored.settings.m_WrapMode = 1;
    RenderTexture& texture = MakeTexture<RenderTexture>();
    const StoredReadResult result = ReadStored(texture, WriteStored(stored));
    EXPECT_FALSE(result.corrupted);
    // Stopping exactly at the end shows that the reader consumed neither more nor less than was
    // written.
    EXPECT_TRUE(result.atEnd);
    texture.AwakeFromLoad(0);
    EXPECT_STREQ("Mirror", texture.GetName());
    EXPECT_EQ(128, texture.GetWidth());
    EXPECT_EQ(64, texture.GetHeight());
    EXPECT_EQ(2, texture.GetAntiAliasing());
    EXPECT_EQ(1, texture.GetDepthFormat());
    EXPECT_EQ(2, texture.GetColorFormat());
    EXPECT_TRUE(texture.GetMipMap());
    EXPECT_FALSE(texture.GetGenerateMips());
    EXPECT_EQ(1, texture.GetWrapMode());

    RenderTexture& copy = MakeTexture<RenderTexture>();
    ReadStored(copy, WriteStored(texture));
    // Comparing the stored bytes also covers fields that have no getter check above.
    EXPECT_EQ(WriteStored(texture), WriteStored(copy));
}

TEST_F(RenderTextureStoredForm, FormatsOutsideTheirTablesAreCorrectedWithTheTexturesName)
{
    StoredRenderTexture stored;
    // The values here and below lie outside what a texture accepts: colour format 40 falls back to
    // 0, depth format 7 becomes 2, 64 samples become 8 and the width of -3 becomes 1.
    stored.colorFormat = 40;
    stored.depthFormat = 7;
    stored.antiAliasing = 64;
    stored.width = -3;
    RenderTexture& texture = MakeTexture<RenderTexture>();
    ReadStored(texture, WriteStored(stored));
    // Capturing starts after the read, so the errors counted below come from the awake alone.
    LogCapture log;
    texture.AwakeFromLoad(0);
    EXPECT_EQ(0, texture.GetColorFormat());
    EXPECT_EQ(2, texture.GetDepthFormat());
    EXPECT_EQ(8, texture.GetAntiAliasing());
    EXPECT_EQ(1, texture.GetWidth());
    EXPECT_EQ(1u, log.Count("'Mirror' has an invalid color format"));
    EXPECT_EQ(1u, log.Count("'Mirror' has an invalid depth format"));
}

TEST_F(RenderTextureStoredForm, HugeStoredSizesSaturateTheByteCount)
{
    StoredRenderTexture stored;
    // 2147483647 squared is about 4.6e18, still under the INT64_MAX of about 9.2e18. The factor of
    // 8 samples alone carries the product past it, so the count has to stop at the limit instead
    // of wrapping round.
    stored.width = 2147483647;
    stored.height = 2147483647;
    stored.colorFormat = 11;
    stored.antiAliasing = 8;
    RenderTexture& texture = MakeTexture<RenderTexture>();
    ReadStored(texture, WriteStored(stored));
    texture.AwakeFromLoad(0);
    EXPECT_EQ(INT64_MAX, texture.GetRuntimeMemorySize());
    // The static calculation gets its sizes directly, without a texture that could correct them
    // first, and must saturate as well.
    EXPECT_EQ(INT64_MAX, RenderTexture::GetSizeInBytes(2147483647, 2147483647, 1, 11, 2, 4, true));
}
