#include "Classes/Shell/SplashPresentGLES.h"

#include <vector>

#include "Classes/Shell/ContextScopeGLES.h"
#include "Classes/Shell/DisplayLayerGLES.h"
#include "Classes/Shell/DisplaySurfaceGLES.h"
#include "Classes/Shell/EngineSurfaces.h"
#include "Classes/Shell/FrameDriver.h"
#include "Classes/Shell/ShellCallRecorder.h"
#include "Classes/Shell/ShellState.h"
#include "Classes/Shell/SplashScreen.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/HostBackend.h"
#include "Platform/Host/HostRunLoop.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GfxDevice/opengles/TextureStorageGLES.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace
{
// Bilinear, clamped, linear colour: the image scaled smoothly, its values unchanged.
constexpr int kSplashFilter = 1;
constexpr int kSplashWrap = 1;
constexpr int kSplashColorSpace = 0;

// The wrappers of the system framebuffer: its own when the engine draws
// elsewhere, else the engine's, which then is the system framebuffer.
RenderSurfaceBase* SystemColor(const MoxelDisplaySurfaceGLES& surface)
{
    return surface.systemColorBuffer != nullptr ? surface.systemColorBuffer : surface.engineColorSurface;
}

RenderSurfaceBase* SystemDepth(const MoxelDisplaySurfaceGLES& surface)
{
    return surface.systemColorBuffer != nullptr ? surface.systemDepthBuffer : surface.engineDepthSurface;
}

// A window shows the system framebuffer only through a framebuffer copy, which an ES 2 context lacks.
bool CanShowInLayer(const MoxelDisplaySurfaceGLES& surface)
{
    if (surface.layer == nullptr || surface.layer->kind != DisplayLayerKind::kWindow)
        return true;
    const GLDispatchGLES* dispatch = SurfaceDispatchGLES();
    return dispatch != nullptr && dispatch->gl.glBlitFramebuffer != nullptr;
}
}  // namespace

bool DrawSplashIntoSurfaceGLES(MoxelDisplaySurfaceGLES& surface)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr || surface.systemFramebuffer == 0 || SystemColor(surface) == nullptr)
        return false;
    SplashImage frame;
    if (!RenderSplashFrame(frame))
        return false;
    EAGLContextScope scope(surface.context);
    const std::vector<uint8_t> rows = SplashRowsBottomFirst(frame);
    const TextureID texture = GfxDevice::CreateTextureID();
    device->SetTextureParams(texture, kTextureDimension2D, kSplashFilter, kSplashWrap, 0, 0.0f, false, 0);
    device->UploadTexture2D(texture, kTextureDimension2D, rows.data(), rows.size(), frame.width, frame.height,
                            kTexFormatRGBA32, 1, 0, kSplashColorSpace);
    const bool drawn = EngineDrawTextureOverSystemBuffers(texture, SystemColor(surface), SystemDepth(surface));
    device->DeleteTexture(texture);
    // The engine goes on drawing where it did.
    EngineBindRenderTarget(surface.engineColorSurface, surface.engineDepthSurface);
    if (!drawn)
        LogError("The splash screen cannot be drawn: no OpenGL ES device draws the window.");
    return drawn;
}

void PresentSplashScreen()
{
    const ShellState& state = GetShellState();
    // A window in the background is not drawn into, as with the engine's frames.
    if (!state.renderingInited || state.didResignActive || SplashScreen::Instance() == nullptr)
        return;
    MoxelDisplaySurfaceBase* base = GetMainDisplaySurface();
    if (base == nullptr || base->api == kRenderingAPIMetal)
        return;
    auto* surface = static_cast<MoxelDisplaySurfaceGLES*>(base);
    if (!CanShowInLayer(*surface))
        return;
    if (!DrawSplashIntoSurfaceGLES(*surface))
        return;
    RecordShellCall("PresentSplashScreen");
    PresentGLES(surface);
    if (HostBackend* backend = GetRunningHostBackend())
        backend->PresentFrame();
}
