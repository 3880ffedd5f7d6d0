// The bundle's key-value file ("Info.plist" in the bundle folder): settings
// of the application as a whole, such as the launch storyboard's name. It is
// XML: a <plist> holding one <dict> of <key> elements, each followed by its
// value: <string>, <integer>, <real>, <true/>, <false/>, <array> or <dict>.
#pragma once

#include <cstddef>
#include <string>

#include "Platform/Host/DictionaryValue.h"

extern const char* const kBundleInfoFileName;

// Reads the file's bytes into a dictionary (booleans become the numbers 1
// and 0). False, with the reason in *error and *info empty, for bytes that
// are not such a file.
bool ParseBundleInfo(const char* bytes, size_t size, DictionaryValue* info, std::string* error);

// The bundle folder's file, read on first use; an empty dictionary, with one
// logged error, when it is absent or malformed.
const DictionaryValue& GetBundleInfo();
// Reads the bundle folder's file again on next use (tests).
void ResetBundleInfo();

// The text value of a key, or null when the key is absent or not text.
const char* GetBundleInfoString(const char* key);

// An outside address the bundle names under the key, unless the environment
// variable of the same purpose is set and not empty, which wins. Empty when
// neither names one.
std::string GetConfiguredAddress(const char* key, const char* environmentVariable);

// The "UILaunchStoryboardName" value, or null when the file names none.
const char* GetLaunchStoryboardName();
