// The layer a display's OpenGL ES colour buffer takes its storage from. No
// system layer exists here: the system colour buffer is an RGBA8
// renderbuffer of the layer's pixel size. A window's layer shows the frame
// by copying that buffer into the window's framebuffer: a framebuffer blit
// where the context has one, else (OpenGL ES 2.0) a copy into the layer's
// present texture drawn over the window. An offscreen layer (headless, or a
// virtual display) ends the frame there.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GLDispatchGLES;

enum class DisplayLayerKind : uint8_t
{
    kOffscreen,
    kWindow,
};

struct DisplayLayerGLES
{
    DisplayLayerKind kind = DisplayLayerKind::kOffscreen;
    float boundsWidth = 0.0f;
    float boundsHeight = 0.0f;
    float contentsScale = 1.0f;
    bool opaque = false;
    bool retainedBacking = false;
    uint32_t drawableColorFormat = 0;
    // Whether the main screen's framebuffer is made from this layer.
    bool mainScreen = false;
    // The storage handed to the renderbuffer last; 0 × 0 when detached.
    int storageWidth = 0;
    int storageHeight = 0;
    // A window's copy of the frame without a blit: made by the first present
    // that needs it, at the storage's size.
    uint32_t presentTexture = 0;
    TextureID presentTextureID = 0;
    int presentWidth = 0;
    int presentHeight = 0;
};

// The layer's drawable size in pixels (bounds rounded, halves away from zero, times the scale).
int LayerPixelWidth(const DisplayLayerGLES& layer);
int LayerPixelHeight(const DisplayLayerGLES& layer);
// Allocates the bound renderbuffer's storage from the layer, or with a null
// layer detaches (the renderbuffer keeps what it had; nothing shows it any more).
bool RenderbufferStorageFromDrawable(GLDispatchGLES& dispatch, DisplayLayerGLES* layer);
// Shows the frame of the system framebuffer: a window copies it into its own
// framebuffer; an offscreen layer flushes it to the driver.
void PresentRenderbuffer(GLDispatchGLES& dispatch, DisplayLayerGLES& layer, uint32_t systemFramebuffer);
// Deletes the layer's present texture, on the context it was made on.
void ReleasePresentTexture(GLDispatchGLES& dispatch, DisplayLayerGLES& layer);
