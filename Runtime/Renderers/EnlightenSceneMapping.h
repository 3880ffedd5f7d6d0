// EnlightenSceneMapping: a scene's realtime-GI data as the lightmap settings
// hold it: per renderer its GI system and its realtime lightmap's place in
// that system's atlas, the systems with their renderers and atlases, and
// the terrains split into grids of chunk systems. Renderers are found by
// instance ID through a sorted lookup (BuildRendererLookup makes it after
// every change); systems by hash through linear scans.
//
// The records come from files: BuildRendererLookup checks every stored index
// against its array and logs what is out of range, and a query that meets
// such a record answers "not found" (null, false, -1 or the zero hash).
#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector4.h"
#include "Runtime/Support/Hash128.h"

class BaseRenderer;

struct EnlightenRendererInformation
{
    int32_t renderer = 0;  // instance ID
    // Scale (x, y) and offset (z, w) of the realtime lightmap in the system's atlas.
    Vector4f dynamicLightmapSTInSystem{1.0f, 1.0f, 0.0f, 0.0f};
    int32_t systemId = -1;
    Hash128 instanceHash;
};

struct EnlightenSystemInformation
{
    uint32_t rendererIndex = 0;
    uint32_t rendererSize = 0;
    int32_t atlasIndex = -1;
    int32_t atlasOffsetX = 0;
    int32_t atlasOffsetY = 0;
    Hash128 inputSystemHash;
    Hash128 radiositySystemHash;
};

struct EnlightenSystemAtlasInformation
{
    int32_t atlasSize = 0;
    Hash128 atlasHash;
    int32_t firstSystemId = 0;
};

struct EnlightenTerrainChunksInformation
{
    // Chunk j is system firstSystemId + j.
    int32_t firstSystemId = 0;
    int32_t numChunksInX = 0;
    int32_t numChunksInY = 0;
};

class EnlightenSceneMapping
{
public:
    DynamicArray<EnlightenRendererInformation> m_Renderers;
    DynamicArray<EnlightenSystemInformation> m_Systems;
    DynamicArray<EnlightenSystemAtlasInformation> m_SystemAtlases;
    DynamicArray<EnlightenTerrainChunksInformation> m_TerrainChunks;

    // Sorted by instance ID; of equal IDs the lowest renderer index stays.
    // Records with an index out of range are left out and logged.
    void BuildRendererLookup();

    const EnlightenRendererInformation* FindRendererInformation(int32_t instanceID) const;
    Hash128 GetInputSystemHash(int32_t instanceID) const;
    // A terrain's: the first renderer of its first chunk system.
    Hash128 GetInstanceHash(int32_t instanceID) const;
    void GetRadiositySystemHashes(DynamicArray<Hash128>& outHashes) const;
    bool FindTerrainChunks(int32_t& outFirstSystem, int32_t instanceID, int32_t* outChunksInX,
                           int32_t* outChunksInY) const;
    // (1/x, 1/y, column/x, row/y) of the chunk whose system has the hash.
    bool GetTerrainChunkUVScaleOffset(Vector4f& outScaleOffset, int32_t instanceID,
                                      const Hash128& inputSystemHash) const;
    bool GetTerrainChunkCounts(int32_t& outChunksInX, int32_t& outChunksInY, const Hash128& inputSystemHash) const;
    // Null (0) for an index outside the systems or a system whose renderers are not all there.
    const EnlightenRendererInformation* GetSystemRenderers(int systemIndex) const;
    uint32_t GetSystemRendererCount(int systemIndex) const;
    int FindSystemIndex(const Hash128& inputSystemHash) const;
    const EnlightenSystemInformation* FindSystem(const Hash128& inputSystemHash) const;
    bool HasRadiositySystemHash(const Hash128& radiositySystemHash) const;
    const EnlightenSystemAtlasInformation* GetSystemAtlas(const EnlightenSystemInformation* system) const;
    const EnlightenSystemAtlasInformation* FindSystemAtlas(const Hash128& inputSystemHash) const;

private:
    bool IsSystemIndex(int64_t index) const { return index >= 0 && index < static_cast<int64_t>(m_Systems.size()); }
    bool HoldsRenderers(const EnlightenSystemInformation& system) const;
    // The terrain's renderer ID; false when the entry's indices are out of range.
    bool TerrainRenderer(const EnlightenTerrainChunksInformation& terrain, int32_t& outRenderer) const;
    bool IsValidTerrain(const EnlightenTerrainChunksInformation& terrain) const;

    DynamicArray<std::pair<int32_t, int32_t>> m_RendererLookup;
};

// The renderer's realtime lightmap scale-offset within its system: the
// system's own when there is no renderer or the renderer does not apply its
// own scale-offset there.
Vector4f GetRendererRealtimeLightmapST(const BaseRenderer* renderer, const EnlightenRendererInformation& information);
