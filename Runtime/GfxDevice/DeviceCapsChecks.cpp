// The checks the capability record offers once a device has filled it.
#include <cstdio>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace
{
// Deferred lighting renders a light buffer per camera: devices with little
// memory run out of it.
constexpr int kDeferredMinimumMemoryMB = 450;
// Both limits are inclusive: shader level 30 and four render targets pass, 29 and three do not.
constexpr int kDeferredMinimumShaderLevel = 30;
constexpr int kDeferredMinimumRenderTargets = 4;
// OpenGL ES 3.0: its shaders write several targets and sample depth.
constexpr int kDeferredMinimumGLESLevel = 2;

// Each caller passes the renderer, major and minor in this order, so a format may use fewer of
// them but not reorder them; printf ignores surplus arguments. Text beyond 511 characters is cut
// off.
std::string Format(const char* format, const std::string& renderer, int major, int minor)
{
    char text[512];
    std::snprintf(text, sizeof(text), format, renderer.c_str(), major, minor);
    return text;
}
}  // namespace

std::string DeviceCaps::CheckRequirements(int renderer) const
{
    const int major = gles.majorVersion;
    const int minor = gles.minorVersion;
    // Packs the version into one comparable number: 3.1 becomes 31 and 2.0 becomes 20. This orders
    // correctly while the minor version stays below 10.
    const int version = major * 10 + minor;
    const int level = gles.apiLevel;
    if (renderer == kGfxRendererOpenGLES2 || renderer == kGfxRendererOpenGLES3)
    {
        if (level >= 3 && level <= 5 && version < 31)
            return Format("OpenGL ES 3.1 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i",
                          rendererString, major, minor);
        if (level == 1 && version < 20)
            return Format("OpenGL ES 2.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i",
                          rendererString, major, minor);
        // Must come before the next test, because version 0 is also below 30 and would otherwise
        // be reported as "OpenGL 0.0".
        if (level == 2 && version == 0)
            return Format("Your GPU (%s) or driver doesn't support OpenGL ES 3", rendererString, major, minor);
        if (level == 2 && version < 30)
            return Format("OpenGL ES 3.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i",
                          rendererString, major, minor);
        // An empty string means the requirement is met. Levels outside 1 to 5 get here without any
        // version test.
        return std::string();
    }
    if (renderer == kGfxRendererOpenGLCore && version < 32)
        return Format("OpenGL 3.2 is required. Your GPU (%s) or OpenGL drivers only supports OpenGL %i.%i",
                      rendererString, major, minor);
    return std::string();
}

void DeviceCaps::UpdateDeferredSupport(int physicalMemoryMB)
{
    // A size of 0 counts as enough, so only a size from 1 to 449 rules the device out.
    const bool enoughMemory = physicalMemoryMB == 0 || physicalMemoryMB >= kDeferredMinimumMemoryMB;
    // Assigned first because the deferred flag below builds on it: a device failing any condition
    // here gets neither loop.
    hasPrePassRenderLoop = shaderCapsLevel >= kDeferredMinimumShaderLevel && renderTextureCount > 0 &&
                           hasDepthTextures && npotRTLevel > 0 && hasRenderToPackedDepthStencil && enoughMemory;
    // Deferred shading writes four colour targets at once.
    hasDeferredRenderLoop =
        hasPrePassRenderLoop && maxMRTs >= kDeferredMinimumRenderTargets && gles.apiLevel >= kDeferredMinimumGLESLevel;
}
