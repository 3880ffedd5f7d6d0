// The GI kit's precomputed data objects and their stored form. Each object is
// a fixed header, which the kit keeps as it was written, and a fixed list of
// data blocks. In a file (little-endian) an object is
//   uint32 magic kKitObjectMagic, uint32 version, the header bytes, the blocks,
// a block being {uint16 first descriptor, uint16 second descriptor, int32
// length, length bytes}. Optional blocks are loaded only when the reader asks
// for them by bit; the others are skipped over.
//
// What the kit keeps in the headers:
// - RadSystemCore: int32 output width, output height, environment resolution
//   (kDefaultEnvironmentResolution), albedo width, albedo height; the rest is
//   zero.
// The readers check every length against the bytes the stream has left
// before they allocate, so no stored count asks for more memory than the
// file could fill.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Geo
{
class IGeoStream;
}  // namespace Geo

namespace Enlighten
{
constexpr uint32_t kKitObjectMagic = 0xAD105174u;
constexpr int32_t kDefaultEnvironmentResolution = 8;
// Every block buffer is aligned so the solver can read it with vector loads.
constexpr size_t kKitBlockAlignment = 16;
// A request for every optional block of any object.
constexpr uint32_t kAllOptionalBlocks = 0xFFFFFFFFu;

struct DataBlock
{
    uint16_t firstDescriptor = 0;
    uint16_t secondDescriptor = 0;
    int32_t length = 0;
    // Null when the length is below 1 or the block was not requested.
    void* data = nullptr;
};

template <size_t HeaderBytes, size_t BlockCount>
struct KitDataObject
{
    static constexpr size_t kHeaderBytes = HeaderBytes;
    static constexpr size_t kBlockCount = BlockCount;
    uint8_t header[HeaderBytes] = {};
    DataBlock blocks[BlockCount];
};

struct InputWorkspace : KitDataObject<16, 6>
{
    static constexpr uint32_t kVersion = 15;
};
struct TextureAlbedoWorkspaceMaterialData : KitDataObject<16, 2>
{
    static constexpr uint32_t kVersion = 3;
};
struct RadSystemCore : KitDataObject<48, 3>
{
    static constexpr uint32_t kVersion = 32;
};
struct RadProbeSetCore : KitDataObject<128, 5>
{
    static constexpr uint32_t kVersion = 27;
};
// Built at run time from a system's data; it has no stored form.
struct RadCubeMapCore : KitDataObject<16, 2>
{
};

// Each answers null when the magic or version differs, a length does not fit
// in what is left of the stream (streamSize is the stream's whole length), or
// the stream reports a failure; nothing stays allocated then.
InputWorkspace* ReadInputWorkspaceFromStream(Geo::IGeoStream& stream, uint64_t streamSize, uint32_t optionalBlocks);
TextureAlbedoWorkspaceMaterialData* ReadAlbedoWorkspaceFromStream(Geo::IGeoStream& stream, uint64_t streamSize,
                                                                  uint32_t optionalBlocks);
RadSystemCore* ReadRadSystemCoreFromStream(Geo::IGeoStream& stream, uint64_t streamSize, uint32_t optionalBlocks);
RadProbeSetCore* ReadRadProbeSetCoreFromStream(Geo::IGeoStream& stream, uint64_t streamSize, uint32_t optionalBlocks);

// Writes the object in its stored form; false when the stream failed.
bool WriteInputWorkspaceToStream(const InputWorkspace& object, Geo::IGeoStream& stream);
bool WriteAlbedoWorkspaceToStream(const TextureAlbedoWorkspaceMaterialData& object, Geo::IGeoStream& stream);
bool WriteRadSystemCoreToStream(const RadSystemCore& object, Geo::IGeoStream& stream);
bool WriteRadProbeSetCoreToStream(const RadProbeSetCore& object, Geo::IGeoStream& stream);

// Frees the block buffers, then the object. Null is ignored.
void ReleaseInputWorkspace(InputWorkspace* object);
void ReleaseAlbedoWorkspace(TextureAlbedoWorkspaceMaterialData* object);
void ReleaseRadSystemCore(RadSystemCore* object);
void ReleaseRadProbeSetCore(RadProbeSetCore* object);
void ReleaseRadCubeMapCore(RadCubeMapCore* object);

// A copy of the block's bytes in a fresh kit buffer; for writers of objects.
bool SetBlockData(DataBlock& block, const void* bytes, int32_t length);

// The albedo texture size a system core states; false for a null core or a
// size that is not positive.
bool GetAlbedoTextureSize(const RadSystemCore* core, int32_t& width, int32_t& height);
// Fills the header fields of a system core.
void SetRadSystemCoreSizes(RadSystemCore& core, int32_t outputWidth, int32_t outputHeight,
                           int32_t environmentResolution, int32_t albedoWidth, int32_t albedoHeight);
}  // namespace Enlighten
