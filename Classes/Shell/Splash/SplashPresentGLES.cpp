#include "Classes/Shell/Splash/SplashPresentGLES.h"

#include <vector>

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/App/ShellState.h"
#include "Classes/Shell/Display/ContextScopeGLES.h"
#include "Classes/Shell/Display/DisplayLayerGLES.h"
#include "Classes/Shell/Display/DisplaySurfaceGLES.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Classes/Shell/Splash/SplashScreen.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/HostBackend.h"
#include "Platform/Host/HostRunLoop.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

namespace
{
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
    if (GetGfxDeviceUnchecked() == nullptr || surface.systemFramebuffer == 0)
        return false;
    SplashImage frame;
    if (!RenderSplashFrame(frame))
        return false;
    const std::vector<uint8_t> rows = SplashRowsBottomFirst(frame);
    // Bilinear: the image scaled smoothly.
    const bool drawn = DrawImageOverSystemFramebufferGLES(surface, rows.data(), rows.size(), frame.width,
                                                          frame.height, true);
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
