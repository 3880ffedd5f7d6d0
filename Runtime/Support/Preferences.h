// Engine preferences over the player preferences store: strings, and truth
// values kept as "yes" or "no". Store failures are logged; reads then give
// the empty string or the default.
#pragma once

#include <string>

std::string GetPreferenceString(const std::string& key);
void SetPreferenceString(const std::string& key, const std::string& value);

// True for exactly "yes", false for exactly "no", otherwise the default.
bool GetPreferenceBool(const std::string& key, bool defaultValue);
void SetPreferenceBool(const std::string& key, bool value);
