// The application delegate's rendering side: the rendering-API choice, the
// frame timer and the frame step, the present and graphics-ready callbacks.
#include "Classes/Shell/App/AppController.h"

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/HeadlessFrames.h"
#include "Classes/Shell/App/RenderPluginDelegate.h"
#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/App/ShellLaterCalls.h"
#include "Classes/Shell/App/ShellProcess.h"
#include "Classes/Shell/App/ShellState.h"
#include "Classes/Shell/App/VideoAccess.h"
#include "Classes/Shell/Display/ContextGlueGLES.h"
#include "Classes/Shell/Display/DisplayManager.h"
#include "Classes/Shell/Display/SurfaceCapabilities.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Classes/Shell/Splash/SplashPresentGLES.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/FrameTimer.h"
#include "Platform/Host/HostMainQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// This bounds both the candidate buffer in selectRenderingAPI and the number of codes the engine
// is asked for, so the two cannot drift apart.
constexpr int kMaximumAPICandidates = 3;

FrameClock CurrentFrameClock()
{
    // Without a running host backend the timer runs on the manual clock.
    const HostBackend* backend = GetRunningHostBackend();
    return backend != nullptr ? backend->GetFrameClock() : &GetManualClockNanoseconds;
}

}  // namespace

void MoxelAppController::selectRenderingAPI()
{
    // A second call is reported and then ignored, so the context or device kept by the first
    // choice is not replaced while others hold it.
    if (m_RenderingAPISelected)
    {
        ShellAssertionFailure("[MoxelAppController selectRenderingApi] called twice");
        return;
    }
    m_RenderingAPISelected = true;
    int candidates[kMaximumAPICandidates] = {};
    // The order the engine fills in is the order of preference, because ChooseRenderingAPI stops
    // at the first candidate that works.
    const int count = EngineGetGraphicsAPIs(kMaximumAPICandidates, candidates);
    ChooseRenderingAPI(candidates, count);
}

int MoxelAppController::renderingAPI() const
{
    const int api = MoxelSelectedRenderingAPI();
    // None is also what ChooseRenderingAPI stores when every candidate failed, so this assertion
    // can fire even after selectRenderingAPI has run.
    if (api == kRenderingAPINone)
        ShellAssertionFailure(
            "[MoxelAppController renderingAPI] called before [MoxelAppController selectRenderingApi]");
    return api;
}

void MoxelAppController::createDisplayLink()
{
    // The interval counts display refreshes per frame: a target of 30 gives 60 / 30 = 2, so a
    // frame is due on every second refresh.
    const int interval = FrameIntervalForTargetRate(EngineTargetFrameRate());
    m_DisplayLink = std::make_unique<FrameTimer>(CurrentFrameClock(), interval, [this] { repaintDisplayLink(); });
    ScheduleFrameTimer(m_DisplayLink.get());
}

void MoxelAppController::repaintDisplayLink()
{
    FrameTimer* link = m_DisplayLink.get();
    if (link == nullptr)
        return;
    // Paused until the queued frame ran, so ticks never overlap.
    link->SetPaused(true);
    // The queued call holds this controller and the raw timer pointer, so both must still exist
    // when the main queue runs it.
    PostToMainQueue([this, link] {
        // The flag is read when the queued call runs, not when the timer ticked. An inactive
        // application skips the frame, but the timer is resumed either way, so frames return once
        // the flag clears.
        if (!GetShellState().didResignActive)
            repaint();
        link->SetPaused(false);
    });
}

void MoxelAppController::repaint()
{
    // Orientation and surface changes come before the frame, because RenderMainDisplayFrame
    // fetches the colour and depth buffers from the surface record, and a later re-creation would
    // leave the engine with the old ones.
    checkOrientationRequest();
    MoxelViewRecreateSurfaceIfNeeded();
    EngineApplyKeyboardRequest();
    if (!EngineIsPaused())
        RenderMainDisplayFrame();
    else
        PresentInstalledFullScreenMovie();
}

void MoxelAppController::RenderMainDisplayFrame()
{
    RecordShellCall("RenderMainDisplayFrame");
    EngineUpdateInput();
    // The buffers are looked up anew each frame and are null while the main display has no surface
    // record.
    EngineStartFrame(GetMainDisplayColorBuffer(), GetMainDisplayDepthBuffer());
    // The requested clear and test frame must come between the engine's frame start and its player
    // loop, so that the loop draws over them.
    BeginHeadlessFrame();
    RecordShellCall("EngineRunFrame");
    EngineRunFrame();
    EndHeadlessFrame();
    MainDisplayEndFrameRendering();
    EngineEndFrame();
}

void MoxelAppController::callbackGfxInited()
{
    RecordShellCall("callbackGfxInited");
    // Only Metal takes the first branch. If no API was chosen, renderingAPI reports it and the
    // OpenGL ES path is taken.
    if (renderingAPI() == kRenderingAPIMetal)
        InitRenderingMTL();
    else
        InitRenderingGLES();
    RecordShellCall(renderingAPI() == kRenderingAPIMetal ? "InitRenderingMTL" : "InitRenderingGLES");
    GetShellState().renderingInited = true;
    shouldAttachRenderDelegate();
    if (m_RenderDelegate != nullptr)
        RenderDelegateMainDisplayInited(GetMainDisplaySurface());
    // The default resolution is asked for once; later re-creations keep what scripts requested.
    int width = 0;
    int height = 0;
    // Both values are outputs that the call fills with the view size before it passes that size to
    // the engine.
    RequestResolutionAndInitRendering(&width, &height);
    recreateGLESSurface();
    // The record is fetched again here, after the surface was re-created, and may be null when
    // there is no main display.
    if (MoxelDisplaySurfaceBase* surface = GetMainDisplaySurface())
        surface->allowScreenshot = 1;
    SetGfxPresentCallback(&PresentContextGLES);
    // The window's first content, shown while the first scene loads.
    PresentSplashScreen();
}

void MoxelAppController::callbackPresent()
{
    const ShellState& state = GetShellState();
    // The same skipPresent flag keeps EndHeadlessFrame from counting the frame, so frame numbers
    // follow what is shown. Nothing is recorded for a skipped present.
    if (state.skipPresent || state.didResignActive)
        return;
    RecordShellCall("callbackPresent");
    MainDisplayPresent();
    if (HostBackend* backend = GetRunningHostBackend())
        backend->PresentFrame();
}

void MoxelAppController::callbackFramerateChange(int targetRate)
{
    // Before createDisplayLink there is no timer to adjust, and that method asks the engine for
    // its target rate itself. A rate of 0 gives interval 1 here but 2 at creation, because the two
    // interval rules differ.
    if (m_DisplayLink != nullptr)
        m_DisplayLink->SetFrameInterval(FrameIntervalForChangedRate(targetRate));
}

bool MoxelAppController::paused() const { return EngineIsPaused(); }

void MoxelAppController::setPaused(bool paused) { EngineSetPaused(paused); }
