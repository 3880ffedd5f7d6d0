// Render textures on the OpenGL ES device over Mesa: the ordered checks of
// creation (size, halving past the device's largest size, samples), the
// setters' refusals and corrections, device memory in 64 bits, loading's
// corrections, the active texture and releasing everything.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tests/Runtime/Textures/OnDevice/TextureClassesGLESTest.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Gives each test a render texture that is configured but not yet created, so that size, format
// and sample settings can still change. Create turns those settings into device surfaces, and
// SetActive does so too when that has not happened yet. The active texture is static state shared
// by all tests, so TearDown clears it while the device still exists and skips that when SetUp
// produced no device. Several tests also change the capability record first, to reach a limit
// without large allocations.
class RenderTextureGLESTest : public TextureClassesGLESTest
{
protected:
    void SetUp() override
    {
        static const bool registered = (RegisterClassCallbacksOf<RenderTexture>(), true);
        (void)registered;
        TextureClassesGLESTest::SetUp();
    }
    void TearDown() override
    {
        if (m_Device != nullptr)
            RenderTexture::SetActive(nullptr);
        TextureClassesGLESTest::TearDown();
    }
    RenderTexture& Make(int width, int height)
    {
        RenderTexture& texture = MakeTexture<RenderTexture>();
        texture.Reset();
        texture.AwakeFromLoad(4);
        // The size is set before any surface exists, because SetWidth refuses to resize a created
        // texture.
        texture.SetWidth(width);
        texture.SetHeight(height);
        return texture;
    }
};
}  // namespace

TEST_F(RenderTextureGLESTest, AnEmptySizeFailsAndActivatingItTargetsTheBackBuffer)
{
    RenderTexture& texture = Make(0, 256);
    {
        LogCapture log;
        EXPECT_FALSE(texture.Create());
        EXPECT_TRUE(log.Contains("RenderTexture.Create failed: width & height must be larger than 0"));
    }
    EXPECT_FALSE(texture.IsCreated());
    LogCapture log;
    // Activation reports success although the texture cannot be created. What tells the outcome is
    // the active texture, which is null, and the back buffer as target.
    EXPECT_TRUE(RenderTexture::SetActive(&texture));
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_EQ(m_Device->GetBackBufferColorSurface(), m_Device->GetActiveRenderColorSurface(0));
}

TEST_F(RenderTextureGLESTest, APowerOfTwoPastTheLargestSizeIsHalvedAndAnyOtherIsRefused)
{
    // Lowering the limit lets modest sizes run into it. 2048 halves once to 1024, and the
    // texture's own width and height change with its surface.
    GetDeviceCaps().maxRenderTextureSize = 1024;
    RenderTexture& halved = Make(2048, 2048);
    ASSERT_TRUE(halved.Create());
    EXPECT_EQ(1024, halved.GetWidth());
    EXPECT_EQ(1024, halved.GetHeight());
    EXPECT_EQ(1024, halved.GetColorSurface()->width);
    // One side over the limit is enough to refuse it: 1000 would fit, but 3000 does not and is not
    // a power of two.
    RenderTexture& tooLarge = Make(3000, 1000);
    LogCapture log;
    EXPECT_FALSE(tooLarge.Create());
    EXPECT_TRUE(log.Contains("RenderTexture.Create failed: requested size is too large."));
    EXPECT_FALSE(tooLarge.IsCreated());
}

TEST_F(RenderTextureGLESTest, EightSamplesBecomeWhatTheDeviceTakesAndCubesTakeOne)
{
    RenderTexture& flat = Make(64, 64);
    flat.SetAntiAliasing(8);
    ASSERT_TRUE(flat.Create());
    EXPECT_EQ(4, flat.GetColorSurface()->samples) << "Mesa's MAX_SAMPLES";
    // A multisampled surface cannot be sampled directly here, so a second surface with one sample
    // takes the resolved image. The cube below ends up with one sample and so needs none.
    ASSERT_NE(nullptr, flat.GetResolveSurface()) << "no multisampled render to texture on Mesa";
    EXPECT_EQ(1, flat.GetResolveSurface()->samples);

    RenderTexture& cube = Make(64, 64);
    cube.SetDimension(4);
    cube.SetAntiAliasing(8);
    ASSERT_TRUE(cube.Create());
    EXPECT_EQ(1, cube.GetColorSurface()->samples);
    EXPECT_EQ(nullptr, cube.GetResolveSurface());
}

TEST_F(RenderTextureGLESTest, SettersRefuseCreatedTexturesAndInvalidValues)
{
    RenderTexture& texture = Make(32, 32);
    {
        LogCapture log;
        // The plain default turns into a concrete format at once, while the HDR default is kept as
        // a marker until creation.
        texture.SetColorFormat(kRTFormatDefault);
        EXPECT_EQ(m_Device->GetDefaultRenderTextureFormat(), texture.GetColorFormat());
        texture.SetColorFormat(22);
        EXPECT_EQ(1u, log.Count("Invalid RenderTextureFormat!"));
        texture.SetColorFormat(kRTFormatDefaultHDR);
        EXPECT_EQ(kRTFormatDefaultHDR, texture.GetColorFormat()) << "resolved only at creation";
        // A plain format goes back in, so the Create below does not depend on the device's choice
        // for HDR.
        texture.SetColorFormat(0);
        texture.SetDepthFormat(3);
        EXPECT_EQ(1u, log.Count("Invalid DepthBufferFormat!"));
        EXPECT_EQ(2, texture.GetDepthFormat());
    }
    ASSERT_TRUE(texture.Create());
    LogCapture log;
    texture.SetAntiAliasing(1);
    EXPECT_TRUE(log.Entries().empty()) << "the same value says nothing";
    // 3 is never a valid count and 2 is, so each meets a different refusal. Both counts being
    // exactly one shows that the value is checked first and an invalid one goes no further.
    texture.SetAntiAliasing(3);
    EXPECT_EQ(1u, log.Count("Invalid antiAliasing value (must be 1, 2, 4 or 8)"));
    texture.SetAntiAliasing(2);
    EXPECT_EQ(1u, log.Count("Setting anti-aliasing of already created render texture is not supported!"));
    texture.SetWidth(64);
    EXPECT_EQ(1u, log.Count("Can't resize already created RenderTexture"));
    EXPECT_EQ(32, texture.GetWidth());
    EXPECT_EQ(1, texture.GetAntiAliasing());
}

TEST_F(RenderTextureGLESTest, ManualMipGenerationWithADepthBufferWarnsAndStaysAutomatic)
{
    RenderTexture& texture = Make(64, 64);
    texture.SetMipMap(true);
    // The depth buffer must be set before manual generation is asked for, because the setter
    // judges the request by the format held at that moment.
    texture.SetDepthFormat(1);
    LogCapture log;
    texture.SetGenerateMips(false);
    EXPECT_EQ(1u, log.Count("Mipmapped RenderTextures with manual mip generation can't have depth buffer"));
    EXPECT_TRUE(texture.GetGenerateMips());
}

TEST_F(RenderTextureGLESTest, SizesInBytesAreSixtyFourBitAndReturnToTheStatistic)
{
    GetDeviceCaps().hasMipMappedRenderTextures = true;
    // Colour and depth each take 256 * 256 * 4 = 262144 bytes, together 524288.
    EXPECT_EQ(524288, RenderTexture::GetSizeInBytes(256, 256, 1, 0, 2, 2, false));
    // The mip chain adds a third of the colour size, 262144 / 3 = 87381 rounded down. Depth has no
    // chain and stays as it was.
    EXPECT_EQ(262144 + 87381 + 262144, RenderTexture::GetSizeInBytes(256, 256, 1, 0, 2, 2, true));
    // An 8192-square float cube with depth: past 6 GiB.
    const int64_t big = RenderTexture::GetSizeInBytes(8192, 8192, 1, 11, 2, 4, false);
    // Colour counts six faces of 16 bytes a pixel, while depth counts once. The sum is 6710886400,
    // which a 32-bit result could not hold.
    EXPECT_EQ(int64_t{16} * 8192 * 8192 * 6 + int64_t{4} * 8192 * 8192, big);

    // The statistic may already include other textures, so only the change from here is compared.
    const int64_t before = m_Device->GetFrameStats().renderTextureBytes;
    RenderTexture& texture = Make(256, 256);
    ASSERT_TRUE(texture.Create());
    EXPECT_EQ(before + 524288, m_Device->GetFrameStats().renderTextureBytes);
    texture.Release();
    EXPECT_EQ(before, m_Device->GetFrameStats().renderTextureBytes);
}

TEST_F(RenderTextureGLESTest, LoadingClampsTheWrapOfANonPowerOfTwoSize)
{
    RenderTexture& texture = Make(300, 200);
    texture.SetWrapMode(0);
    // The setter accepts wrap 0 for any size. It is loading that checks 300 x 200 and changes the
    // mode to 1.
    texture.AwakeFromLoad(0);
    EXPECT_EQ(1, texture.GetWrapMode());
}

TEST_F(RenderTextureGLESTest, ReleasingTheActiveTextureSaysSoAndTargetsTheBackBuffer)
{
    RenderTexture& texture = Make(32, 32);
    // Create was not called, so activation must have made the surface that is compared below.
    ASSERT_TRUE(RenderTexture::SetActive(&texture));
    EXPECT_EQ(&texture, RenderTexture::GetActive());
    EXPECT_EQ(texture.GetColorSurface(), m_Device->GetActiveRenderColorSurface(0));
    const RectInt viewport = m_Device->GetViewport();
    EXPECT_EQ(32, viewport.width);
    EXPECT_EQ(32, viewport.height);
    LogCapture log;
    // Release has to take the texture off the device before its surfaces go, so the active texture
    // is null and the back buffer is the target afterwards.
    texture.Release();
    EXPECT_EQ(1u, log.Count("Releasing render texture that is set to be RenderTexture.active!"));
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_FALSE(texture.IsCreated());
}

TEST_F(RenderTextureGLESTest, ReleaseAllLeavesNoTextureCreated)
{
    RenderTexture& first = Make(16, 16);
    RenderTexture& second = Make(32, 16);
    ASSERT_TRUE(first.Create());
    // The second texture is created only through activation, so ReleaseAll must find textures made
    // either way and also clear the active one.
    ASSERT_TRUE(RenderTexture::SetActive(&second));
    RenderTexture::ReleaseAll();
    EXPECT_FALSE(first.IsCreated());
    EXPECT_FALSE(second.IsCreated());
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
}

// The temporary pool applies the settings of every texture it hands out,
// also of one its user never creates: no device texture may come of that,
// since only the release of created surfaces deletes one.
TEST_F(RenderTextureGLESTest, SettingsOfATextureNeverCreatedMakeNoDeviceTexture)
{
    RenderTexture& texture = Make(16, 16);
    texture.ApplySettings();
    EXPECT_FALSE(TextureIdMapContains(texture.GetTextureID()));
    ASSERT_TRUE(texture.Create());
    EXPECT_TRUE(TextureIdMapContains(texture.GetTextureID()));
    // Once the surfaces exist, applying settings again must not leave an ID mapping behind that
    // outlives Release.
    texture.ApplySettings();
    texture.Release();
    EXPECT_FALSE(TextureIdMapContains(texture.GetTextureID()));
}

TEST_F(RenderTextureGLESTest, FlippingTheUVsTurnsOnlyTheSignOfTheTexelHeight)
{
    RenderTexture& texture = Make(128, 256);
    ASSERT_FLOAT_EQ(1.0f / 256.0f, texture.GetTexelSizeY());
    texture.SetUVFlipped(false);
    EXPECT_FLOAT_EQ(-1.0f / 256.0f, texture.GetTexelSizeY());
    // Repeating the call shows that the flag sets the sign and does not toggle it: a toggle would
    // bring back +1/256 here.
    texture.SetUVFlipped(false);
    EXPECT_FLOAT_EQ(-1.0f / 256.0f, texture.GetTexelSizeY());
    texture.SetUVFlipped(true);
    EXPECT_FLOAT_EQ(1.0f / 256.0f, texture.GetTexelSizeY());
    EXPECT_FLOAT_EQ(1.0f / 128.0f, texture.GetTexelSizeX());
}
