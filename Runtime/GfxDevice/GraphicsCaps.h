// GraphicsCaps: the device's capabilities as the hardware report reads
// them: the renderer, vendor, version and driver strings
// (rendererString, vendorString, versionString, driverVersionString), the
// video memory in MiB (videoMemoryMB), and whether depth and shadow-map
// render textures are natively supported.
#pragma once

#include "Runtime/GfxDevice/DeviceCaps.h"

using GraphicsCaps = DeviceCaps;

inline const GraphicsCaps& GetGraphicsCaps() { return GetDeviceCaps(); }

inline bool HasNativeDepthRenderTexture(const GraphicsCaps& caps)
{
    return caps.renderTextureFormatSupported[kRTFormatDepth];
}

inline bool HasNativeShadowMapRenderTexture(const GraphicsCaps& caps)
{
    return caps.renderTextureFormatSupported[kRTFormatShadowMap];
}
