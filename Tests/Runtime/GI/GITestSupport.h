// Test support for the GI module: an allocator that counts the kit's live
// blocks (so a test sees that a failed read freed everything), hashes made
// from a small number, and writers of GI files in a scratch folder through
// the engine's own stream and the kit's own writers.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/GIKit/GeoMemory.h"
#include "Platform/GIKit/KitDataObjects.h"
#include "Runtime/FileSystem/FileAccessor.h"
#include "Runtime/FileSystem/FileEntry.h"
#include "Runtime/FileSystem/FileSystemHandler.h"
#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include "Runtime/GI/Enlighten/MoxelGeoStream.h"
#include "Runtime/Support/Hash128.h"

// Installed for its lifetime, the allocator it replaced put back after;
// fails the test when a kit block is still live at its end.
class CountingGeoAllocator : public Geo::GeoMemoryAllocator
{
public:
    CountingGeoAllocator() : m_Replaced(&Geo::GetMemoryAllocator()) { Geo::SetMemoryAllocator(this); }
    ~CountingGeoAllocator() override
    {
        Geo::SetMemoryAllocator(m_Replaced);
        EXPECT_EQ(0, m_Live.load()) << "kit blocks left allocated";
    }
    CountingGeoAllocator(const CountingGeoAllocator&) = delete;
    CountingGeoAllocator& operator=(const CountingGeoAllocator&) = delete;

    void* Allocate(size_t size, size_t alignment, const char* tag) override
    {
        if (m_FailAllocations)
            return nullptr;
        if (size > m_LargestRequest)
            m_LargestRequest = size;
        void* pointer = m_Ansi.Allocate(size, alignment, tag);
        if (pointer != nullptr)
            ++m_Live;
        return pointer;
    }
    void Free(void* pointer) override
    {
        --m_Live;
        m_Ansi.Free(pointer);
    }

    int Live() const { return m_Live.load(); }
    // The largest block asked for since the last reset.
    size_t LargestRequest() const { return m_LargestRequest; }
    void ResetLargestRequest() { m_LargestRequest = 0; }
    void FailAllocations(bool fail) { m_FailAllocations = fail; }

private:
    Geo::AnsiAllocator m_Ansi;
    std::atomic<int> m_Live{0};
    Geo::GeoMemoryAllocator* m_Replaced;
    bool m_FailAllocations = false;
    size_t m_LargestRequest = 0;
};

inline Hash128 GITestHash(uint8_t first, uint8_t last = 0x5a)
{
    Hash128 hash;
    for (uint8_t index = 0; index < 16; ++index)
        hash.bytes[index] = static_cast<uint8_t>(index * 17 + 3);
    hash.bytes[0] = first;
    hash.bytes[15] = last;
    return hash;
}

// The file of a hash and extension inside folder, its subfolder made.
inline std::string GITestFilePath(const std::string& folder, const Hash128& hash, const std::string& extension)
{
    const std::string path = folder + "/" + MakeGIFileName(hash, extension);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return path;
}

inline void WriteGITestBytes(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Writes through MoxelGeoStream, as the builder does; false when the stream failed.
template <class Writer>
bool WriteGITestFile(const std::string& path, Writer write)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FileEntry entry(path.c_str());
    FileAccessor file;
    if (!file.Open(entry, kFilePermissionWrite))
        return false;
    bool ok = false;
    {
        MoxelGeoStream stream(file);
        ok = write(stream);
        ok = ok && stream.IsOk();
    }
    file.Close();
    return ok;
}

template <class Object>
void FillGITestBlocks(Object& object, int32_t firstLength)
{
    for (size_t index = 0; index < Object::kBlockCount; ++index)
    {
        const std::string bytes(static_cast<size_t>(firstLength) + index, static_cast<char>('a' + index));
        object.blocks[index].firstDescriptor = static_cast<uint16_t>(index + 1);
        object.blocks[index].secondDescriptor = static_cast<uint16_t>(100 + index);
        Enlighten::SetBlockData(object.blocks[index], bytes.data(), static_cast<int32_t>(bytes.size()));
    }
}

template <class Object>
void FreeGITestBlocks(Object& object)
{
    for (Enlighten::DataBlock& block : object.blocks)
        Enlighten::SetBlockData(block, nullptr, 0);
}

inline std::string GITestInt32s(std::initializer_list<int32_t> values)
{
    std::string bytes;
    for (int32_t value : values)
        bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
    return bytes;
}

// Every file one system needs: input workspace, visibility, albedo workspace,
// system core (albedo 64 × 32), normal texture and cluster image.
inline void WriteGITestSystemFiles(const std::string& folder, const Hash128& hash)
{
    Enlighten::InputWorkspace workspace;
    FillGITestBlocks(workspace, 12);
    WriteGITestFile(GITestFilePath(folder, hash, "iws.neo"),
                    [&](Geo::IGeoStream& stream) { return Enlighten::WriteInputWorkspaceToStream(workspace, stream); });
    FreeGITestBlocks(workspace);

    Enlighten::TextureAlbedoWorkspaceMaterialData albedo;
    FillGITestBlocks(albedo, 8);
    WriteGITestFile(GITestFilePath(folder, hash, "taw"),
                    [&](Geo::IGeoStream& stream) { return Enlighten::WriteAlbedoWorkspaceToStream(albedo, stream); });
    FreeGITestBlocks(albedo);

    Enlighten::RadSystemCore core;
    Enlighten::SetRadSystemCoreSizes(core, 16, 16, Enlighten::kDefaultEnvironmentResolution, 64, 32);
    FillGITestBlocks(core, 20);
    WriteGITestFile(GITestFilePath(folder, hash, "rsc.neo"),
                    [&](Geo::IGeoStream& stream) { return Enlighten::WriteRadSystemCoreToStream(core, stream); });
    FreeGITestBlocks(core);

    WriteGITestBytes(GITestFilePath(folder, hash, "vis"), GITestInt32s({8, 1, 2}));
    WriteGITestBytes(GITestFilePath(folder, hash, "rnt"), GITestInt32s({2, 1, 7, 9}));
    WriteGITestBytes(GITestFilePath(folder, hash, "ecm"), GITestInt32s({1, 2, 4, 5}));
}

inline void WriteGITestProbeSetFile(const std::string& folder, const Hash128& hash)
{
    Enlighten::RadProbeSetCore core;
    FillGITestBlocks(core, 4);
    WriteGITestFile(GITestFilePath(folder, hash, "rpc.neo"),
                    [&](Geo::IGeoStream& stream) { return Enlighten::WriteRadProbeSetCoreToStream(core, stream); });
    FreeGITestBlocks(core);
}
