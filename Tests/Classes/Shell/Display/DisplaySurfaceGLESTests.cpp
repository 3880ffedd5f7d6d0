// The OpenGL ES display surfaces on llvmpipe: which framebuffer the engine
// draws into for each shape of the record, the copy of a smaller target with
// linear filtering, the multisample resolve, depth buffers, the texture
// cache's objects, screenshots sized from the surface, and the shell's
// assertion and error texts.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/Shell/Display/TextureCache.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Tests/Classes/Shell/Display/DisplayTestSupport.h"
#include "Tests/Runtime/GfxDevice/opengles/Recording/GLCallRecorder.h"

namespace
{
// Builds display surface records of chosen shapes on a real OpenGL ES context and checks both the
// objects made and the pixels that reach the screen. A record is made with its system size, target
// size and sample count, then created, drawn into as the engine would, prepared for presenting and
// destroyed. Preparing does the resolve, the copy to the screen and the screenshot, and presenting
// hands the frame over. Where the order or absence of GL calls matters, a recorder around the
// dispatch table captures them.
constexpr int kTolerance = 2;
const float kTeal[4] = {0.2f, 0.4f, 0.6f, 1.0f};
// The same teal in bytes: 0.2, 0.4 and 0.6 times 255 are exactly 51, 102 and 153. Nothing is
// rounded, so the tests can compare it with a tolerance of 0.
const Pixel kTealPixel{51, 102, 153, 255};

using DisplaySurfaceGLES = DisplayGLESTest;
}  // namespace

TEST_F(DisplaySurfaceGLES, OnESThreeMultisamplingIsDecidedByTheLevelNotTheAppleExtension)
{
    // Mesa lacks "GL_APPLE_framebuffer_multisample" and has GL_MAX_SAMPLES 4.
    const SurfaceCapabilitiesGLES& capabilities = GetSurfaceCapabilitiesGLES();
    // OpenGL ES 3.0 has multisampled renderbuffers, framebuffer invalidation and packed
    // depth-stencil in its core, so all three flags hold without any extension.
    EXPECT_TRUE(capabilities.multisample);
    EXPECT_TRUE(capabilities.discard);
    EXPECT_TRUE(capabilities.packedDepthStencil);
}

TEST_F(DisplaySurfaceGLES, ATargetOfTheSystemSizeDrawsStraightIntoTheSystemFramebufferAndPresentsWithoutCopy)
{
    MoxelDisplaySurfaceGLES record = MakeRecord(8, 6, 8, 6, 0);
    Create(record);
    EXPECT_NE(0u, record.systemFramebuffer);
    // With equal sizes and no samples neither a target nor a multisample framebuffer is needed, so
    // the engine's colour surface wraps the system framebuffer itself.
    EXPECT_EQ(0u, record.targetFramebuffer);
    EXPECT_EQ(0u, record.msaaFramebuffer);
    EXPECT_EQ(nullptr, record.systemColorBuffer);
    EXPECT_EQ(nullptr, record.systemDepthBuffer);
    ASSERT_NE(nullptr, record.engineColorSurface);
    EXPECT_EQ(record.systemFramebuffer, record.engineColorSurface->framebuffer);
    EXPECT_EQ(static_cast<int>(record.depthRenderbuffer), Attachment(record.systemFramebuffer, GL_DEPTH_ATTACHMENT));

    EngineDrawsClear(record, kTeal);
    {
        // The recorder starts after the engine's clear, so that only the calls of the two present
        // steps are counted.
        GLCallRecorder recorder(Dispatch());
        PreparePresentGLES(&record);
        PresentGLES(&record);
        EXPECT_EQ(0, recorder.CountOf("glBlitFramebuffer")) << recorder.Text();
        EXPECT_EQ(0, recorder.CountOf("glDrawElements")) << "no copy to the screen";
    }
    ExpectPixelNear(kTealPixel, ReadPixel(record.systemFramebuffer, 4, 3), 0, "the engine's frame");
    Destroy(record);
}

TEST_F(DisplaySurfaceGLES, ASmallerTargetIsCopiedToTheScreenWithLinearFiltering)
{
    MoxelDisplaySurfaceGLES record = MakeRecord(4, 1, 2, 1, 0);
    Create(record);
    ASSERT_NE(0u, record.targetFramebuffer);
    EXPECT_EQ(record.targetFramebuffer, record.engineColorSurface->framebuffer);
    ASSERT_NE(nullptr, record.systemColorBuffer) << "system buffers exist whenever a target does";
    ASSERT_NE(nullptr, record.systemDepthBuffer);
    EXPECT_TRUE(record.systemDepthBuffer->IsPlaceholder());

    // The engine's frame: one black and one white texel.
    const uint8_t texels[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    // The texels are written straight into the target's texture, as a clear could not give two
    // different colours. The binding is put back to 0 before the present code runs.
    Dispatch().gl.glBindTexture(GL_TEXTURE_2D, record.targetColorTexture);
    Dispatch().gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    Dispatch().gl.glBindTexture(GL_TEXTURE_2D, 0);
    PreparePresentGLES(&record);

    // Pixel centres of the 4-wide screen fall at texel coordinates -0.25, 0.25, 0.75 and 1.25.
    const int expected[4] = {0, 64, 191, 255};
    // Pixel x samples at x / 2 - 0.25. At 0.25 the blend is a quarter white, 63.75 or about 64,
    // and at 0.75 it is 191.25 or about 191. The outer two lie beyond the texel centres and must
    // clamp to the edge; with repeat wrapping pixel 0 would mix in a quarter of the white texel
    // and also give 64.
    for (int x = 0; x < 4; ++x)
    {
        const Pixel pixel = ReadPixel(record.systemFramebuffer, x, 0);
        // The tolerance of 2 leaves room for the rounding of the driver's texture filter.
        EXPECT_NEAR(expected[x], pixel[0], kTolerance) << "screen pixel " << x;
    }
    Destroy(record);
}

TEST_F(DisplaySurfaceGLES, FourSamplesWithATargetResolveIntoTheTargetWhichIsCopiedToTheScreen)
{
    // An 8 × 6 screen with a 4 × 3 target and 4 samples needs both steps, a resolve and a scaled
    // copy.
    MoxelDisplaySurfaceGLES record = MakeRecord(8, 6, 4, 3, 4);
    Create(record);
    ASSERT_NE(0u, record.msaaFramebuffer);
    ASSERT_NE(0u, record.targetFramebuffer);
    EXPECT_EQ(record.msaaFramebuffer, record.engineColorSurface->framebuffer);
    // Depth belongs to the multisample framebuffer, because the attachments of one framebuffer
    // must agree in their sample count.
    EXPECT_EQ(static_cast<int>(record.depthRenderbuffer), Attachment(record.msaaFramebuffer, GL_DEPTH_ATTACHMENT));
    Dispatch().gl.glBindRenderbuffer(GL_RENDERBUFFER, record.msaaColorRenderbuffer);
    GLint samples = 0;
    // The query reads whichever renderbuffer is bound, hence the bind above. GL may grant more
    // samples than were asked for, but 4 is also this driver's maximum.
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
    EXPECT_EQ(4, samples);

    EngineDrawsClear(record, kTeal);
    {
        GLCallRecorder recorder(Dispatch());
        PreparePresentGLES(&record);
            // Only the two named calls are kept, in the order they were made. OpenGL ES requires
            // equal rectangles when it resolves samples in a blit, so the blit stays at 4 × 3 and
            // the draw does the scaling to 8 × 6.
            const std::vector<std::string> order = recorder.CallsTo({"glBlitFramebuffer", "glDrawElements"});
        ASSERT_EQ(2u, order.size()) << recorder.Text();
        EXPECT_EQ(GLCall("glBlitFramebuffer", 0, 0, 4, 3, 0, 0, 4, 3, GL_COLOR_BUFFER_BIT, GL_NEAREST), order[0])
            << "the resolve comes first";
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test that ignores the draw's arguments.
        EXPECT_EQ(0u, order[1].rfind("glDrawElements", 0)) << "then the copy to the screen";
        EXPECT_GE(recorder.CountOf("glInvalidateFramebuffer"), 3) << "depth and stencil, and colours once used";
    }
    ExpectPixelNear(kTealPixel, ReadPixel(record.targetFramebuffer, 1, 1), 0, "the resolved target");
    // Pixel (7, 5) is the far corner of the 8 × 6 screen, so the copy has to cover the whole of it
    // and not just the target's 4 × 3.
    ExpectPixelNear(kTealPixel, ReadPixel(record.systemFramebuffer, 7, 5), 0, "the screen");
    Destroy(record);
}

TEST_F(DisplaySurfaceGLES, DepthBuffersArePackedDepthStencilOrNoneAtAll)
{
    struct Case
    {
        const char* name;
        int noDepthStencil;
    };
    for (const Case& c : {Case{"depth and stencil", 0}, Case{"noDepthStencil", 1}})
    {
        MoxelDisplaySurfaceGLES record = MakeRecord(8, 6, 8, 6, 0);
        record.noDepthStencil = c.noDepthStencil;
        Create(record);
        if (c.noDepthStencil)
        {
            EXPECT_EQ(0u, record.depthRenderbuffer) << c.name;
            // Without depth the engine still gets a surface object it can pass around; it just has
            // no storage behind it.
            EXPECT_TRUE(record.engineDepthSurface->IsPlaceholder()) << "a storage-less depth surface";
            EXPECT_EQ(0, Attachment(record.systemFramebuffer, GL_DEPTH_ATTACHMENT)) << c.name;
        }
        else
        {
            EXPECT_EQ(kGLDepth24Stencil8, record.depthFormat) << c.name;
            // The stencil attachment names the same renderbuffer as depth, which shows that one
            // packed buffer serves both.
            EXPECT_EQ(static_cast<int>(record.depthRenderbuffer),
                      Attachment(record.systemFramebuffer, GL_STENCIL_ATTACHMENT))
                << c.name;
            EXPECT_FALSE(record.engineDepthSurface->IsPlaceholder()) << c.name;
        }
        Destroy(record);
    }
}

TEST_F(DisplaySurfaceGLES, SwitchingTheTextureCacheOffReleasesItsObjectsOnce)
{
    MoxelDisplaySurfaceGLES record = MakeRecord(8, 6, 8, 6, 0);
    record.useTextureCache = 1;
    Create(record);
    ASSERT_NE(nullptr, record.cvTextureCache) << "the target lives in a cache texture even at the system size";
    ASSERT_NE(nullptr, record.cvPixelBuffer);
    EXPECT_EQ(GetGLTextureFromCVTextureCache(record.cvTextureCacheTexture), record.targetColorTexture);
    // The counts cover live objects, so reading them before and after the switch shows whether
    // each one was released.
    const TextureCacheObjectCounts before = GetTextureCacheObjectCounts();
    EXPECT_EQ(1, before.caches);
    EXPECT_EQ(1, before.textures);
    EXPECT_EQ(1, before.pixelBuffers) << "the cache texture holds the record's buffer, not a copy";

    record.useTextureCache = 0;
    // The target is rebuilt first and the engine's buffers second, because the engine's colour
    // surface wraps whichever framebuffer the first step leaves in place.
    CreateTargetSurfaceGLES(&record);
    CreateEngineBuffersGLES(&record);
    const TextureCacheObjectCounts after = GetTextureCacheObjectCounts();
    EXPECT_EQ(0, after.caches);
    EXPECT_EQ(0, after.textures);
    EXPECT_EQ(0, after.pixelBuffers);
    EXPECT_EQ(nullptr, record.cvTextureCache);
    EXPECT_EQ(0u, record.targetFramebuffer) << "at the system size no target is left";
    DestroyTargetSurfaceGLES(&record);
    EXPECT_EQ(0, GetTextureCacheObjectCounts().pixelBuffers) << "a second release finds nothing to release";
    Destroy(record);
}

TEST_F(DisplaySurfaceGLES, ACacheThatCannotBeCreatedFallsBackToAPlainTexture)
{
    SetTextureCacheCreatable(false);
    // The target is smaller than the screen, so it is needed even when no cache can be made.
    MoxelDisplaySurfaceGLES record = MakeRecord(8, 6, 4, 3, 0);
    record.useTextureCache = 1;
    testing::internal::CaptureStdout();
    Create(record);
    // Fetching the text also ends the capture; until then everything printed to standard output is
    // held back.
    const std::string printed = testing::internal::GetCapturedStdout();
    // The switch is not part of the record, so it is put back here for the tests that follow.
    SetTextureCacheCreatable(true);
    EXPECT_NE(std::string::npos, printed.find("Error at CVOpenGLESTextureCacheCreate: ")) << printed;
    EXPECT_EQ(nullptr, record.cvTextureCache);
    EXPECT_NE(0u, record.targetColorTexture);
    EngineDrawsClear(record, kTeal);
    PreparePresentGLES(&record);
    ExpectPixelNear(kTealPixel, ReadPixel(record.systemFramebuffer, 2, 2), 0, "the plain target is copied");
    Destroy(record);
}

TEST_F(DisplaySurfaceGLES, TheScreenshotIsReadFromTheResolvedTargetAndCopiedOnlyWhereItFits)
{
    MoxelDisplaySurfaceGLES record = MakeRecord(8, 6, 4, 3, 4);
    record.allowScreenshot = 1;
    Create(record);
    EngineDrawsClear(record, kTeal);
    // A request larger than the surface: only the surface's 4 × 3 pixels arrive.
    std::vector<uint8_t> shot(16 * 16 * 4, 7);
    // The buffer is filled with 7 beforehand, a value that the teal frame contains in no channel,
    // so untouched bytes can be recognised.
    EngineRequestScreenshot(ScreenshotRequest{16, 16, shot.data(), shot.size()});
    PreparePresentGLES(&record);
    EXPECT_FALSE(EngineScreenshotPending());
    EXPECT_EQ(51, shot[0]);
    // Rows are 16 pixels apart as in the request, not 4 as in the surface. Row 2, column 3 is
    // pixel 35, and its blue byte is at 35 * 4 + 2 = 142.
    EXPECT_EQ(153, shot[(2 * 16 + 3) * 4 + 2]) << "the last surface pixel of row 2";
    EXPECT_EQ(7, shot[(2 * 16 + 4) * 4]) << "beyond the surface's width nothing is written";
    // Row 3 starts at pixel 48, byte 192, just below the surface's last row.
    EXPECT_EQ(7, shot[(3 * 16) * 4]) << "beyond its height neither";
    Destroy(record);
}

TEST_F(DisplaySurfaceGLES, AssertionAndErrorTexts)
{
    ShellRecording recording;
    MoxelDisplaySurfaceGLES record = MakeRecord(8, 6, 4, 3, 0);
    Create(record);
    RenderSurfaceBase* color = record.systemColorBuffer;
    // The colour buffer is taken out to fail the first assertion and put back afterwards, so that
    // destroying the record finds it again.
    record.systemColorBuffer = nullptr;
    PreparePresentGLES(&record);
    record.systemColorBuffer = color;
    // The selected API is switched under the running context: with Metal selected the two GLES
    // functions assert, and back on OpenGL ES the Metal one does.
    SetSelectedRenderingAPI(kRenderingAPIMetal);
    InitRenderingGLES();
    GetGLTextureFromCVTextureCache(nullptr);
    SetSelectedRenderingAPI(kRenderingAPIOpenGLES3);
    GetMetalTextureFromCVTextureCache(nullptr);
    EXPECT_EQ((std::vector<std::string>{"surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0",
                                        "api == apiOpenGLES2 || api == apiOpenGLES3",
                                        "MoxelSelectedRenderingAPI() != apiMetal",
                                        "MoxelSelectedRenderingAPI() == apiMetal"}),
              RecordedAssertions());

    // This is no valid capability, so GL records GL_INVALID_ENUM, 0x0500, and keeps it until the
    // error is next read.
    Dispatch().gl.glEnable(0xFFFF);
    testing::internal::CaptureStdout();
    CheckErrorGLES("Surface.cpp", 42);
    EXPECT_EQ("OpenGLES error 0x0500 in Surface.cpp:42\n", testing::internal::GetCapturedStdout());
    Destroy(record);
}

// An offscreen layer has no swap to hand its frame to the driver: it flushes
// instead, or the driver would queue every frame's commands.
TEST_F(DisplaySurfaceGLES, AWindowsLayerShowsTheFrameByCopyingItIntoTheWindowAnOffscreenOneFlushesIt)
{
    struct Case
    {
        DisplayLayerKind kind;
        int copies;
        int flushes;
    };
    for (const Case& c : {Case{DisplayLayerKind::kOffscreen, 0, 1}, Case{DisplayLayerKind::kWindow, 1, 0}})
    {
        MoxelDisplaySurfaceGLES record = MakeRecord(8, 6, 8, 6, 0);
        // The kind is set anew for each case before the surface is created, because the fixture's
        // layer is shared by both.
        m_Layer.kind = c.kind;
        Create(record);
        {
            GLCallRecorder recorder(Dispatch());
            PresentGLES(&record);
            const std::string copy =
                GLCall("glBlitFramebuffer", 0, 0, 8, 6, 0, 0, 8, 6, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            // The result says whether the exact call was seen, not how often, so the 1 in the
            // table means present.
            EXPECT_EQ(c.copies, recorder.Contains(copy) ? 1 : 0) << recorder.Text();
            EXPECT_EQ(c.flushes, recorder.Contains(GLCall("glFlush")) ? 1 : 0) << recorder.Text();
        }
        // A surfaceless context has no window framebuffer to copy into.
        Dispatch().gl.glGetError();
        // Reading the error above also clears it, so it is not left pending for the next case.
        Destroy(record);
    }
}
