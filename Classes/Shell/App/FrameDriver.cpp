/*
 * Tries the candidate rendering APIs in order and keeps the context or device of the one that
 * works, turns target rates into timer intervals, and gives callers the main display's buffers and
 * the view size. The choice lives in file-level state, so a replacement context creator or Metal
 * provider must be set before ChooseRenderingAPI calls it. Graphics-ready and present
 * notifications are forwarded to the application controller, which calls back into
 * RequestResolutionAndInitRendering while it handles the first of them.
 */
#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/Views/MoxelView.h"

#include <algorithm>

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/App/ShellLaterCalls.h"
#include "Classes/Shell/App/ShellProcess.h"
#include "Classes/Shell/App/ShellState.h"
#include "Classes/Shell/Display/DisplayManager.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Platform/Host/FrameTimer.h"
#include "Runtime/Textures/ScreenManager.h"

namespace
{
constexpr int kSlowestTargetRate = 30;
constexpr int kPortrait = 1;

GLESContextCreator g_CreateContext = &CreateMasterGLESContext;
MetalDeviceProvider g_MetalProvider = nullptr;
MetalDeviceProvider g_MetalBundle = nullptr;
MetalDevice* g_MetalDevice = nullptr;
void* g_GLESContext = nullptr;
int g_ViewWidth = ScreenManager::kDefaultWidth;
int g_ViewHeight = ScreenManager::kDefaultHeight;

bool TryOpenGLES(int api)
{
    if (!g_CreateContext(api))
        return false;
    // The creator has just made its context current, so the current native context is the new one.
    // It must be read before anything else changes the current context.
    g_GLESContext = GetCurrentNativeContext();
    return true;
}

bool TryMetal()
{
    // Here the Metal bundle is its device provider; none exists on Linux.
    g_MetalBundle = g_MetalProvider;
    if (g_MetalBundle == nullptr)
        return false;
    g_MetalDevice = g_MetalBundle();
    if (g_MetalDevice == nullptr)
    {
        // The provider is dropped along with the failed attempt, so GetMetalBundle does not answer
        // one that gave no device.
        g_MetalBundle = nullptr;
        return false;
    }
    return true;
}

bool TryCandidate(int api)
{
    const ShellState& state = GetShellState();
    switch (api)
    {
        case kRenderingAPIOpenGLES2: return TryOpenGLES(kRenderingAPIOpenGLES2);
        // The version flag is tested first, so no context is created for an API that the flag
        // rules out.
        case kRenderingAPIOpenGLES3: return state.iOS7OrNewer && TryOpenGLES(kRenderingAPIOpenGLES3);
        case kRenderingAPIMetal: return state.iOS8OrNewer && TryMetal();
        // An unknown code just fails, and the search moves on to the next candidate.
        default: return false;
    }
}
}  // namespace

void SetGLESContextCreator(GLESContextCreator creator)
{
    g_CreateContext = creator != nullptr ? creator : &CreateMasterGLESContext;
}

void SetMetalDeviceProvider(MetalDeviceProvider provider) { g_MetalProvider = provider; }

int ChooseRenderingAPI(const int* candidates, int count)
{
    for (int index = 0; index < count; ++index)
    {
        // With Metal, OpenGL ES 3 and OpenGL ES 2 as candidates and no Metal provider, Metal fails
        // and version 3 is tried. If its context is made, version 2 is never attempted.
        if (TryCandidate(candidates[index]))
        {
            SetSelectedRenderingAPI(candidates[index]);
            return candidates[index];
        }
    }
    // Storing None replaces a selection left by an earlier call, and it also covers an empty
    // candidate list.
    SetSelectedRenderingAPI(kRenderingAPINone);
    return kRenderingAPINone;
}

int MoxelSelectedRenderingAPI() { return GetSelectedRenderingAPI(); }

void* GetGLESContext() { return g_GLESContext; }

MetalDeviceProvider GetMetalBundle() { return g_MetalBundle; }

MetalDevice* GetMetalDevice() { return g_MetalDevice; }

void ResetRenderingAPIChoice()
{
    SetSelectedRenderingAPI(kRenderingAPINone);
    g_GLESContext = nullptr;
    g_MetalBundle = nullptr;
    g_MetalDevice = nullptr;
}

int FrameIntervalForTargetRate(int targetRate)
{
    // A rate of 0 becomes 30 and gives 2, a rate of 45 gives 60 / 45 = 1, and 120 is cut to 60 and
    // gives 1. The clamp keeps the interval at 1 or more, so the check below does not fire from
    // here.
    return CheckedFrameInterval(targetRate <= 0 ? kSlowestTargetRate : std::min(targetRate, kDisplayRefreshRate));
}

int CheckedFrameInterval(int clampedRate)
{
    // The zero test avoids a division by zero. An unclamped rate such as 90 gives 60 / 90 = 0 in
    // integer division and fails the check.
    const int interval = clampedRate > 0 ? kDisplayRefreshRate / clampedRate : 0;
    if (interval < 1)
    {
        ShellAssertionFailure("animationFrameInterval >= 1");
        return 1;
    }
    return interval;
}

int FrameIntervalForChangedRate(int targetRate)
{
    if (targetRate <= 0)
        return 1;
    // Rates above the refresh rate would divide to 0, so 120 is raised to 1, while 20 gives 3.
    return std::max(1, kDisplayRefreshRate / targetRate);
}

MoxelDisplaySurfaceBase* GetMainDisplaySurface()
{
    const DisplayManager* manager = DisplayManager::Existing();
    // Null at either step is a normal answer, and the two buffer getters below pass it on as a
    // null buffer.
    const DisplayConnection* main = manager != nullptr ? manager->mainDisplay() : nullptr;
    return main != nullptr ? main->surface() : nullptr;
}

RenderSurfaceBase* GetMainDisplayColorBuffer()
{
    const MoxelDisplaySurfaceBase* surface = GetMainDisplaySurface();
    return surface != nullptr ? surface->engineColorSurface : nullptr;
}

RenderSurfaceBase* GetMainDisplayDepthBuffer()
{
    const MoxelDisplaySurfaceBase* surface = GetMainDisplaySurface();
    return surface != nullptr ? surface->engineDepthSurface : nullptr;
}

void ReleaseMainDisplaySurfaces()
{
    // The buffer pointers are read from the surface record, so the engine must release them before
    // the display manager is destroyed.
    if (const MoxelDisplaySurfaceBase* surface = GetMainDisplaySurface())
        EngineReleaseDisplaySurfaces(surface->engineColorSurface, surface->engineDepthSurface);
    DisplayManager::Destroy();
}

void GetMainViewSize(int* width, int* height)
{
    *width = g_ViewWidth;
    *height = g_ViewHeight;
}

void SetMainViewSize(int width, int height)
{
    // No range check is made here. Callers must pass sizes that are not negative, since
    // RequestResolutionAndInitRendering casts them to unsigned.
    g_ViewWidth = width;
    g_ViewHeight = height;
}

void NotifyGfxInited()
{
    // Without a controller the notification is dropped, not kept for later.
    if (MoxelAppController* controller = GetAppController())
        controller->callbackGfxInited();
}

void NotifyPresent()
{
    if (MoxelAppController* controller = GetAppController())
        controller->callbackPresent();
}

void RequestResolutionAndInitRendering(int* width, int* height)
{
    // The size has to be filled in first, because the engine request reads it back through the
    // same pointers.
    GetMainViewSize(width, height);
    EngineRequestResolution(static_cast<unsigned>(*width), static_cast<unsigned>(*height));
    MainDisplayInitRendering();
}

int MoxelCurrentOrientation()
{
    const MoxelView* view = GetAppMoxelView();
    return view != nullptr ? view->contentOrientation() : kPortrait;
}
