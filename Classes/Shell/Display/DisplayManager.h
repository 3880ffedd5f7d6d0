// The display manager: a DisplayConnection for every screen (the main one
// and external ones), following connection and disconnection, re-creating
// a display's surface when its size or settings change, running every
// display's frame start, end and present, and answering the engine's
// display API through the MoxelDisplayManager* entry points. External
// displays get their window, view and surface only when the engine first
// asks about them. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "Classes/Shell/Display/DisplayLayerGLES.h"
#include "Classes/Shell/Display/DisplaySurface.h"
#include "Platform/Host/HostScreens.h"

class MetalLayer;

// The view a display renders into: its bounds in points, its scale, and the
// layer of the rendering API.
struct DisplayView
{
    float boundsWidth = 0.0f;
    float boundsHeight = 0.0f;
    float contentScaleFactor = 1.0f;
    bool rendering = false;
    DisplayLayerGLES glesLayer;
    MetalLayer* metalLayer = nullptr;
};

struct DisplayWindow
{
    int screen = kMainHostScreen;
    float width = 0.0f;
    float height = 0.0f;
    bool hidden = true;
    bool keyAndVisible = false;
    DisplayView* view = nullptr;
};

struct DisplaySize
{
    float width = 0.0f;
    float height = 0.0f;
};

class DisplayConnection
{
public:
    // init: the screen's preferred mode, overscan compensation 2, no pending request.
    explicit DisplayConnection(const HostScreen& screen);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // The main display's window and view, owned by the application.
    void createWithWindowAndView(DisplayWindow* window, DisplayView* view);
    void createView(bool useForRendering, bool showRightAway = true);
    void shouldShowWindow(bool show);
    void initRendering();
    void recreateSurface(const RenderingSurfaceParams& params);
    void requestRenderingResolution(DisplaySize size);
    void present();

    const HostScreen& screen() const { return m_Screen; }
    DisplayWindow* window() const { return m_Window; }
    DisplayView* view() const { return m_View; }
    DisplaySize screenSize() const { return m_ScreenSize; }
    MoxelDisplaySurfaceBase* surface() const { return m_Surface; }
    MoxelDisplaySurfaceGLES* surfaceGLES() const;
    MoxelDisplaySurfaceMTL* surfaceMTL() const;
    bool needRecreateSurface() const { return m_NeedRecreateSurface; }
    DisplaySize requestedRenderingSize() const { return m_RequestedRenderingSize; }
    int overscanCompensation() const { return m_OverscanCompensation; }

private:
    void DestroySurface();

    bool m_NeedRecreateSurface = false;
    DisplaySize m_RequestedRenderingSize{-1.0f, -1.0f};
    HostScreen m_Screen;
    DisplayWindow* m_Window = nullptr;
    DisplayView* m_View = nullptr;
    // External displays own their window and view; the main display's belong to the application.
    std::unique_ptr<DisplayWindow> m_OwnWindow;
    std::unique_ptr<DisplayView> m_OwnView;
    DisplaySize m_ScreenSize;
    MoxelDisplaySurfaceBase* m_Surface = nullptr;
    int m_OverscanCompensation = 0;
};

class DisplayManager
{
public:
    // Creates the instance; a second call fails its assertion and keeps the first.
    static void Initialize();
    static DisplayManager& Instance();
    // The instance, or null before anything made it.
    static DisplayManager* Existing();
    // Drops the instance and every connection (tests, and the end of the process).
    static void Destroy();

    DisplayManager();
    ~DisplayManager();
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    void registerScreen(const HostScreen& screen);
    // Null for a screen without a connection; a negative id is not a screen.
    DisplayConnection* operator[](int screen);
    DisplayConnection* display(int screen) { return (*this)[screen]; }
    bool displayAvailable(int screen) { return display(screen) != nullptr; }
    DisplayConnection* mainDisplay() const { return m_MainDisplay; }
    int displayCount() const { return static_cast<int>(m_Connections.size()); }
    void enumerateDisplaysWithBlock(const std::function<void(DisplayConnection&)>& block);
    void startFrameRendering();
    void endFrameRendering();
    void present();
    void updateDisplayListInMoxel();
    void screenDidConnect(int screen);
    void screenDidDisconnect(int screen);

private:
    std::map<int, std::unique_ptr<DisplayConnection>> m_Connections;
    DisplayConnection* m_MainDisplay = nullptr;
};

// The engine's display API. Screens are host screen ids.
int MoxelDisplayManagerDisplayCount();
bool MoxelDisplayManagerDisplayAvailable(int screen);
void MoxelDisplayManagerEnsureSurface(DisplayConnection* connection);
void MoxelDisplayManagerSystemSize(int screen, int* width, int* height);
void MoxelDisplayManagerRenderBuffers(int screen, RenderSurfaceBase** color, RenderSurfaceBase** depth);
void MoxelDisplayManagerSetRenderingResolution(int screen, int width, int height);
void* MoxelMainDisplayContextGLES();
void MoxelDisplayManagerStartFrame();

// Tests give views a Metal layer; none exists on this platform otherwise.
using MetalLayerFactory = MetalLayer* (*)(const DisplayView& view);
void SetMetalLayerFactory(MetalLayerFactory factory);
