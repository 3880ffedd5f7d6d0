#include "Classes/Shell/Display/ContextScopeGLES.h"

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

void CheckErrorGLES(const char* file, int line)
{
    const GLDispatchGLES* dispatch = GetCurrentGLDispatch();
    if (dispatch == nullptr || dispatch->gl.glGetError == nullptr)
        return;
    const GLenum error = dispatch->gl.glGetError();
    if (error != GL_NO_ERROR)
        PrintConsole("OpenGLES error 0x%04X in %s:%i\n", static_cast<unsigned>(error), file, line);
}

void* CreateSharedContextEAGL(void* context) { return context; }

EAGLContextScope::EAGLContextScope(void* context)
{
    // Behind a threaded device client the render thread holds the context:
    // the shell's own GL work elsewhere (the main thread) takes it over for
    // the scope. Presents run on the render thread itself.
    GfxDevice* device = GetGfxDeviceUnchecked();
    m_Device = device != nullptr && device->IsRecordingClient() && !IsRenderThread() ? device : nullptr;
    if (m_Device != nullptr)
        m_Device->AcquireThreadOwnership();
    m_Previous = GetCurrentNativeContext();
    // A record without a context keeps the current one: dropping it would
    // leave the operation without any.
    if (context != nullptr && context != m_Previous)
        m_Switched = MakeNativeContextCurrent(context);
}

EAGLContextScope::~EAGLContextScope()
{
    if (m_Switched)
        MakeNativeContextCurrent(m_Previous);
    if (m_Device != nullptr)
        m_Device->ReleaseThreadOwnership();
}

TextureBindingScopeGLES::TextureBindingScopeGLES(GLDispatchGLES& dispatch, uint32_t texture) : m_Dispatch(dispatch)
{
    const GLStateCacheGLES& cache = dispatch.GetStateCache();
    m_Previous = cache.textureName[cache.activeTextureUnit];
    if (!cache.cacheValid || m_Previous == kGLUnknownName)
    {
        GLint bound = 0;
        dispatch.gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        m_Previous = static_cast<uint32_t>(bound);
    }
    dispatch.BindTexture(texture, kGLTextureTarget2D);
    CHECK_GLES();
}

TextureBindingScopeGLES::~TextureBindingScopeGLES()
{
    m_Dispatch.BindTexture(m_Previous, kGLTextureTarget2D);
    CHECK_GLES();
}

void SetLinearClampSampling(const GLDispatchGLES& dispatch)
{
    const GLEntryPoints& gl = dispatch.gl;
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    CHECK_GLES();
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    CHECK_GLES();
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    CHECK_GLES();
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    CHECK_GLES();
}

GLDispatchGLES* SurfaceDispatchGLES() { return GetCurrentGLDispatch(); }
