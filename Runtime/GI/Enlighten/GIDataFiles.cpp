// Naming, opening and reading the GI data files of a scene.
#include "Runtime/GI/Enlighten/GIDataFiles.h"

#include <new>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/FileSystem/FileAccessor.h"
#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/FileSystem/FileSystemHandler.h"
#include "Runtime/GI/Enlighten/MoxelGeoStream.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/PathNames.h"

// Turns a content hash and a file kind into a name, opens that file for a scene's GI folder and
// reads it into a kit object or into a record allocated here. The public readers differ in the
// extension and the stream reader they hand to ReadGIFile, which does the shared work of naming,
// opening, reading and closing. A failure comes back as null and is logged once, by OpenGIFile for
// the open or by ReadGIFile for the read, so the stream readers here log nothing themselves.
// Records allocated here go back through their matching Release function, which must use the same
// memory label.
const char* const kGIInputWorkspaceExtension = "iws";
const char* const kGIVisibilityExtension = "vis";
const char* const kGIAlbedoWorkspaceExtension = "taw";
const char* const kGISystemCoreExtension = "rsc";
const char* const kGINormalTextureExtension = "rnt";
const char* const kGIClusterImageExtension = "ecm";
const char* const kGIProbeSetCoreExtension = "rpc";

namespace
{
// The position in this list is the platform index, so reordering it changes the file names that
// are looked up.
constexpr const char* kGIPlatformTags[] = {"ref", "sse", "nil", "ps3", "wiu", "neo"};
constexpr int kGIPlatformTagCount = sizeof(kGIPlatformTags) / sizeof(kGIPlatformTags[0]);
constexpr int kGIRunningPlatformTag = 5;
constexpr int kGIUnknownPlatformTag = 2;
constexpr const char kGIArchivePrefix[] = "archive:/";
constexpr const char kGIArchiveFallbackFolder[] = "Lightmaps";
// Serves both as the block's alignment and as the offset of the payload behind a record. A record
// must therefore fit in 16 bytes, or its payload would overwrite its last fields.
constexpr size_t kGIRecordAlignment = 16;

// Joins a kind with the running platform's tag: "rsc" becomes "rsc.neo".
std::string TaggedExtension(const char* extension)
{
    return std::string(extension) + "." + GetGIPlatformTag(kRunningPlatformDataLayout);
}

bool OpenGIPath(FileAccessor& file, const std::string& path)
{
    const std::string absolute = GetFileSystem()->ToAbsolute(path.c_str());
    FileEntry entry(absolute.c_str());
    // Existence is tested first, so a missing path answers false without an attempt to open it.
    return entry.Exists() && file.Open(entry, kFilePermissionRead);
}

uint64_t GIBytesLeft(Geo::IGeoStream& stream, uint64_t streamSize)
{
    const uint64_t position = stream.Tell();
    // A position past the end counts as nothing left; the unsigned subtraction would otherwise
    // wrap to a huge number.
    return position < streamSize ? streamSize - position : 0;
}

// width × height 32-bit items when both are non-negative and they fit in
// what the stream has left.
bool GIImageFits(Geo::IGeoStream& stream, uint64_t streamSize, int32_t width, int32_t height, uint64_t& items)
{
    if (width < 0 || height < 0)
        return false;
    // Both factors are below 2^31 here, so the 64-bit product cannot overflow.
    items = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // Dividing the bytes left avoids multiplying an unchecked count. With 10 bytes left, 2 items
    // fit and 3 are refused.
    return items <= GIBytesLeft(stream, streamSize) / sizeof(uint32_t);
}

GIVisibilityData* ReadVisibilityFromStream(Geo::IGeoStream& stream, uint64_t streamSize)
{
    uint32_t length = 0;
    // The length is read before the check, so it is compared with the bytes that follow the length
    // field: with 16 left, 16 passes and 17 is refused.
    if (stream.Read(&length, sizeof(length), 1) != 1 || length > GIBytesLeft(stream, streamSize))
        return nullptr;
    // Record and bytes share one block, so a single free releases both.
    void* memory = LabelAlloc(kGIRecordAlignment + length, kGIRecordAlignment, kMemGIId);
    GIVisibilityData* data = new (memory) GIVisibilityData{length, static_cast<char*>(memory) + kGIRecordAlignment};
    // With an element size of 1 the returned count is in bytes; a short read gives the block back.
    if (stream.Read(data->bytes, 1, length) != length)
    {
        ReleaseVisibility(data);
        return nullptr;
    }
    return data;
}

GINormalTexture* ReadNormalTextureFromStream(Geo::IGeoStream& stream, uint64_t streamSize)
{
    int32_t size[2] = {};
    uint64_t texels = 0;
    // The product is worked out only after both sizes have been read, and it is bounded by the
    // file's remaining bytes before it sizes the allocation.
    if (stream.Read(size, sizeof(int32_t), 2) != 2 || !GIImageFits(stream, streamSize, size[0], size[1], texels))
        return nullptr;
    void* memory = LabelAlloc(kGIRecordAlignment + texels * sizeof(uint32_t), kGIRecordAlignment, kMemGIId);
    GINormalTexture* texture = new (memory)
        GINormalTexture{size[0], size[1], reinterpret_cast<uint32_t*>(static_cast<char*>(memory) + kGIRecordAlignment)};
    if (stream.Read(texture->texels, sizeof(uint32_t), texels) != texels)
    {
        ReleaseNormalTexture(texture);
        return nullptr;
    }
    return texture;
}

GIClusterImage* ReadClusterImageFromStream(Geo::IGeoStream& stream, uint64_t streamSize)
{
    int32_t size[2] = {};
    if (stream.Read(size, sizeof(int32_t), 2) != 2)
        return nullptr;
    // The record is made before the size check because an empty image is still returned as a
    // record, not as null.
    GIClusterImage* image = LabelNewObject<GIClusterImage>(kMemGIId, GIClusterImage{nullptr, size[0], size[1]});
    // An image without texels (a size of 0 or less) is valid and holds no values.
    const int64_t product = static_cast<int64_t>(size[0]) * size[1];
    // Sizes of 0 by 5 or -1 by 5 end here as empty images. Two negative sizes such as -2 by -3
    // give a positive product and are refused by GIImageFits below.
    if (product <= 0)
        return image;
    uint64_t values = 0;
    if (!GIImageFits(stream, streamSize, size[0], size[1], values))
    {
        ReleaseClusterImage(image);
        return nullptr;
    }
    // The values are a separate block, unlike the payloads of the other two records, so
    // ReleaseClusterImage has two things to free.
    image->values = static_cast<int32_t*>(LabelAlloc(values * sizeof(int32_t), kGIRecordAlignment, kMemGIId));
    if (stream.Read(image->values, sizeof(int32_t), values) != values)
    {
        ReleaseClusterImage(image);
        return nullptr;
    }
    return image;
}

// Opens the file of the hash and kind, reads it with read(stream, size) and
// reports a read failure; an open failure was reported by OpenGIFile.
template <class Object, class ReadFunction>
Object* ReadGIFile(const std::string& folder, const Hash128& hash, const std::string& extension, ReadFunction read)
{
    const std::string name = MakeGIFileName(hash, extension);
    FileAccessor file;
    if (!OpenGIFile(file, folder, name))
        return nullptr;
    Object* object = nullptr;
    {
        // The inner scope ends the stream's life before the file it reads from is closed.
        MoxelGeoStream stream(file);
        object = read(stream, file.Size());
    }
    file.Close();
    // Checked after the close, so the file is closed whether or not the read worked.
    if (object == nullptr)
        LogError(FormatString("Failed reading from: '%s'.\n", name.c_str()).c_str());
    return object;
}
}  // namespace

const char* GetGIPlatformTag(int platformIndex)
{
    // Must come before the range check, which would answer "nil" for -1. Index 5 also gives "neo",
    // while 6 or -2 gives "nil".
    if (platformIndex == kRunningPlatformDataLayout)
        return kGIPlatformTags[kGIRunningPlatformTag];
    if (platformIndex < 0 || platformIndex >= kGIPlatformTagCount)
        return kGIPlatformTags[kGIUnknownPlatformTag];
    return kGIPlatformTags[platformIndex];
}

std::string MakeGIFileName(const Hash128& hash, const std::string& extension)
{
    const std::string digits = Hash128ToString(hash);
    return digits.substr(0, 2) + "/" + digits + "." + extension;
}

// Tries the given folder first and the archive fallback second, and logs only when both have
// failed, so a file found in the fallback leaves no error behind.
bool OpenGIFile(FileAccessor& file, const std::string& folder, const std::string& name)
{
    if (OpenGIPath(file, PathJoin(folder, name)))
        return true;
    // A search limited to position 0 is a starts-with test.
    if (folder.rfind(kGIArchivePrefix, 0) == 0)
    {
        // For "archive:/x/GI/level" this gives "archive:/x/Lightmaps"; the name keeps its
        // two-digit subfolder there.
        const std::string fallback = PathJoin(PathGetParent(PathGetParent(folder)), kGIArchiveFallbackFolder);
        if (OpenGIPath(file, PathJoin(fallback, name)))
            return true;
    }
    LogError(FormatString("Failed opening GI file: '%s'.\n", name.c_str()).c_str());
    return false;
}

Enlighten::InputWorkspace* ReadInputWorkspace(const std::string& folder, const Hash128& hash)
{
    return ReadGIFile<Enlighten::InputWorkspace>(
        folder, hash, TaggedExtension(kGIInputWorkspaceExtension), [](Geo::IGeoStream& stream, uint64_t size) {
            return Enlighten::ReadInputWorkspaceFromStream(stream, size, kGIInputWorkspaceBlocks);
        });
}

GIVisibilityData* ReadVisibility(const std::string& folder, const Hash128& hash)
{
    return ReadGIFile<GIVisibilityData>(folder, hash, kGIVisibilityExtension, ReadVisibilityFromStream);
}

// The extension is passed without the platform tag, so the name ends in plain ".taw".
Enlighten::TextureAlbedoWorkspaceMaterialData* ReadAlbedoWorkspace(const std::string& folder, const Hash128& hash)
{
    return ReadGIFile<Enlighten::TextureAlbedoWorkspaceMaterialData>(
        folder, hash, kGIAlbedoWorkspaceExtension, [](Geo::IGeoStream& stream, uint64_t size) {
            return Enlighten::ReadAlbedoWorkspaceFromStream(stream, size, kGIAlbedoWorkspaceBlocks);
        });
}

Enlighten::RadSystemCore* ReadSystemCore(const std::string& folder, const Hash128& hash)
{
    return ReadGIFile<Enlighten::RadSystemCore>(
        folder, hash, TaggedExtension(kGISystemCoreExtension), [](Geo::IGeoStream& stream, uint64_t size) {
            return Enlighten::ReadRadSystemCoreFromStream(stream, size, kGISystemCoreBlocks);
        });
}

GINormalTexture* ReadNormalTexture(const std::string& folder, const Hash128& hash)
{
    return ReadGIFile<GINormalTexture>(folder, hash, kGINormalTextureExtension, ReadNormalTextureFromStream);
}

GIClusterImage* ReadClusterImage(const std::string& folder, const Hash128& hash)
{
    return ReadGIFile<GIClusterImage>(folder, hash, kGIClusterImageExtension, ReadClusterImageFromStream);
}

Enlighten::RadProbeSetCore* ReadProbeSetCore(const std::string& folder, const Hash128& hash)
{
    return ReadGIFile<Enlighten::RadProbeSetCore>(
        folder, hash, TaggedExtension(kGIProbeSetCoreExtension), [](Geo::IGeoStream& stream, uint64_t size) {
            return Enlighten::ReadRadProbeSetCoreFromStream(stream, size, kGIProbeSetCoreBlocks);
        });
}

// The bytes lie in the record's own block and must not be freed separately.
void ReleaseVisibility(GIVisibilityData* data)
{
    if (data != nullptr)
        LabelFree(data, kMemGIId);
}

void ReleaseNormalTexture(GINormalTexture* texture)
{
    if (texture != nullptr)
        LabelFree(texture, kMemGIId);
}

void ReleaseClusterImage(GIClusterImage* image)
{
    if (image == nullptr)
        return;
    // The values go first, since their pointer is read from the image. They are null for an empty
    // image or one refused before its allocation.
    if (image->values != nullptr)
        LabelFree(image->values, kMemGIId);
    LabelDeleteObject(image, kMemGIId);
}
