#include "Classes/Shell/Display/SurfaceCapabilities.h"

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/ShellProcess.h"
#include "Classes/Shell/Display/ContextScopeGLES.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

namespace
{
SurfaceCapabilitiesGLES g_GLES;
bool g_MetalMultisample = false;

int MaxSamples()
{
    const GLDispatchGLES* dispatch = GetCurrentGLDispatch();
    if (dispatch == nullptr || dispatch->gl.glGetIntegerv == nullptr)
        return 0;
    GLint samples = 0;
    dispatch->gl.glGetIntegerv(GL_MAX_SAMPLES, &samples);
    return samples;
}
}  // namespace

void InitRenderingGLES()
{
    const int api = MoxelSelectedRenderingAPI();
    if (api != kRenderingAPIOpenGLES2 && api != kRenderingAPIOpenGLES3)
    {
        ShellAssertionFailure("api == apiOpenGLES2 || api == apiOpenGLES3");
        return;
    }
    const bool es3 = api == kRenderingAPIOpenGLES3;
    // Behind a threaded device client the render thread holds the context:
    // without it here the driver would answer no extension and no samples,
    // and the display's depth buffer would be made without its stencil.
    EAGLContextScope scope(nullptr);
    g_GLES.discard = es3 || EngineHasGLExtension("GL_EXT_discard_framebuffer");
    // Multisample buffers and their resolving blit are core in ES 3; a driver
    // without the ES 2 extension still has them there.
    g_GLES.multisample = es3 ? MaxSamples() > 1 : EngineHasGLExtension("GL_APPLE_framebuffer_multisample");
    g_GLES.packedDepthStencil = es3 || EngineHasGLExtension("GL_OES_packed_depth_stencil");
}

void InitRenderingMTL() { g_MetalMultisample = true; }

const SurfaceCapabilitiesGLES& GetSurfaceCapabilitiesGLES() { return g_GLES; }

void SetSurfaceCapabilitiesGLES(const SurfaceCapabilitiesGLES& capabilities) { g_GLES = capabilities; }

bool IsMultisampleSupportedMTL() { return g_MetalMultisample; }

bool IsMultisampleSupported(int api) { return api == kRenderingAPIMetal ? g_MetalMultisample : g_GLES.multisample; }

void ResetSurfaceCapabilities()
{
    g_GLES = SurfaceCapabilitiesGLES();
    g_MetalMultisample = false;
}
