// The OpenGL ES context of a headless run: Mesa's surfaceless EGL display, one
// context on the main thread, and the glue the graphics device calls to make
// it current, clear it and ask whether it was lost. Stands in for the
// phone's EAGL contexts.
#pragma once

// The rendering API codes the shell selects from.
enum RenderingAPI : int
{
    kRenderingAPINone = 0,
    kRenderingAPIOpenGLES2 = 2,
    kRenderingAPIOpenGLES3 = 3,
    kRenderingAPIMetal = 4,
};

// Keeps Mesa's driver mapped for the life of the process: its unload (at
// eglTerminate, or when SDL drops its GL library) strands allocations that the
// leak checker then reports.
void KeepGLDriverLoaded();

int GetSelectedRenderingAPI();
void SetSelectedRenderingAPI(int api);

// Creates the master context for the API (2 or 3) and makes it current. False,
// with a logged reason, when the driver is missing or refuses the version.
bool CreateMasterGLESContext(int eaglApi);
void DestroyMasterGLESContext();
// Takes the EGL context current on this thread (a window's, made by SDL) as
// the master context; its owner keeps destroying it. False when none is current.
bool AdoptCurrentEGLContext();
bool HasMasterGLESContext();

// The device's context glue.
bool InitRenderingForDevice(int eaglApi);
bool MakeContextCurrent();
void ClearCurrentContext();
// True when EGL reports the master context gone: EGL_CONTEXT_LOST (a reset
// or power event) or EGL_BAD_CONTEXT (destroyed under its users). False while
// there is no master context.
bool IsGLESContextLost();
// False when the context is lost (it is not recreated here); else true, and
// `reset` answers whether it was recreated.
bool QueryContextReset(bool& reset);
// The context current on the calling thread, or null.
void* GetCurrentNativeContext();
// Makes the given context (one this glue made or adopted) current, or none
// for null. False for a context the glue does not know.
bool MakeNativeContextCurrent(void* context);

// The driver's entry point of an extension function. The driver answers a
// stub for any name, so ask only for functions of extensions it lists.
void* GetExtensionProcAddress(const char* name);

// The machine's physical memory, cached after the first call.
int GetPhysicalMemoryMB();
