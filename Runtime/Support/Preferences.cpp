// The engine's preferences through PlayerPrefs.
#include "Runtime/Support/Preferences.h"

#include <algorithm>

#include "Platform/Host/PlayerPrefs.h"

// These texts name the stored values, so changing one leaves values saved under the old name
// unread.
const char* const kGraphicsQualityPrefKey = "MoxelGraphicsQuality";
const char* const kStatsDonePrefKey = "StatsDone";
const char* const kVRModePrefKey = "vrmode";
const char* const kStereo3DPrefKey = "Screenmanager Stereo 3D";

namespace
{
constexpr const char* kYes = "yes";
constexpr const char* kNo = "no";
constexpr const char* kDefaultVRMode = "oculus";
constexpr int32_t kDefaultStereo3D = 1;
}  // namespace

bool GetPrefBool(const std::string& key, bool defaultValue)
{
    // The comparison is case-sensitive, so a stored "YES" also ends at the default.
    const std::string value = PlayerPrefs::GetString(key, std::string());
    if (value == kYes)
        return true;
    if (value == kNo)
        return false;
    return defaultValue;
}

void SetPrefBool(const std::string& key, bool flag) { PlayerPrefs::SetString(key, flag ? kYes : kNo); }

int32_t GetPreferredQualityLevel(int32_t currentLevel, int32_t levelCount)
{
    // The current level goes through the same limits when nothing is stored: level 5 with 4 levels
    // gives 3.
    const int32_t stored = PlayerPrefs::GetInt(kGraphicsQualityPrefKey, currentLevel);
    // Without levels, levelCount - 1 would be negative and std::min would return it, hence the
    // early 0.
    if (stored < 0 || levelCount <= 0)
        return 0;
    return std::min(stored, levelCount - 1);
}

std::string GetVRModePref() { return PlayerPrefs::GetString(kVRModePrefKey, kDefaultVRMode); }

int32_t GetStereo3DPref() { return PlayerPrefs::GetInt(kStereo3DPrefKey, kDefaultStereo3D); }
