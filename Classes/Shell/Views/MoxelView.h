// The rendering view: MoxelRenderingView gives it the layer of the chosen
// rendering API; MoxelView owns the size and content orientation of what is
// rendered, follows layout and rotation, re-creates the main display's
// surface when the size or the rendering settings change, and hands touches
// to the engine. Main thread only, except MoxelPublishedContentOrientation.
#pragma once

#include <memory>

#include "Classes/Shell/Views/ShellView.h"
#include "Platform/Host/HostTouch.h"

struct MoxelDisplaySurfaceBase;
struct RenderingSurfaceParams;

enum class MoxelLayerClass
{
    kNone,
    kOpenGLES,
    kMetal,
};

class MoxelRenderingView : public ShellView
{
public:
    using ShellView::ShellView;

    // None until InitializeForAPI ran.
    static MoxelLayerClass layerClass();
    // OpenGL ES layers for API codes 2 and 3, the Metal layer for 4, none otherwise.
    static void InitializeForAPI(int api);
};

class MoxelView : public MoxelRenderingView
{
public:
    // initWithFrame:scaleFactor:, and initWithFrame: with scale 1.
    MoxelView(ViewSize frame, double scaleFactor);
    explicit MoxelView(ViewSize frame) : MoxelView(frame, 1.0) {}
    // The main screen's bounds and scale.
    static std::unique_ptr<MoxelView> initFromMainScreen();

    // Keeps the size, tells the engine the pixel size and takes the
    // orientation it answers.
    void onUpdateSurfaceSize(ViewSize size);
    // A changed bounds size marks the surface for re-creation.
    void layoutSubviews() override;
    // From 0 the new orientation is taken as it is; otherwise the content
    // orientation turns by the rotation between the two.
    void willRotateToOrientation(int orientation, int fromOrientation);
    // Re-creates a marked surface and, on a running engine, renders a frame at once.
    void didRotate();
    // Re-creates the surface when marked or when the wanted rendering size,
    // sample count, colour space or depth setting differ from the surface's.
    void recreateGLESSurfaceIfNeeded();
    void recreateGLESSurface();

    void touchesBegan(const HostTouchEvent& event);
    void touchesMoved(const HostTouchEvent& event);
    void touchesEnded(const HostTouchEvent& event);
    void touchesCancelled(const HostTouchEvent& event);

    int contentOrientation() const { return _curOrientation; }
    ViewSize surfaceSize() const { return _surfaceSize; }
    bool recreateRequested() const { return _recreateView; }

    bool multipleTouchEnabled() const { return m_MultipleTouch; }
    bool exclusiveTouch() const { return m_ExclusiveTouch; }
    bool allowsDirectInteraction() const { return m_DirectInteraction; }

private:
    void initImpl(ViewSize frame, double scaleFactor);
    void SetContentOrientation(int orientation);

    ViewSize _surfaceSize;
    int _curOrientation = kOrientationUnknown;
    bool _recreateView = false;
    bool m_MultipleTouch = false;
    bool m_ExclusiveTouch = false;
    bool m_DirectInteraction = false;
};

// The parameters the main display's surface is wanted with now: the
// requested rendering size, sample count, colour space and depth setting
// (and a headless run's command-line request over them).
RenderingSurfaceParams WantedMainSurfaceParams();
// Whether the surface record already has the wanted size, depth setting and
// colour space, and the wanted sample count where the API multisamples.
bool SurfaceMatchesParams(const MoxelDisplaySurfaceBase& surface, const RenderingSurfaceParams& wanted);
// The content orientation of the application's view as last set on the main
// thread; safe to read from any thread.
int MoxelPublishedContentOrientation();
