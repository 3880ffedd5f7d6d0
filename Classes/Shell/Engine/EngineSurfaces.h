// The render-surface and present glue: engine-side functions that wrap the
// shell's native buffers as device surfaces, make the main display the back
// buffer every frame, blit a lower-resolution frame onto the system buffers
// and detach cameras from a display that goes away. Each goes through the
// current device's interface; the shell's rendering API only decides how a
// blit reads the source's texture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/RenderSurfaceBase.h"

RenderSurfaceBase* EngineCreateRenderSurfaceGLES(RenderSurfaceBase* existing, bool color, uint32_t texture,
                                                 uint32_t buffer, int format, const RenderSurfaceDesc& desc);
void EngineSetSurfaceFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer);
RenderSurfaceBase* EngineCreateRenderSurfaceMTL(RenderSurfaceBase* existing, bool color, intptr_t texture,
                                                const RenderSurfaceDesc& desc);
RenderSurfaceBase* EngineCreateColorSurfaceMTL(RenderSurfaceBase* existing, intptr_t texture,
                                               intptr_t resolveTexture, const RenderSurfaceDesc& desc);
RenderSurfaceBase* EngineCreateDepthSurfaceMTL(RenderSurfaceBase* existing, intptr_t texture,
                                               intptr_t stencilTexture, const RenderSurfaceDesc& desc);
RenderSurfaceBase* EngineCreateDummySurface(RenderSurfaceBase* existing, bool color, const RenderSurfaceDesc& desc);
void EngineDestroySurface(RenderSurfaceBase* surface);
void EngineBindFramebuffer(int targetIndex, uint32_t framebuffer);
void EngineStartFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth);
void EngineEndFrame();
void EngineSetMainBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth);
void EngineBindRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth);
void EngineBlitToSystemBuffers(RenderSurfaceBase* source, RenderSurfaceBase* systemColor,
                               RenderSurfaceBase* systemDepth);
// Clears the system buffers to black and stretches the texture over them
// through the back-buffer blitter; false where no OpenGL ES device draws.
bool EngineDrawTextureOverSystemBuffers(TextureID texture, RenderSurfaceBase* systemColor,
                                        RenderSurfaceBase* systemDepth);
// Stretches the texture over the window's own framebuffer (width × height
// pixels) through the back-buffer blitter, then binds the framebuffer, scissor
// and viewport the engine had again; false where no OpenGL ES device draws.
bool EngineDrawTextureOverWindow(TextureID texture, int width, int height);
void EngineReleaseDisplaySurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Drops the blit texture's entry in the texture-ID map (the texture itself is the target's).
void EngineReleaseBlitTexture();

// Screenshots: a request names a size and a buffer; the capture reads the
// current target and copies what fits. The engine's own request for a file
// is pending and captured through the same two calls.
struct ScreenshotRequest
{
    int width = 0;
    int height = 0;
    uint8_t* rgba32 = nullptr;
    // The buffer's real size in bytes, which bounds every copy.
    size_t capacity = 0;
};
void EngineRequestScreenshot(const ScreenshotRequest& request);
bool EngineScreenshotPending();
// False when nothing was pending or nothing could be read.
bool EngineCaptureScreenshot();
