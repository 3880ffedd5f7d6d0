// The GLES device's texture records: binding, lazy creation, sampling
// parameters, native textures and their owned mark, barriers after compute
// writes, resolves and render-target changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/TextureStorageGLES.h"
#include "Runtime/Images/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"
#include "Tests/Runtime/GfxDevice/opengles/TextureTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Index of the render texture format for which the tests below expect GL_RGBA8 storage.
constexpr int kRenderTextureRGBA32 = 0;

// Compute, and with it memory barriers, needs an ES 3.1 level.
class GfxDeviceGLESTexturesTest : public TextureGLESTestAt<kGLESLevel31>
{
protected:
    // A 4x4 RGBA32 texture with storage.
    TextureID MakeTexture()
    {
        // The ID alone has no GL texture behind it; the upload creates one. The caller deletes the
        // texture.
        const TextureID texture = GfxDevice::CreateTextureID();
        // 4 x 4 pixels of 4 bytes make 64 bytes, one mip level.
        const std::vector<uint8_t> pixels(4 * 4 * 4, 0x11);
        m_Device->UploadTexture2D(texture, kTextureDimension2D, pixels.data(), pixels.size(), 4, 4, kTexFormatRGBA32, 1,
                                  0, 0, kTextureColorSpaceLinear);
        return texture;
    }
    // What a dispatch writing the texture leaves behind: the write stamped
    // with the epoch after the binding's, which the dispatch's issue reaches.
    void MarkWrittenByCompute(TextureID texture)
    {
        // Imitates the dispatch's bookkeeping without running a shader. With the epoch at 5, the
        // texture is stamped 6 and the epoch then moves to 6. Stamping after the increment would
        // give 7, a write that seems not to have been issued yet. The texture must already have a
        // record, because FindTextureGLES returns null for an unknown ID.
        MemoryBarrierStateGLES& barriers = m_Device->GetMemoryBarriers();
        FindTextureGLES(texture)->writeEpoch = barriers.barrierEpoch + 1;
        ++barriers.barrierEpoch;
    }
};
}  // namespace

TEST_F(GfxDeviceGLESTexturesTest, BindingTheSameTextureTwiceReachesGLOnce)
{
    const TextureID texture = MakeTexture();
    // The first binding happens before the recorder starts, so what is recorded belongs to the
    // repeat alone.
    m_Device->SetTexture(kShaderStageFragment, 3, 3, texture, kTextureDimension2D, 0.0f);
    GLCallRecorder recorder(*m_Api);
    m_Device->SetTexture(kShaderStageFragment, 3, 3, texture, kTextureDimension2D, 0.0f);
    EXPECT_TRUE(recorder.CallsTo("glBindTexture").empty()) << recorder.Text();
    // No texture has this ID. The unit must then be bound to 0, or the draw would go on sampling
    // the texture bound before.
    m_Device->SetTexture(kShaderStageFragment, 3, 3, 987654, kTextureDimension2D, 0.0f);
    EXPECT_TRUE(recorder.Contains(GLCall("glBindTexture", GL_TEXTURE_2D, 0u))) << recorder.Text();
    m_Device->DeleteTexture(texture);
}

TEST_F(GfxDeviceGLESTexturesTest, TrilinearWithoutMipmapsSamplesBilinear)
{
    struct Case
    {
        bool mipmaps;
        GLenum minFilter;
    };
    // Trilinear is requested both times. Without mipmaps the device has to drop to GL_LINEAR,
    // because a filter that reads mip levels makes a texture without them incomplete, and sampling
    // it gives no usable colour.
    const Case cases[] = {{false, GL_LINEAR}, {true, GL_LINEAR_MIPMAP_LINEAR}};
    for (const Case& c : cases)
    {
        const TextureID texture = GfxDevice::CreateTextureID();
        GLCallRecorder recorder(*m_Api);
        m_Device->SetTextureParams(texture, kTextureDimension2D, kTextureFilterTrilinear, kTextureWrapRepeat, 0, 0.0f,
                                   c.mipmaps, kTextureColorSpaceLinear);
        EXPECT_TRUE(recorder.Contains(GLCall("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                                             static_cast<GLint>(c.minFilter))))
            << recorder.Text();
        // The ID was made before the recorder, so this also shows that CreateTextureID leaves the
        // GL texture to the first real use.
        EXPECT_EQ(1u, recorder.CallsTo("glGenTextures").size()) << "created at the first parameter set";
        m_Device->DeleteTexture(texture);
    }
}

// Follows three GL names through one texture ID: the engine's own, then two made outside.
// Replacing deletes a name if the engine made it; deleting the ID deletes whatever name it holds
// at that moment.
TEST_F(GfxDeviceGLESTexturesTest, RegisteredNamesReplaceOnlyWhatTheEngineMade)
{
    const TextureID texture = MakeTexture();
    const uint32_t engineMade = GLNameOf(texture);
    ASSERT_NE(0u, engineMade);
    GLuint outside[2] = {};
    // Made directly through GL, so the device knows nothing of these names until they are
    // registered.
    m_Api->gl.glGenTextures(2, outside);

    GLCallRecorder recorder(*m_Api);
    m_Device->RegisterNativeTexture(texture, outside[0]);
    EXPECT_EQ(1u, recorder.CallsTo("glDeleteTextures").size()) << "the engine's texture is deleted";
    EXPECT_EQ(outside[0], GLNameOf(texture));

    recorder.Clear();
    // outside[0] is replaced here but not deleted, which is why the test frees it by hand at the
    // end.
    m_Device->RegisterNativeTexture(texture, outside[1]);
    EXPECT_TRUE(recorder.CallsTo("glDeleteTextures").empty()) << "a registered texture belongs to its owner";

    m_Device->DeleteTexture(texture);
    // The name deleted here is outside[1], so the cleanup below must leave it out.
    EXPECT_EQ(1u, recorder.CallsTo("glDeleteTextures").size()) << "deleting the ID deletes the registered one";
    // The record goes along with the GL texture, and a later lookup of the ID finds nothing.
    EXPECT_EQ(nullptr, FindTextureGLES(texture));
    m_Api->gl.glDeleteTextures(1, &outside[0]);
}

TEST_F(GfxDeviceGLESTexturesTest, UploadsAfterAComputeWriteIssueOneTextureUpdateBarrier)
{
    // Two textures, because the barrier has to depend on the texture being uploaded and not on
    // some compute write having happened.
    const TextureID written = MakeTexture();
    const TextureID untouched = MakeTexture();
    const std::vector<uint8_t> pixels(4 * 4 * 4, 0x22);
    MarkWrittenByCompute(written);
    GLCallRecorder recorder(*m_Api);
    m_Device->UploadTexture2D(untouched, kTextureDimension2D, pixels.data(), pixels.size(), 4, 4, kTexFormatRGBA32, 1,
                              0, 0, kTextureColorSpaceLinear);
    // The epoch has moved on, but this texture's stamp is older than the write, so its upload
    // needs no barrier.
    EXPECT_TRUE(recorder.CallsTo("glMemoryBarrier").empty()) << recorder.Text();
    m_Device->UploadTexture2D(written, kTextureDimension2D, pixels.data(), pixels.size(), 4, 4, kTexFormatRGBA32, 1, 0,
                              0, kTextureColorSpaceLinear);
    // The barrier of the first upload already covers the write, so this second one must add none.
    m_Device->UploadTexture2D(written, kTextureDimension2D, pixels.data(), pixels.size(), 4, 4, kTexFormatRGBA32, 1, 0,
                              0, kTextureColorSpaceLinear);
    const std::vector<std::string> barriers = recorder.CallsTo("glMemoryBarrier");
    ASSERT_EQ(1u, barriers.size()) << recorder.Text();
    EXPECT_EQ(GLCall("glMemoryBarrier", static_cast<GLbitfield>(GL_TEXTURE_UPDATE_BARRIER_BIT)), barriers[0]);
    // The barrier comes before the data.
    const std::vector<std::string>& calls = recorder.Calls();
    // The search starts at the barrier. The upload to the untouched texture was recorded earlier
    // and can't be mistaken for the one that must follow.
    const auto barrier = std::find(calls.begin(), calls.end(), barriers[0]);
    // rfind with position 0 is a test for the beginning of the string. The bracket keeps longer
    // function names from matching.
    EXPECT_NE(calls.end(), std::find_if(barrier, calls.end(), [](const std::string& call) {
                  return call.rfind("glTexSubImage2D(", 0) == 0;
              }));
    m_Device->DeleteTexture(written);
    m_Device->DeleteTexture(untouched);
}

TEST_F(GfxDeviceGLESTexturesTest, BindingAComputeWrittenTextureQueuesATextureFetchBarrier)
{
    const TextureID texture = MakeTexture();
    MemoryBarrierStateGLES& barriers = m_Device->GetMemoryBarriers();
    // Binds the texture before the write, so that the later call repeats a binding the device
    // already has.
    m_Device->SetTexture(kShaderStageFragment, 0, 0, texture, kTextureDimension2D, 0.0f);
    EXPECT_EQ(0u, barriers.pendingBarriers);
    MarkWrittenByCompute(texture);
    GLCallRecorder recorder(*m_Api);
    // Same texture, same unit: the device may skip glBindTexture but must still look at the write
    // stamp. If the check sat behind the early exit, the shader could read old texels.
    m_Device->SetTexture(kShaderStageFragment, 0, 0, texture, kTextureDimension2D, 0.0f);
    // The pending field holds GL's own barrier bits, so several needs can be gathered and sent in
    // one call.
    EXPECT_EQ(static_cast<uint32_t>(GL_TEXTURE_FETCH_BARRIER_BIT), barriers.pendingBarriers);
    EXPECT_TRUE(recorder.CallsTo("glMemoryBarrier").empty()) << "left for the next draw";
    // Called by hand in place of a draw. It sends the gathered bits and clears them, so they
    // aren't sent twice.
    IssuePendingMemoryBarriers(*m_Api, barriers);
    EXPECT_EQ(0u, barriers.pendingBarriers);
    EXPECT_TRUE(recorder.Contains(GLCall("glMemoryBarrier", static_cast<GLbitfield>(GL_TEXTURE_FETCH_BARRIER_BIT))));
    m_Device->DeleteTexture(texture);
}

TEST_F(GfxDeviceGLESTexturesTest, ResolvesOfWrongSurfacesOnlyWarn)
{
    const TextureID colorTexture = GfxDevice::CreateTextureID();
    RenderSurfaceBase* color =
        m_Device->CreateRenderColorSurface(colorTexture, 8, 8, 1, 1, kTextureDimension2D, kRenderTextureRGBA32, 0);
    // Made with texture ID 0, so the depth surface has no texture behind it.
    RenderSurfaceBase* depth = m_Device->CreateRenderDepthSurface(0, 8, 8, 1, kTextureDimension2D, kDepthBuffer24, 0);
    ASSERT_NE(nullptr, color);
    ASSERT_NE(nullptr, depth);
    struct Case
    {
        RenderSurfaceBase* source;
        RenderSurfaceBase* destination;
        const char* warning;
    };
    // A depth surface on either side is refused first. The last pair passes that check and is
    // stopped by a later one, which says NULL although neither pointer is null.
    const Case cases[] = {{depth, color, "RenderTexture: Resolving non-color surfaces."},
                          {color, depth, "RenderTexture: Resolving non-color surfaces."},
                          {color, color, "RenderTexture: Resolving NULL buffers."}};
    for (const Case& c : cases)
    {
        LogCapture log;
        GLCallRecorder recorder(*m_Api);
        m_Device->ResolveColorSurface(c.source, c.destination);
        // Compares the whole list of messages, so a second warning for the same call fails too.
        EXPECT_EQ(std::vector<std::string>{c.warning}, log.Messages());
        EXPECT_TRUE(recorder.CallsTo("glBlitFramebuffer").empty()) << recorder.Text();
    }
    m_Device->DestroyRenderSurface(color);
    m_Device->DestroyRenderSurface(depth);
    m_Device->DeleteTexture(colorTexture);
}

TEST_F(GfxDeviceGLESTexturesTest, LoadAndStoreActionsAloneAreNoRenderTargetChange)
{
    const TextureID texture = GfxDevice::CreateTextureID();
    RenderSurfaceBase* color =
        m_Device->CreateRenderColorSurface(texture, 8, 8, 1, 1, kTextureDimension2D, kRenderTextureRGBA32, 0);
    RenderTargetSetup setup = SingleColorTargetSetup(color, nullptr);
    // Reset after the surface is created, so the counter starts at 0 for the two calls that
    // matter.
    m_Device->ResetFrameStats();
    m_Device->SetRenderTargets(setup);
    // The surfaces stay the same and just the actions differ. The first SetRenderTargets moves
    // away from the screen and counts 1; this second setup must leave it at 1.
    setup.colorLoadAction[0] = kSurfaceLoadUndefined;
    setup.colorStoreAction[0] = kSurfaceStoreDiscard;
    m_Device->SetRenderTargets(setup);
    EXPECT_EQ(1, m_Device->GetFrameStats().counters.renderTargetChanges);
    // The screen is bound again before the surface is destroyed, so the device isn't left with a
    // destroyed target. It comes after the counter is read because it is a change of target
    // itself.
    m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
    m_Device->DestroyRenderSurface(color);
    m_Device->DeleteTexture(texture);
}

// A mipped render target is drawn into down to its 1 x 1 level (a probe's
// convolution does), so its storage holds the whole chain.
TEST_F(GfxDeviceGLESTexturesTest, AMippedColourSurfaceTakesDrawsAtEveryLevel)
{
    const TextureID texture = GfxDevice::CreateTextureID();
    GLCallRecorder recorder(*m_Api);
    RenderSurfaceBase* color = m_Device->CreateRenderColorSurface(texture, 64, 64, 1, 1, kTextureDimension2D,
                                                                  kRenderTextureRGBA32, kSurfaceCreateMipmap);
    // The chain 64, 32, 16, 8, 4, 2, 1 has 7 levels. Storage from glTexStorage2D can't grow later,
    // so they must all be requested at creation.
    EXPECT_TRUE(recorder.Contains(GLCall("glTexStorage2D", GL_TEXTURE_2D, 7, GL_RGBA8, 64, 64))) << recorder.Text();
    LogCapture log;
    const float black[4] = {0, 0, 0, 1};
    for (int level = 0; level < 7; ++level)
    {
        RenderTargetSetup setup = SingleColorTargetSetup(color, nullptr);
        setup.mipLevel = level;
        m_Device->SetRenderTargets(setup);
        // A clear makes the driver use the attachment, so a level missing from the storage shows
        // as an error here.
        m_Device->Clear(kGfxClearColor, black, 1.0f, 0);
        // glGetError also resets the error it returns, so a failure is reported for the level that
        // caused it and not for the ones after.
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), m_Api->gl.glGetError()) << "level " << level;
    }
    // The capture has been open since before the loop, so this covers the framebuffers of all 7
    // levels.
    EXPECT_FALSE(log.Contains("framebuffer fail")) << log.Text();
    m_Device->SetRenderTargets(SingleColorTargetSetup(&GetDefaultColorSurface(), &GetDefaultDepthSurface()));
    m_Device->DestroyRenderSurface(color);
    m_Device->DeleteTexture(texture);
}

TEST_F(GfxDeviceGLESTexturesTest, ColourSurfacesGetTextureStorageAndDepthSurfacesRenderbuffers)
{
    const TextureID texture = GfxDevice::CreateTextureID();
    GLCallRecorder recorder(*m_Api);
    RenderSurfaceBase* color =
        m_Device->CreateRenderColorSurface(texture, 16, 8, 1, 1, kTextureDimension2D, kRenderTextureRGBA32, 0);
    RenderSurfaceBase* depth = m_Device->CreateRenderDepthSurface(0, 16, 8, 1, kTextureDimension2D, kDepthBuffer24, 0);
    // Without the mipmap flag the storage has a single level, whatever the size.
    EXPECT_TRUE(recorder.Contains(GLCall("glTexStorage2D", GL_TEXTURE_2D, 1, GL_RGBA8, 16, 8))) << recorder.Text();
    // A request for 24 depth bits gets a combined format with 8 stencil bits, so stencil is
    // available with it.
    EXPECT_EQ(GL_DEPTH24_STENCIL8, static_cast<GLenum>(depth->glFormat));
    EXPECT_NE(0u, depth->renderbuffer);
    // The inner expression is 0 exactly when the default HDR format is 2, so the check fails for
    // another format.
    EXPECT_EQ(0, m_Device->GetDefaultHDRRenderTextureFormat() == 2 ? 0 : 1) << "half-float targets exist on Mesa";
    m_Device->DestroyRenderSurface(color);
    m_Device->DestroyRenderSurface(depth);
    m_Device->DeleteTexture(texture);
}
