/*
 * Keeps the computed pixel chains of a material's textures on disk, one file per texture UID in a
 * folder named from the material's hash. Loading reads the file of each texture, hands the pixels
 * to the substance system and collects the UIDs it found; saving takes such a set and skips those
 * outputs. Both keep the folder's list of paths in step with its files, so a file that fails to
 * read or write is deleted and dropped from the list.
 */
#include "Runtime/Procedural/ProceduralOutputCache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Platform/Host/FileAttributes.h"
#include "Runtime/AssetBundles/DiskCache.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/FileSystem/FileSystemHandler.h"
#include "Runtime/FileSystem/VfsFile.h"
#include "Runtime/Images/ImageMipMaps.h"
#include "Runtime/Images/ImageSize.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Procedural/ProceduralMaterial.h"
#include "Runtime/Procedural/ProceduralTexture.h"

namespace
{
constexpr size_t kPixelAlignment = 16;

// N of the record's chain in the texture's format; 0 when the record cannot
// describe one.
size_t ExpectedBytes(const SubstanceOutputData& record, int format)
{
    // Sides are checked before any size is computed, because a record read from a file can hold
    // arbitrary values.
    if (record.width < 1 || record.height < 1 || record.width > kMaxSubstanceSide || record.height > kMaxSubstanceSide)
        return 0;
    const int full = CalculateMipMapCount3D(record.width, record.height, 1);
    if (record.mipCount > full)
        return 0;
    // A mip count of 0 means the full chain. For example, a 4 x 2 RGBA32 record with count 0 has
    // levels 4 x 2, 2 x 1 and 1 x 1, which is 11 texels or 44 bytes.
    return CalculateMipMapsSize(record.width, record.height, format, record.mipCount == 0 ? full : record.mipCount);
}

std::string FolderPath(const ProceduralMaterial& material, bool create)
{
    return GetDiskCache().GetFolderPath(material.GetCacheFolderName(), create);
}

void RemovePath(std::vector<std::string>& paths, const std::string& path)
{
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
}
}  // namespace

std::string GetCachedOutputFileName(const ProceduralTexture& texture)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%u.cache", texture.GetPackageUID());
    return name;
}

// Nothing is stored in `outputs` until every check and read has passed, so a failure leaves the
// map as it was.
bool ReadCachedOutput(const std::string& path, ProceduralTexture& texture, SubstanceOutputs& outputs)
{
    VfsFile file;
    if (!file.OpenPath(path.c_str(), kFilePermissionRead, 0))
        return false;
    SubstanceOutputData record;
    uint32_t byteCount = 0;
    bool ok = file.Read(&record, sizeof(record)) == sizeof(record) &&
              file.Read(&byteCount, sizeof(byteCount)) == sizeof(byteCount);
    // The record's format must agree with the format the texture computes now, and the stored
    // count must equal the size derived from the record. The allocation below therefore never
    // exceeds the largest chain ExpectedBytes accepts.
    ok = ok && static_cast<int>(record.format[0]) == (texture.GetComputedFormat() == kTexFormatRGBA32 ? 0 : 7) &&
         byteCount != 0 && byteCount == ExpectedBytes(record, texture.GetComputedFormat());
    void* pixels = ok ? SubstanceSystem::OnMalloc(byteCount, kPixelAlignment) : nullptr;
    ok = ok && pixels != nullptr && file.Read(pixels, byteCount) == byteCount;
    file.Close();
    if (!ok)
    {
        SubstanceSystem::OnFree(pixels);
        return false;
    }
    // The record was written as a whole struct, so the pointer read from the file belongs to an
    // earlier run and must be replaced before use.
    record.pixels = pixels;
    SubstanceOutputData& entry = outputs[&texture];
    // An entry the texture already had owns a buffer, which is released before the new one takes
    // its place.
    SubstanceSystem::OnFree(entry.pixels);
    entry = record;
    return true;
}

bool WriteCachedOutput(const std::string& path, const ProceduralTexture& texture, const SubstanceOutputData& output)
{
    const int state = texture.GetUploadState();
    // An existing file is kept when the texture shows baked or computed pixels, and this counts as
    // success. In the other states the file is written again.
    if (IsFileCreated(path.c_str()) &&
        (state == ProceduralTexture::kStateBaked || state == ProceduralTexture::kStateComputed))
        return true;
    const size_t byteCount = ExpectedBytes(output, texture.GetComputedFormat());
    // Space is reserved for the pixels plus the header before the file is opened, so a refusal
    // here creates no file.
    if (byteCount == 0 || output.pixels == nullptr || !GetDiskCache().Reserve(byteCount + kCachedOutputHeaderBytes))
        return false;
    VfsFile file;
    if (!file.OpenPath(path.c_str(), kFilePermissionWrite, 0))
        return false;
    const uint32_t stored = static_cast<uint32_t>(byteCount);
    // The order is record, count, pixels, as ReadCachedOutput expects. A failed write can leave a
    // partial file, which SaveCachedOutputs deletes when it gets false.
    const bool ok = file.Write(&output, sizeof(output)) && file.Write(&stored, sizeof(stored)) &&
                    file.Write(output.pixels, byteCount);
    file.Close();
    SetExcludeFromBackupAttribute(path.c_str(), true);
    return ok;
}

std::string ProceduralMaterial::GetCacheFolderName() const
{
    std::string name;
    char digits[8];
    // The name depends on the hash alone, so materials with equal hashes share a folder.
    for (uint8_t byte : m_Hash.bytes)
    {
        std::snprintf(digits, sizeof(digits), "%d", static_cast<int>(byte));
        name += digits;
    }
    return name;
}

// Returns true only when each non-null texture was read. After a partial load the result is false,
// but `cachedUIDs` still names the outputs that were found.
bool ProceduralMaterial::LoadCachedOutputs(std::set<uint32_t>& cachedUIDs)
{
    if (!UsesOutputCache() || HasFlag(kFlagCacheStale))
        return false;
    const std::string folder = FolderPath(*this, true);
    std::vector<std::string> paths;
    if (folder.empty() || !ReadCacheFolderInfo(folder, nullptr, paths) || paths.empty())
        return false;
    bool result = true;
    SubstanceOutputs outputs;
    for (ProceduralTexture* texture : m_TextureObjects)
    {
        if (texture == nullptr)
            continue;
        const std::string path = folder + "/" + GetCachedOutputFileName(*texture);
        if (ReadCachedOutput(path, *texture, outputs))
        {
            cachedUIDs.insert(texture->GetPackageUID());
            continue;
        }
        // A missing or mismatched file is removed along with its list entry, so the next load does
        // not meet it again.
        DeletePathRecursive(path.c_str());
        RemovePath(paths, path);
        result = false;
    }
    // When the system does not take the outputs, their pixel buffers still belong to this function
    // and are freed here.
    if (!GetSubstanceSystem()->SetProcessingOutputs(outputs))
        for (auto& [texture, output] : outputs)
            SubstanceSystem::OnFree(output.pixels);
    if (paths.empty())
    {
        DeletePathRecursive(folder.c_str());
        return false;
    }
    const time_t now = std::time(nullptr);
    WriteCacheFolderInfo(folder, paths, now);
    GetDiskCache().TouchFolder(folder, now);
    return result;
}

void ProceduralMaterial::SaveCachedOutputs(const SubstanceOutputs& outputs, const std::set<uint32_t>& cachedUIDs)
{
    if (!UsesOutputCache() || HasFlag(kFlagOutputsSaved) || HasFlag(kFlagCacheStale))
        return;
    const std::string folder = FolderPath(*this, true);
    if (folder.empty())
        return;
    // The list starts from what the folder already holds, so files saved earlier stay listed. The
    // result is ignored because an empty list is a valid start.
    std::vector<std::string> paths;
    ReadCacheFolderInfo(folder, nullptr, paths);
    for (const auto& [texture, output] : outputs)
    {
        if (cachedUIDs.count(texture->GetPackageUID()) != 0)
            continue;
        const std::string path = folder + "/" + GetCachedOutputFileName(*texture);
        if (!WriteCachedOutput(path, *texture, output))
        {
            DeletePathRecursive(path.c_str());
            RemovePath(paths, path);
        }
        else if (std::find(paths.begin(), paths.end(), path) == paths.end())
        {
            paths.push_back(path);
        }
    }
    // The saved flag stays clear on this path, so a later call tries again.
    if (paths.empty())
    {
        DeletePathRecursive(folder.c_str());
        return;
    }
    WriteCacheFolderInfoNow(folder, paths);
    // Further calls return at the first check until this flag is cleared.
    SetFlag(kFlagOutputsSaved);
}
