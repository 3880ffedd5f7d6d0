/*
 * Turns the shell's API choice and two command-line switches into the current graphics device.
 * CreateGraphicsDevice drives the rest: it settles the client mode, maps the API code to a
 * renderer number, then makes a null device, a direct one, or a client that is handed
 * CreateGfxDeviceForRenderer as its factory. The request functions fall back to a default when a
 * switch is absent, and also log when its value cannot be parsed.
 */
#include "Runtime/Graphics/DeviceSetup/GfxDeviceSetup.h"

#include <string>

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Support/CommandLine.h"
#include "Runtime/Textures/TextureReload.h"

int GetRendererForRenderingAPI(int api)
{
    switch (api)
    {
        case kRenderingAPIOpenGLES2:
            return kGfxRendererOpenGLES2;
        case kRenderingAPIOpenGLES3:
            return kGfxRendererOpenGLES3;
        case kRenderingAPIMetal:
            return kGfxRendererMetal;
        default:
            return kGfxRendererNull;
    }
}

bool ParseGLESLevel(const std::string& text, int& level)
{
    // The length test runs first, so "" and "31" are refused before the digit is looked at. "3"
    // passes and gives 3; on a refusal `level` keeps the caller's value.
    if (text.size() != 1 || text[0] < '1' || text[0] > '5')
        return false;
    level = text[0] - '0';
    return true;
}

int GetRequestedGLESLevel()
{
    if (!HasCommandLineArgument("gles-level"))
        return kGLESLevelNewest;
    const std::string value = GetCommandLineValue("gles-level");
    int level = kGLESLevelNewest;
    if (ParseGLESLevel(value, level))
        return level;
    LogError(("-gles-level needs a level from 1 to 5, not '" + value + "'; the rendering API decides").c_str());
    return kGLESLevelNewest;
}

// Matching is exact and case-sensitive, so "Threaded" is refused. `mode` is written only on a
// match.
bool ParseGfxThreading(const std::string& text, GfxDeviceClientMode& mode)
{
    if (text == "direct")
        mode = kGfxDeviceClientNone;
    else if (text == "client")
        mode = kGfxDeviceClientMainThread;
    else if (text == "threaded")
        mode = kGfxDeviceClientThreaded;
    else
        return false;
    return true;
}

GfxDeviceClientMode GetRequestedGfxThreading()
{
    if (!HasCommandLineArgument("gfx-threading"))
        return kGfxDeviceClientNone;
    const std::string value = GetCommandLineValue("gfx-threading");
    GfxDeviceClientMode mode = kGfxDeviceClientNone;
    if (ParseGfxThreading(value, mode))
        return mode;
    LogError(("-gfx-threading needs direct, client or threaded, not '" + value + "'; the device is direct").c_str());
    return kGfxDeviceClientNone;
}

GfxDevice* CreateGfxDeviceForRenderer(int renderer)
{
    switch (renderer)
    {
        // These renderers share one factory, and what it receives is the requested level, not the
        // renderer number.
        case kGfxRendererOpenGLES2:
        case kGfxRendererOpenGLES3:
        case kGfxRendererOpenGLCore:
            return CreateGfxDeviceGLES(static_cast<GLESLevel>(GetRequestedGLESLevel()));
        default:
            return nullptr;
    }
}

void RecreateEngineGfxResources(GfxDevice& device, int bits)
{
    // The bits are tested independently, so one call can run all three steps, in this order.
    if ((bits & kRecreateTextures) != 0)
        ReloadAllTextures();
    if ((bits & kRecreateShaders) != 0)
        Shader::ReloadAllShaders();
    if ((bits & kRecreateRenderTextures) != 0)
        ReleaseAllRenderTextures(device);
}

bool CreateGraphicsDevice()
{
    GetGlobalCallbacks().beforeGraphicsDeviceCreated.Invoke();
    // The forced threading mode starts at 0, which makes the device directly;
    // "-gfx-threading" sets it after that, choosing the client in front of
    // the real device: passing calls on (flags 0) or threaded (flag 1).
    // Batch mode draws nothing: its device is the null one, whatever API
    // the shell's display chose.
    SetGfxDeviceClientMode(kGfxDeviceClientNone);
    SetGfxDeviceClientMode(GetRequestedGfxThreading());
    const GfxDeviceClientMode mode = GetGfxDeviceClientMode();
    const int renderer = GetRendererForRenderingAPI(GetSelectedRenderingAPI());
    GfxDevice* device = nullptr;
    // Batch mode is tested before the client mode, so "-gfx-threading threaded" still yields the
    // null device there, with no client in front of it.
    if (IsBatchMode())
        device = LabelNewObject<GfxDeviceNull>(kMemGfxDeviceId);
    else if (mode == kGfxDeviceClientNone)
        device = CreateGfxDeviceForRenderer(renderer);
    else
        device = CreateGfxDeviceClient(renderer, mode == kGfxDeviceClientThreaded ? uint32_t{kGfxClientThreaded} : 0u,
                                       &CreateGfxDeviceForRenderer);
    // A failed creation does not return early: null becomes the current device, the steps below
    // still run, and only the result tells the caller.
    SetGfxDevice(device);
    GetDeviceCaps().UpdateDeferredSupport(GetPhysicalMemoryMB());
    SetGfxResourceRecreation(&RecreateEngineGfxResources);
    CreateTextureIdMap();
    return device != nullptr;
}
