/*
 * Puts the composed splash on the main display through OpenGL ES. PresentSplashScreen checks that
 * the display can be drawn into, has DrawSplashIntoSurfaceGLES compose and draw the frame, and
 * presents only if that worked.
 */
#include "Classes/Shell/Splash/SplashPresentGLES.h"

#include <vector>

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/App/ShellState.h"
#include "Classes/Shell/Display/DisplaySurfaceGLES.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Classes/Shell/Splash/SplashScreen.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/HostBackend.h"
#include "Platform/Host/HostRunLoop.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"

bool DrawSplashIntoSurfaceGLES(MoxelDisplaySurfaceGLES& surface)
{
    // Checked before composing, so no pixels are built that could not be drawn.
    if (GetGfxDeviceUnchecked() == nullptr || surface.systemFramebuffer == 0)
        return false;
    SplashImage frame;
    if (!RenderSplashFrame(frame))
        return false;
    const std::vector<uint8_t> rows = SplashRowsBottomFirst(frame);
    // Bilinear: the image scaled smoothly.
    const bool drawn = DrawImageOverSystemFramebufferGLES(surface, rows.data(), rows.size(), frame.width,
                                                          frame.height, true);
    // Only a failed draw is logged; the returns above are ordinary states and stay silent.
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
    // This test must precede the cast below, which is valid only for an OpenGL ES surface.
    if (base == nullptr || base->api == kRenderingAPIMetal)
        return;
    auto* surface = static_cast<MoxelDisplaySurfaceGLES*>(base);
    if (!DrawSplashIntoSurfaceGLES(*surface))
        return;
    // Recorded after the draw succeeded, so skipped attempts leave no entry.
    RecordShellCall("PresentSplashScreen");
    PresentGLES(surface);
    // The host swaps last, once the surface has been presented; without a running host this step
    // is skipped.
    if (HostBackend* backend = GetRunningHostBackend())
        backend->PresentFrame();
}
