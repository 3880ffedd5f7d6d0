// Procedural textures: placeholder, baked and computed uploads, pixel reads
// and the stored form's checks.
#include <gtest/gtest.h>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Runtime/Procedural/ProceduralFixture.h"
#include "Tests/Runtime/Renderers/StoredReadKinds.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using ProceduralTextureTest = ProceduralFixture;

// Takes the four values that describe a pixel buffer, so each case in a table fits on one line.
TextureParameters Parameters(int width, int height, int mips, int format)
{
    TextureParameters parameters;
    parameters.width = width;
    parameters.height = height;
    parameters.mipLevels = mips;
    parameters.textureFormat = format;
    return parameters;
}
}  // namespace

TEST_F(ProceduralTextureTest, WithoutBakedPixelsAnOpaqueBlueTexelShows)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    const TextureTestDevice::Upload* upload = LastUpload(texture);
    ASSERT_NE(upload, nullptr);
    // ARGB32 stores alpha first, so these bytes mean alpha 255, red 0, green 0, blue 255. Read as
    // RGBA they would be opaque red.
    EXPECT_EQ(upload->bytes, (std::vector<uint8_t>{0xFF, 0x00, 0x00, 0xFF}));
    EXPECT_EQ(upload->format, kTexFormatARGB32);
    EXPECT_EQ(upload->width, 1);
    EXPECT_EQ(texture.GetUploadState(), ProceduralTexture::kStatePlaceholder);
}

TEST_F(ProceduralTextureTest, BakedPixelsAreUploadedOnceAndDropped)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    const std::vector<uint8_t> pixels(2 * 2 * 4, 0x40);
    // SetBakedData only stores the pixels; AwakeFromLoad uploads them, so it has to come second.
    texture.SetBakedData(pixels, Parameters(2, 2, 1, kTexFormatRGBA32));
    texture.AwakeFromLoad(Material::kAwakeFromCode);
    EXPECT_EQ(texture.GetUploadState(), ProceduralTexture::kStateBaked);
    EXPECT_EQ(LastUpload(texture)->bytes, pixels);
    // The pixels are released once the device has them, while the uploaded parameters still tell
    // the size.
    EXPECT_TRUE(texture.GetBakedData().empty());
    EXPECT_EQ(texture.GetUploadedParameters().width, 2);
}

TEST_F(ProceduralTextureTest, BakedPixelsThatDoNotMatchTheirParametersAreDroppedWithAnError)
{
    struct Case
    {
        const char* what;
        size_t bytes;
        TextureParameters parameters;
    };
    // One 2x2 level of RGBA32 takes 2 * 2 * 4 = 16 bytes, and the match must be exact: 15 and 17
    // both fail. A 2x2 chain has two levels, 2x2 and 1x1, so three are too many.
    const Case cases[] = {
        {"short", 15, Parameters(2, 2, 1, kTexFormatRGBA32)},
        {"long", 17, Parameters(2, 2, 1, kTexFormatRGBA32)},
        {"no format", 16, Parameters(2, 2, 1, 999)},
        {"too wide", 16, Parameters(20000, 2, 1, kTexFormatRGBA32)},
        {"more levels than the chain", 16, Parameters(2, 2, 3, kTexFormatRGBA32)},
        {"no levels", 16, Parameters(2, 2, 0, kTexFormatRGBA32)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Made inside the loop so that each case starts with an empty log and the count of one
        // belongs to that case alone.
        LogCapture log;
        ProceduralTexture& texture = MakeTexture(kBlendOutput);
        texture.SetBakedData(std::vector<uint8_t>(c.bytes, 1), c.parameters);
        EXPECT_TRUE(texture.GetBakedData().empty());
        // The parameters are reset together with the pixels, so no size is left that describes an
        // empty buffer.
        EXPECT_EQ(texture.GetBakedParameters().width, 0);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].instanceID, texture.GetInstanceID());
        EXPECT_EQ(texture.GetUploadState(), ProceduralTexture::kStatePlaceholder);
    }
}

TEST_F(ProceduralTextureTest, SameSizedOutputUpdatesTheDeviceTextureInPlace)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput);
    texture.UpdateComputedFormat();
    // Three levels of 16, 4 and 1 texels at four bytes each, 84 bytes in all.
    std::vector<uint8_t> pixels(CalculateMipMapsSize(4, 4, kTexFormatRGBA32, 3), 7);
    SubstanceOutputData output;
    output.pixels = pixels.data();
    output.width = output.height = 4;
    output.mipCount = 0;
    // Writes the resolved level count back into the output, so the second upload below passes 3
    // and not 0.
    texture.UploadSubstanceOutput(output);
    EXPECT_EQ(output.mipCount, 3) << "0 stands for the full chain";
    // The first upload replaces the 1x1 placeholder and is made with different flags from the
    // second, whose size already matches.
    EXPECT_EQ(LastUpload(texture)->flags, 2u);
    const size_t deleted = m_Device.deleted.size();
    texture.UploadSubstanceOutput(output);
    EXPECT_EQ(LastUpload(texture)->flags, 0u);
    // The count of deleted textures stands still, which shows that the second upload did not drop
    // the device texture and make a new one.
    EXPECT_EQ(m_Device.deleted.size(), deleted);
    EXPECT_EQ(texture.GetUploadState(), ProceduralTexture::kStateComputed);
}

TEST_F(ProceduralTextureTest, PixelsOfACompressedOutputAskForRaw)
{
    ProceduralTexture& texture = MakeTexture(kBlendOutput, ProceduralTexture::kFormatCompressed);
    // The material is readable, so the compressed format is what makes the read fail and not a
    // missing permission to read.
    ProceduralMaterial& material = MakeMaterial(&MakeArchive(), {&texture}, ProceduralMaterial::kLoadingNothing,
                                                ProceduralMaterial::kFlagReadable);
    (void)material;
    texture.SetBakedData(std::vector<uint8_t>(16, 1), Parameters(2, 2, 1, kTexFormatRGBA32));
    LogCapture log;
    uint8_t pixels[16];
    EXPECT_FALSE(texture.GetPixels32(pixels));
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0],
              "Substance Rug should be set to RAW in order to use GetPixels32 on its texture outputs.");
}

TEST_F(ProceduralTextureTest, StoredFormOutsideTheFourFormatsReadsAsCompressed)
{
    // 7 and -1 come back as 0, while 1 survives, which shows that the check does not flatten valid
    // values.
    for (int format : {7, -1, 1})
    {
        SCOPED_TRACE(format);
        ProceduralTexture written(kMemBaseObjectId, kCreateAndRegister);
        written.SetFormat(format);
        // All eight bytes differ, so a swapped byte order or a lost upper half would change the
        // value.
        written.SetSubstanceTextureUID(0x0102030405060708ull);
        ExpectEveryReadKindGivesBack(written, [&](ProceduralTexture& read) {
            EXPECT_EQ(read.GetFormat(), format == 1 ? 1 : 0);
            EXPECT_EQ(read.GetSubstanceTextureUID(), 0x0102030405060708ull);
        });
    }
}
