/*
 * Turns the shell's textures and buffers into surfaces the graphics device can draw to, and
 * carries each frame from those surfaces to the screen. Nearly every call looks up the device of
 * the calling thread and does nothing, or falls back, when there is none. A frame rendered at
 * lower resolution is registered under the screen manager's blit texture and drawn over the system
 * buffers; the registration is remembered so that it can be dropped before the device goes.
 * Screenshots work in two steps: a request is stored, and a later capture reads the finished frame
 * into the requester's buffer.
 */
#include "Classes/Shell/Engine/EngineSurfaces.h"

#include <cstring>
#include <string>
#include <vector>

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/ShellLaterCalls.h"
#include "Classes/Shell/Engine/EngineInterface.h"
#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Textures/ScreenManager.h"

namespace
{
constexpr int kBytesPerPixel = 4;

// Stays set from EngineRequestScreenshot until the next capture; g_Screenshot has meaning only
// while it is set.
bool g_ScreenshotPending = false;
ScreenshotRequest g_Screenshot;
// The blit texture's entry and the device that holds it.
TextureID g_RegisteredBlitTexture = 0;
// Kept only to be compared with the current device, never to be called through, so it does no harm
// if that device is gone.
const GfxDevice* g_BlitTextureDevice = nullptr;

bool IsMetal() { return MoxelSelectedRenderingAPI() == kRenderingAPIMetal; }

// The shell's objects wrapped by the current device; without one, a
// logged error and `existing` unchanged.
RenderSurfaceBase* WrapSurface(const char* caller, RenderSurfaceBase* existing, bool color,
                               const NativeSurfaceObjects& objects, const RenderSurfaceDesc& desc)
{
    GfxDevice* device = GetGfxDeviceOfThisThread();
    if (device == nullptr)
    {
        LogError((std::string(caller) + ": no graphics device; no surface made.").c_str());
        // The caller keeps the surface it passed in, which is null on a first creation, so the
        // result has to be checked.
        return existing;
    }
    return device->WrapNativeSurface(existing, color, objects, desc);
}

// width × height × 4 when it fits a size_t; false for empty or overflowing sizes.
bool CheckedImageBytes(int width, int height, size_t& bytes)
{
    if (width <= 0 || height <= 0)
        return false;
    const size_t w = static_cast<size_t>(width);
    const size_t h = static_cast<size_t>(height);
    // Dividing instead of multiplying keeps the test itself from overflowing. With a 32-bit size_t
    // and a height of 32768 the limit is 32767, so a width of 32768 is refused, where the product
    // would have wrapped to 0.
    if (w > SIZE_MAX / kBytesPerPixel / h)
        return false;
    bytes = w * h * kBytesPerPixel;
    return true;
}
}  // namespace

RenderSurfaceBase* EngineCreateRenderSurfaceGLES(RenderSurfaceBase* existing, bool color, uint32_t texture,
                                                 uint32_t buffer, int format, const RenderSurfaceDesc& desc)
{
    return WrapSurface("EngineCreateRenderSurfaceGLES", existing, color, NativeSurfaceObjects{texture, buffer, format},
                       desc);
}

void EngineSetSurfaceFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    if (GfxDevice* device = GetGfxDeviceOfThisThread())
        device->SetSurfaceFramebuffer(color, depth, framebuffer);
}

RenderSurfaceBase* EngineCreateRenderSurfaceMTL(RenderSurfaceBase* existing, bool color, intptr_t texture,
                                                const RenderSurfaceDesc& desc)
{
    // The native objects share one structure across both APIs. Its second slot is the GLES buffer,
    // Metal's resolve texture for colour or its stencil texture for depth; unused slots are 0.
    return WrapSurface("EngineCreateRenderSurfaceMTL", existing, color, NativeSurfaceObjects{texture, 0, 0}, desc);
}

RenderSurfaceBase* EngineCreateColorSurfaceMTL(RenderSurfaceBase* existing, intptr_t texture,
                                               intptr_t resolveTexture, const RenderSurfaceDesc& desc)
{
    return WrapSurface("EngineCreateColorSurfaceMTL", existing, true, NativeSurfaceObjects{texture, resolveTexture, 0},
                       desc);
}

RenderSurfaceBase* EngineCreateDepthSurfaceMTL(RenderSurfaceBase* existing, intptr_t texture,
                                               intptr_t stencilTexture, const RenderSurfaceDesc& desc)
{
    return WrapSurface("EngineCreateDepthSurfaceMTL", existing, false, NativeSurfaceObjects{texture, stencilTexture, 0},
                       desc);
}

// Unlike the wrapping functions this also works without a device: it resets the existing surface,
// or a newly made one, to a placeholder.
RenderSurfaceBase* EngineCreateDummySurface(RenderSurfaceBase* existing, bool color, const RenderSurfaceDesc& desc)
{
    if (GfxDevice* device = GetGfxDeviceOfThisThread())
        return device->CreatePlaceholderSurface(existing, color, desc);
    RenderSurfaceBase* surface = existing != nullptr ? existing : NewRenderSurface();
    ResetToPlaceholderSurface(*surface, color, desc);
    return surface;
}

// Mirrors the creation: with a device the device destroys the surface, and without one it is
// deleted directly, as a placeholder made without a device needs.
void EngineDestroySurface(RenderSurfaceBase* surface)
{
    if (GfxDevice* device = GetGfxDeviceOfThisThread())
        device->DestroyRenderSurface(surface);
    else
        DeleteRenderSurface(surface);
}

void EngineBindFramebuffer(int targetIndex, uint32_t framebuffer)
{
    if (GfxDevice* device = GetGfxDeviceOfThisThread())
        device->BindFramebuffer(targetIndex, framebuffer);
}

void EngineStartFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxDevice* device = GetGfxDeviceOfThisThread();
    // The device gets the first chance to begin the frame. If there is none, or it declines, the
    // shell's main display starts the frame instead.
    const bool deviceDrivesDisplay = device != nullptr && device->BeginDisplayFrame(color, depth);
    if (!deviceDrivesDisplay)
        MainDisplayStartFrameRendering();
}

void EngineEndFrame()
{
    if (GfxDevice* device = GetGfxDeviceOfThisThread())
        device->EndDisplayFrame();
}

void EngineSetMainBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (GfxDevice* device = GetGfxDeviceOfThisThread())
        device->SetBackBuffer(color, depth);
    // The screen manager and the render manager follow the colour surface's size. A null colour
    // surface leaves both sizes as they were, yet the targets are still bound below.
    if (color != nullptr)
    {
        if (ScreenManager* screen = GetScreenManagerPtr())
            screen->UpdateBackBufferSize(color->width, color->height);
        GetRenderManager().SetWindowRect(
            RenderWindowRect{0, 0, static_cast<float>(color->width), static_cast<float>(color->height)});
    }
    EngineBindRenderTarget(color, depth);
}

void EngineBindRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (GfxDevice* device = GetGfxDeviceOfThisThread())
        device->SetRenderTargets(SingleColorTargetSetup(color, depth));
}

void EngineBlitToSystemBuffers(RenderSurfaceBase* source, RenderSurfaceBase* systemColor,
                               RenderSurfaceBase* systemDepth)
{
    ScreenManager* screen = GetScreenManagerPtr();
    // The size test also protects the divisions by width and height further down.
    if (source == nullptr || screen == nullptr || source->width <= 0 || source->height <= 0)
    {
        LogError("EngineBlitToSystemBuffers: no source surface or screen; nothing drawn.");
        return;
    }
    LowerResBlitTexture& blit = screen->GetLowerResBlitTexture();
    const bool metal = IsMetal();
    GfxDevice* device = GetGfxDeviceOfThisThread();
    // The blit texture's native entry (made when missing) takes the source's texture.
    if (device != nullptr)
    {
        // Metal surfaces carry their native texture themselves, while under GLES the device looks
        // it up from the source's texture ID. No pixels are copied here; the blit texture's ID
        // just leads to the source's texture.
        device->RegisterNativeTexture(blit.textureID, metal ? source->nativeTexture
                                                            : device->GetNativeTextureID(source->textureID));
        // Both values are recorded together so that EngineReleaseBlitTexture can undo exactly this
        // registration.
        g_RegisteredBlitTexture = blit.textureID;
        g_BlitTextureDevice = device;
    }
    blit.width = source->width;
    blit.height = source->height;
    // Metal's texture rows run top-down: the blit flips vertically.
    blit.texelSize[0] = 1.0f / static_cast<float>(source->width);
    // For a 1024 by 768 source the steps are 1/1024 and 1/768 under GLES, and 1/1024 and -1/768
    // under Metal.
    blit.texelSize[1] = (metal ? -1.0f : 1.0f) / static_cast<float>(source->height);
    EngineDrawTextureOverSystemBuffers(blit.textureID, systemColor, systemDepth);
}

bool EngineDrawTextureOverSystemBuffers(TextureID texture, RenderSurfaceBase* systemColor,
                                        RenderSurfaceBase* systemDepth)
{
    // The system buffers are bound first because the draw goes to the current target.
    EngineBindRenderTarget(systemColor, systemDepth);
    GfxDevice* device = GetGfxDeviceOfThisThread();
    if (device == nullptr)
        return false;
    return systemColor != nullptr ? device->DrawTextureOverTarget(texture, systemColor->width, systemColor->height)
                                  : device->DrawTextureOverTarget(texture, 0, 0);
}

bool EngineDrawTextureOverWindow(TextureID texture, int width, int height)
{
    GfxDevice* device = GetGfxDeviceOfThisThread();
    return device != nullptr && device->DrawTextureOverWindow(texture, width, height);
}

// Rendering is finished before any camera changes its target, so work already issued for this
// display is done with its surfaces.
void EngineReleaseDisplaySurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    EngineFinishRendering();
    std::vector<Camera*> cameras;
    GetRenderManager().CollectCameras(cameras);
    for (Camera* camera : cameras)
    {
        const CameraTargets& targets = camera->GetTargets();
        // The null tests matter: a camera with no target surface would otherwise match a null
        // argument and have its target reset for no reason.
        const bool targetsDisplay = (color != nullptr && targets.targetColorSurface == color) ||
                                    (depth != nullptr && targets.targetDepthSurface == depth);
        if (targetsDisplay)
            camera->GetTargets().SetTargetTexture(0);
    }
}

void EngineReleaseBlitTexture()
{
    // Remembered: the screen manager may be gone by the time the device goes.
    GfxDevice* device = GetGfxDeviceOfThisThread();
    // The entry is removed only from the device that received it; under a different device, or
    // none, the record is just forgotten.
    if (device != nullptr && device == g_BlitTextureDevice && g_RegisteredBlitTexture != 0)
        device->UnregisterNativeTexture(g_RegisteredBlitTexture);
    g_RegisteredBlitTexture = 0;
    g_BlitTextureDevice = nullptr;
}

// Only the pointer to the buffer is stored, so the buffer must stay valid until the capture. A
// second request before then replaces the first.
void EngineRequestScreenshot(const ScreenshotRequest& request)
{
    g_Screenshot = request;
    g_ScreenshotPending = true;
}

// Covers the shell's own request and the engine's file capture, since EngineCaptureScreenshot
// serves both.
bool EngineScreenshotPending() { return g_ScreenshotPending || IsScreenshotPending(); }

bool EngineCaptureScreenshot()
{
    // The engine's file capture reads the same finished frame.
    CaptureScreenshotNow();
    // The result speaks for the shell's request alone: a frame that only served the engine's file
    // capture returns false.
    if (!g_ScreenshotPending)
        return false;
    // Cleared before anything can fail, so a failed capture is not tried again on the next frame.
    g_ScreenshotPending = false;
    GfxDevice* device = GetGfxDeviceOfThisThread();
    const RenderSurfaceBase* surface = device != nullptr ? device->GetActiveRenderColorSurface(0) : nullptr;
    size_t readBytes = 0;
    // The readback is sized from the surface actually read, never from the
    // request, whose size a script chose.
    if (surface == nullptr || !CheckedImageBytes(surface->width, surface->height, readBytes))
    {
        LogError("EngineCaptureScreenshot: no readable render target; the screenshot is left empty.");
        return false;
    }
    std::vector<uint8_t> pixels(readBytes);
    if (!device->ReadBoundTarget(surface->width, surface->height, pixels.data()))
        return false;
    size_t requestBytes = 0;
    if (g_Screenshot.rgba32 == nullptr || !CheckedImageBytes(g_Screenshot.width, g_Screenshot.height, requestBytes))
    {
        LogError("EngineCaptureScreenshot: the requested screenshot has no valid size; nothing copied.");
        return false;
    }
    // Row by row, only what lies inside both images and the request's buffer.
    const size_t rowBytes = static_cast<size_t>(std::min(g_Screenshot.width, surface->width)) * kBytesPerPixel;
    const int rows = std::min(g_Screenshot.height, surface->height);
    const size_t requestStride = static_cast<size_t>(g_Screenshot.width) * kBytesPerPixel;
    const size_t surfaceStride = static_cast<size_t>(surface->width) * kBytesPerPixel;
    for (int row = 0; row < rows; ++row)
    {
        const size_t offset = static_cast<size_t>(row) * requestStride;
        // With those sizes and a capacity of 10000, row 24 ends at 9920 and is copied, while row
        // 25 would end at 10320 and stops the loop.
        if (offset + rowBytes > g_Screenshot.capacity)
            break;
        std::memcpy(g_Screenshot.rgba32 + offset, pixels.data() + static_cast<size_t>(row) * surfaceStride, rowBytes);
    }
    return true;
}
