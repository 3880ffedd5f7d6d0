// The small OpenGL ES helpers of the display surfaces: the error read after
// every GL call, the scope that makes a display's context current for one
// operation, the scope that binds a texture through the device's state cache,
// and the shared context each display gets.
#pragma once

#include <cstdint>

class GLDispatchGLES;

// Reads the GL error once and prints it with the place; processing goes on.
void CheckErrorGLES(const char* file, int line);
#define CHECK_GLES() CheckErrorGLES(__FILE__, __LINE__)

// A display's context made from the main one. Framebuffer objects are not
// shared between contexts and the engine draws into every display's
// framebuffers from its own context, so on this platform the display's
// context is the main context itself.
void* CreateSharedContextEAGL(void* context);

// Makes the context current for the scope when another one is; puts the
// remembered one back on exit, only if it switched. A null context changes nothing.
class GfxDevice;

class EAGLContextScope
{
public:
    explicit EAGLContextScope(void* context);
    ~EAGLContextScope();
    EAGLContextScope(const EAGLContextScope&) = delete;
    EAGLContextScope& operator=(const EAGLContextScope&) = delete;

private:
    void* m_Previous = nullptr;
    bool m_Switched = false;
    GfxDevice* m_Device = nullptr;
};

// Binds a 2D texture on the active unit through the device's state cache for
// the scope, then binds back what was bound before: the cache's record, or
// GL's answer while the cache does not know it. The cache then matches GL,
// so the engine's next bind of any texture is never skipped.
class TextureBindingScopeGLES
{
public:
    TextureBindingScopeGLES(GLDispatchGLES& dispatch, uint32_t texture);
    ~TextureBindingScopeGLES();
    TextureBindingScopeGLES(const TextureBindingScopeGLES&) = delete;
    TextureBindingScopeGLES& operator=(const TextureBindingScopeGLES&) = delete;

private:
    GLDispatchGLES& m_Dispatch;
    uint32_t m_Previous = 0;
};

// The bound 2D texture samples linearly and clamps at its edges.
void SetLinearClampSampling(const GLDispatchGLES& dispatch);

// The device's dispatch object when an OpenGL ES device runs; null otherwise.
GLDispatchGLES* SurfaceDispatchGLES();
