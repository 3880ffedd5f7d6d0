/*
 * Vets the size a script asks for: a negative side is logged and refused with both values
 * unchanged, otherwise a side above the device limit is lowered to it.
 */
#include "Runtime/Bindings/SurfaceSizeLimit.h"

#include <algorithm>
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/GfxDevice/DeviceCaps.h"

bool LimitScriptSurfaceSize(const char* caller, int& width, int& height)
{
    if (width < 0 || height < 0)
    {
        LogError((std::string(caller) + ": a surface of " + std::to_string(width) + " x " + std::to_string(height) +
                  " was refused; sizes must not be negative")
                     .c_str());
        return false;
    }
    const int deviceLimit = GetDeviceCaps().maxRenderTextureSize;
    const int limit = deviceLimit > 0 ? deviceLimit : kDefaultMaxSurfaceSize;
    // Sides are clamped separately: 20000 x 100 under a limit of 16384 becomes 16384 x 100.
    width = std::min(width, limit);
    height = std::min(height, limit);
    return true;
}
