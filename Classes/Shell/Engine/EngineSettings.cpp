// The settings and requests the shell reads from the engine.
#include "Classes/Shell/Engine/EngineInterface.h"

#include <algorithm>

#include "Classes/Shell/Engine/GraphicsAPIList.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Player/ActiveColorSpace.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Support/CommandLine.h"
#include "Runtime/Textures/ScreenManager.h"

namespace
{
// Used when no positive rate is set; it is not a lower limit, see EngineTargetFrameRate.
constexpr int kSlowestDisplayRate = 30;
constexpr int kFastestDisplayRate = 60;
constexpr int kMaximumMSAASamples = 4;
constexpr int32_t kLinearColorSpace = 1;
constexpr int kNoRefreshRate = -1;

// Reads one field through a member pointer. The fallback applies only when the settings object is
// absent; a loaded setting is returned as it is, even when it is 0 or false.
template <class Value>
Value PlayerSetting(Value PlayerSettings::*field, Value fallback)
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->*field : fallback;
}
}  // namespace

// Without build settings the translation still runs, on an empty list, so the result for that case
// is decided in TranslateGraphicsAPIList.
int EngineGetGraphicsAPIs(int limit, int* apis)
{
    const BuildSettings* build = GetBuildSettingsPtr();
    std::vector<int> list;
    if (build != nullptr)
        list.assign(build->m_GraphicsAPIs.begin(), build->m_GraphicsAPIs.end());
    return TranslateGraphicsAPIList(list, limit, apis);
}

// Zero and negative rates give 30, and anything above 60 gives 60. Low positive rates pass
// through: 10 stays 10, 45 stays 45, 120 becomes 60.
int EngineTargetFrameRate()
{
    const int rate = GetTargetFrameRate();
    if (rate <= 0)
        return kSlowestDisplayRate;
    return std::min(rate, kFastestDisplayRate);
}

bool EngineIsOrientationEnabled(int orientation)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr && screen->IsOrientationEnabled(orientation);
}

bool EngineDisableDepthAndStencil() { return PlayerSetting(&PlayerSettings::disableDepthAndStencilBuffers, false); }

bool EngineUseOSAutorotation() { return PlayerSetting(&PlayerSettings::useOSAutorotation, true); }

int EngineTargetResolutionSetting() { return PlayerSetting(&PlayerSettings::targetResolution, 0); }

int EngineAccelerometerFrequency() { return PlayerSetting(&PlayerSettings::accelerometerFrequency, 60); }

int EngineBackgroundBehavior() { return PlayerSetting(&PlayerSettings::iosAppInBackgroundBehavior, 0); }

// The current quality level overrides the caller's default when there is one. The clamp covers
// both sources, so 8 becomes 4 and a negative value becomes 0.
int EngineMSAASamples(int defaultSamples)
{
    int samples = defaultSamples;
    if (const QualitySettings* quality = GetQualitySettings())
        if (const QualitySetting* level = quality->GetCurrentLevel())
            samples = level->antiAliasing;
    return std::clamp(samples, 0, kMaximumMSAASamples);
}

bool EngineIsLinearColorSpace() { return GetActiveColorSpace() == kLinearColorSpace; }

bool EngineHasGLExtension(const char* name)
{
    // This switch makes every extension look absent, whatever the driver offers, so callers take
    // their paths without extensions.
    if (HasCommandLineArgument("no-extensions"))
        return false;
    const GLDispatchGLES* dispatch = GetCurrentGLDispatch();
    // Whole names only: "GL_EXT_sRGB" is not in "GL_EXT_sRGB_write_control".
    return dispatch != nullptr && dispatch->HasExtension(name);
}


// A null name gives 0 and never reaches StringToKey.
int EngineKeyCodeFromName(const char* name) { return name != nullptr ? StringToKey(name) : 0; }

// The request is printed even when there is no screen manager to receive it.
void EngineRequestResolution(unsigned width, unsigned height)
{
    PrintConsole("Requesting Resolution: %ux%u\n", width, height);
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->RequestResolution(static_cast<int>(width), static_cast<int>(height), true, kNoRefreshRate);
}
