// The radiosity data store: loading, finding and releasing the precomputed GI
// objects of a scene.
#include "Runtime/GI/Enlighten/RadiosityDataManager.h"

#include <cstring>
#include <limits>

#include "Platform/GIKit/GeoMemory.h"

namespace
{
// Stores precomputed GI objects under their content hashes and owns them. A load reads a part from
// the folder and passes it to a setter or map slot, where this helper releases the part it
// replaces, unless both are the same pointer. A system counts as loaded only when its core, normal
// texture and cluster image were all read; its other parts go into the same record through
// separate calls. Freshly loaded probe sets wait in a set of their own until CommitNewProbeSets
// merges them.
template <class Part, class Releaser>
void ReplaceRadiosityPart(Part*& held, Part* part, Releaser release)
{
    // Two systems sharing a radiosity hash load the same part twice.
    if (held != nullptr && held != part)
        release(held);
    held = part;
}

constexpr uint64_t kCpuTexelBytes = 4;
}  // namespace

// The record takes over the part; null just releases what is held and empties the slot. The other
// setters work the same way, each with the releaser that fits its type.
void RadiosityData::SetInputWorkspace(Enlighten::InputWorkspace* part)
{
    ReplaceRadiosityPart(m_InputWorkspace, part, Enlighten::ReleaseInputWorkspace);
}

void RadiosityData::SetVisibility(GIVisibilityData* part)
{
    ReplaceRadiosityPart(m_Visibility, part, ReleaseVisibility);
}

void RadiosityData::SetSystemCore(Enlighten::RadSystemCore* part)
{
    ReplaceRadiosityPart(m_SystemCore, part, Enlighten::ReleaseRadSystemCore);
}

void RadiosityData::SetAlbedoWorkspace(Enlighten::TextureAlbedoWorkspaceMaterialData* part)
{
    ReplaceRadiosityPart(m_AlbedoWorkspace, part, Enlighten::ReleaseAlbedoWorkspace);
}

void RadiosityData::SetNormalTexture(GINormalTexture* part)
{
    ReplaceRadiosityPart(m_NormalTexture, part, ReleaseNormalTexture);
}

void RadiosityData::SetClusterImage(GIClusterImage* part)
{
    ReplaceRadiosityPart(m_ClusterImage, part, ReleaseClusterImage);
}

// The size comes from the system core held at the time of the call; texture buffers made earlier
// keep the size they were made with.
bool RadiosityData::GetAlbedoTextureSize(int32_t& width, int32_t& height) const
{
    return Enlighten::GetAlbedoTextureSize(m_SystemCore, width, height);
}

bool RadiosityData::AllocateCpuTextures()
{
    int32_t width = 0;
    int32_t height = 0;
    if (!GetAlbedoTextureSize(width, height))
        return false;
    // Both pointers are overwritten below, so buffers still held are freed first. A failed size
    // query returns before this and leaves them in place.
    ReleaseCpuTextureData();
    // Widened before multiplying, since 65536 × 65536 already overflows 32 bits.
    const uint64_t texels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (texels > std::numeric_limits<uint64_t>::max() / kCpuTexelBytes)
        return false;
    // This is the size of each of the two buffers: 64 × 32 is 2048 texels, so 8192 bytes for
    // albedo and as many for emission.
    const uint64_t bytes = texels * kCpuTexelBytes;
    m_AlbedoTextureData = static_cast<uint8_t*>(Geo::GeoAlignedMalloc(bytes, Enlighten::kKitBlockAlignment, "Albedo"));
    m_EmissiveTextureData =
        static_cast<uint8_t*>(Geo::GeoAlignedMalloc(bytes, Enlighten::kKitBlockAlignment, "Emission"));
    // The buffers exist as a pair or not at all; if one allocation fails, the other is given back.
    if (m_AlbedoTextureData == nullptr || m_EmissiveTextureData == nullptr)
    {
        ReleaseCpuTextureData();
        return false;
    }
    // Cleared so that texels nobody has written yet read as zero.
    std::memset(m_AlbedoTextureData, 0, bytes);
    std::memset(m_EmissiveTextureData, 0, bytes);
    m_CpuTextureBytes = bytes;
    return true;
}

uint8_t* RadiosityData::GetAlbedoBuffer()
{
    // The first request for either buffer makes both. After ReleaseCpuTextureData the next request
    // allocates again, zeroed, and pointers handed out before are dead.
    if (m_AlbedoTextureData == nullptr && !AllocateCpuTextures())
        return nullptr;
    return m_AlbedoTextureData;
}

uint8_t* RadiosityData::GetEmissiveBuffer()
{
    if (m_EmissiveTextureData == nullptr && !AllocateCpuTextures())
        return nullptr;
    return m_EmissiveTextureData;
}

void RadiosityData::ReleaseCpuTextureData()
{
    Geo::GeoAlignedFree(m_AlbedoTextureData);
    Geo::GeoAlignedFree(m_EmissiveTextureData);
    // The null pointers are what makes the getters allocate anew.
    m_AlbedoTextureData = nullptr;
    m_EmissiveTextureData = nullptr;
    m_CpuTextureBytes = 0;
}

void RadiosityData::Release()
{
    // Going through the setters gives each part its own releaser and leaves the record empty but
    // usable.
    SetInputWorkspace(nullptr);
    SetVisibility(nullptr);
    SetSystemCore(nullptr);
    SetAlbedoWorkspace(nullptr);
    SetNormalTexture(nullptr);
    SetClusterImage(nullptr);
    ReleaseCpuTextureData();
}

// Indexing creates an empty record for a new hash, so this is for storing; lookups go through
// FindSystemData, which adds nothing.
RadiosityData& RadiosityDataManager::SystemRecord(const Hash128& hash) { return m_SystemData[hash]; }

template <class Part>
bool RadiosityDataManager::LoadSystemPart(const std::string& folder, const Hash128& hash,
                                          Part* (*read)(const std::string&, const Hash128&),
                                          void (RadiosityData::*store)(Part*))
{
    // The part is read before the record is touched, so a failed read leaves no empty record
    // behind.
    Part* part = read(folder, hash);
    if (part == nullptr)
        return false;
    (SystemRecord(hash).*store)(part);
    return true;
}

// This part, visibility and the albedo workspace share the record with the core but do not enter
// the hash into m_LoadedSystems.
bool RadiosityDataManager::LoadInputWorkspace(const std::string& folder, const Hash128& hash)
{
    return LoadSystemPart(folder, hash, ReadInputWorkspace, &RadiosityData::SetInputWorkspace);
}

bool RadiosityDataManager::LoadVisibility(const std::string& folder, const Hash128& hash)
{
    return LoadSystemPart(folder, hash, ReadVisibility, &RadiosityData::SetVisibility);
}

bool RadiosityDataManager::LoadAlbedoWorkspace(const std::string& folder, const Hash128& hash)
{
    return LoadSystemPart(folder, hash, ReadAlbedoWorkspace, &RadiosityData::SetAlbedoWorkspace);
}

bool RadiosityDataManager::LoadSystemCore(const std::string& folder, const Hash128& hash)
{
    Enlighten::RadSystemCore* core = ReadSystemCore(folder, hash);
    if (core == nullptr)
        return false;
    RadiosityData& record = SystemRecord(hash);
    record.SetSystemCore(core);
    GINormalTexture* normals = ReadNormalTexture(folder, hash);
    // Without normals the cluster image is not even read, so on either failure below there is no
    // cluster image to release.
    GIClusterImage* clusters = normals != nullptr ? ReadClusterImage(folder, hash) : nullptr;
    if (normals == nullptr || clusters == nullptr)
    {
        // The normals are not yet in the record and need releasing by hand.
        ReleaseNormalTexture(normals);
        // This drops the whole record, including workspaces or visibility loaded earlier under
        // this hash; the reference above is invalid from here on.
        UnloadSystem(hash);
        return false;
    }
    record.SetNormalTexture(normals);
    record.SetClusterImage(clusters);
    // Entered last, when the three parts are stored.
    m_LoadedSystems.Add(GIKeyRecord{hash});
    return true;
}

bool RadiosityDataManager::LoadProbeSet(const std::string& folder, const Hash128& hash)
{
    Enlighten::RadProbeSetCore* core = ReadProbeSetCore(folder, hash);
    if (core == nullptr)
        return false;
    // A new hash starts with a null pointer, so nothing is released; loading a known hash again
    // replaces its core.
    Enlighten::RadProbeSetCore*& held = m_ProbeSetData[hash];
    ReplaceRadiosityPart(held, core, Enlighten::ReleaseRadProbeSetCore);
    m_NewProbeSets.Add(GIKeyRecord{hash});
    return true;
}

void RadiosityDataManager::StoreCubeMapData(const Hash128& hash, Enlighten::RadCubeMapCore* core)
{
    // The manager owns the core from here on, and UnloadCubeMap or ClearAll releases it.
    Enlighten::RadCubeMapCore*& held = m_CubeMapData[hash];
    ReplaceRadiosityPart(held, core, Enlighten::ReleaseRadCubeMapCore);
}

RadiosityData* RadiosityDataManager::FindSystemData(const Hash128& hash)
{
    auto found = m_SystemData.find(hash);
    // Points at the stored record itself, not a copy, so UnloadSystem and ClearAll end its life.
    return found != m_SystemData.end() ? &found->second : nullptr;
}

Enlighten::RadProbeSetCore* RadiosityDataManager::FindProbeSetData(const Hash128& hash)
{
    auto found = m_ProbeSetData.find(hash);
    return found != m_ProbeSetData.end() ? found->second : nullptr;
}

Enlighten::RadCubeMapCore* RadiosityDataManager::FindCubeMapData(const Hash128& hash)
{
    auto found = m_CubeMapData.find(hash);
    return found != m_CubeMapData.end() ? found->second : nullptr;
}

void RadiosityDataManager::CommitNewProbeSets()
{
    // Everything loaded since the last commit moves over as one batch; clearing the source
    // afterwards keeps a second commit from adding it again.
    m_NewProbeSets.Normalise();
    for (const GIKeyRecord& record : m_NewProbeSets)
        m_ProbeSets.Add(record);
    m_ProbeSets.MarkChanged();
    m_NewProbeSets.Clear();
    m_NewProbeSets.MarkChanged();
}

void RadiosityDataManager::UnloadSystem(const Hash128& hash) { m_SystemData.erase(hash); }

void RadiosityDataManager::UnloadCubeMap(const Hash128& hash)
{
    auto found = m_CubeMapData.find(hash);
    if (found == m_CubeMapData.end())
        return;
    // The map holds a bare pointer, so erasing the entry alone would leak the core.
    Enlighten::ReleaseRadCubeMapCore(found->second);
    m_CubeMapData.erase(found);
}

void RadiosityDataManager::ReleaseCpuTextureData()
{
    // Entries are taken by reference so that the stored records lose their buffers. The
    // precomputed parts stay, and a getter can make the buffers again.
    for (auto& entry : m_SystemData)
        entry.second.ReleaseCpuTextureData();
}

void RadiosityDataManager::ClearAll()
{
    m_SystemData.clear();
    m_LoadedSystems.Clear();
    m_LoadedSystems.MarkChanged();
    // Probe set and cube map cores are bare pointers too and must be released before their maps
    // are cleared.
    for (auto& entry : m_ProbeSetData)
        Enlighten::ReleaseRadProbeSetCore(entry.second);
    m_ProbeSetData.clear();
    m_ProbeSets.Clear();
    m_ProbeSets.MarkChanged();
    m_NewProbeSets.Clear();
    m_NewProbeSets.MarkChanged();
    for (auto& entry : m_CubeMapData)
        Enlighten::ReleaseRadCubeMapCore(entry.second);
    m_CubeMapData.clear();
    m_CubeMaps.Clear();
    m_CubeMaps.MarkChanged();
}
