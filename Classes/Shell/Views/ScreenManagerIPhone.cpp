/*
 * Keeps the requested and actual screen size and orientation in one process-wide record. The view
 * reports its pixel size through EngineViewSizeChanged, which settles the orientation and the
 * screen size; engine requests arrive through the manager's methods and are stored beside them. A
 * request does not resize anything itself: EngineRequestedRenderingSize hands it to whoever builds
 * the surface. After each new size or orientation the requested size is turned to fit, so its
 * width and height may be swapped against what was asked for.
 */
#include "Classes/Shell/Views/ScreenManagerIPhone.h"

#include <utility>

#include "Classes/Shell/Device/DeviceSettings.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Views/OrientationMath.h"
#include "Platform/Host/IdleTimer.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
constexpr int kIdleTimerSleepSeconds = 15;
constexpr int kNeverSleep = -1;

// Lives outside the manager object, so the view can report its size before a manager has been
// created.
ScreenStateIPhone g_Screen;
AttemptRotationFunction g_AttemptRotation = nullptr;

// Swaps the requested size when it contradicts the orientation's shape.
void AdjustRequestedSizeToOrientation(int orientation)
{
    int& width = g_Screen.requestedWidth;
    int& height = g_Screen.requestedHeight;
    // Without a complete requested size there is no shape to compare.
    if (width <= 0 || height <= 0)
        return;
    // A request of 1920 x 1080 under orientation 1 becomes 1080 x 1920. Squares stay as they are,
    // and so does any size while the orientation is unknown.
    if ((IsPortraitOrientation(orientation) && height < width) ||
        (IsLandscapeOrientation(orientation) && width < height))
        std::swap(width, height);
}

int OrientationForRequests()
{
    // Automatic rotation is neither portrait nor landscape, so the orientation the content has now
    // decides the shape instead.
    return g_Screen.requestedOrientation == kOrientationAutoRotation ? g_Screen.currentOrientation
                                                                     : g_Screen.requestedOrientation;
}

ScreenManager* CreateScreenManagerIPhone() { return LabelNewObject<ScreenManagerIPhone>(kMemManagerId); }
}  // namespace

void ScreenManagerIPhone::RequestResolution(int width, int height, bool fullscreen, int refreshRate)
{
    ScreenManager::RequestResolution(width, height, fullscreen, refreshRate);
    g_Screen.requestedWidth = width;
    g_Screen.requestedHeight = height;
    AdjustRequestedSizeToOrientation(OrientationForRequests());
}

void ScreenManagerIPhone::GetCurrentResolution(int* width, int* height, int* refreshRate) const
{
    *width = g_Screen.screenWidth;
    *height = g_Screen.screenHeight;
    *refreshRate = kRefreshRate;
}

// The stored setting is just on or off, so a timeout does not read back as set: after
// SetSleepTimeout(60) this returns 15.
int ScreenManagerIPhone::GetSleepTimeout() const { return GetIdleTimerEnabled() ? kIdleTimerSleepSeconds : kNeverSleep; }

void ScreenManagerIPhone::SetSleepTimeout(int timeout) { SetIdleTimerEnabled(timeout != kNeverSleep); }

int ScreenManagerIPhone::GetWidth() const { return g_Screen.screenWidth; }

int ScreenManagerIPhone::GetHeight() const { return g_Screen.screenHeight; }

void ScreenManagerIPhone::UpdateBackBufferSize(int width, int height)
{
    ScreenManager::UpdateBackBufferSize(width, height);
    g_Screen.screenWidth = width;
    g_Screen.screenHeight = height;
}

float ScreenManagerIPhone::GetDPI() const { return MoxelScreenDPI(); }

void ScreenManagerIPhone::RequestOrientation(int orientation)
{
    ScreenManager::RequestOrientation(orientation);
    g_Screen.requestedOrientation = orientation;
    // Turning from portrait to landscape also swaps an earlier size request, so the two calls can
    // come in either order.
    AdjustRequestedSizeToOrientation(OrientationForRequests());
}

// Reports the orientation in effect, which can differ from the requested one and is not 5 merely
// because automatic rotation was requested.
int ScreenManagerIPhone::GetScreenOrientation() const { return g_Screen.currentOrientation; }

void ScreenManagerIPhone::SetScreenOrientation(int) { PrintConsole("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n"); }

const ScreenStateIPhone& GetScreenStateIPhone() { return g_Screen; }

void ResetScreenStateIPhone() { g_Screen = ScreenStateIPhone(); }

void UseScreenManagerIPhone()
{
    SetScreenManagerFactory(&CreateScreenManagerIPhone);
    // The hook looks up the rotation function when it fires, so the shell may set that function
    // before or after this call.
    SetOrientationsChangedHook(&AttemptRotationToDeviceOrientation);
}

int EngineViewSizeChanged(unsigned width, unsigned height, int orientation)
{
    // System size and orientation are recorded even for an unknown orientation, but the screen
    // size and the requests are then left untouched.
    g_Screen.systemWidth = static_cast<int>(width);
    g_Screen.systemHeight = static_cast<int>(height);
    g_Screen.currentOrientation = orientation;
    if (orientation == kOrientationUnknown)
        return kOrientationUnknown;
    // Each correction is a quarter turn: wide views take 1 to 3 and 2 to 4, tall views take 3 to 2
    // and 4 to 1. A square view contradicts nothing and is left alone.
    int corrected = orientation;
    if (IsPortraitOrientation(orientation) && height < width)
        corrected = orientation == kOrientationPortrait ? kOrientationLandscapeRight : kOrientationLandscapeLeft;
    else if (IsLandscapeOrientation(orientation) && width < height)
        corrected = orientation == kOrientationLandscapeRight ? kOrientationPortraitUpsideDown : kOrientationPortrait;
    g_Screen.currentOrientation = corrected;
    // Must precede the screen size below, which uses the turned request. With 640 x 960 requested
    // and a 1334 x 750 view at orientation 1, the orientation becomes 3, the request 960 x 640 and
    // the screen size 960 x 640.
    AdjustRequestedSizeToOrientation(corrected);
    // Keeps the stored request in step with the view, so that later size requests are fitted to
    // the real orientation. Automatic rotation is preserved, as overwriting it would end it at the
    // first layout.
    if (g_Screen.requestedOrientation != kOrientationAutoRotation)
        g_Screen.requestedOrientation = corrected;
    g_Screen.screenWidth = g_Screen.requestedWidth > 0 ? g_Screen.requestedWidth : static_cast<int>(width);
    g_Screen.screenHeight = g_Screen.requestedHeight > 0 ? g_Screen.requestedHeight : static_cast<int>(height);
    return corrected;
}

void UpdateBackBufferSize(int width, int height)
{
    // Without a manager the same two fields are written directly, so the size is not lost; the
    // render manager's window rectangle follows in both cases.
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->UpdateBackBufferSize(width, height);
    else
    {
        g_Screen.screenWidth = width;
        g_Screen.screenHeight = height;
    }
    GetRenderManager().SetWindowRect(RenderWindowRect{0, 0, static_cast<float>(width), static_cast<float>(height)});
}

// Width and height fall back separately to the screen size. Both can be 0 before a size is known,
// a case WantedMainSurfaceParams checks for.
void EngineRequestedRenderingSize(int* width, int* height)
{
    *width = g_Screen.requestedWidth > 0 ? g_Screen.requestedWidth : g_Screen.screenWidth;
    *height = g_Screen.requestedHeight > 0 ? g_Screen.requestedHeight : g_Screen.screenHeight;
}

int EngineRequestedOrientation() { return OrientationForRequests(); }

bool EngineAutorotationRequested() { return g_Screen.requestedOrientation == kOrientationAutoRotation; }

void SetAttemptRotationToDeviceOrientation(AttemptRotationFunction function) { g_AttemptRotation = function; }

void AttemptRotationToDeviceOrientation()
{
    // The orientation hook can fire before the shell has supplied a function; the call then does
    // nothing.
    if (g_AttemptRotation != nullptr)
        g_AttemptRotation();
}
