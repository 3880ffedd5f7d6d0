/*
 * Turns layout, rotation and settings changes into the size, orientation and surface that the
 * engine renders with. Each layout passes through onUpdateSurfaceSize, which sends the pixel size
 * to the engine, adopts the orientation it answers and copies the size to the main display. A
 * changed size just sets _recreateView; the surface is rebuilt later, from didRotate or
 * recreateGLESSurfaceIfNeeded, and recreateGLESSurface clears the mark. InitializeForAPI has to
 * run before a view is constructed, because the constructor reads the chosen layer class.
 */
#include "Classes/Shell/Views/MoxelView.h"

#include <atomic>

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/HeadlessFrames.h"
#include "Classes/Shell/App/RenderPluginDelegate.h"
#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/App/ShellLaterCalls.h"
#include "Classes/Shell/App/ShellState.h"
#include "Classes/Shell/Display/DisplayManager.h"
#include "Classes/Shell/Display/SurfaceCapabilities.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Classes/Shell/Keyboard/SystemKeyboardPanel.h"
#include "Classes/Shell/Views/ScreenManagerIPhone.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/HostScreens.h"
#include "Runtime/GfxDevice/metal/MetalObjects.h"

namespace
{
MoxelLayerClass g_LayerClass = MoxelLayerClass::kNone;
// A copy of the content orientation outside the view, so that other threads can read it without
// touching the view object. It is shared by all views: the last one to set its orientation wins.
std::atomic<int> g_PublishedContentOrientation{kOrientationUnknown};

// One frame that is rendered but not shown, unless the engine is paused.
void RenderUnpresentedFrame()
{
    ShellState& state = GetShellState();
    MoxelAppController* controller = GetAppController();
    // The flag is raised just around this one call. Left set, it would mark later ordinary frames
    // as not to be shown too.
    state.skipPresent = true;
    if (controller != nullptr && !EngineIsPaused())
        controller->RenderMainDisplayFrame();
    state.skipPresent = false;
}

}  // namespace

MoxelLayerClass MoxelRenderingView::layerClass() { return g_LayerClass; }

void MoxelRenderingView::InitializeForAPI(int api)
{
    RecordShellCall("MoxelRenderingViewInitializeForAPI");
    switch (api)
    {
        case kRenderingAPIOpenGLES2:
        case kRenderingAPIOpenGLES3: g_LayerClass = MoxelLayerClass::kOpenGLES; break;
        case kRenderingAPIMetal: g_LayerClass = MoxelLayerClass::kMetal; break;
        default: g_LayerClass = MoxelLayerClass::kNone; break;
    }
}

MoxelView::MoxelView(ViewSize frame, double scaleFactor) : MoxelRenderingView(frame) { initImpl(frame, scaleFactor); }

std::unique_ptr<MoxelView> MoxelView::initFromMainScreen()
{
    HostScreen screen;
    FindHostScreen(kMainHostScreen, screen);
    // Size and scale travel separately: the view keeps the unscaled size, and onUpdateSurfaceSize
    // multiplies the two to get pixels.
    return std::make_unique<MoxelView>(ViewSize{screen.width, screen.height}, screen.scale);
}

void MoxelView::initImpl(ViewSize frame, double scaleFactor)
{
    m_MultipleTouch = true;
    m_ExclusiveTouch = true;
    // Has to come before onUpdateSurfaceSize, which reads the scale back to compute the pixel
    // size.
    setContentScaleFactor(scaleFactor);
    m_DirectInteraction = true;
    // At construction the orientation is still unknown, so the engine records the system size but
    // answers unknown and leaves its screen size alone.
    onUpdateSurfaceSize(frame);
    // A Metal layer's textures are by default usable as render targets only; clearing
    // framebufferOnly also lets them be read, sampled or copied from. Without a layer on the main
    // display there is nothing to change.
    if (layerClass() == MoxelLayerClass::kMetal)
        if (MetalLayer* layer = GetMainDisplayView().metalLayer)
            layer->framebufferOnly = false;
}

void MoxelView::SetContentOrientation(int orientation)
{
    _curOrientation = orientation;
    g_PublishedContentOrientation.store(orientation, std::memory_order_release);
}

void MoxelView::onUpdateSurfaceSize(ViewSize size)
{
    _surfaceSize = size;
    // Fractions of a pixel are cut off, not rounded: 333.5 at scale 1.5 is 500.25 and becomes 500.
    const unsigned width = static_cast<unsigned>(size.width * contentScaleFactor());
    const unsigned height = static_cast<unsigned>(size.height * contentScaleFactor());
    // The answer can differ from what was passed: a view of 1334 x 750 pixels that still says
    // orientation 1 gets 3 back. It must be stored, or the view and the engine would disagree on
    // which way the content is turned.
    SetContentOrientation(EngineViewSizeChanged(width, height, _curOrientation));
    // The main display renders into this view: its size follows.
    DisplayView& display = GetMainDisplayView();
    // The display keeps the unscaled bounds with the scale beside them, while SetMainViewSize
    // below takes whole pixels.
    display.boundsWidth = static_cast<float>(size.width);
    display.boundsHeight = static_cast<float>(size.height);
    display.contentScaleFactor = static_cast<float>(contentScaleFactor());
    SetMainViewSize(static_cast<int>(width), static_cast<int>(height));
    SystemKeyboardViewResized(static_cast<float>(size.width), static_cast<float>(size.height));
}

void MoxelView::layoutSubviews()
{
    const ViewSize size = bounds();
    // Compared before onUpdateSurfaceSize overwrites _surfaceSize; afterwards the two would be
    // equal and no change would be seen. A layout with an unchanged size leaves an earlier mark
    // standing.
    if (_surfaceSize.width != size.width || _surfaceSize.height != size.height)
        _recreateView = true;
    onUpdateSurfaceSize(size);
    // Subviews are told after the new size and orientation are in place, so they can lay
    // themselves out against current values.
    for (ShellView* subview : subviews())
        if (subview->respondsToOnMoxelUpdateViewLayout())
            subview->onMoxelUpdateViewLayout();
    ShellView::layoutSubviews();
}

void MoxelView::willRotateToOrientation(int orientation, int fromOrientation)
{
    if (fromOrientation == kOrientationUnknown)
    {
        SetContentOrientation(orientation);
        return;
    }
    // The content turns by the same angle as the interface, from wherever it stands. Going from 1
    // to 3 is 90 degrees, which takes content at 1 to 3, but content already at 3 to 2.
    SetContentOrientation(
        OrientationAfterTransform(_curOrientation, RotationBetweenOrientations(fromOrientation, orientation)));
}

void MoxelView::didRotate()
{
    // The mark comes from layoutSubviews, so the layout for the new size has to happen before this
    // call for the surface to be rebuilt here.
    if (!_recreateView)
        return;
    recreateGLESSurface();
    // The frame drawn inside recreateGLESSurface had skipPresent set. This one runs with it
    // cleared, so the new surface can show content right after the rotation.
    if (GetShellState().engineReady && !EngineIsPaused())
        if (MoxelAppController* controller = GetAppController())
            controller->RenderMainDisplayFrame();
}

void MoxelView::recreateGLESSurfaceIfNeeded()
{
    RecordShellCall("recreateGLESSurfaceIfNeeded");
    const MoxelDisplaySurfaceBase* surface = GetMainDisplaySurface();
    // The null test precedes the comparison, which dereferences the surface; a display without a
    // surface goes on to re-creation.
    if (!_recreateView && surface != nullptr && SurfaceMatchesParams(*surface, WantedMainSurfaceParams()))
        return;
    recreateGLESSurface();
}

void MoxelView::recreateGLESSurface()
{
    RecordShellCall("recreateGLESSurface");
    DisplayManager* manager = DisplayManager::Existing();
    DisplayConnection* main = manager != nullptr ? manager->mainDisplay() : nullptr;
    if (GetShellState().renderingInited && main != nullptr)
    {
        RenderingSurfaceParams params = WantedMainSurfaceParams();
        // Passed by pointer and before the surface is made, so changes the delegate makes to the
        // parameters reach recreateSurface.
        RenderDelegateBeforeMainDisplaySurfaceRecreate(&params);
        main->recreateSurface(params);
        MoxelDisplaySurfaceBase* surface = main->surface();
        // The engine must receive the new colour and depth surfaces before the frame below is
        // rendered; until then its back buffer still refers to the previous ones.
        EngineSetMainBackBuffer(surface->engineColorSurface, surface->engineDepthSurface);
        RenderDelegateAfterMainDisplaySurfaceRecreate();
        if (GetShellState().engineReady)
            RenderUnpresentedFrame();
    }
    // Cleared even when rendering was not set up and nothing was rebuilt.
    // recreateGLESSurfaceIfNeeded can still find a missing or differing surface later, since it
    // does not depend on the mark alone.
    _recreateView = false;
}

void MoxelView::touchesBegan(const HostTouchEvent& event) { EngineTouchesBegan(event); }
void MoxelView::touchesMoved(const HostTouchEvent& event) { EngineTouchesMoved(event); }
void MoxelView::touchesEnded(const HostTouchEvent& event) { EngineTouchesEnded(event); }
void MoxelView::touchesCancelled(const HostTouchEvent& event) { EngineTouchesCancelled(event); }

RenderingSurfaceParams WantedMainSurfaceParams()
{
    RenderingSurfaceParams params;
    params.sampleCount = EngineMSAASamples(0);
    EngineRequestedRenderingSize(&params.renderWidth, &params.renderHeight);
    // Before the view reported a size the system size stands in.
    if (params.renderWidth <= 0 || params.renderHeight <= 0)
        GetMainViewSize(&params.renderWidth, &params.renderHeight);
    params.sRGB = EngineIsLinearColorSpace() ? 1 : 0;
    params.noDepthStencil = EngineDisableDepthAndStencil() ? 1 : 0;
    params.useTextureCache = 0;
    // Applied last so that a headless request overrides the values gathered above.
    ApplyHeadlessRenderingRequest(params);
    return params;
}

bool SurfaceMatchesParams(const MoxelDisplaySurfaceBase& surface, const RenderingSurfaceParams& wanted)
{
    if (surface.targetWidth != static_cast<uint32_t>(wanted.renderWidth) ||
        surface.targetHeight != static_cast<uint32_t>(wanted.renderHeight) ||
        surface.noDepthStencil != wanted.noDepthStencil || surface.sRGB != wanted.sRGB)
        return false;
    // Without multisampling the sample count is ignored: a wanted 4 against a surface's 1 is then
    // no difference and causes no re-creation.
    return !IsMultisampleSupported(surface.api) || surface.sampleCount == wanted.sampleCount;
}
int MoxelPublishedContentOrientation() { return g_PublishedContentOrientation.load(std::memory_order_acquire); }
