#include "Classes/Shell/Display/DisplayLayerGLES.h"

#include <cmath>

#include "Classes/Shell/Display/ContextScopeGLES.h"
#include "Classes/Shell/Engine/EngineSurfaces.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

namespace
{
constexpr uint32_t kWindowFramebuffer = 0;

int PixelSize(float bounds, float scale) { return static_cast<int>(std::round(bounds) * scale); }
}  // namespace

int LayerPixelWidth(const DisplayLayerGLES& layer) { return PixelSize(layer.boundsWidth, layer.contentsScale); }

int LayerPixelHeight(const DisplayLayerGLES& layer) { return PixelSize(layer.boundsHeight, layer.contentsScale); }

bool RenderbufferStorageFromDrawable(GLDispatchGLES& dispatch, DisplayLayerGLES* layer)
{
    if (layer == nullptr)
        return true;
    const int width = LayerPixelWidth(*layer);
    const int height = LayerPixelHeight(*layer);
    if (width <= 0 || height <= 0)
    {
        LogError("A display layer without a size gives its colour buffer no storage.");
        return false;
    }
    dispatch.gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    CHECK_GLES();
    layer->storageWidth = width;
    layer->storageHeight = height;
    return true;
}

void PresentRenderbuffer(GLDispatchGLES& dispatch, DisplayLayerGLES& layer, uint32_t systemFramebuffer)
{
    if (layer.kind != DisplayLayerKind::kWindow)
        return;
    if (dispatch.gl.glBlitFramebuffer == nullptr)
    {
        LogError("This OpenGL ES context cannot copy the frame into the window; the window keeps its old frame.");
        return;
    }
    EngineBindFramebuffer(kGLReadFramebuffer, systemFramebuffer);
    EngineBindFramebuffer(kGLDrawFramebuffer, kWindowFramebuffer);
    dispatch.gl.glBlitFramebuffer(0, 0, layer.storageWidth, layer.storageHeight, 0, 0, layer.storageWidth,
                                  layer.storageHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    CHECK_GLES();
}
