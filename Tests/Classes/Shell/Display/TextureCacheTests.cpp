// The texture-cache layer and video sampling on llvmpipe: frames uploaded
// from BGRA pixel buffers into GL textures, the previous frame's texture
// released with a flush, every object released once, and a cache that
// cannot be created yielding no texture.
#include <gtest/gtest.h>

#include "Classes/Shell/Display/TextureCache.h"
#include "Classes/Shell/Video/CMVideoSampling.h"
#include "Tests/Classes/Shell/Display/DisplayTestSupport.h"

namespace
{
using TextureCacheGLES = DisplayGLESTest;

// A 2 × 1 frame: blue, then red, in BGRA byte order.
PixelBuffer* BlueRedFrame()
{
    PixelBuffer* frame = CreatePixelBufferForTextureCache(2, 1);
    const uint8_t bgra[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    // Eight bytes fill the 2 × 1 frame exactly, at four bytes a pixel. std::copy does not check
    // the room at its destination, so a frame made smaller here would be overrun.
    std::copy(std::begin(bgra), std::end(bgra), frame->bgra.begin());
    return frame;
}
}  // namespace

// Samples one buffer twice and follows the object counts, so that both the pixels and the lifetime
// of a frame are checked. The steps depend on their order: the counts after the second sampling
// mean something because the first texture was still held before it.
TEST_F(TextureCacheGLES, ASampledFrameBecomesAnRGBATextureAndReplacesTheLastOne)
{
    CMVideoSampling sampling;
    CMVideoSamplingInitialize(&sampling);
    ASSERT_NE(nullptr, sampling.cvTextureCache);
    EXPECT_EQ(0, CMVideoSamplingLastSampledTexture(&sampling)) << "nothing sampled yet";

    PixelBuffer* frame = BlueRedFrame();
    SampleBuffer buffer{frame};
    int width = 0;
    int height = 0;
    const intptr_t texture = CMVideoSamplingSampleBuffer(&sampling, &buffer, &width, &height);
    ASSERT_NE(0, texture);
    EXPECT_EQ(2, width);
    EXPECT_EQ(1, height);
    EXPECT_EQ(texture, CMVideoSamplingLastSampledTexture(&sampling));
    EXPECT_FALSE(IsCVTextureFlipped(sampling.cvTextureCacheTexture));

    GLuint framebuffer = 0;
    Dispatch().gl.glGenFramebuffers(1, &framebuffer);
    Dispatch().BindFramebuffer(kGLDrawFramebuffer, framebuffer);
    // OpenGL ES has no call that reads a texture back directly, so the texture is attached to a
    // framebuffer and read through that.
    Dispatch().gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                         static_cast<GLuint>(texture), 0);
    // The bytes 255, 0, 0, 255 went in as blue, green, red, alpha and must come back as red 0,
    // green 0, blue 255, alpha 255. A frame uploaded without the swap would show red here and blue
    // at x = 1.
    ExpectPixelNear(Pixel{0, 0, 255, 255}, ReadPixel(framebuffer, 0, 0), 0, "blue");
    ExpectPixelNear(Pixel{255, 0, 0, 255}, ReadPixel(framebuffer, 1, 0), 0, "red");
    uint32_t name = framebuffer;
    Dispatch().DeleteFramebuffer(name);

    CMVideoSamplingSampleBuffer(&sampling, &buffer, &width, &height);
    EXPECT_EQ(1, sampling.cvTextureCache->flushes) << "the last frame's texture went with a flush";
    EXPECT_EQ(1, GetTextureCacheObjectCounts().textures);
    // The test gives up its own reference while the sampling still holds one, so the count stays
    // at 1 until the sampling is uninitialised below.
    ReleasePixelBuffer(frame);
    EXPECT_EQ(1, GetTextureCacheObjectCounts().pixelBuffers) << "the sampling keeps its frame";
    CMVideoSamplingUninitialize(&sampling);
    const TextureCacheObjectCounts counts = GetTextureCacheObjectCounts();
    EXPECT_EQ(0, counts.caches);
    EXPECT_EQ(0, counts.textures);
    EXPECT_EQ(0, counts.pixelBuffers);
}

// If the video path changed the binding on unit 0 behind the device's back, the device would take
// its own texture to be still bound and skip the next bind. The engine would then draw with the
// video frame.
TEST_F(TextureCacheGLES, TheEnginesBindAfterAVideoFrameReachesGL)
{
    // The engine binds its texture on unit 0, the cache remembering it.
    const TextureID engineTexture = GfxDevice::CreateTextureID();
    Device().SetTextureParams(engineTexture, kTextureDimension2D, kTextureFilterPoint, kTextureWrapClamp, 0, 0.0f,
                              false, kTextureColorSpaceLinear);
    // The engine's texture ID is not the GL name, so the name is read from the binding that
    // SetTextureParams leaves behind. It must be read before the sampling, which may bind another
    // texture.
    GLint engineName = 0;
    Dispatch().gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &engineName);
    ASSERT_NE(0, engineName);

    CMVideoSampling sampling;
    CMVideoSamplingInitialize(&sampling);
    PixelBuffer* frame = BlueRedFrame();
    SampleBuffer buffer{frame};
    int width = 0;
    int height = 0;
    ASSERT_NE(0, CMVideoSamplingSampleBuffer(&sampling, &buffer, &width, &height));

    Device().SetTexture(kShaderStageFragment, 0, 0, engineTexture, kTextureDimension2D, 0.0f);
    GLint bound = 0;
    Dispatch().gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(engineName, bound) << "the video path's binds went past the state cache";

    ReleasePixelBuffer(frame);
    CMVideoSamplingUninitialize(&sampling);
    Device().DeleteTexture(engineTexture);
}

TEST_F(TextureCacheGLES, WithoutACacheVideoFramesYieldNoTexture)
{
    // This switch outlives the test, so it is turned on again below, before the results are
    // checked.
    SetTextureCacheCreatable(false);
    CMVideoSampling sampling;
    // The capture spans both calls because two messages are expected, one for the cache and one
    // for the texture.
    testing::internal::CaptureStdout();
    CMVideoSamplingInitialize(&sampling);
    PixelBuffer* frame = BlueRedFrame();
    SampleBuffer buffer{frame};
    int width = 0;
    int height = 0;
    EXPECT_EQ(0, CMVideoSamplingSampleBuffer(&sampling, &buffer, &width, &height));
    const std::string printed = testing::internal::GetCapturedStdout();
    SetTextureCacheCreatable(true);
    EXPECT_NE(std::string::npos, printed.find("Error at CVOpenGLESTextureCacheCreate: -6660")) << printed;
    EXPECT_NE(std::string::npos, printed.find("Error at CVOpenGLESTextureCacheCreateTextureFromImage: -6660"));
    EXPECT_EQ(2, width) << "the frame's size is still reported";
    ReleasePixelBuffer(frame);
    CMVideoSamplingUninitialize(&sampling);
    // The failed sampling must not hold on to the frame: once the test and the sampling have let
    // go, no pixel buffer is left.
    EXPECT_EQ(0, GetTextureCacheObjectCounts().pixelBuffers);
}

TEST_F(TextureCacheGLES, PixelBuffersOfNoSizeOrAnOverflowingSizeAreNotMade)
{
    EXPECT_EQ(nullptr, CreatePixelBufferForTextureCache(0, 4));
    // The product of these sides and four bytes a pixel is nearly 2^66, beyond even 64 bits. A
    // size computed without a check would wrap to a small allocation.
    EXPECT_EQ(nullptr, CreatePixelBufferForTextureCache(0xFFFFFFFFu, 0xFFFFFFFFu));
    PixelBuffer* buffer = CreatePixelBufferForTextureCache(3, 2);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(kPixelFormat32BGRA, buffer->pixelFormat);
    // 3 × 2 pixels at 4 bytes make 24, so the rows carry no padding.
    EXPECT_EQ(24u, buffer->bgra.size());
    ReleasePixelBuffer(buffer);
}
