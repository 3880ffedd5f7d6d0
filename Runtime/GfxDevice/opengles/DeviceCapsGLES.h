// Fills the capability record from the live OpenGL ES context: strings,
// GPU family, limits, optional features, program tags and the texture and
// render-texture formats the device can use.
#pragma once

#include <cstdint>

#include <string>

#include "Runtime/GfxDevice/opengles/GLESLevel.h"

struct DeviceCaps;
class GLDispatchGLES;

void InitCaps(GLDispatchGLES& api, DeviceCaps& caps, GLESLevel level);
void InitTextureFormatCaps(GLDispatchGLES& api, DeviceCaps& caps);
int ShaderCapsLevelForApiLevel(GLESLevel level);
// Whether the capability lines end with the whole extension list; off until
// the program asks, since the list is one line of thousands of characters.
void SetLogGLExtensionList(bool log);

// What the version string says: the ES major version (0 when it is not an
// "OpenGL ES" string), the driver text after the version, and the full
// version text.
struct GLVersionStringParts
{
    int glesMajorVersion = 0;
    std::string driverVersion = "n/a";
    std::string fullVersion;
};
GLVersionStringParts ParseGLVersionString(const std::string& version);

// Whether a 16x16 texture of the render-texture format is framebuffer-complete.
bool ProbeRenderTextureFormat(GLDispatchGLES& api, int rtFormat);
// The sized GL internal format of a render-texture format (ES 3 forms).
uint32_t GetRenderTextureInternalFormatGLES(int rtFormat);

// Binding points above the device's atomic-counter cache cannot be tracked.
constexpr int kMaxAtomicCounterBufferBindings = 8;
