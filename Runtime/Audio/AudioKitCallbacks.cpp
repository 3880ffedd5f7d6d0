// Labelled memory and file access for the audio kit.
#include "Runtime/Audio/AudioKitCallbacks.h"

#include <filesystem>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/FileAccessor.h"
#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/LocalFileSystemHandler.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
constexpr size_t kKitAlignment = 16;
// The low 16 bits choose the label. Bits above them are masked off, so an extra flag there cannot
// push a known type into the default case.
constexpr uint32_t kKitMemoryTypeBits = 0xFFFF;
constexpr int32_t kReadPermission = 0;
constexpr char kRefusedPath[] = "The audio system may not open '%s': it is outside the game's data";

// Compares whole path elements, not characters: for the folder /game/Data, /game/Data/a.wav passes
// while /game/Data2/a.wav fails at Data2. Both paths must be normalised first, because a ".."
// would be compared like an ordinary name.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    auto inPath = path.begin();
    for (auto inFolder = folder.begin(); inFolder != folder.end(); ++inFolder, ++inPath)
    {
        // A folder written with a trailing separator ends in an empty element. Reaching it means
        // that all real elements have matched.
        if (inFolder->empty() && std::next(inFolder) == folder.end())
            return true;
        // The end test stands before the dereference, since a path shorter than the folder runs
        // out first.
        if (inPath == path.end() || *inPath != *inFolder)
            return false;
    }
    return true;
}
}  // namespace

// Realloc and free work the label out again from the type, so the kit has to pass the same type
// bits for a block as it did on allocation.
MemLabelIdentifier AudioKitMemoryLabel(FMOD_MEMORY_TYPE type)
{
    switch (type & kKitMemoryTypeBits)
    {
    case FMOD_MEMORY_STREAM_FILE:
    case FMOD_MEMORY_STREAM_DECODE:
        return kMemFMODStreamId;
    case FMOD_MEMORY_SAMPLEDATA:
        return kMemFMODSampleId;
    case FMOD_MEMORY_DSP_OUTPUTBUFFER:
        return kMemFMODExtraDSPId;
    default:
        return kMemFMODId;
    }
}

void* AudioKitMemoryAlloc(unsigned int size, FMOD_MEMORY_TYPE type, const char*)
{
    return LabelAlloc(size, kKitAlignment, AudioKitMemoryLabel(type));
}

void* AudioKitMemoryRealloc(void* pointer, unsigned int size, FMOD_MEMORY_TYPE type, const char*)
{
    return LabelRealloc(pointer, size, kKitAlignment, AudioKitMemoryLabel(type));
}

void AudioKitMemoryFree(void* pointer, FMOD_MEMORY_TYPE type, const char*)
{
    LabelFree(pointer, AudioKitMemoryLabel(type));
}

bool IsAudioFilePathAllowed(const char* absolutePath)
{
    FileSystem* fileSystem = GetFileSystem();
    if (fileSystem == nullptr)
        return false;
    // A path claimed by a handler other than the local one is accepted here, without the folder
    // test that follows.
    FileSystemHandler* owner = fileSystem->FindHandler(absolutePath);
    if (owner != nullptr && owner != fileSystem->GetLocalFileSystem())
        return true;
    // Normalising resolves ".." in the text, so /game/Data/../x.wav becomes /game/x.wav and is
    // refused.
    const std::filesystem::path path = std::filesystem::path(absolutePath).lexically_normal();
    const std::string dataFolder = fileSystem->GetLocalFileSystem()->GetDataFolder();
    // An empty folder has no elements to compare, and IsInside would then accept every path.
    if (dataFolder.empty())
        return false;
    return IsInside(path, std::filesystem::path(dataFolder).lexically_normal());
}

// On success the kit holds the accessor through the handle, and AudioKitFileClose deletes it.
FMOD_RESULT AudioKitFileOpen(const char* name, int, unsigned int* filesize, void** handle, void**)
{
    if (name == nullptr)
        return FMOD_ERR_FILE_NOTFOUND;
    // The permission test and the open both use this one string, so the path that was tested is
    // the path that is opened.
    const std::string absolute = ToAbsolutePath(name);
    if (!IsAudioFilePathAllowed(absolute.c_str()))
    {
        LogError(FormatString(kRefusedPath, name).c_str());
        return FMOD_ERR_FILE_NOTFOUND;
    }
    auto* accessor = LabelNewObject<FileAccessor>(kMemAudioId);
    if (accessor == nullptr)
        return FMOD_ERR_MEMORY;
    FileEntry entry(absolute.c_str());
    if (!accessor->Open(entry, kReadPermission))
    {
        LabelDeleteObject(accessor, kMemAudioId);
        return FMOD_ERR_FILE_NOTFOUND;
    }
    if (filesize != nullptr)
        *filesize = static_cast<unsigned int>(entry.Size());
    // Without a place to store the handle, no later close could receive the accessor, so it is
    // deleted at once.
    if (handle != nullptr)
        *handle = accessor;
    else
        LabelDeleteObject(accessor, kMemAudioId);
    return FMOD_OK;
}

FMOD_RESULT AudioKitFileClose(void* handle, void*)
{
    if (handle == nullptr)
        return FMOD_ERR_FILE_BAD;
    auto* accessor = static_cast<FileAccessor*>(handle);
    // The result is kept before the accessor is deleted, and the deletion happens even when
    // closing fails.
    const bool closed = accessor->Close();
    LabelDeleteObject(accessor, kMemAudioId);
    return closed ? FMOD_OK : FMOD_ERR_FILE_BAD;
}

FMOD_RESULT AudioKitFileRead(void* handle, void* buffer, unsigned int sizebytes, unsigned int* bytesread, void*)
{
    if (handle == nullptr)
        return FMOD_ERR_INTERNAL;
    uint64_t count = 0;
    if (!static_cast<FileAccessor*>(handle)->Read(sizebytes, buffer, count))
        return FMOD_ERR_FILE_BAD;
    if (bytesread != nullptr)
        *bytesread = static_cast<unsigned int>(count);
    // A short read still delivers its bytes: with 100 asked and 60 left, bytesread is 60 and the
    // result is end of file.
    return count < sizebytes ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

FMOD_RESULT AudioKitFileSeek(void* handle, unsigned int position, void*)
{
    if (handle == nullptr)
        return FMOD_ERR_INTERNAL;
    constexpr int32_t kFromStart = 0;
    if (!static_cast<FileAccessor*>(handle)->Seek(position, kFromStart))
        return FMOD_ERR_FILE_BAD;
    return FMOD_OK;
}
