// The active colour space from the player settings.
#include "Runtime/Player/ActiveColorSpace.h"

#include "Runtime/Player/PlayerSettings.h"

namespace
{
// Linear rendering needs sRGB render targets, which only a graphics device
// can offer; until one reports them the player renders in gamma.
constexpr bool kDeviceSupportsSRGB = false;
}  // namespace

int32_t GetActiveColorSpace()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetDesiredColorSpace(kDeviceSupportsSRGB) : -1;
}
