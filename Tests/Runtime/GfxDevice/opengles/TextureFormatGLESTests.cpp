// The engine's texture formats in their GL forms, judged against chosen
// capabilities: sRGB forms, sized or unsized alpha, compressed formats,
// minimum mip sizes, substitutes and the decompression warnings.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/opengles/GLEntryPoints.h"
#include "Runtime/GfxDevice/opengles/TextureFormatGLES.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Capabilities of an ES 3 context with every compressed family but PVRTC and ATC.
class TextureFormatGLESTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // GetDeviceCaps hands out one shared object by reference, so it is saved here and put back
        // in TearDown; starting from a blank one keeps the real context's abilities out of the
        // tests.
        m_Saved = GetDeviceCaps();
        DeviceCaps& caps = GetDeviceCaps();
        caps = DeviceCaps();
        caps.gles.hasSRGB = true;
        caps.gles.srgbFormat = GL_SRGB8;
        caps.gles.srgbAlphaFormat = GL_SRGB8_ALPHA8;
        caps.gles.etc1Format = GL_COMPRESSED_RGB8_ETC2;
        caps.gles.hasSizedInternalFormats = true;
        caps.gles.hasTextureStorage = true;
        caps.gles.halfFloatType = GL_HALF_FLOAT;
        // A format number missing from this list counts as unsupported, unless a test turns it on
        // itself.
        for (int format : {10, 11, 12, 34, 41, 42, 43, 44, 45, 46, 47})
            caps.textureFormatSupported[format] = true;
    }
    void TearDown() override { GetDeviceCaps() = m_Saved; }

    DeviceCaps m_Saved;
};
}  // namespace

TEST_F(TextureFormatGLESTest, SRGBFormsFollowTheContext)
{
    // A reference to the shared capabilities: each step changes them for the ones after it, so the
    // order of the blocks matters.
    DeviceCapsGLES& gles = GetDeviceCaps().gles;
    EXPECT_EQ(GL_SRGB8_ALPHA8, GetTextureInternalFormat(kTexFormatRGBA32, true));
    EXPECT_EQ(GL_RGBA8, GetTextureInternalFormat(kTexFormatRGBA32, false));
    // RGB24 with sRGB is GL_SRGB8, uploaded as RGB bytes.
    EXPECT_EQ(GL_SRGB8, GetTextureInternalFormat(kTexFormatRGB24, true));
    // The sized form needs a separate pixel format; the unsized GL_SRGB_EXT further down is its
    // own, since ES 2 wants both to be equal.
    EXPECT_EQ(GL_RGB, GetPixelFormatForInternalFormat(GL_SRGB8));
    EXPECT_EQ(GL_UNSIGNED_BYTE, GetTypeForInternalFormat(GL_SRGB8));
    // ES 2 with the sRGB extension: its unsized forms.
    gles.srgbFormat = GL_SRGB_EXT;
    gles.srgbAlphaFormat = GL_SRGB_ALPHA_EXT;
    EXPECT_EQ(GL_SRGB_ALPHA_EXT, GetTextureInternalFormat(kTexFormatRGBA32, true));
    EXPECT_EQ(GL_SRGB_EXT, GetTextureInternalFormat(kTexFormatRGB24, true));
    EXPECT_EQ(GL_SRGB_EXT, GetPixelFormatForInternalFormat(GL_SRGB_EXT));
    // Without sRGB support the linear forms.
    gles.hasSRGB = false;
    EXPECT_EQ(GL_RGBA8, GetTextureInternalFormat(kTexFormatRGBA32, true));
    EXPECT_EQ(GL_RGB8, GetTextureInternalFormat(kTexFormatRGB24, true));
    // DXT and PVRTC have their own sRGB switches.
    EXPECT_EQ(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GetTextureInternalFormat(kTexFormatDXT5, true));
    // hasSRGB is still false here, so these two switches alone bring the compressed sRGB forms in.
    gles.hasSRGBCompressedDXT = true;
    gles.hasSRGBCompressedPVRTC = true;
    EXPECT_EQ(GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, GetTextureInternalFormat(kTexFormatDXT5, true));
    EXPECT_EQ(GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT, GetTextureInternalFormat(kTexFormatPVRTC_RGB4, true));
    EXPECT_TRUE(IsCompressedInternalFormat(GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT));
    // The way back drops the sRGB part: the engine's format number is the same for both forms.
    EXPECT_EQ(kTexFormatPVRTC_RGBA2, GetTextureFormatForInternal(GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT));
}

TEST_F(TextureFormatGLESTest, Alpha8OnES3IsUnsizedAndNeverImmutable)
{
    // hasSizedAlphaLuminance is off, so Alpha8 gets the unsized GL_ALPHA. glTexStorage2D takes
    // sized formats only, so such a texture cannot have immutable storage.
    EXPECT_EQ(GL_ALPHA, GetTextureInternalFormat(kTexFormatAlpha8, false));
    EXPECT_FALSE(IsStorableInternalFormat(GL_ALPHA));
    EXPECT_FALSE(IsStorableInternalFormat(GL_LUMINANCE_ALPHA));
    EXPECT_TRUE(IsStorableInternalFormat(GL_RGBA8));
    GetDeviceCaps().gles.hasSizedAlphaLuminance = true;
    EXPECT_EQ(GL_ALPHA8_EXT, GetTextureInternalFormat(kTexFormatAlpha8, false));
    EXPECT_TRUE(IsStorableInternalFormat(GL_ALPHA8_EXT));
}

TEST_F(TextureFormatGLESTest, MinimumMipDimensions)
{
    struct Case
    {
        int dimension;
        uint32_t internalFormat;
        int minimum;
    };
    // The answer depends on both arguments: PVRTC 4bpp gives 8 for dimension 2 and 16 for
    // dimension 4, while 2bpp gives 16 already for dimension 2. The ASTC 8x8 row gives 4, not its
    // block size.
    const Case cases[] = {
        {2, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 8},   {4, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 16},
        {2, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 16},  {2, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 4},
        {2, GL_COMPRESSED_RGB8_ETC2, 4},              {2, GL_COMPRESSED_RGBA_ASTC_8x8_KHR, 4},
        {2, GL_RGBA8, 2},                             {3, GL_R16F, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.minimum, GetMinMipDimension(c.dimension, c.internalFormat)) << std::hex << c.internalFormat;
}

TEST_F(TextureFormatGLESTest, UnsupportedCompressedFormatsDecompressWithTheirFamilysWarning)
{
    // SetUp marked these three as supported; PVRTC and ATC need no line, being off already.
    DeviceCaps& caps = GetDeviceCaps();
    caps.textureFormatSupported[kTexFormatDXT5] = false;
    caps.textureFormatSupported[kTexFormatETC_RGB4] = false;
    caps.textureFormatSupported[kTexFormatETC2_RGB] = false;
    struct Case
    {
        int format;
        bool decompress;
        // Null means that no message at all may be logged. ETC2_RGB is decompressed and has null,
        // so a silent decompression is expected there.
        const char* warning;
    };
    const Case cases[] = {
        {kTexFormatDXT5, true, "WARNING: DXT texture format is not supported, decompressing texture\n"},
        {kTexFormatETC_RGB4, true, "WARNING: ETC texture format is not supported, decompressing texture\n"},
        {kTexFormatPVRTC_RGBA4, true, "WARNING: PVRTC texture format is not supported, decompressing texture\n"},
        {kTexFormatATC_RGB4, true, "WARNING: ATC texture format is not supported, decompressing texture\n"},
        {kTexFormatETC2_RGB, true, nullptr},
        {kTexFormatDXT1, false, nullptr},
        {kTexFormatRGBA32, false, nullptr},
    };
    for (const Case& c : cases)
    {
        // A capture per case, so that one case's messages don't reach the next.
        LogCapture log;
        EXPECT_EQ(c.decompress, NeedsDecompression(c.format)) << c.format;
        EXPECT_EQ(c.decompress ? kTexFormatRGBA32 : c.format, GetUploadFormat(c.format)) << c.format;
        // Taken after both calls: one warning is expected from the pair, so only one of them may
        // log it.
        const std::vector<std::string> messages = log.Messages();
        if (c.warning == nullptr)
            EXPECT_TRUE(messages.empty()) << c.format;
        else
            EXPECT_EQ(std::vector<std::string>{c.warning}, messages) << c.format;
    }
}

TEST_F(TextureFormatGLESTest, FormatsWithoutAGLFormAreSubstituted)
{
    struct Case
    {
        int format;
        bool supported;
        int upload;
    };
    // BGRA32 comes twice: it is replaced by RGBA32 only while unsupported. RGB565 stays itself
    // even when marked unsupported, so the flag alone does not cause a substitution.
    const Case cases[] = {
        {kTexFormatARGB4444, false, kTexFormatRGBA4444}, {kTexFormatARGB32, false, kTexFormatRGBA32},
        {kTexFormatBGRA32, false, kTexFormatRGBA32},     {kTexFormatBGRA32, true, kTexFormatBGRA32},
        {kTexFormatRGBAFloatUnnamed, false, kTexFormatRGBA32}, {kTexFormatRGB24Unnamed, false, kTexFormatRGB24},
        {kTexFormatRGB565, false, kTexFormatRGB565},
    };
    for (const Case& c : cases)
    {
        GetDeviceCaps().textureFormatSupported[c.format] = c.supported;
        EXPECT_EQ(c.upload, GetUploadFormat(c.format)) << c.format << (c.supported ? " supported" : "");
    }
}

TEST_F(TextureFormatGLESTest, ReverseLookupsAndCompressedTest)
{
    EXPECT_EQ(kTexFormatDXT1, GetTextureFormatForInternal(GL_COMPRESSED_SRGB_S3TC_DXT1_EXT));
    EXPECT_EQ(kTexFormatETC2_RGBA8, GetTextureFormatForInternal(GL_COMPRESSED_RGBA8_ETC2_EAC));
    // ASTC has no GL name without alpha, so the RGBA name leads to the RGB format; 12x12 is the
    // fifth after 4x4 in the engine's numbering.
    EXPECT_EQ(kTexFormatASTC_RGB_4x4 + 5, GetTextureFormatForInternal(GL_COMPRESSED_RGBA_ASTC_12x12_KHR));
    EXPECT_EQ(kTexFormatRGBA32, GetTextureFormatForInternal(GL_RGB10_A2));
    EXPECT_EQ(20, GetRenderTextureFormatForInternal(GL_BGRA8_EXT));
    EXPECT_EQ(0, GetRenderTextureFormatForInternal(GL_RGBA8));
    EXPECT_EQ(GL_R11F_G11F_B10F, GetRenderTextureInternalFormat(9));
    // 0 is the answer for a format number without a GL form.
    EXPECT_EQ(0u, GetRenderTextureInternalFormat(21));
    // The RGBA form of DXT1 is not one the engine makes: not compressed here.
    EXPECT_FALSE(IsCompressedInternalFormat(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT));
    EXPECT_TRUE(IsCompressedInternalFormat(GL_ETC1_RGB8_OES));
    // DXT5 stores 16 bytes per 4x4 block and sizes round up to whole blocks, so 3x3 takes one
    // block.
    EXPECT_EQ(16u, GetCompressedImageSize(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 3, 3));
}

TEST_F(TextureFormatGLESTest, DepthFormatsBySetting)
{
    DeviceCaps& caps = GetDeviceCaps();
    EXPECT_EQ(0u, GetDepthInternalFormat(kDepthBufferNone));
    EXPECT_EQ(GL_DEPTH_COMPONENT16, GetDepthInternalFormat(kDepthBuffer16));
    // Without 24-bit depth the request falls back to 16 bits.
    EXPECT_EQ(GL_DEPTH_COMPONENT16, GetDepthInternalFormat(kDepthBuffer24));
    caps.gles.hasDepth24 = true;
    EXPECT_EQ(GL_DEPTH_COMPONENT24, GetDepthInternalFormat(kDepthBuffer24));
    // hasDepth24 is still on, so this shows that the packed format with stencil comes first when
    // both are there.
    caps.hasRenderToPackedDepthStencil = true;
    EXPECT_EQ(GL_DEPTH24_STENCIL8, GetDepthInternalFormat(kDepthBuffer24));
}
