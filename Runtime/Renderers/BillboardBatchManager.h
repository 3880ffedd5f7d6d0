// BillboardBatchManager: the process-wide service that makes billboard
// assets cheap to draw many times. Each asset in use has an entry; up to
// four assets whose materials differ only in billboard properties share a
// batch, whose generated materials carry every member's size and image
// rectangles. Each entry has a small mesh for single draws; many instances
// are collected and expanded by the device into one dynamic chunk. Before
// each camera renders, entries are checked against their assets and the
// camera's billboard vectors are published. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Runtime/GfxDevice/ShaderProperties/ShaderPropertyBlock.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Renderers/BillboardAsset.h"

class Camera;
class Material;
class Mesh;
struct VertexChannelMap;

// The most members a batch holds, and the most images they have together.
constexpr int kBillboardBatchMaxMembers = 4;
constexpr int kBillboardBatchMaxImages = 32;
// Words of one collected instance: position, slot << 24, width and height
// scales, angle, the fourth value.
constexpr int kBillboardInstanceWords = 8;
// The vertex layout of batch chunks and entry meshes: position, colour
// (alpha holds the slot), the outline vertex, the instance values.
constexpr uint32_t kBillboardChannelMask = 29;
constexpr uint32_t kBillboardVertexStride = 40;
// Runs of a batched draw end once they pass these totals.
constexpr int kBillboardRunMaxVertices = 65535;
constexpr int kBillboardRunMaxIndices = 32000;
// The most vertices one chunk of a flush holds (its indices are 16-bit).
constexpr int kBillboardChunkMaxVertices = 65535;

struct BillboardBatch;

struct BillboardEntry
{
    explicit BillboardEntry(int32_t id) : assetID(id), data(kMemTerrainId) {}

    int32_t assetID;
    int refCount = 0;
    uint32_t dataHash = 0;
    uint32_t meshHash = 0;
    // The material key as last computed, and the material's change count
    // it was computed at (0 for never).
    uint32_t materialKey = 0;
    uint64_t materialChangeCount = 0;
    BillboardBatch* batch = nullptr;
    BillboardAssetData data;
    Mesh* mesh = nullptr;
    // The device fence of the last batch draw that read `data`; 0 for none.
    int fence = 0;
};

struct BillboardBatch
{
    uint32_t materialKey = 0;
    Material* rendererMaterial = nullptr;
    bool rendererMaterialDirty = true;
    Material* treeMaterial = nullptr;
    bool treeMaterialDirty = true;
    // Members by slot; a released member leaves a null slot.
    std::vector<BillboardEntry*> slots;

    int LiveCount() const;
    int ImageCount(const BillboardEntry* except = nullptr) const;
    int SlotOf(const BillboardEntry* entry) const;
};

// Expands collected instance records into a batch chunk: each record's slot
// outline indices offset by the running base vertex, then one vertex per
// outline vertex (position and instance values from the record, colour its
// slot word, UV0 the outline vertex). `slots` holds the members' data by
// slot number. Answers the records expanded.
int ExpandBillboardInstances(uint8_t* vertices, uint16_t* indices, int baseVertex,
                             const BillboardAssetData* const* slots, int slotCount, const float* records,
                             int floatCount, int& verticesWritten, int& indicesWritten);

// CRC-32 of what the generated materials read of an asset (size, then the
// image rectangles, then the rotation flags) and of its outline mesh.
uint32_t HashBillboardAssetData(const BillboardAssetData& data);
uint32_t HashBillboardAssetMesh(const BillboardAssetData& data);

class BillboardBatchManager
{
public:
    BillboardBatchManager();
    ~BillboardBatchManager();
    BillboardBatchManager(const BillboardBatchManager&) = delete;
    BillboardBatchManager& operator=(const BillboardBatchManager&) = delete;

    void AddAsset(int32_t assetID);
    void ReleaseAsset(int32_t assetID);
    // Null without an entry or a batch; the batch's material is rebuilt
    // first when its members changed.
    Material* GetRendererMaterial(int32_t assetID);
    Material* GetTreeMaterial(int32_t assetID);
    Mesh* GetAssetMesh(int32_t assetID) const;

    // Collection of instances for one draw: false, with nothing current,
    // when the material belongs to no batch.
    bool BeginInstances(Material* material, const VertexChannelMap& channels);
    // Instances of assets that are not members of the current batch, or
    // added without one, are skipped; so are non-positive scales.
    void AddInstance(int32_t assetID, const Vector3f& position, float widthScale, float heightScale, float angle,
                     float fourth);
    void FlushInstances();

    // The camera hook: purges and refreshes entries (unless the camera
    // renders only layer 31) and publishes the camera's billboard vectors.
    void OnCameraPreRender(Camera& camera);
    // The camera vectors, for draws.
    const ShaderPropertyBlock& GetCameraProperties() const { return m_CameraProperties; }
    // Fills "_BillboardTangent", "_BillboardNormal" and "_CameraXZAngle"
    // from a camera-to-world matrix.
    static void SetCameraProperties(const Matrix4x4f& cameraToWorld, ShaderPropertyBlock& properties);

    // What the collection holds, for the draw and its tests.
    const std::vector<float>& GetInstanceData() const { return m_InstanceData; }
    int GetTotalVertices() const { return m_TotalVertices; }
    int GetTotalIndices() const { return m_TotalIndices; }
    const BillboardEntry* FindEntry(int32_t assetID) const;
    const std::set<BillboardBatch*>& GetBatches() const { return m_Batches; }

private:
    bool AssignToBatch(BillboardEntry& entry);
    void DetachEntry(BillboardEntry& entry);
    void PurgeUnused();
    void RefreshEntries();
    void BuildBatchMaterial(BillboardBatch& batch, bool forTrees);
    Material* GetBatchMaterial(int32_t assetID, bool forTrees);
    void DrawCollectedInstances();

    std::map<int32_t, BillboardEntry*> m_Entries;
    std::set<BillboardBatch*> m_Batches;
    bool m_LastFaceCameraPosition = false;
    BillboardBatch* m_CurrentBatch = nullptr;
    const VertexChannelMap* m_CurrentChannels = nullptr;
    std::vector<float> m_InstanceData;
    int m_TotalVertices = 0;
    int m_TotalIndices = 0;
    ShaderPropertyBlock m_CameraProperties{kMemTerrainId};
};

// The key of a material among batches: its checksum with the billboard
// properties zeroed, so materials that differ only in them share a key. 0
// for none. Writes the zeros into the material.
uint32_t ComputeBillboardMaterialKey(Material* material);

BillboardBatchManager& GetBillboardBatchManager();
