/*
 * Links the graphics device to the display's native GLES context. Initialisation notes the context
 * found at the start, sets up rendering and then makes the main display's context current; later
 * calls acquire or release that same one.
 */
#include "Classes/Shell/Display/ContextGlueGLES.h"

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/Display/ContextScopeGLES.h"
#include "Classes/Shell/Display/DisplayManager.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"

namespace
{
void* g_MainContext = nullptr;
void* g_DeviceContext = nullptr;
}  // namespace

void InitContextGLES()
{
    g_MainContext = GetGLESContext();
    int width = 0;
    int height = 0;
    // Fills in the size used for the window rectangle below, so it must come first.
    RequestResolutionAndInitRendering(&width, &height);
    g_DeviceContext = MoxelMainDisplayContextGLES();
    MakeNativeContextCurrent(g_DeviceContext);
    GetRenderManager().SetWindowRect(RenderWindowRect{0, 0, static_cast<float>(width), static_cast<float>(height)});
    ForgetBackbufferBlitterGLES();
}

// Before initialisation there is no stored context, so the present one is returned.
void* MainContextGLES() { return g_MainContext != nullptr ? g_MainContext : GetGLESContext(); }

bool AcquireContextGLES()
{
    // Covers an acquire that comes before initialisation; once found, the context is kept.
    if (g_DeviceContext == nullptr)
        g_DeviceContext = MoxelMainDisplayContextGLES();
    MakeNativeContextCurrent(g_DeviceContext);
    return true;
}

void ReleaseContextGLES() { MakeNativeContextCurrent(nullptr); }

void* CurrentContextGLES() { return GetCurrentNativeContext(); }

bool IsContextValidGLES() { return !IsGLESContextLost(); }

bool HandleInvalidContextGLES(bool* needsReset)
{
    if (needsReset != nullptr)
        *needsReset = false;
    return true;
}

// Neither the frame nor the device statistics are used.
void PresentContextGLES(const PlayerLoopFrameStats*, const GfxDeviceStats&) { NotifyPresent(); }
