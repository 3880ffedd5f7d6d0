// The bundle folder's own files beside Data/: the key-value settings file,
// the device profile and the launch images (every PNG), copied from
// Content/Bundle/ once the engine's readers accept them.
#pragma once

#include <string>

// False, with the reason on standard error, when a file is missing, is not
// accepted by its reader, or cannot be written.
bool WriteBundleFiles(const std::string& contentFolder, const std::string& bundleFolder);
