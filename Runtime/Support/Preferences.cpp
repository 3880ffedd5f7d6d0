// Preferences through PlayerPrefs, reporting what the store could not do.
#include "Runtime/Support/Preferences.h"

#include "Platform/Host/PlayerPrefs.h"
#include "Runtime/Core/LogMessage.h"

namespace
{
void LogStoreError(const std::string& error)
{
    if (!error.empty())
        LogMessage(error.c_str(), 0, "", 0, kLogModeError);
}
}

std::string GetPreferenceString(const std::string& key)
{
    std::string error;
    std::string value = PlayerPrefs::GetString(key, std::string(), &error);
    LogStoreError(error);
    return value;
}

void SetPreferenceString(const std::string& key, const std::string& value)
{
    std::string error;
    PlayerPrefs::SetString(key, value, &error);
    LogStoreError(error);
}

bool GetPreferenceBool(const std::string& key, bool defaultValue)
{
    std::string value = GetPreferenceString(key);
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

void SetPreferenceBool(const std::string& key, bool value) { SetPreferenceString(key, value ? "yes" : "no"); }
