// Opening, remapping and closing the persistent manager's stream files.
#include <algorithm>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Support/StringCompare.h"

namespace
{
// Manages the files behind the stream indices: a logical path gets an index, RemapPath finds its
// physical file, and the open file is kept in m_Streams. Files open in two ways, on first use
// through GetStream or explicitly through LoadStream. Only explicit ones have their names
// recorded, and UnloadUnusedStreams leaves them open. A record whose file is null is simply not
// open, so a later call can try again. Where the main and stream name mutexes are both needed, the
// main one is taken first.
constexpr size_t kStreamCacheBlockSize = 7168;

bool IsBuiltinResourcePath(const char* path)
{
    return StrICmp(path, "library/moxel default resources") == 0 ||
           StrICmp(path, "library/moxel editor resources") == 0;
}

// Orders by the logical path without regard to case. Insertion and lookup must both use this
// order, or the binary searches would miss entries.
bool RemapLess(const std::pair<PersistentString, PersistentString>& remap, const char* path)
{
    return StrICmp(remap.first.c_str(), path) < 0;
}
}  // namespace

// Opens the file on first use. The returned record may still have a null file, so callers have to
// check it.
StreamRecord& PersistentManager::GetStream(int32_t streamIndex)
{
    StreamRecord& record = m_Streams[static_cast<size_t>(streamIndex)];
    if (record.file != nullptr)
        return record;
    const PersistentString path = GetPathName(streamIndex);
    if (path.empty())
        return record;
    const PersistentString physical = RemapPath(path.c_str());
    if (!IsFileCreated(physical.c_str()))
        return record;
    // Judged by the logical path, so a built-in resource file keeps its option even when remapped
    // to another location.
    const uint32_t options = IsBuiltinResourcePath(path.c_str()) ? kReadOptionBuiltinResources : 0;
    record.file = SerializedFile::Create();
    // The result stays in the record after a failure, where GetStreamLoadError picks it up.
    record.openResult = record.file->Open(physical.c_str(), kStreamCacheBlockSize, options, 0, -1);
    if (record.openResult != SerializedFile::kOpened)
    {
        record.file->Release();
        record.file = nullptr;
        return record;
    }
    BuildFileIDTables(streamIndex);
    // Indexed afresh instead of returning record, so nothing depends on m_Streams staying in place
    // while BuildFileIDTables runs.
    return m_Streams[static_cast<size_t>(streamIndex)];
}

// An empty physical path removes the mapping. A path that is already mapped keeps its present
// target; to change it, remove the mapping first.
void PersistentManager::SetPathRemap(const char* path, const char* physicalPath)
{
    auto found = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), path, &RemapLess);
    const bool present = found != m_PathRemaps.end() && StrICmp(found->first.c_str(), path) == 0;
    if (physicalPath[0] == '\0')
    {
        if (present)
            m_PathRemaps.erase(found);
    }
    else if (!present)
    {
        m_PathRemaps.insert(found, {PersistentString(path), PersistentString(physicalPath)});
    }
}

PersistentString PersistentManager::RemapPath(const char* path) const
{
    auto found = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), path, &RemapLess);
    if (found != m_PathRemaps.end() && StrICmp(found->first.c_str(), path) == 0)
        return found->second;
    // Paths without a mapping are resolved to an absolute path.
    return PersistentString(ToAbsolutePath(path).c_str());
}

bool PersistentManager::LoadStream(const char* name, const char* physicalPath, uint32_t options, uint32_t offset,
                                   int64_t size)
{
    Mutex::AutoLock lock(m_MainMutex);
    const int32_t stream = FindOrAddPath(name, true);
    StreamRecord& record = m_Streams[static_cast<size_t>(stream)];
    if (record.file != nullptr)
    {
        LogError("Tryng to load a stream which is already loaded.");
        return false;
    }
    if (!IsFileCreated(physicalPath))
        return false;
    record.file = SerializedFile::Create();
    record.openResult = record.file->Open(physicalPath, kStreamCacheBlockSize, options, offset, size);
    if (record.openResult != SerializedFile::kOpened)
    {
        // The file is released and the pointer cleared, so the failed attempt does not count as
        // loaded and the name can be tried again.
        record.file->Release();
        record.file = nullptr;
        return false;
    }
    // This mark is what keeps UnloadUnusedStreams from closing the file.
    record.file->SetLoadedExplicitly(true);
    BuildFileIDTables(stream);
    Mutex::AutoLock nameLock(m_StreamNameMutex);
    m_LoadedStreamNames.insert(PersistentString(name));
    return true;
}

void PersistentManager::UnloadStream(const char* name, bool freeDestroyedList)
{
    Mutex::AutoLock lock(m_MainMutex);
    const int32_t stream = FindOrAddPath(name, false);
    // The path is looked up without being added, so unloading an unknown name does nothing.
    if (stream == -1 || m_Streams[static_cast<size_t>(stream)].file == nullptr)
        return;
    CloseStream(stream, freeDestroyedList);
    Mutex::AutoLock nameLock(m_StreamNameMutex);
    m_LoadedStreamNames.erase(PersistentString(name));
}

void PersistentManager::UnloadUnusedStreams()
{
    Mutex::AutoLock lock(m_MainMutex);
    int closed = 0;
    int kept = 0;
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        const StreamRecord& record = m_Streams[i];
        if (record.file == nullptr)
            continue;
        // A stream with recorded destroyed local IDs stays open, because closing it here would
        // also free that list.
        const bool hasDestroyed = record.destroyedLocalIDs != nullptr && !record.destroyedLocalIDs->empty();
        if (record.file->IsLoadedExplicitly() || hasDestroyed)
        {
            ++kept;
            continue;
        }
        CloseStream(static_cast<int32_t>(i), true);
        ++closed;
    }
    PrintConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d)\n", closed, kept);
}

bool PersistentManager::IsStreamLoaded(const char* name)
{
    // Takes only the name mutex, so the answer does not wait for a load that holds the main mutex.
    // Files opened on demand by GetStream are not reported; IsStreamOpen covers those too.
    Mutex::AutoLock lock(m_StreamNameMutex);
    return m_LoadedStreamNames.count(PersistentString(name)) != 0;
}

bool PersistentManager::IsStreamOpen(const char* path)
{
    Mutex::AutoLock lock(m_MainMutex);
    const int32_t stream = FindOrAddPath(path, false);
    return stream != -1 && m_Streams[static_cast<size_t>(stream)].file != nullptr;
}

SerializedFile* PersistentManager::GetSerializedFileAtPath(const char* path)
{
    return GetStream(FindOrAddPath(path, true)).file;
}

PersistentString PersistentManager::GetStreamLoadError(const char* path)
{
    // GetStream tries to open the file if it is not open yet, so the message reflects a fresh
    // attempt where one is possible. Results other than the two failures give an empty string.
    switch (GetStream(FindOrAddPath(path, true)).openResult)
    {
        case SerializedFile::kNewerVersion:
            return PersistentString(FormatString("Failed to load '%s' because its serialized file version is higher "
                                                 "than what this version of Moxel supports.",
                                                 path)
                                        .c_str());
        case SerializedFile::kOpenFailed:
            return PersistentString(FormatString("Unknown error occurred while loading '%s'.", path).c_str());
        default:
            return PersistentString();
    }
}
