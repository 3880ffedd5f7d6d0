// The realtime-GI scene mapping's renderer lookup and queries.
#include "Runtime/Renderers/EnlightenSceneMapping.h"

#include <algorithm>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

// The sum is taken in 64 bits because two 32-bit values can wrap: index 4294967295 with size 2
// would become 1 and pass. An empty system whose index equals the array size also passes, so
// passing does not prove that an element exists at rendererIndex.
bool EnlightenSceneMapping::HoldsRenderers(const EnlightenSystemInformation& system) const
{
    return static_cast<uint64_t>(system.rendererIndex) + system.rendererSize <= m_Renderers.size();
}

// The first system must exist even for a grid of zero chunks, which lets callers index m_Systems
// with firstSystemId unchecked.
bool EnlightenSceneMapping::IsValidTerrain(const EnlightenTerrainChunksInformation& terrain) const
{
    if (terrain.numChunksInX < 0 || terrain.numChunksInY < 0 || !IsSystemIndex(terrain.firstSystemId))
        return false;
    // Every chunk's system must exist: counted in 64 bits, as the product may not fit in 32.
    const int64_t chunks = static_cast<int64_t>(terrain.numChunksInX) * terrain.numChunksInY;
    // For example, first system 4 with 3 by 2 chunks uses systems 4 to 9, so 4 + 6 = 10 must not
    // exceed the system count.
    return static_cast<int64_t>(terrain.firstSystemId) + chunks <= static_cast<int64_t>(m_Systems.size());
}

// Follows the chain from terrain to first chunk system to that system's first renderer, checking
// both steps. outRenderer is written only on success.
bool EnlightenSceneMapping::TerrainRenderer(const EnlightenTerrainChunksInformation& terrain,
                                            int32_t& outRenderer) const
{
    if (!IsValidTerrain(terrain))
        return false;
    const uint32_t rendererIndex = m_Systems[static_cast<size_t>(terrain.firstSystemId)].rendererIndex;
    if (rendererIndex >= m_Renderers.size())
        return false;
    outRenderer = m_Renderers[rendererIndex].renderer;
    return true;
}

// Stores pairs of instance ID and index into m_Renderers. Indices rather than pointers are kept,
// so the array may move, but a change to its contents needs a new build.
void EnlightenSceneMapping::BuildRendererLookup()
{
    m_RendererLookup.clear();
    int invalid = 0;
    for (size_t i = 0; i < m_Renderers.size(); ++i)
    {
        if (!IsSystemIndex(m_Renderers[i].systemId))
        {
            ++invalid;
            continue;
        }
        m_RendererLookup.push_back({m_Renderers[i].renderer, static_cast<int32_t>(i)});
    }
    // Bad systems and terrains are only counted here, not removed; the queries check them again. A
    // system with both a bad renderer range and a bad atlas counts once.
    for (const EnlightenSystemInformation& system : m_Systems)
    {
        const bool atlasValid =
            system.atlasIndex >= 0 && static_cast<size_t>(system.atlasIndex) < m_SystemAtlases.size();
        if (!HoldsRenderers(system) || !atlasValid)
            ++invalid;
    }
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        int32_t renderer = 0;
        if (!TerrainRenderer(terrain, renderer))
            ++invalid;
    }
    if (invalid > 0)
        LogError(
            FormatString("Realtime GI scene mapping: %d records name an index outside their arrays and are ignored",
                         invalid)
                .c_str());
    // Pairs were added in index order and the sort is stable, so equal IDs stay in ascending index
    // order. IDs 7, 3, 7 at indices 0, 1, 2 become (3,1), (7,0), (7,2), and the step below drops
    // (7,2).
    std::stable_sort(m_RendererLookup.begin(), m_RendererLookup.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // std::unique compares neighbours only, so it depends on the sort above; it leaves a tail that
    // erase must cut off.
    auto last = std::unique(m_RendererLookup.begin(), m_RendererLookup.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; });
    m_RendererLookup.erase(last, m_RendererLookup.end());
}

// A binary search, valid only on the sorted lookup. A non-null result also has a systemId inside
// m_Systems, so callers can index with it directly. The pointer leads into m_Renderers and does
// not outlive a change of that array.
const EnlightenRendererInformation* EnlightenSceneMapping::FindRendererInformation(int32_t instanceID) const
{
    auto found = std::lower_bound(m_RendererLookup.begin(), m_RendererLookup.end(), instanceID,
                                  [](const auto& entry, int32_t id) { return entry.first < id; });
    if (found == m_RendererLookup.end() || found->first != instanceID)
        return nullptr;
    // A lookup older than the arrays may point past them.
    const size_t index = static_cast<size_t>(found->second);
    if (index >= m_Renderers.size() || !IsSystemIndex(m_Renderers[index].systemId))
        return nullptr;
    return &m_Renderers[index];
}

Hash128 EnlightenSceneMapping::GetInputSystemHash(int32_t instanceID) const
{
    const EnlightenRendererInformation* information = FindRendererInformation(instanceID);
    return information != nullptr ? m_Systems[static_cast<size_t>(information->systemId)].inputSystemHash : Hash128();
}

// Terrains are tried first, then ordinary renderers; an ID found in neither gives the default
// hash.
Hash128 EnlightenSceneMapping::GetInstanceHash(int32_t instanceID) const
{
    int32_t firstSystem = 0;
    if (FindTerrainChunks(firstSystem, instanceID, nullptr, nullptr))
    {
        // Neither index needs a check: FindTerrainChunks succeeds only after TerrainRenderer has
        // verified both.
        const uint32_t rendererIndex = m_Systems[static_cast<size_t>(firstSystem)].rendererIndex;
        return m_Renderers[rendererIndex].instanceHash;
    }
    const EnlightenRendererInformation* information = FindRendererInformation(instanceID);
    return information != nullptr ? information->instanceHash : Hash128();
}

// Entry i belongs to system i, so repeated hashes are kept and not merged.
void EnlightenSceneMapping::GetRadiositySystemHashes(DynamicArray<Hash128>& outHashes) const
{
    outHashes.resize_initialized(m_Systems.size());
    for (size_t i = 0; i < m_Systems.size(); ++i)
        outHashes[i] = m_Systems[i].radiositySystemHash;
}

// The first matching entry wins. The two count pointers may be null, and no output is touched when
// false is returned.
bool EnlightenSceneMapping::FindTerrainChunks(int32_t& outFirstSystem, int32_t instanceID, int32_t* outChunksInX,
                                              int32_t* outChunksInY) const
{
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        int32_t renderer = 0;
        if (!TerrainRenderer(terrain, renderer) || renderer != instanceID)
            continue;
        outFirstSystem = terrain.firstSystemId;
        if (outChunksInX != nullptr)
            *outChunksInX = terrain.numChunksInX;
        if (outChunksInY != nullptr)
            *outChunksInY = terrain.numChunksInY;
        return true;
    }
    return false;
}

bool EnlightenSceneMapping::GetTerrainChunkUVScaleOffset(Vector4f& outScaleOffset, int32_t instanceID,
                                                         const Hash128& inputSystemHash) const
{
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        int32_t renderer = 0;
        if (!TerrainRenderer(terrain, renderer) || renderer != instanceID)
            continue;
        const int32_t a = terrain.numChunksInX;
        const int32_t b = terrain.numChunksInY;
        const int64_t chunks = static_cast<int64_t>(a) * b;
        // Chunks run row by row along X. In a 4 by 2 grid, chunk 6 is column 6 % 4 = 2 and row 6 /
        // 4 = 1, giving (0.25, 0.5, 0.5, 0.5). With either count at zero the body never runs, so
        // the divisions by a and b are reached only with positive counts.
        for (int64_t j = 0; j < chunks; ++j)
        {
            if (m_Systems[static_cast<size_t>(terrain.firstSystemId + j)].inputSystemHash == inputSystemHash)
            {
                const float scaleX = 1.0f / static_cast<float>(a);
                const float scaleY = 1.0f / static_cast<float>(b);
                outScaleOffset =
                    Vector4f(scaleX, scaleY, static_cast<float>(j % a) * scaleX, static_cast<float>(j / a) * scaleY);
                return true;
            }
        }
    }
    return false;
}

// Compares the hash with the first chunk's system only; the hash of a later chunk does not find
// the terrain.
bool EnlightenSceneMapping::GetTerrainChunkCounts(int32_t& outChunksInX, int32_t& outChunksInY,
                                                  const Hash128& inputSystemHash) const
{
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        if (!IsValidTerrain(terrain))
            continue;
        if (m_Systems[static_cast<size_t>(terrain.firstSystemId)].inputSystemHash == inputSystemHash)
        {
            outChunksInX = terrain.numChunksInX;
            outChunksInY = terrain.numChunksInY;
            return true;
        }
    }
    return false;
}

const EnlightenRendererInformation* EnlightenSceneMapping::GetSystemRenderers(int systemIndex) const
{
    if (!IsSystemIndex(systemIndex))
        return nullptr;
    const EnlightenSystemInformation& system = m_Systems[static_cast<size_t>(systemIndex)];
    // The second test catches an empty system placed at the very end of the array, which
    // HoldsRenderers accepts although there is no element to point to. An empty system elsewhere
    // still returns a pointer, so read no more than GetSystemRendererCount entries.
    if (!HoldsRenderers(system) || system.rendererIndex >= m_Renderers.size())
        return nullptr;
    return &m_Renderers[system.rendererIndex];
}

uint32_t EnlightenSceneMapping::GetSystemRendererCount(int systemIndex) const
{
    if (!IsSystemIndex(systemIndex))
        return 0;
    const EnlightenSystemInformation& system = m_Systems[static_cast<size_t>(systemIndex)];
    return HoldsRenderers(system) ? system.rendererSize : 0;
}

// Of several systems with the same hash the lowest index is returned.
int EnlightenSceneMapping::FindSystemIndex(const Hash128& inputSystemHash) const
{
    for (size_t i = 0; i < m_Systems.size(); ++i)
    {
        if (m_Systems[i].inputSystemHash == inputSystemHash)
            return static_cast<int>(i);
    }
    return -1;
}

const EnlightenSystemInformation* EnlightenSceneMapping::FindSystem(const Hash128& inputSystemHash) const
{
    const int index = FindSystemIndex(inputSystemHash);
    return index >= 0 ? &m_Systems[static_cast<size_t>(index)] : nullptr;
}

bool EnlightenSceneMapping::HasRadiositySystemHash(const Hash128& radiositySystemHash) const
{
    return std::any_of(m_Systems.begin(), m_Systems.end(), [&](const EnlightenSystemInformation& system) {
        return system.radiositySystemHash == radiositySystemHash;
    });
}

// Accepts null, so that FindSystemAtlas can pass on a failed FindSystem without a test of its own.
const EnlightenSystemAtlasInformation* EnlightenSceneMapping::GetSystemAtlas(
    const EnlightenSystemInformation* system) const
{
    if (system == nullptr || system->atlasIndex < 0 ||
        static_cast<size_t>(system->atlasIndex) >= m_SystemAtlases.size())
        return nullptr;
    return &m_SystemAtlases[static_cast<size_t>(system->atlasIndex)];
}

const EnlightenSystemAtlasInformation* EnlightenSceneMapping::FindSystemAtlas(const Hash128& inputSystemHash) const
{
    return GetSystemAtlas(FindSystem(inputSystemHash));
}

// Undoes the renderer's own scale-offset and then applies the system's, so using own first and
// this result second equals using the system's alone. With system (0.5, 0.5, 0.25, 0) and own (2,
// 2, 0.5, 0) the result is (0.25, 0.25, 0.125, 0): coordinate 0.5 goes to 1.5 and then to 0.5, the
// same as 0.5 * 0.5 + 0.25.
Vector4f GetRendererRealtimeLightmapST(const BaseRenderer* renderer, const EnlightenRendererInformation& information)
{
    const Vector4f& system = information.dynamicLightmapSTInSystem;
    if (renderer == nullptr || !renderer->HasRealtimeLightmapInSystem(information))
        return system;
    const Vector4f& own = renderer->GetRealtimeLightmapST();
    const float inverseX = 1.0f / own.x;
    const float inverseY = 1.0f / own.y;
    return Vector4f(system.x * inverseX, system.y * inverseY, system.z - system.x * (own.z * inverseX),
                    system.w - system.y * (own.w * inverseY));
}
