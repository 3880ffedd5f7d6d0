/*
 * Keeps one settings object behind a mutex and passes it in and out by copy, so a later change
 * leaves copies already taken as they were.
 */
#include "Platform/URLLoading/URLLoadingSettings.h"

#include <mutex>

namespace
{
std::mutex s_SettingsMutex;

URLLoadingSettings& Settings()
{
    static URLLoadingSettings s_Settings;
    return s_Settings;
}
}  // namespace

URLLoadingSettings GetURLLoadingSettings()
{
    std::lock_guard<std::mutex> lock(s_SettingsMutex);
    return Settings();
}

void SetURLLoadingSettings(const URLLoadingSettings& settings)
{
    std::lock_guard<std::mutex> lock(s_SettingsMutex);
    Settings() = settings;
}
