// The process-wide current directory of the virtual file system. It is kept
// apart from the FileSystem object and guarded, since loading threads make
// paths absolute while the player changes it.
#include <cstring>
#include <mutex>

#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileSystem.h"

namespace
{
std::mutex g_CurrentDirectoryMutex;
char g_CurrentDirectory[kFilePathCapacity] = {};
} // namespace

std::string FileSystem::GetCurrentDirectory()
{
    std::lock_guard<std::mutex> lock(g_CurrentDirectoryMutex);
    return g_CurrentDirectory;
}

std::string FileSystem::SetCurrentDirectory(const char* path)
{
    std::lock_guard<std::mutex> lock(g_CurrentDirectoryMutex);
    std::string previous = g_CurrentDirectory;
    const size_t length = path != nullptr ? strlen(path) : 0;
    if (length > kMaxFilePathLength)
        LogPathTooLong(path, __LINE__);
    else
        memcpy(g_CurrentDirectory, path != nullptr ? path : "", length + 1);
    return previous;
}
