/*
 * Keeps a connection for each registered host screen and drives its window, view and rendering
 * surface, through either Metal or OpenGL ES. DisplayManager owns the connections and passes frame
 * start, present and frame end to those that already have a surface. A surface record carries its
 * API, and the code branches on that before casting the record to its Metal or GLES type. Size
 * requests for external displays are only noted and take effect at the end of that display's next
 * present. The C entry points at the end create a missing view or surface on demand before they
 * answer.
 */
#include "Classes/Shell/Display/DisplayManager.h"

#include <cmath>
#include <vector>

#include "Classes/Shell/App/AdsAccess.h"
#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/ShellProcess.h"
#include "Classes/Shell/Display/ContextGlueGLES.h"
#include "Classes/Shell/Display/ContextScopeGLES.h"
#include "Classes/Shell/Display/DisplaySurfaceGLES.h"
#include "Classes/Shell/Display/DisplaySurfaceMTL.h"
#include "Classes/Shell/Display/SurfaceCapabilities.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Classes/Shell/Keyboard/KeyboardOverlayGLES.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/metal/MetalDisplayAccess.h"
#include "Runtime/GfxDevice/metal/MetalObjects.h"
#include "Runtime/Interfaces/DisplayManagerAccess.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
constexpr int kOverscanInsetApplicationFrame = 2;

DisplayManager* g_DisplayManager = nullptr;
// While this is null, initRendering makes no Metal layer and uses whatever the view already has.
MetalLayerFactory g_MetalLayerFactory = nullptr;

bool IsMetalRecord(const MoxelDisplaySurfaceBase* surface) { return surface->api == kRenderingAPIMetal; }

// The cast is unchecked, here and in AsMTL: test the record with IsMetalRecord first. A null
// pointer stays null.
MoxelDisplaySurfaceGLES* AsGLES(MoxelDisplaySurfaceBase* surface) { return static_cast<MoxelDisplaySurfaceGLES*>(surface); }

MoxelDisplaySurfaceMTL* AsMTL(MoxelDisplaySurfaceBase* surface) { return static_cast<MoxelDisplaySurfaceMTL*>(surface); }

// Whole points are made first, then pixels: 360.5 points at scale 2 give 361 * 2 = 722, not 721.
float PixelsOf(float points, float scale) { return std::round(points) * scale; }

// Copies the view's size and scale into its GLES layer, from which the colour buffer's storage
// size is worked out. It has to run again after the view changes and before storage is allocated.
void ShapeLayer(DisplayView& view, bool mainScreen)
{
    view.glesLayer.boundsWidth = view.boundsWidth;
    view.glesLayer.boundsHeight = view.boundsHeight;
    view.glesLayer.contentsScale = view.contentScaleFactor;
    view.glesLayer.mainScreen = mainScreen;
}

// Drops the references the record holds: the layer and device retained in initRendering and the
// command queue created there. The record is deleted through its real type, so the API must be
// read before anything is freed.
void FreeSurfaceRecord(MoxelDisplaySurfaceBase* surface)
{
    if (IsMetalRecord(surface))
    {
        MoxelDisplaySurfaceMTL* metal = AsMTL(surface);
        MetalRelease(metal->layer);
        MetalRelease(metal->device);
        MetalRelease(metal->commandQueue);
        LabelDeleteObject(metal, kMemDefaultId);
    }
    else
        LabelDeleteObject(AsGLES(surface), kMemDefaultId);
}
}  // namespace

// Affects only views that have no Metal layer yet when initRendering runs; a layer already made is
// kept.
void SetMetalLayerFactory(MetalLayerFactory factory) { g_MetalLayerFactory = factory; }

// ======== DisplayConnection ========

DisplayConnection::DisplayConnection(const HostScreen& screen) : m_Screen(screen)
{
    // The current mode is the preferred one; its size is the screen's in pixels.
    m_OverscanCompensation = kOverscanInsetApplicationFrame;
    m_ScreenSize = DisplaySize{screen.width * screen.scale, screen.height * screen.scale};
}

// The body runs before the members are destroyed, so a view owned by this connection still exists
// while the surface that points into it is torn down.
DisplayConnection::~DisplayConnection() { DestroySurface(); }

void DisplayConnection::DestroySurface()
{
    // Makes a repeated call harmless, such as the destructor's after an explicit DestroySurface.
    if (m_Surface == nullptr)
        return;
    if (IsMetalRecord(m_Surface))
    {
        MoxelDisplaySurfaceMTL* metal = AsMTL(m_Surface);
        DestroySystemSurfaceMTL(metal);
        DestroyTargetSurfaceMTL(metal);
        DestroyDepthBufferMTL(metal);
        EndFrameMTL(metal);
    }
    else
    {
        MoxelDisplaySurfaceGLES* gles = AsGLES(m_Surface);
        DestroySystemSurfaceGLES(gles);
        DestroyTargetSurfaceGLES(gles);
        DestroyDepthBufferGLES(gles);
    }
    // The engine buffers and the record go last, since the calls above work on that record.
    // Clearing the pointer then lets initRendering build a new one.
    DestroyEngineBuffers(m_Surface);
    FreeSurfaceRecord(m_Surface);
    m_Surface = nullptr;
}

void DisplayConnection::createWithWindowAndView(DisplayWindow* window, DisplayView* view)
{
    // Both are kept as plain pointers and stay the caller's; createView passes objects that the
    // connection itself owns. With a null view the screen size from the constructor remains.
    m_Window = window;
    m_View = view;
    if (view != nullptr)
    {
        ShapeLayer(*view, m_Screen.id == kMainHostScreen);
        m_ScreenSize = DisplaySize{PixelsOf(view->boundsWidth, view->contentScaleFactor),
                                   PixelsOf(view->boundsHeight, view->contentScaleFactor)};
    }
}

void DisplayConnection::createView(bool useForRendering, bool showRightAway)
{
    if (m_Screen.id == kMainHostScreen)
    {
        ShellAssertionFailure("DisplayConnection for mainScreen should be created with createWithWindow:andView:");
        return;
    }
    // A view that is already there is kept, so calling this again neither replaces it nor shows
    // its window.
    if (m_View != nullptr)
        return;
    m_OwnWindow = std::make_unique<DisplayWindow>();
    m_OwnWindow->screen = m_Screen.id;
    m_OwnWindow->width = m_Screen.width;
    m_OwnWindow->height = m_Screen.height;
    m_OwnView = std::make_unique<DisplayView>();
    m_OwnView->boundsWidth = m_Screen.width;
    m_OwnView->boundsHeight = m_Screen.height;
    m_OwnView->contentScaleFactor = m_Screen.scale;
    m_OwnView->rendering = useForRendering;
    // Window and view are connected even when they are not shown yet; showRightAway only decides
    // whether the window gets the view and becomes visible now.
    createWithWindowAndView(m_OwnWindow.get(), m_OwnView.get());
    if (showRightAway)
    {
        m_OwnWindow->view = m_OwnView.get();
        m_OwnWindow->hidden = false;
        m_OwnWindow->keyAndVisible = true;
    }
}

void DisplayConnection::shouldShowWindow(bool show)
{
    if (m_Window == nullptr)
        return;
    m_Window->hidden = !show;
    // A hidden window is also taken off its screen, with -1 standing for no screen; showing it
    // puts it back on this connection's screen.
    m_Window->screen = show ? m_Screen.id : -1;
}

MoxelDisplaySurfaceGLES* DisplayConnection::surfaceGLES() const
{
    // Having no surface yet is not an error: the result is null without an assertion. Only a
    // record of the other API asserts. surfaceMTL works the same way.
    if (m_Surface != nullptr && IsMetalRecord(m_Surface))
    {
        ShellAssertionFailure("_surface->api != apiMetal");
        return nullptr;
    }
    return AsGLES(m_Surface);
}

MoxelDisplaySurfaceMTL* DisplayConnection::surfaceMTL() const
{
    if (m_Surface != nullptr && !IsMetalRecord(m_Surface))
    {
        ShellAssertionFailure("_surface->api == apiMetal");
        return nullptr;
    }
    return AsMTL(m_Surface);
}

// Creates the record and what it refers to, but no buffers; those come from recreateSurface. An
// existing record is left alone, so this may be called before each recreation.
void DisplayConnection::initRendering()
{
    if (m_Surface != nullptr)
        return;
    const int api = MoxelSelectedRenderingAPI();
    if (api == kRenderingAPIMetal)
    {
        auto* metal = LabelNewObject<MoxelDisplaySurfaceMTL>(kMemDefaultId);
        // The layer is stored in the view, so it is made once for that view and found again if the
        // surface is destroyed and rebuilt.
        if (m_View != nullptr && m_View->metalLayer == nullptr && g_MetalLayerFactory != nullptr)
            m_View->metalLayer = g_MetalLayerFactory(*m_View);
        metal->layer = m_View != nullptr ? m_View->metalLayer : nullptr;
        // The view keeps its own pointer to the layer. This reference belongs to the record and is
        // given back in FreeSurfaceRecord, as is the device's below.
        if (metal->layer != nullptr)
            metal->layer->Retain();
        metal->device = GetMetalDevice();
        if (metal->device != nullptr)
        {
            metal->device->Retain();
            metal->commandQueue = metal->device->NewCommandQueue();
        }
        // Only the main screen's queue is handed to the engine; an external display keeps its
        // queue in its own record.
        if (m_Screen.id == kMainHostScreen)
            SetMetalDisplayCommandQueue(metal->commandQueue);
        m_Surface = metal;
    }
    else
    {
        auto* gles = LabelNewObject<MoxelDisplaySurfaceGLES>(kMemDefaultId);
        // Points into the view rather than copying the layer, so the view must outlive the
        // surface. It also means ShapeLayer's changes are seen here at once.
        gles->layer = m_View != nullptr ? &m_View->glesLayer : nullptr;
        gles->context = CreateSharedContextEAGL(MainContextGLES());
        m_Surface = gles;
    }
    // Set before anyone else sees the record, because every later cast and the final delete depend
    // on it.
    m_Surface->api = api;
}

// Brings the surface to the given parameters and rebuilds only the parts whose inputs changed. All
// comparisons read the old record, so they must stay above the lines that overwrite it.
void DisplayConnection::recreateSurface(const RenderingSurfaceParams& params)
{
    initRendering();
    MoxelDisplaySurfaceBase& surface = *m_Surface;
    const float scale = m_View != nullptr ? m_View->contentScaleFactor : m_Screen.scale;
    const float boundsWidth = m_View != nullptr ? m_View->boundsWidth : m_Screen.width;
    const float boundsHeight = m_View != nullptr ? m_View->boundsHeight : m_Screen.height;
    m_ScreenSize = DisplaySize{boundsWidth * scale, boundsHeight * scale};
    if (m_View != nullptr)
        ShapeLayer(*m_View, m_Screen.id == kMainHostScreen);
    // The cast drops fractions: 375 points at scale 1.5 are 562.5, which becomes 562 pixels.
    const uint32_t systemWidth = static_cast<uint32_t>(m_ScreenSize.width);
    const uint32_t systemHeight = static_cast<uint32_t>(m_ScreenSize.height);
    const bool systemSizeChanged =
        surface.systemSurfaceWidth != systemWidth || surface.systemSurfaceHeight != systemHeight;
    const bool multisample = IsMultisampleSupported(surface.api);
    const bool sampleCountChanged = multisample && surface.sampleCount != params.sampleCount;
    // Zero or a negative value asks for the system size. The old system size is good enough here:
    // if the system width goes from 1080 to 2160 with -1 asked, 1080 still matches the old target,
    // but systemSizeChanged already forces the rebuild. If the target was 540 and the system stays
    // 1080, the difference from 540 triggers it.
    const uint32_t wantedWidth =
        params.renderWidth > 0 ? static_cast<uint32_t>(params.renderWidth) : surface.systemSurfaceWidth;
    const uint32_t wantedHeight =
        params.renderHeight > 0 ? static_cast<uint32_t>(params.renderHeight) : surface.systemSurfaceHeight;
    const bool sizeChanged =
        systemSizeChanged || surface.targetWidth != wantedWidth || surface.targetHeight != wantedHeight;
    const bool recreateTarget =
        sizeChanged || sampleCountChanged || surface.useTextureCache != params.useTextureCache;
    // Depth shares the size and sample count with the target, so both are rebuilt together when
    // those change. The texture cache concerns only the target, and noDepthStencil only the depth
    // buffer.
    const bool recreateDepth = sizeChanged || sampleCountChanged || surface.noDepthStencil != params.noDepthStencil;

    // The create calls below receive nothing but the record, so the new values have to be in it
    // first.
    surface.noDepthStencil = params.noDepthStencil;
    surface.systemSurfaceWidth = systemWidth;
    surface.systemSurfaceHeight = systemHeight;
    surface.targetWidth = params.renderWidth > 0 ? static_cast<uint32_t>(params.renderWidth) : systemWidth;
    surface.targetHeight = params.renderHeight > 0 ? static_cast<uint32_t>(params.renderHeight) : systemHeight;
    // Without multisampling support the count is stored as 0 whatever was asked, and a differing
    // request does not cause a rebuild.
    surface.sampleCount = multisample ? params.sampleCount : 0;
    surface.useTextureCache = params.useTextureCache;
    surface.sRGB = params.sRGB;

    if (IsMetalRecord(&surface))
    {
        MoxelDisplaySurfaceMTL* metal = AsMTL(&surface);
        // A missing drawable texture counts as a change, so a new record gets its system surface
        // even if the sizes happen to match.
        const bool recreateSystem = systemSizeChanged || metal->drawableTexture == nullptr;
        if (recreateSystem)
            CreateSystemSurfaceMTL(metal);
        if (recreateTarget)
            CreateTargetSurfaceMTL(metal);
        if (recreateDepth)
            CreateDepthBufferMTL(metal);
        if (recreateSystem || recreateTarget)
            CreateEngineBuffersMTL(metal);
        return;
    }
    MoxelDisplaySurfaceGLES* gles = AsGLES(&surface);
    // Framebuffer 0 marks a system surface not made yet; it is created even when the size is
    // unchanged.
    const bool recreateSystem = systemSizeChanged || gles->systemFramebuffer == 0;
    if (recreateSystem)
        CreateSystemSurfaceGLES(gles);
    if (recreateTarget)
        CreateTargetSurfaceGLES(gles);
    if (recreateDepth)
        CreateDepthBufferGLES(gles);
    // Comes last, after the system, target and depth surfaces this call had to make again.
    if (recreateSystem || recreateTarget)
        CreateEngineBuffersGLES(gles);
}

// Touches no surface, so it can be called in the middle of a frame. A second request before the
// next present replaces the first.
void DisplayConnection::requestRenderingResolution(DisplaySize size)
{
    m_RequestedRenderingSize = size;
    m_NeedRecreateSurface = true;
}

// Shows the current frame first and only then applies a pending size request, so the frame just
// drawn is not lost with its old buffers.
void DisplayConnection::present()
{
    if (m_Surface == nullptr)
        return;
    if (IsMetalRecord(m_Surface))
    {
        PreparePresentMTL(AsMTL(m_Surface));
        PresentMTL(AsMTL(m_Surface));
    }
    else
    {
        PreparePresentGLES(AsGLES(m_Surface));
        // Ads, and the keyboard over them, show over the game's own screen.
        if (DisplayManager::Existing() != nullptr && DisplayManager::Existing()->mainDisplay() == this)
        {
            DrawInstalledAdsOverSurfaceGLES(*AsGLES(m_Surface));
            DrawKeyboardOverSurfaceGLES(*AsGLES(m_Surface));
        }
        PresentGLES(AsGLES(m_Surface));
    }
    if (!m_NeedRecreateSurface)
        return;
    // A size request changes only the size: sample count and depth setting are carried over from
    // the current surface, and the texture cache stays on if the surface has one.
    RenderingSurfaceParams params;
    params.sampleCount = m_Surface->sampleCount;
    params.renderWidth = static_cast<int32_t>(m_RequestedRenderingSize.width);
    params.renderHeight = static_cast<int32_t>(m_RequestedRenderingSize.height);
    params.sRGB = 0;
    params.noDepthStencil = m_Surface->noDepthStencil;
    params.useTextureCache = m_Surface->cvTextureCache != nullptr ? 1 : 0;
    recreateSurface(params);
    m_NeedRecreateSurface = false;
    // Replaces the request by the size really used. After asking for -1 by -1 on a 1080 by 2340
    // system surface, the remembered size is 1080 by 2340.
    m_RequestedRenderingSize = DisplaySize{static_cast<float>(m_Surface->targetWidth),
                                           static_cast<float>(m_Surface->targetHeight)};
}

// ======== DisplayManager ========

void DisplayManager::Initialize()
{
    // A manager that Instance() created on demand also counts, so this has to come before any call
    // that may reach Instance().
    if (g_DisplayManager != nullptr)
    {
        ShellAssertionFailure("[DisplayManager Initialize] called after creating handler");
        return;
    }
    g_DisplayManager = LabelNewObject<DisplayManager>(kMemDefaultId);
    // The engine's display bindings reach the displays through these.
    static const DisplayManagerAccess kAccess = {
        [] { return std::span<const int>(EngineDisplayList()); },
        &MoxelDisplayManagerSystemSize,
        &MoxelDisplayManagerRenderBuffers,
        &MoxelDisplayManagerSetRenderingResolution,
        // Cameras render to the main display only on this platform.
        [](int display) { return display == 0; },
    };
    // The table is static, so the pointer stays valid after this function returns.
    SetDisplayManagerAccess(&kAccess);
}

// Creates the manager on demand but does not give the engine the access table; only Initialize
// does that.
DisplayManager& DisplayManager::Instance()
{
    if (g_DisplayManager == nullptr)
        g_DisplayManager = LabelNewObject<DisplayManager>(kMemDefaultId);
    return *g_DisplayManager;
}

DisplayManager* DisplayManager::Existing() { return g_DisplayManager; }

void DisplayManager::Destroy()
{
    // The engine's access is withdrawn first, so its display bindings no longer lead to
    // connections that are being destroyed.
    SetDisplayManagerAccess(nullptr);
    LabelDeleteObject(g_DisplayManager, kMemDefaultId);
    g_DisplayManager = nullptr;
}

DisplayManager::DisplayManager()
{
    SetHostScreenObserver([this](HostScreenChange change, int screen) {
        if (change == HostScreenChange::kConnected)
            screenDidConnect(screen);
        else
            screenDidDisconnect(screen);
    });
    // Registers directly instead of calling screenDidConnect. That would publish the display list
    // through Instance(), and since the global pointer is not set until this constructor returns,
    // it would start building a second manager.
    for (const HostScreen& screen : GetHostScreens())
        registerScreen(screen);
    // Looked up only after registration, since before it the map is empty.
    m_MainDisplay = display(kMainHostScreen);
}

DisplayManager::~DisplayManager()
{
    // The observer captured this object, so it must be gone before the connections are.
    SetHostScreenObserver(nullptr);
    // External displays first: the main display's context outlives them.
    for (auto entry = m_Connections.begin(); entry != m_Connections.end();)
        entry = entry->first == kMainHostScreen ? std::next(entry) : m_Connections.erase(entry);
    m_Connections.clear();
}

void DisplayManager::registerScreen(const HostScreen& screen)
{
    // A connection already stored under this ID is replaced, and its destructor tears down its
    // surface.
    m_Connections[screen.id] = std::make_unique<DisplayConnection>(screen);
}

DisplayConnection* DisplayManager::operator[](int screen)
{
    // Negative IDs are a caller's mistake and assert, while an ID that is merely not registered
    // quietly gives null.
    if (screen < 0)
    {
        ShellAssertionFailure("DisplayManager allows only UIScreen as subscript");
        return nullptr;
    }
    const auto found = m_Connections.find(screen);
    return found != m_Connections.end() ? found->second.get() : nullptr;
}

// Displays without a surface are skipped, which is why the callbacks below use surface()
// unchecked. The block must not add or remove connections while the map is being walked;
// rebuilding a surface, as present() may do, is fine.
void DisplayManager::enumerateDisplaysWithBlock(const std::function<void(DisplayConnection&)>& block)
{
    for (auto& entry : m_Connections)
        if (entry.second->surface() != nullptr)
            block(*entry.second);
}

void DisplayManager::startFrameRendering()
{
    enumerateDisplaysWithBlock([](DisplayConnection& connection) {
        MoxelDisplaySurfaceBase* surface = connection.surface();
        if (IsMetalRecord(surface))
            StartFrameMTL(AsMTL(surface));
        else
            StartFrameGLES(AsGLES(surface));
    });
}

void DisplayManager::endFrameRendering()
{
    enumerateDisplaysWithBlock([](DisplayConnection& connection) {
        MoxelDisplaySurfaceBase* surface = connection.surface();
        if (IsMetalRecord(surface))
            EndFrameMTL(AsMTL(surface));
        else
            EndFrameGLES(AsGLES(surface));
    });
}

void DisplayManager::present()
{
    enumerateDisplaysWithBlock([](DisplayConnection& connection) { connection.present(); });
}

// Walks the host's screens in the host's order and keeps those available here. The check goes
// through Instance(), so the global manager must already be set.
void DisplayManager::updateDisplayListInMoxel()
{
    std::vector<int> screens;
    for (const HostScreen& screen : GetHostScreens())
        if (MoxelDisplayManagerDisplayAvailable(screen.id))
            screens.push_back(screen.id);
    EnginePublishDisplayList(screens.data(), static_cast<int>(screens.size()));
}

void DisplayManager::screenDidConnect(int screen)
{
    HostScreen found;
    // If the screen has gone again by the time this runs, nothing is registered, but the list is
    // still published.
    if (FindHostScreen(screen, found))
        registerScreen(found);
    updateDisplayListInMoxel();
}

void DisplayManager::screenDidDisconnect(int screen)
{
    const auto found = m_Connections.find(screen);
    if (found != m_Connections.end())
    {
        // The engine gives up its surfaces while the record still holds their pointers; the erase
        // below frees that record. A display never rendered to has no record and skips this.
        if (MoxelDisplaySurfaceBase* surface = found->second->surface())
            EngineReleaseDisplaySurfaces(surface->engineColorSurface, surface->engineDepthSurface);
        m_Connections.erase(found);
    }
    updateDisplayListInMoxel();
}

// ======== C entry points ========

int MoxelDisplayManagerDisplayCount() { return DisplayManager::Instance().displayCount(); }

bool MoxelDisplayManagerDisplayAvailable(int screen) { return DisplayManager::Instance().displayAvailable(screen); }

// Makes sure a display can be rendered to, creating its view and surface if needed. A display that
// is already complete returns early, with no effect on the current context or frame.
void MoxelDisplayManagerEnsureSurface(DisplayConnection* connection)
{
    if (connection == nullptr)
        return;
    // Works for external displays only: createView asserts for the main screen, whose view must
    // have been set with createWithWindowAndView.
    if (connection->view() == nullptr)
        connection->createView(true);
    MoxelDisplaySurfaceBase* surface = connection->surface();
    // A record alone is not enough, since initRendering makes one without buffers. It still counts
    // as missing with no system framebuffer on GLES or no layer on Metal.
    const bool missing = surface == nullptr ||
                         (!IsMetalRecord(surface) && AsGLES(surface)->systemFramebuffer == 0) ||
                         (IsMetalRecord(surface) && AsMTL(surface)->layer == nullptr);
    if (!missing)
        return;
    RenderingSurfaceParams params;
    params.sampleCount = 0;
    // Not positive, so the target takes the system surface's size.
    params.renderWidth = -1;
    params.renderHeight = -1;
    params.sRGB = 0;
    params.noDepthStencil = EngineDisableDepthAndStencil() ? 1 : 0;
    params.useTextureCache = 0;
    connection->recreateSurface(params);
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    MoxelDisplaySurfaceBase* mainSurface = main != nullptr ? main->surface() : nullptr;
    // Whichever display was just set up, the main display is made ready again: its context is made
    // current on GLES, or its frame is started on Metal.
    if (MoxelSelectedRenderingAPI() != kRenderingAPIMetal)
    {
        // Without a main display context the current one stays.
        if (void* mainContext = MoxelMainDisplayContextGLES())
            MakeNativeContextCurrent(mainContext);
    }
    else if (mainSurface != nullptr && IsMetalRecord(mainSurface))
        StartFrameMTL(AsMTL(mainSurface));
}

namespace
{
// Gives a connection that surely has a surface, or null. An unknown screen passes through as null,
// and callers then leave their outputs untouched.
DisplayConnection* EnsuredDisplay(int screen)
{
    DisplayConnection* connection = DisplayManager::Instance().display(screen);
    MoxelDisplayManagerEnsureSurface(connection);
    return connection != nullptr && connection->surface() != nullptr ? connection : nullptr;
}
}  // namespace

void MoxelDisplayManagerSystemSize(int screen, int* width, int* height)
{
    // Asking for the size can itself create the display's view and surface. Both output pointers
    // are written without a check, so neither may be null.
    DisplayConnection* connection = EnsuredDisplay(screen);
    if (connection == nullptr)
        return;
    *width = static_cast<int>(connection->surface()->systemSurfaceWidth);
    *height = static_cast<int>(connection->surface()->systemSurfaceHeight);
}

void MoxelDisplayManagerRenderBuffers(int screen, RenderSurfaceBase** color, RenderSurfaceBase** depth)
{
    DisplayConnection* connection = EnsuredDisplay(screen);
    if (connection == nullptr)
        return;
    // Either output may be null when the caller wants just one of the two.
    if (color != nullptr)
        *color = connection->surface()->engineColorSurface;
    if (depth != nullptr)
        *depth = connection->surface()->engineDepthSurface;
}

void MoxelDisplayManagerSetRenderingResolution(int screen, int width, int height)
{
    DisplayConnection* connection = EnsuredDisplay(screen);
    if (connection == nullptr)
        return;
    // The main display's size is changed through the engine. For another display, 1280 by 720 is
    // only stored here, and its buffers change at the end of its next present.
    if (screen == kMainHostScreen)
        EngineRequestResolution(static_cast<unsigned>(width), static_cast<unsigned>(height));
    else
        connection->requestRenderingResolution(DisplaySize{static_cast<float>(width), static_cast<float>(height)});
}

void* MoxelMainDisplayContextGLES()
{
    // Reads the global directly, so asking does not create a manager. The answer is null without a
    // manager, a main display or a surface, and also when the main surface is Metal.
    if (g_DisplayManager == nullptr || g_DisplayManager->mainDisplay() == nullptr)
        return nullptr;
    MoxelDisplaySurfaceBase* surface = g_DisplayManager->mainDisplay()->surface();
    return surface != nullptr && !IsMetalRecord(surface) ? AsGLES(surface)->context : nullptr;
}

// Goes through Instance(), so a manager is created if none exists; displays without a surface are
// then passed over.
void MoxelDisplayManagerStartFrame() { DisplayManager::Instance().startFrameRendering(); }
