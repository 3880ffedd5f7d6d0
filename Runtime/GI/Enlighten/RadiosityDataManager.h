// RadiosityDataManager: owns every precomputed GI object read from a scene's
// GI files, keyed by the hash of its data: per system the parts the kit
// builds a system from, the probe-set cores and the cube-map cores. It also
// keeps each system's CPU albedo and emission buffers for the meta pass, and
// the key sets through which the runtime manager learns what is ready.
// Main thread only; the owner removes the kit's systems before it clears the
// store, since they read these objects.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Platform/GIKit/KitDataObjects.h"
#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include "Runtime/GI/Enlighten/GIKeySet.h"
#include "Runtime/Support/Hash128.h"

class RadiosityData
{
public:
    RadiosityData() = default;
    ~RadiosityData() { Release(); }
    RadiosityData(const RadiosityData&) = delete;
    RadiosityData& operator=(const RadiosityData&) = delete;

    // Each setter releases a part the record already holds.
    void SetInputWorkspace(Enlighten::InputWorkspace* part);
    void SetVisibility(GIVisibilityData* part);
    void SetSystemCore(Enlighten::RadSystemCore* part);
    void SetAlbedoWorkspace(Enlighten::TextureAlbedoWorkspaceMaterialData* part);
    void SetNormalTexture(GINormalTexture* part);
    void SetClusterImage(GIClusterImage* part);

    Enlighten::InputWorkspace* GetInputWorkspace() const { return m_InputWorkspace; }
    GIVisibilityData* GetVisibility() const { return m_Visibility; }
    Enlighten::RadSystemCore* GetSystemCore() const { return m_SystemCore; }
    Enlighten::TextureAlbedoWorkspaceMaterialData* GetAlbedoWorkspace() const { return m_AlbedoWorkspace; }
    GINormalTexture* GetNormalTexture() const { return m_NormalTexture; }
    GIClusterImage* GetClusterImage() const { return m_ClusterImage; }

    // False without a system core.
    bool GetAlbedoTextureSize(int32_t& width, int32_t& height) const;
    // Width × height × 4 zeroed bytes; both buffers are made when either is
    // missing. Null without a system core.
    uint8_t* GetAlbedoBuffer();
    uint8_t* GetEmissiveBuffer();
    uint64_t GetCpuTextureBytes() const { return m_CpuTextureBytes; }
    void ReleaseCpuTextureData();

    // Every part and both buffers.
    void Release();

private:
    bool AllocateCpuTextures();

    Enlighten::InputWorkspace* m_InputWorkspace = nullptr;
    GIVisibilityData* m_Visibility = nullptr;
    Enlighten::RadSystemCore* m_SystemCore = nullptr;
    Enlighten::TextureAlbedoWorkspaceMaterialData* m_AlbedoWorkspace = nullptr;
    GINormalTexture* m_NormalTexture = nullptr;
    GIClusterImage* m_ClusterImage = nullptr;
    uint8_t* m_AlbedoTextureData = nullptr;
    uint8_t* m_EmissiveTextureData = nullptr;
    uint64_t m_CpuTextureBytes = 0;
};

class RadiosityDataManager
{
public:
    RadiosityDataManager() = default;
    ~RadiosityDataManager() { ClearAll(); }
    RadiosityDataManager(const RadiosityDataManager&) = delete;
    RadiosityDataManager& operator=(const RadiosityDataManager&) = delete;

    // Each reads one part of the system's data from the scene's GI folder into
    // the record of the hash (made when missing).
    bool LoadInputWorkspace(const std::string& folder, const Hash128& hash);
    bool LoadVisibility(const std::string& folder, const Hash128& hash);
    bool LoadAlbedoWorkspace(const std::string& folder, const Hash128& hash);
    // The core, the normal texture and the cluster image, or nothing: when the
    // texture or image fails, the whole record of the hash is released. A
    // loaded system joins the loaded-system set.
    bool LoadSystemCore(const std::string& folder, const Hash128& hash);
    // A probe set loaded again replaces the core it had.
    bool LoadProbeSet(const std::string& folder, const Hash128& hash);
    // The runtime manager builds cube-map cores and hands them over; one the
    // hash already has is released.
    void StoreCubeMapData(const Hash128& hash, Enlighten::RadCubeMapCore* core);

    RadiosityData* FindSystemData(const Hash128& hash);
    Enlighten::RadProbeSetCore* FindProbeSetData(const Hash128& hash);
    Enlighten::RadCubeMapCore* FindCubeMapData(const Hash128& hash);

    // Moves the probe sets loaded since the last hand-over into the loaded list.
    void CommitNewProbeSets();
    void UnloadSystem(const Hash128& hash);
    void UnloadCubeMap(const Hash128& hash);
    void ReleaseCpuTextureData();
    void ClearAll();

    GIKeySet<GIKeyRecord>& GetLoadedSystems() { return m_LoadedSystems; }
    GIKeySet<GIKeyRecord>& GetLoadedProbeSets() { return m_ProbeSets; }
    GIKeySet<GIKeyRecord>& GetNewProbeSets() { return m_NewProbeSets; }
    GIKeySet<GIKeyValueRecord>& GetCubeMaps() { return m_CubeMaps; }
    size_t GetSystemRecordCount() const { return m_SystemData.size(); }
    size_t GetProbeSetCount() const { return m_ProbeSetData.size(); }

private:
    RadiosityData& SystemRecord(const Hash128& hash);
    template <class Part>
    bool LoadSystemPart(const std::string& folder, const Hash128& hash,
                        Part* (*read)(const std::string&, const Hash128&), void (RadiosityData::*store)(Part*));

    GIKeySet<GIKeyRecord> m_LoadedSystems;
    std::map<Hash128, RadiosityData> m_SystemData;
    GIKeySet<GIKeyRecord> m_ProbeSets;
    GIKeySet<GIKeyRecord> m_NewProbeSets;
    std::map<Hash128, Enlighten::RadProbeSetCore*> m_ProbeSetData;
    GIKeySet<GIKeyValueRecord> m_CubeMaps;
    std::map<Hash128, Enlighten::RadCubeMapCore*> m_CubeMapData;
};
