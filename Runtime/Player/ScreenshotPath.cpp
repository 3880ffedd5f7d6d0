// Where a script's screenshot path may lead: only into the persistent data folder.
#include <climits>
#include <cstdlib>
#include <string>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/StandardFolders.h"
#include "Runtime/Player/Screenshot.h"

namespace
{
// Compares whole components, so "a/../b" and "a/.." are found while "a..b" passes.
bool HasParentComponent(const std::string& path)
{
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Empty when the path cannot be resolved, which includes a folder that does not exist.
std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

bool IsInside(const std::string& path, const std::string& folder)
{
    // The character after the prefix must be a slash: "/data/files2" begins with "/data/files" but
    // is not inside it.
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

std::string Refuse(const char* path, const char* reason)
{
    LogError(FormatString("Screenshot path '%s' refused: %s.", path, reason).c_str());
    return std::string();
}
}  // namespace

std::string ResolveScreenshotPath(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return Refuse("", "no file named");
    const std::string given(path);
    if (HasParentComponent(given))
        return Refuse(path, "it climbs out of its folder");
    const std::string folder = GetPersistentDataPath();
    const std::string realFolder = RealPath(folder);
    if (folder.empty() || realFolder.empty())
        return Refuse(path, "there is no persistent data folder");

    std::string relative = given;
    if (given[0] == '/')
    {
        // The length test also turns away the folder itself, with or without a trailing slash,
        // since nothing would be left to name a file.
        if (!IsInside(given, folder) || given.size() <= folder.size() + 1)
            return Refuse(path, "it lies outside the persistent data folder");
        relative = given.substr(folder.size() + 1);
    }
    const size_t slash = relative.rfind('/');
    const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
    if (name.empty() || name == ".")
        return Refuse(path, "it names no file");
    // Only the parent is resolved, because the file itself need not exist yet and realpath would
    // fail on it. For "shots/a.png" the folder "shots" must therefore already exist.
    const std::string parent = slash == std::string::npos ? realFolder : RealPath(folder + "/" + relative.substr(0, slash));
    // A folder reached through a link must still be inside.
    if (parent.empty() || !IsInside(parent, realFolder))
        return Refuse(path, "its folder lies outside the persistent data folder");
    // Built from the resolved parent, so the folder that was checked is the one the writer gets.
    return parent + "/" + name;
}
