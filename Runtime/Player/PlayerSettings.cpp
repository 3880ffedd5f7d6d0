// The player settings' checks and queries.
#include "Runtime/Player/PlayerSettings.h"

#include <algorithm>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Player/PlayerSettingsTransfer.h"

namespace
{
constexpr int kPlayerSettingsSlot = 0;
}

PlayerSettings::PlayerSettings(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), bundleIdentifier("com.Company.ProductName"), bundleVersion("1.0")
{
}

// Pulls out-of-range values to the nearest limit: a rendering path of 7 becomes 3, and -1 becomes
// 0. GetDesiredColorSpace returns the colour space unchecked and relies on this.
void PlayerSettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 3);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

// The array order defines the numbering: 0 portrait, 1 upside down, 2 landscape right, 3 landscape
// left. Reordering it would change what callers' numbers mean.
bool PlayerSettings::GetAutoRotationAllowed(int orientation) const
{
    const bool allowed[] = {allowedAutorotateToPortrait, allowedAutorotateToPortraitUpsideDown,
                            allowedAutorotateToLandscapeRight, allowedAutorotateToLandscapeLeft};
    if (orientation < 0 || orientation > 3)
    {
        LogError("orientation out of range");
        return false;
    }
    return allowed[orientation];
}

// Without sRGB support the answer is 0, even when the setting is 1.
int32_t PlayerSettings::GetDesiredColorSpace(bool deviceSupportsSRGB) const
{
    return deviceSupportsSRGB ? m_ActiveColorSpace : 0;
}

// Requires the manager to exist; code that may run without it uses GetPlayerSettingsPtr and tests
// for null.
PlayerSettings& GetPlayerSettings() { return *GetPlayerSettingsPtr(); }

PlayerSettings* GetPlayerSettingsPtr()
{
    return static_cast<PlayerSettings*>(GetManagerFromContext(kPlayerSettingsSlot));
}

IMPLEMENT_OBJECT_TRANSFERS(PlayerSettings)
