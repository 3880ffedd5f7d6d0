// Reading, writing and releasing the kit's data objects. One generic reader
// serves every kind: the kinds differ only in version, header size and which
// request bit selects each block.
#include "Platform/GIKit/KitDataObjects.h"

#include <cstring>
#include <new>

#include "Platform/GIKit/GeoMemory.h"
#include "Platform/GIKit/IGeoStream.h"

namespace Enlighten
{
namespace
{
// The request bit of each block in file order; 0 marks the mandatory block.
constexpr uint32_t kInputWorkspaceBlockBits[] = {0, 1, 2, 4, 8, 16};
constexpr uint32_t kAlbedoWorkspaceBlockBits[] = {0, 1};
// An entry belongs to the block at the same index. A system core read with optionalBlocks 2 loads
// block 0, which is mandatory, and block 2, and skips block 1.
constexpr uint32_t kSystemCoreBlockBits[] = {0, 1, 2};
// No entry is 0, so even the first block must be asked for, and the bits do not rise in file
// order: a request of 8 loads just the block at index 1.
constexpr uint32_t kProbeSetCoreBlockBits[] = {1, 8, 2, 4, 16};
static_assert(sizeof(kInputWorkspaceBlockBits) / sizeof(uint32_t) == InputWorkspace::kBlockCount);
static_assert(sizeof(kAlbedoWorkspaceBlockBits) / sizeof(uint32_t) == TextureAlbedoWorkspaceMaterialData::kBlockCount);
static_assert(sizeof(kSystemCoreBlockBits) / sizeof(uint32_t) == RadSystemCore::kBlockCount);
static_assert(sizeof(kProbeSetCoreBlockBits) / sizeof(uint32_t) == RadProbeSetCore::kBlockCount);

// The stored descriptor is 2 + 2 + 4 bytes. sizeof(DataBlock) would be wrong here because it also
// counts the in-memory pointer.
constexpr size_t kBlockDescriptorBytes = 8;
constexpr size_t kObjectPreambleBytes = 8;

// Blocks that were never filled hold null, which GeoAlignedFree ignores, so this also works on a
// half-read object.
void FreeBlocks(DataBlock* blocks, size_t count)
{
    for (size_t index = 0; index < count; ++index)
    {
        Geo::GeoAlignedFree(blocks[index].data);
        blocks[index].data = nullptr;
    }
}

// Clamped at 0. With a 100-byte stream at position 104 the unsigned subtraction would wrap to a
// huge count, and the length checks built on it would pass.
uint64_t BytesLeft(Geo::IGeoStream& stream, uint64_t streamSize)
{
    const uint64_t position = stream.Tell();
    return position < streamSize ? streamSize - position : 0;
}

// On false the block may already own a buffer, which the caller has to free. A block that is
// skipped keeps its stored length with null data, so a positive length alone does not mean the
// bytes are in memory.
bool ReadBlock(Geo::IGeoStream& stream, uint64_t streamSize, DataBlock& block, bool load)
{
    if (BytesLeft(stream, streamSize) < kBlockDescriptorBytes)
        return false;
    if (stream.Read(&block.firstDescriptor, sizeof(uint16_t), 1) != 1 ||
        stream.Read(&block.secondDescriptor, sizeof(uint16_t), 1) != 1 ||
        stream.Read(&block.length, sizeof(int32_t), 1) != 1)
        return false;
    // A length of 0 or below is a valid empty block, not an error. It has to leave before the cast
    // below, where -1 would become an enormous unsigned value.
    if (block.length < 1)
        return true;
    const uint64_t length = static_cast<uint64_t>(block.length);
    // Tested before the skip as well as the load, so a block that was not requested must still fit
    // in the stream.
    if (length > BytesLeft(stream, streamSize))
        return false;
    if (!load)
        return stream.Seek(stream.Tell() + length);
    block.data = Geo::GeoAlignedMalloc(length, kKitBlockAlignment, "DataBlock");
    if (block.data == nullptr)
        return false;
    return stream.Read(block.data, 1, length) == length;
}

// The whole object or nothing: a failure frees what was read so far.
template <class Object, size_t BitCount>
Object* ReadKitObject(Geo::IGeoStream& stream, uint64_t streamSize, uint32_t version,
                      const uint32_t (&blockBits)[BitCount], uint32_t optionalBlocks)
{
    static_assert(BitCount == Object::kBlockCount);
    // Covers only the fixed part, 8 + 48 = 56 bytes for a RadSystemCore; ReadBlock checks each
    // block for itself.
    if (BytesLeft(stream, streamSize) < kObjectPreambleBytes + Object::kHeaderBytes)
        return nullptr;
    uint32_t preamble[2] = {};
    if (stream.Read(preamble, sizeof(uint32_t), 2) != 2 || preamble[0] != kKitObjectMagic || preamble[1] != version)
        return nullptr;
    void* memory = Geo::GeoAlignedMalloc(sizeof(Object), alignof(Object), "KitDataObject");
    if (memory == nullptr)
        return nullptr;
    // Construction sets each block's data to null, which the failure path below relies on when it
    // frees blocks that were not reached.
    Object* object = new (memory) Object();
    bool read = stream.Read(object->header, 1, Object::kHeaderBytes) == Object::kHeaderBytes;
    for (size_t index = 0; read && index < Object::kBlockCount; ++index)
    {
        const bool load = blockBits[index] == 0 || (optionalBlocks & blockBits[index]) != 0;
        read = ReadBlock(stream, streamSize, object->blocks[index], load);
    }
    if (!read || !stream.IsOk())
    {
        FreeBlocks(object->blocks, Object::kBlockCount);
        object->~Object();
        Geo::GeoAlignedFree(memory);
        return nullptr;
    }
    return object;
}

// The results of the single writes are not looked at, because IsOk stays false from the first
// failure on. Block fields go out one by one so that the pointer in DataBlock never reaches the
// file.
template <class Object>
bool WriteKitObject(const Object& object, uint32_t version, Geo::IGeoStream& stream)
{
    const uint32_t preamble[2] = {kKitObjectMagic, version};
    stream.Write(preamble, sizeof(uint32_t), 2);
    stream.Write(object.header, 1, Object::kHeaderBytes);
    for (const DataBlock& block : object.blocks)
    {
        stream.Write(&block.firstDescriptor, sizeof(uint16_t), 1);
        stream.Write(&block.secondDescriptor, sizeof(uint16_t), 1);
        stream.Write(&block.length, sizeof(int32_t), 1);
        if (block.length > 0)
            stream.Write(block.data, 1, static_cast<size_t>(block.length));
    }
    return stream.IsOk();
}

// The object was constructed in kit memory, so destroying it and freeing it are separate steps and
// a plain delete would not match. The memory goes to the allocator installed at this moment, which
// therefore has to be the one that supplied it.
template <class Object>
void ReleaseKitObject(Object* object)
{
    if (object == nullptr)
        return;
    FreeBlocks(object->blocks, Object::kBlockCount);
    object->~Object();
    Geo::GeoAlignedFree(object);
}

constexpr size_t kSystemCoreSizeFields = 5;
// The five sizes take 20 bytes of the 48-byte header.
static_assert(kSystemCoreSizeFields * sizeof(int32_t) <= RadSystemCore::kHeaderBytes);
}  // namespace

InputWorkspace* ReadInputWorkspaceFromStream(Geo::IGeoStream& stream, uint64_t streamSize, uint32_t optionalBlocks)
{
    return ReadKitObject<InputWorkspace>(stream, streamSize, InputWorkspace::kVersion, kInputWorkspaceBlockBits,
                                         optionalBlocks);
}

TextureAlbedoWorkspaceMaterialData* ReadAlbedoWorkspaceFromStream(Geo::IGeoStream& stream, uint64_t streamSize,
                                                                  uint32_t optionalBlocks)
{
    return ReadKitObject<TextureAlbedoWorkspaceMaterialData>(
        stream, streamSize, TextureAlbedoWorkspaceMaterialData::kVersion, kAlbedoWorkspaceBlockBits, optionalBlocks);
}

RadSystemCore* ReadRadSystemCoreFromStream(Geo::IGeoStream& stream, uint64_t streamSize, uint32_t optionalBlocks)
{
    return ReadKitObject<RadSystemCore>(stream, streamSize, RadSystemCore::kVersion, kSystemCoreBlockBits,
                                        optionalBlocks);
}

RadProbeSetCore* ReadRadProbeSetCoreFromStream(Geo::IGeoStream& stream, uint64_t streamSize, uint32_t optionalBlocks)
{
    return ReadKitObject<RadProbeSetCore>(stream, streamSize, RadProbeSetCore::kVersion, kProbeSetCoreBlockBits,
                                          optionalBlocks);
}

bool WriteInputWorkspaceToStream(const InputWorkspace& object, Geo::IGeoStream& stream)
{
    return WriteKitObject(object, InputWorkspace::kVersion, stream);
}

bool WriteAlbedoWorkspaceToStream(const TextureAlbedoWorkspaceMaterialData& object, Geo::IGeoStream& stream)
{
    return WriteKitObject(object, TextureAlbedoWorkspaceMaterialData::kVersion, stream);
}

bool WriteRadSystemCoreToStream(const RadSystemCore& object, Geo::IGeoStream& stream)
{
    return WriteKitObject(object, RadSystemCore::kVersion, stream);
}

bool WriteRadProbeSetCoreToStream(const RadProbeSetCore& object, Geo::IGeoStream& stream)
{
    return WriteKitObject(object, RadProbeSetCore::kVersion, stream);
}

void ReleaseInputWorkspace(InputWorkspace* object) { ReleaseKitObject(object); }
void ReleaseAlbedoWorkspace(TextureAlbedoWorkspaceMaterialData* object) { ReleaseKitObject(object); }
void ReleaseRadSystemCore(RadSystemCore* object) { ReleaseKitObject(object); }
void ReleaseRadProbeSetCore(RadProbeSetCore* object) { ReleaseKitObject(object); }
void ReleaseRadCubeMapCore(RadCubeMapCore* object) { ReleaseKitObject(object); }

// The old buffer is freed before the copy, so bytes must not point into it. The two descriptors
// are left for the caller to set.
bool SetBlockData(DataBlock& block, const void* bytes, int32_t length)
{
    Geo::GeoAlignedFree(block.data);
    block.data = nullptr;
    block.length = length;
    if (length < 1)
        return true;
    block.data = Geo::GeoAlignedMalloc(static_cast<size_t>(length), kKitBlockAlignment, "DataBlock");
    if (block.data == nullptr)
        return false;
    std::memcpy(block.data, bytes, static_cast<size_t>(length));
    return true;
}

// Entries 3 and 4 are header bytes 12 to 19. They are copied out because the header is a plain
// byte array with no promise of int32 alignment. On false, width and height keep the caller's
// values.
bool GetAlbedoTextureSize(const RadSystemCore* core, int32_t& width, int32_t& height)
{
    if (core == nullptr)
        return false;
    int32_t sizes[kSystemCoreSizeFields];
    std::memcpy(sizes, core->header, sizeof(sizes));
    if (sizes[3] < 1 || sizes[4] < 1)
        return false;
    width = sizes[3];
    height = sizes[4];
    return true;
}

// Overwrites the first 20 header bytes and leaves the other 28 as they were. Nothing is checked
// here: an albedo width of 0 is stored, and GetAlbedoTextureSize then answers false.
void SetRadSystemCoreSizes(RadSystemCore& core, int32_t outputWidth, int32_t outputHeight,
                           int32_t environmentResolution, int32_t albedoWidth, int32_t albedoHeight)
{
    const int32_t sizes[kSystemCoreSizeFields] = {outputWidth, outputHeight, environmentResolution, albedoWidth,
                                                  albedoHeight};
    std::memcpy(core.header, sizes, sizeof(sizes));
}
}  // namespace Enlighten
