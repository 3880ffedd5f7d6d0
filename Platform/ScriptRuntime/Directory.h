// System.IO.Directory: the folder operations the scripts use. Failures
// raise System.IO exceptions naming the path.
#pragma once

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace ostrac
{
class Directory
{
public:
    // True when the path names a folder; false for null or anything else.
    static bool Exists(const String* path);
    // Makes the folder and every missing one above it, private to the user;
    // a folder already there is no error, a file in the way raises
    // IOException.
    static void CreateDirectory(const String* path);
    // The paths ("<path>/<name>") of the regular files directly in the
    // folder, sorted by name; links, subfolders and other entries are left
    // out. A missing folder raises DirectoryNotFoundException.
    static Array<Ref<String>> GetFiles(const String* path);
};
}  // namespace ostrac
