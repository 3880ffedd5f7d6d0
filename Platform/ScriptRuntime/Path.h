// System.IO.Path: joining paths by the platform's rule.
#pragma once

#include <string>

#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace ostrac
{
class Path
{
public:
    // The second path when it is absolute or the first is empty; otherwise
    // both, with one "/" between them unless the first ends in one. A null
    // argument raises ArgumentNullException.
    static Ref<String> Combine(const String* path1, const String* path2);
    static Ref<String> Combine(const std::string& path1, const std::string& path2);
    // The folder part of a path: "." for a bare name, "/" for a file at the root.
    static std::string FolderOf(const std::string& path);
};

// A path argument of a System.IO operation as native text: null raises
// ArgumentNullException, the empty path ArgumentException.
std::string PathArgument(const String* path);
}  // namespace ostrac
