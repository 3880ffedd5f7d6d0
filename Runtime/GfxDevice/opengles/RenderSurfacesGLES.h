// Render surfaces with storage on the OpenGL ES device: colour and depth
// surfaces backed by a texture (when they have a texture ID) or a
// renderbuffer, and the render-texture format a surface stands for.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDeviceGLES;
class GLDispatchGLES;
class RenderSurfaceBase;

struct SurfaceSizeGLES
{
    int width = 0;
    int height = 0;
    int depth = 1;
    int samples = 1;
    bool backBuffer = false;
};

RenderSurfaceBase* CreateColorSurface(GfxDeviceGLES& device, int rtFormat, TextureID texture, uint32_t renderbuffer,
                                      int dimension, uint32_t flags, const SurfaceSizeGLES& size);
RenderSurfaceBase* CreateDepthSurface(GfxDeviceGLES& device, DepthBufferFormat depthSetting, TextureID texture,
                                      uint32_t renderbuffer, int dimension, uint32_t flags,
                                      const SurfaceSizeGLES& size);
// 0 for placeholders; back-buffer surfaces by the channel sizes of the
// current framebuffer.
int GetSurfaceRenderTextureFormat(const GLDispatchGLES& dispatch, const RenderSurfaceBase& surface);
