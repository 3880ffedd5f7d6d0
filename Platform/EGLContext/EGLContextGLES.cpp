/*
 * Keeps one master OpenGL ES context in file-wide state, either created on Mesa's surfaceless
 * display or adopted from a window. The functions that make it current, query it and destroy it
 * work from the same display, context and surface records. A context other than EGL_NO_CONTEXT is
 * the mark that a master exists. Destruction depends on the adopted flag: a created context is
 * torn down, an adopted one is merely forgotten.
 */
#include "Platform/EGLContext/EGLContextGLES.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

#include "Platform/EGLContext/ScreenSurfaceGLES.h"
#include "Runtime/Core/LogMessage.h"

namespace
{
constexpr const char* kDriverPath = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";

int g_SelectedAPI = kRenderingAPINone;
EGLDisplay g_Display = EGL_NO_DISPLAY;
EGLContext g_Context = EGL_NO_CONTEXT;
// A window's surface when the context was adopted; the owner destroys all three.
EGLSurface g_Surface = EGL_NO_SURFACE;
bool g_Adopted = false;

void LogEGLFailure(const char* what)
{
    char message[256];
    // eglGetError also clears the error, so it is read once, right after the failed call.
    std::snprintf(message, sizeof(message), "EGL: %s failed (error 0x%X).", what,
                  static_cast<unsigned>(eglGetError()));
    LogError(message);
}

EGLDisplay OpenSurfacelessDisplay()
{
    KeepGLDriverLoaded();
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The entry point belongs to an extension; without it there is no surfaceless display to open.
    if (getPlatformDisplay == nullptr)
        return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}
}  // namespace

void KeepGLDriverLoaded()
{
    // The static initializer loads the driver once, and RTLD_NODELETE keeps it mapped even if its
    // handles are closed. A failed load is not reported here.
    static void* s_Driver = dlopen(kDriverPath, RTLD_NOW | RTLD_NODELETE);
    (void)s_Driver;
}

int GetSelectedRenderingAPI() { return g_SelectedAPI; }

void SetSelectedRenderingAPI(int api) { g_SelectedAPI = api; }

// An existing master, created or adopted, is kept and counts as success, whatever version is asked
// for.
bool CreateMasterGLESContext(int eaglApi)
{
    if (g_Context != EGL_NO_CONTEXT)
        return true;
    g_Display = OpenSurfacelessDisplay();
    if (g_Display == EGL_NO_DISPLAY || !eglInitialize(g_Display, nullptr, nullptr))
    {
        LogEGLFailure("opening the surfaceless display");
        g_Display = EGL_NO_DISPLAY;
        return false;
    }
    // The surfaceless platform offers pbuffer configs only.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       eaglApi >= 3 ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(g_Display, configAttributes, &config, 1, &configCount) ||
        configCount == 0)
    {
        LogEGLFailure("choosing an OpenGL ES config");
        // Terminates the display and resets the records, so a later call can start afresh.
        DestroyMasterGLESContext();
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, eaglApi >= 3 ? 3 : 2, EGL_NONE};
    g_Context = eglCreateContext(g_Display, config, EGL_NO_CONTEXT, contextAttributes);
    // The context is made current without a surface, so it has no default framebuffer to draw to.
    if (g_Context == EGL_NO_CONTEXT || !eglMakeCurrent(g_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, g_Context))
    {
        LogEGLFailure("creating the OpenGL ES context");
        DestroyMasterGLESContext();
        return false;
    }
    return true;
}

bool AdoptCurrentEGLContext()
{
    EGLContext context = eglGetCurrentContext();
    if (context == EGL_NO_CONTEXT)
        return false;
    g_Display = eglGetCurrentDisplay();
    g_Context = context;
    // Only the draw surface is recorded; MakeContextCurrent uses it for both drawing and reading.
    g_Surface = eglGetCurrentSurface(EGL_DRAW);
    g_Adopted = true;
    return true;
}

void DestroyMasterGLESContext()
{
    // The window's owner destroys these objects, so only the records are cleared.
    if (g_Adopted)
    {
        g_Display = EGL_NO_DISPLAY;
        g_Context = EGL_NO_CONTEXT;
        g_Surface = EGL_NO_SURFACE;
        g_Adopted = false;
        return;
    }
    if (g_Display == EGL_NO_DISPLAY)
        return;
    // The context is made current first because deleting the screen's GL objects needs it.
    if (g_Context != EGL_NO_CONTEXT && eglMakeCurrent(g_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, g_Context))
        DestroyScreenSurface();
    else
        // A context that no longer becomes current took the screen's objects
        // with it: only the record is left to forget.
        SetShellScreenSurface(0, 0, 0, 0);
    // Released before it is destroyed: EGL puts off destroying a context that is still current.
    eglMakeCurrent(g_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (g_Context != EGL_NO_CONTEXT)
        eglDestroyContext(g_Display, g_Context);
    eglTerminate(g_Display);
    eglReleaseThread();
    g_Context = EGL_NO_CONTEXT;
    g_Display = EGL_NO_DISPLAY;
}

bool HasMasterGLESContext() { return g_Context != EGL_NO_CONTEXT; }

bool InitRenderingForDevice(int /*eaglApi*/)
{
    // The order matters: the screen surface is created only once the context is current.
    return HasMasterGLESContext() && MakeContextCurrent() && CreateScreenSurface();
}

bool MakeContextCurrent()
{
    // For a context created here g_Surface is EGL_NO_SURFACE; for an adopted one it is the
    // window's.
    return g_Context != EGL_NO_CONTEXT && eglMakeCurrent(g_Display, g_Surface, g_Surface, g_Context);
}

void ClearCurrentContext()
{
    if (g_Display != EGL_NO_DISPLAY)
        eglMakeCurrent(g_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool IsGLESContextLost()
{
    if (g_Context == EGL_NO_CONTEXT)
        return false;
    // The query fails on a context that no longer exists, even while it is
    // still current; the error tells a lost context from a bad display.
    EGLint clientType = 0;
    if (eglQueryContext(g_Display, g_Context, EGL_CONTEXT_CLIENT_TYPE, &clientType))
        return false;
    // Read straight after the failed query, before another EGL call replaces the error. Other
    // errors do not count as a loss.
    const EGLint error = eglGetError();
    return error == EGL_CONTEXT_LOST || error == EGL_BAD_CONTEXT;
}

bool QueryContextReset(bool& reset)
{
    // No context is recreated here, so the answer is false whatever the result.
    reset = false;
    return !IsGLESContextLost();
}

void* GetCurrentNativeContext()
{
    EGLContext context = eglGetCurrentContext();
    return context == EGL_NO_CONTEXT ? nullptr : context;
}

bool MakeNativeContextCurrent(void* context)
{
    if (context == nullptr)
    {
        ClearCurrentContext();
        return true;
    }
    // Just the master is accepted, since its display and surface are the only ones on record.
    if (context != g_Context)
        return false;
    return MakeContextCurrent();
}

void* GetExtensionProcAddress(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

int GetPhysicalMemoryMB()
{
    // Widened before multiplying, so that the byte count does not overflow an int: 4194304 pages
    // of 4096 bytes give 16384 MB.
    static const int s_MemoryMB = static_cast<int>(static_cast<long long>(sysconf(_SC_PHYS_PAGES)) *
                                                   sysconf(_SC_PAGESIZE) / (1024 * 1024));
    return s_MemoryMB;
}
