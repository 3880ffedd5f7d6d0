// The key rule of the preferences: every "@" of a key becomes "_" before
// the store sees it, so keys that differ only there name one preference.
#pragma once

#include <string>

std::string ApplyPlayerPrefsKeyRule(std::string key);
