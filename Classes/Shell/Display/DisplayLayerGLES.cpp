/*
 * Gives a display's colour buffer its storage and shows the finished frame from it. The functions
 * share the layer record: RenderbufferStorageFromDrawable writes the storage size there, and
 * PresentRenderbuffer copies exactly that size, so storage has to be allocated before a window can
 * show anything. A context with glBlitFramebuffer copies straight into the window; one without it
 * goes through the present texture, which is made at the first need and lives until
 * ReleasePresentTexture.
 */
#include "Classes/Shell/Display/DisplayLayerGLES.h"

#include <cmath>

#include "Classes/Shell/Display/ContextScopeGLES.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

namespace
{
constexpr uint32_t kWindowFramebuffer = 0;

// Rounds before scaling and then truncates: bounds of 100.5 at scale 2 give 101 * 2 = 202, and 101
// at scale 1.5 gives 151.5, cut to 151.
int PixelSize(float bounds, float scale) { return static_cast<int>(std::round(bounds) * scale); }

void BlitIntoWindow(GLDispatchGLES& dispatch, const DisplayLayerGLES& layer, uint32_t systemFramebuffer)
{
    EngineBindFramebuffer(kGLReadFramebuffer, systemFramebuffer);
    EngineBindFramebuffer(kGLDrawFramebuffer, kWindowFramebuffer);
    // Source and target rectangles are equal, so nothing is scaled and GL_NEAREST copies pixel for
    // pixel. Both framebuffer bindings stay as set here when the function returns.
    dispatch.gl.glBlitFramebuffer(0, 0, layer.storageWidth, layer.storageHeight, 0, 0, layer.storageWidth,
                                  layer.storageHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    CHECK_GLES();
}

// The present texture at the storage's size; false when none can be made.
bool PreparePresentTexture(GLDispatchGLES& dispatch, DisplayLayerGLES& layer)
{
    GfxDevice* device = GetGfxDeviceOfThisThread();
    if (device == nullptr)
        return false;
    if (layer.presentTexture != 0 && layer.presentWidth == layer.storageWidth &&
        layer.presentHeight == layer.storageHeight)
        return true;
    // The GL name and its TextureID are made and registered once. A later size change keeps both
    // and only specifies the image again, so the registration still holds.
    if (layer.presentTexture == 0)
    {
        dispatch.gl.glGenTextures(1, &layer.presentTexture);
        CHECK_GLES();
        layer.presentTextureID = GfxDevice::CreateTextureID();
        device->RegisterNativeTexture(layer.presentTextureID, layer.presentTexture);
    }
    TextureBindingScopeGLES binding(dispatch, layer.presentTexture);
    SetLinearClampSampling(dispatch);
    // The null data pointer allocates the image without filling it; DrawIntoWindow copies the
    // frame in afterwards.
    dispatch.gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, layer.storageWidth, layer.storageHeight, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, nullptr);
    CHECK_GLES();
    layer.presentWidth = layer.storageWidth;
    layer.presentHeight = layer.storageHeight;
    return true;
}

// OpenGL ES 2.0 copies framebuffers only into textures: the frame goes into
// the present texture, which the back-buffer blitter draws over the window.
bool DrawIntoWindow(GLDispatchGLES& dispatch, DisplayLayerGLES& layer, uint32_t systemFramebuffer)
{
    if (!PreparePresentTexture(dispatch, layer))
        return false;
    // The copy reads from the read framebuffer, so the engine's own binding is remembered here and
    // put back before the engine draws.
    const uint32_t engineFramebuffer = dispatch.GetFramebufferBinding(kGLReadFramebuffer);
    EngineBindFramebuffer(kGLReadFramebuffer, systemFramebuffer);
    {
        // The inner block ends the binding scope right after the copy, so the previous texture is
        // bound again before EngineDrawTextureOverWindow runs.
        TextureBindingScopeGLES binding(dispatch, layer.presentTexture);
        dispatch.gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, layer.storageWidth, layer.storageHeight);
        CHECK_GLES();
    }
    EngineBindFramebuffer(kGLReadFramebuffer, engineFramebuffer);
    return EngineDrawTextureOverWindow(layer.presentTextureID, layer.storageWidth, layer.storageHeight);
}
}  // namespace

int LayerPixelWidth(const DisplayLayerGLES& layer) { return PixelSize(layer.boundsWidth, layer.contentsScale); }

int LayerPixelHeight(const DisplayLayerGLES& layer) { return PixelSize(layer.boundsHeight, layer.contentsScale); }

bool RenderbufferStorageFromDrawable(GLDispatchGLES& dispatch, DisplayLayerGLES* layer)
{
    if (layer == nullptr)
        return true;
    const int width = LayerPixelWidth(*layer);
    const int height = LayerPixelHeight(*layer);
    // A zero or negative size fails before GL is called, and the layer keeps the storage size it
    // had.
    if (width <= 0 || height <= 0)
    {
        LogError("A display layer without a size gives its colour buffer no storage.");
        return false;
    }
    dispatch.gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    CHECK_GLES();
    // Recorded so that presenting copies the size really allocated, even if the layer's bounds or
    // scale change before the next allocation.
    layer->storageWidth = width;
    layer->storageHeight = height;
    return true;
}

void PresentRenderbuffer(GLDispatchGLES& dispatch, DisplayLayerGLES& layer, uint32_t systemFramebuffer)
{
    // An offscreen layer's frame is handed to the driver here, as a window's
    // is by its swap; without it the driver keeps queueing every frame's
    // commands, and its memory grows with each frame.
    if (layer.kind == DisplayLayerKind::kOffscreen)
    {
        dispatch.gl.glFlush();
        return;
    }
    // A window layer that never got storage has nothing to copy, so its present does nothing.
    if (layer.storageWidth <= 0 || layer.storageHeight <= 0)
        return;
    if (dispatch.gl.glBlitFramebuffer != nullptr)
        BlitIntoWindow(dispatch, layer, systemFramebuffer);
    else if (!DrawIntoWindow(dispatch, layer, systemFramebuffer))
        LogError("This OpenGL ES context cannot copy the frame into the window; the window keeps its old frame.");
}

void ReleasePresentTexture(GLDispatchGLES& dispatch, DisplayLayerGLES& layer)
{
    if (layer.presentTexture == 0)
        return;
    // The ID is unregistered while the GL name still exists, because GL may hand a deleted name to
    // another texture. Without a device on this thread the texture is still deleted.
    if (GfxDevice* device = GetGfxDeviceOfThisThread())
        device->UnregisterNativeTexture(layer.presentTextureID);
    dispatch.gl.glDeleteTextures(1, &layer.presentTexture);
    CHECK_GLES();
    // The zeroes make a second release a no-op and let the next present that needs the texture
    // make a new one.
    layer.presentTexture = 0;
    layer.presentTextureID = 0;
    layer.presentWidth = 0;
    layer.presentHeight = 0;
}
