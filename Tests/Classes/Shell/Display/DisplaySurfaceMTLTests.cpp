// The Metal display surfaces against recording Metal objects: formats with
// sRGB, where the multisample texture resolves, the drawable of each frame
// and what happens without one or without its texture.
#include <gtest/gtest.h>

#include "Classes/Shell/Display/DisplayManager.h"
#include "Classes/Shell/Display/DisplaySurfaceMTL.h"
#include "Classes/Shell/Display/SurfaceCapabilities.h"
#include "Classes/Shell/Display/TextureCache.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Classes/Shell/Video/CMVideoSampling.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/Camera/RenderManager.h"
#include "Tests/Classes/Shell/ListedCamera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tests/Classes/Shell/App/ShellTestSupport.h"
#include "Tests/Runtime/GfxDevice/metal/RecordingMetal.h"

namespace
{
RecordingMetalDevice* g_Device = nullptr;
RecordingMetalLayer* g_Layer = nullptr;
// Read when a layer is made, so a test has to set it before it creates its display. The set-up
// puts it back to drawables with a texture.
RecordingMetalLayer::Drawables g_Drawables = RecordingMetalLayer::Drawables::kWithTexture;

MetalDevice* ProvideDevice() { return g_Device; }

MetalLayer* MakeLayer(const DisplayView& view)
{
    // Keeps the latest layer only; each further view replaces the pointer.
    g_Layer = new RecordingMetalLayer();
    // The layer is sized in pixels, the view's bounds times its scale, so 8 × 6 points at scale 1
    // give 8 × 6.
    g_Layer->width = static_cast<uint32_t>(view.boundsWidth * view.contentScaleFactor);
    g_Layer->height = static_cast<uint32_t>(view.boundsHeight * view.contentScaleFactor);
    g_Layer->drawables = g_Drawables;
    return g_Layer;
}

// Render surfaces hold their native textures as integers, so pointers are converted before they
// are compared.
intptr_t Handle(const MetalTexture* texture) { return reinterpret_cast<intptr_t>(texture); }

class DisplaySurfaceMTL : public testing::Test
{
protected:
    void SetUp() override
    {
        // The device has to exist before the rendering API is chosen, as the provider registered
        // below returns this pointer.
        g_Device = new RecordingMetalDevice();
        g_Drawables = RecordingMetalLayer::Drawables::kWithTexture;
        ComputeOSVersionFlags("9.0");
        SetMetalDeviceProvider(&ProvideDevice);
        const int metal = kRenderingAPIMetal;
        ASSERT_EQ(kRenderingAPIMetal, ChooseRenderingAPI(&metal, 1));
        SetGfxDevice(LabelNewObject<GfxDeviceMetal>(kMemGfxDeviceId));
        CreateScreenManager();
        // The factory is in place before any test creates a view, so each layer is a recording
        // one.
        SetMetalLayerFactory(&MakeLayer);
        InitRenderingMTL();
    }
    void TearDown() override
    {
        // The displays go first, while the graphics device and screen manager they were made with
        // still exist. The test's own reference to the Metal device is given up last.
        ShellRecording::ResetDisplays();
        SetMetalLayerFactory(nullptr);
        ReleaseScreenManager();
        SetGfxDevice(nullptr);
        g_Device->Release();
    }

    // An external display of 8 × 6 pixels with its surface made for the parameters.
    MoxelDisplaySurfaceMTL& Display(int samples, int renderWidth, int renderHeight, int sRGB)
    {
        const int screen = ConnectHostScreen(8, 6, 1);
        DisplayConnection* display = DisplayManager::Instance().display(screen);
        // The surface is built on the view's layer, so the view has to come first.
        display->createView(true);
        RenderingSurfaceParams params;
        params.sampleCount = samples;
        // A render size of 0 stands for the system size, here 8 × 6, and then no separate target
        // is made unless the texture cache is used.
        params.renderWidth = renderWidth;
        params.renderHeight = renderHeight;
        params.sRGB = sRGB;
        display->recreateSurface(params);
        // The reference points at the surface the display owns, so it is good only as long as that
        // display keeps it.
        return *display->surfaceMTL();
    }

    // The cast holds because the set-up installs a Metal graphics device for each test.
    GfxDeviceMetal& Device() { return static_cast<GfxDeviceMetal&>(GetGfxDevice()); }

    ShellRecording m_Recording;
    RecordingMetalQueue m_Queue;
};
}  // namespace

TEST_F(DisplaySurfaceMTL, SRGBGivesFormat81ToTheLayerTheTargetAndTheMultisampleTexture)
{
    struct Case
    {
        int sRGB;
        uint32_t format;
    };
    for (const Case& c : {Case{1, kMetalPixelFormatBGRA8UnormSRGB}, Case{0, kMetalPixelFormatBGRA8Unorm}})
    {
        // Two samples and a 4 × 3 target on the 8 × 6 screen make both colour textures exist. Each
        // pass connects a new screen, so the cases do not share a surface.
        MoxelDisplaySurfaceMTL& surface = Display(2, 4, 3, c.sRGB);
        EXPECT_EQ(c.format, surface.colorFormat);
        // The format must agree in all three places, since Metal resolves only between textures of
        // the same pixel format.
        EXPECT_EQ(c.format, surface.layer->pixelFormat);
        ASSERT_NE(nullptr, surface.targetColorTexture);
        ASSERT_NE(nullptr, surface.targetMSAAColorTexture);
        EXPECT_EQ(c.format, surface.targetColorTexture->GetDescriptor().pixelFormat);
        EXPECT_EQ(c.format, surface.targetMSAAColorTexture->GetDescriptor().pixelFormat);
        EXPECT_EQ("targetColorRT", surface.targetColorTexture->GetLabel());
        EXPECT_EQ("targetAAColorRT", surface.targetMSAAColorTexture->GetLabel());
        EXPECT_EQ(static_cast<uint32_t>(kMetalTextureType2DMultisample),
                  surface.targetMSAAColorTexture->GetDescriptor().textureType);
        // Depth and stencil are two separate textures here, unlike the single packed buffer of the
        // OpenGL ES surfaces.
        EXPECT_EQ(kMetalPixelFormatDepth32Float, surface.depthTexture->GetDescriptor().pixelFormat);
        EXPECT_EQ(kMetalPixelFormatStencil8, surface.stencilTexture->GetDescriptor().pixelFormat);
        EXPECT_FALSE(surface.layer->framebufferOnly);
    }
}

TEST_F(DisplaySurfaceMTL, AtTheSystemSizeTheMultisampleTextureResolvesIntoEachFramesDrawable)
{
    MoxelDisplaySurfaceMTL& surface = Display(2, 0, 0, 0);
    EXPECT_EQ(nullptr, surface.targetColorTexture);
    EXPECT_EQ(nullptr, surface.systemColorBuffer) << "no copy to the screen";
    // Hands the queue to the graphics device; the command buffer checked further down comes from
    // it.
    Device().BeginFrameMetal(&m_Queue, surface.engineColorSurface, surface.engineDepthSurface);
    StartFrameMTL(&surface);
    ASSERT_NE(nullptr, surface.drawableTexture);
    EXPECT_EQ(Handle(surface.targetMSAAColorTexture), surface.engineColorSurface->nativeTexture);
    // The resolve goes straight into the drawable, whose texture changes from frame to frame. It
    // can therefore be filled in only once the frame has started.
    EXPECT_EQ(Handle(surface.drawableTexture), surface.engineColorSurface->secondaryTexture);
    PreparePresentMTL(&surface);
    PresentMTL(&surface);
    ASSERT_EQ(1u, m_Queue.buffers.size());
    EXPECT_EQ((std::vector<MetalDrawable*>{surface.drawable}), m_Queue.buffers[0]->presented);
    // The blit texture's width is set by a copy to the screen, so 0 shows that none took place.
    EXPECT_EQ(0, GetScreenManager().GetLowerResBlitTexture().width) << "nothing was copied";
    EndFrameMTL(&surface);
    // Both pointers are cleared at the end of the frame, so the next one has to fetch a drawable
    // of its own.
    EXPECT_EQ(nullptr, surface.drawable);
    EXPECT_EQ(nullptr, surface.drawableTexture);
}

TEST_F(DisplaySurfaceMTL, ASmallerTargetResolvesThereAndIsCopiedOntoTheDrawableFlipped)
{
    MoxelDisplaySurfaceMTL& surface = Display(4, 4, 3, 0);
    // These two handles are already right before the frame starts, because neither texture depends
    // on the drawable.
    EXPECT_EQ(Handle(surface.targetMSAAColorTexture), surface.engineColorSurface->nativeTexture);
    EXPECT_EQ(Handle(surface.targetColorTexture), surface.engineColorSurface->secondaryTexture);
    ASSERT_NE(nullptr, surface.systemColorBuffer);
    ASSERT_NE(nullptr, surface.systemDepthBuffer);
    StartFrameMTL(&surface);
    // Only the system colour buffer, the destination of the copy, is pointed at the new drawable.
    EXPECT_EQ(Handle(surface.drawableTexture), surface.systemColorBuffer->nativeTexture);
    PreparePresentMTL(&surface);
    const LowerResBlitTexture& blit = GetScreenManager().GetLowerResBlitTexture();
    EXPECT_EQ(4, blit.width);
    // The texel height is 1 / 3 for the 3 rows of the target, and its negative sign makes the copy
    // turn the image over.
    EXPECT_FLOAT_EQ(-1.0f / 3.0f, blit.texelSize[1]) << "Metal rows run top-down";
    EXPECT_EQ(1, CountCalls(RecordedShellCalls(), "onFrameResolved"));
    EndFrameMTL(&surface);
}

TEST_F(DisplaySurfaceMTL, WithoutADrawableTheFrameHasNoScreenAndNothingIsPresented)
{
    // Set before the display is created, because the layer takes over the value when it is made.
    g_Drawables = RecordingMetalLayer::Drawables::kNone;
    MoxelDisplaySurfaceMTL& surface = Display(0, 0, 0, 0);
    Device().BeginFrameMetal(&m_Queue, surface.engineColorSurface, surface.engineDepthSurface);
    StartFrameMTL(&surface);
    EXPECT_EQ(nullptr, surface.drawable);
    EXPECT_TRUE(surface.engineColorSurface->IsPlaceholder()) << "still the storage-less surface";
    PresentMTL(&surface);
    // The frame still has its command buffer; it just carries no drawable to present.
    EXPECT_TRUE(m_Queue.buffers[0]->presented.empty());
    EndFrameMTL(&surface);
}

TEST_F(DisplaySurfaceMTL, ADrawableWithoutATextureSendsTheDisplaysCamerasBackToTheirDefaultTarget)
{
    g_Drawables = RecordingMetalLayer::Drawables::kWithoutTexture;
    MoxelDisplaySurfaceMTL& surface = Display(0, 0, 0, 0);
    // With no samples and no target the engine draws directly into the drawable, so a missing
    // texture leaves this camera nothing to render into. Its texture id goes from 7 to 0, while
    // the unrelated camera keeps its 9.
    ListedCamera onDisplay(surface.engineColorSurface, surface.engineDepthSurface, 7, 1);
    ListedCamera elsewhere(nullptr, nullptr, 9, 0);
    // The cameras are sent back while the frame starts, before anything could be drawn with them.
    StartFrameMTL(&surface);
    EXPECT_NE(nullptr, surface.drawable);
    EXPECT_EQ(nullptr, surface.drawableTexture);
    EXPECT_EQ(0, onDisplay.targets().targetTexture);
    EXPECT_EQ(9, elsewhere.targets().targetTexture);
    EndFrameMTL(&surface);
}

TEST_F(DisplaySurfaceMTL, OnMetalTheTextureCacheHandsOutTheDevicesTextures)
{
    CMVideoSampling sampling;
    CMVideoSamplingInitialize(&sampling);
    PixelBuffer* frame = CreatePixelBufferForTextureCache(4, 2);
    SampleBuffer buffer{frame};
    int width = 0;
    int height = 0;
    const intptr_t texture = CMVideoSamplingSampleBuffer(&sampling, &buffer, &width, &height);
    ASSERT_NE(0, texture);
    // With Metal selected the returned integer is a texture pointer, not a GL name.
    const auto* metalTexture = reinterpret_cast<const MetalTexture*>(texture);
    EXPECT_EQ(kMetalPixelFormatBGRA8Unorm, metalTexture->GetDescriptor().pixelFormat);
    EXPECT_EQ(4u, metalTexture->GetDescriptor().width);
    // The texture is the one the device made last, so the cache hands out the device's own object
    // rather than a wrapper around it.
    EXPECT_EQ(metalTexture, g_Device->textures.back());
    ReleasePixelBuffer(frame);
    CMVideoSamplingUninitialize(&sampling);

    const int screen = ConnectHostScreen(8, 6, 1);
    DisplayConnection* display = DisplayManager::Instance().display(screen);
    display->createView(true);
    RenderingSurfaceParams params;
    params.useTextureCache = 1;
    display->recreateSurface(params);
    MoxelDisplaySurfaceMTL& surface = *display->surfaceMTL();
    ASSERT_NE(nullptr, surface.cvTextureCacheTexture);
    // The target is the cache's texture itself, and it carries the same label as a target made
    // without the cache.
    EXPECT_EQ(GetMetalTextureFromCVTextureCache(surface.cvTextureCacheTexture), surface.targetColorTexture);
    EXPECT_EQ("targetColorRT", surface.targetColorTexture->GetLabel());
}
