// Where the application's folders are on Linux: the bundle folder (the
// executable's folder unless start-up names another), the per-user
// documents and library folders under the XDG data home and the caches
// folder under the XDG cache home.
#pragma once

#include <string>

// The application folder created under the user's data and cache homes.
extern const char* const kApplicationFolderName;

// Found on the first call and kept; empty when the system gives none.
std::string GetAppBundlePath();
std::string GetDocumentsFolderPath();
std::string GetLibraryFolderPath();
std::string GetCachesFolderPath();

// Replace the kept value: start-up passes a bundle folder named on the
// command line, and tests point the user folders at scratch folders. Null or
// empty goes back to asking the system.
void SetAppBundlePath(const char* path);
void SetDocumentsFolderPath(const char* path);
void SetLibraryFolderPath(const char* path);
void SetCachesFolderPath(const char* path);

// The folders as the engine's C callers keep them: the first non-empty
// answer is copied and handed out unchanged for the rest of the process,
// whatever is set later; null until the system gives a folder.
const char* MoxelBundlePath();
const char* MoxelDocumentsPath();
const char* MoxelLibraryPath();
const char* MoxelCachesPath();

// A user folder: the XDG variable's value when it is an absolute path, else
// home joined with homeRelative, then the application folder. Empty when
// neither gives a folder.
std::string MakeUserFolderPath(const char* xdgValue, const char* home, const char* homeRelative);
