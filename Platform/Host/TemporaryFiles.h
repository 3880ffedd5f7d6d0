// Temporary files beside the file a write replaces, and the clean-up of
// those a killed write left: a write creates "<path>.XXXXXX" (six letters
// or digits, mode 0600) and renames it over the path; the next start of
// the file's owner removes what no running write can still own.
#pragma once

#include <string>
#include <string_view>

// A temporary file untouched for this long belongs to no save still running,
// in this process or another.
constexpr long kStaleTemporaryFileSeconds = 60;

// Creates a private temporary file beside `path` and answers its descriptor
// (-1 with errno set on failure); its name goes to temporaryPath.
int CreateTemporaryFileBeside(const std::string& path, std::string& temporaryPath);

// Removes regular files in the path's own folder named as
// CreateTemporaryFileBeside names them for this path and untouched for
// kStaleTemporaryFileSeconds. Links and folders are left alone.
void RemoveStaleTemporaryFiles(const std::string& path);

// The same for every file of the folder whose name `isTargetName` accepts.
void RemoveStaleTemporaryFilesIn(const std::string& folder, bool (*isTargetName)(std::string_view name));
