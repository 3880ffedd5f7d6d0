// Billboard entries, their batches and generated materials, the instance
// collection and the camera hook.
#include "Runtime/Renderers/BillboardBatchManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/MeshVertexData.h"
#include "Runtime/GraphicsSettings/QualitySettings.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/Crc32.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/Support/RuntimeStaticSlot.h"

namespace
{
constexpr float kBillboardTwoPi = 6.2831855f;
// Bit 31 alone. OnCameraPreRender compares for equality, so a camera that draws layer 31 together
// with another layer does not match.
constexpr uint32_t kLayer31Only = 0x80000000u;
constexpr const char* kFaceCameraPositionKeyword = "BILLBOARD_FACE_CAMERA_POS";

// The numbered names are printed and looked up here: slot 0 gives "_TreeInfo0" and "_TreeSize0".
// treeInfo and treeSize are indexed by a member's slot in its batch, imageTexCoords by the image's
// running number across the whole batch.
struct BillboardPropertyIDs
{
    BillboardPropertyIDs()
    {
        char name[32];
        for (int i = 0; i < kBillboardBatchMaxMembers; ++i)
        {
            std::snprintf(name, sizeof(name), "_TreeInfo%d", i);
            treeInfo[i] = GetPropertyNameIndex(name);
            std::snprintf(name, sizeof(name), "_TreeSize%d", i);
            treeSize[i] = GetPropertyNameIndex(name);
        }
        for (int i = 0; i < kBillboardBatchMaxImages; ++i)
        {
            std::snprintf(name, sizeof(name), "_ImageTexCoords%d", i);
            imageTexCoords[i] = GetPropertyNameIndex(name);
        }
    }

    int tangent = GetPropertyNameIndex("_BillboardTangent");
    int normal = GetPropertyNameIndex("_BillboardNormal");
    int cameraAngle = GetPropertyNameIndex("_CameraXZAngle");
    int instanceData = GetPropertyNameIndex("_InstanceData");
    int treeInfo[kBillboardBatchMaxMembers] = {};
    int treeSize[kBillboardBatchMaxMembers] = {};
    int imageTexCoords[kBillboardBatchMaxImages] = {};
};

const BillboardPropertyIDs& BillboardProperties()
{
    // Built on the first call and kept from then on, so that the numbered names are not printed
    // and looked up again for each material or camera.
    static const BillboardPropertyIDs s_IDs;
    return s_IDs;
}

const BillboardAsset* FindLoadedBillboardAsset(int32_t assetID)
{
    return DynamicObjectCast<BillboardAsset>(Object::IDToPointer(assetID));
}

Material* ResolveBillboardMaterial(const PPtr<Material>& material)
{
    return DynamicObjectCast<Material>(InstanceIDToObject(material.GetInstanceID()));
}

// False without quality settings or a current level, which leaves the keyword off in generated
// materials.
bool FaceCameraPositionSetting()
{
    const QualitySettings* quality = GetQualitySettings();
    const QualitySetting* level = quality != nullptr ? quality->GetCurrentLevel() : nullptr;
    return level != nullptr && level->billboardsFaceCameraPosition;
}

// Must run before an entry's mesh is destroyed, because draws already issued may still use it.
// Zero means that nothing is pending; the fence is cleared so that a second call returns at once.
void WaitForBillboardFence(BillboardEntry& entry)
{
    if (entry.fence != 0)
        GetGfxDevice().WaitOnCPUFence(entry.fence);
    entry.fence = 0;
}

// Position (0, 0, 0), alpha the slot, UV0 the outline vertex, UV1 zero:
// a single draw gets its instance values from "_InstanceData".
Mesh* BuildBillboardAssetMesh(const BillboardAssetData& data, int slot)
{
    Mesh* mesh = CreateMeshFromCode(0, kMemTerrainId);
    if (mesh == nullptr)
        return nullptr;
    mesh->SetHideFlags(Material::kProcessWideHideFlags);
    const int count = static_cast<int>(data.vertices.size());
    std::vector<Vector3f> positions(static_cast<size_t>(count), Vector3f(0.0f, 0.0f, 0.0f));
    // Alpha ties the mesh to one slot. An entry that moves to another slot needs a new mesh, which
    // is why DetachEntry destroys it and AssignToBatch builds it again.
    std::vector<ColorRGBA32> colors(static_cast<size_t>(count), ColorRGBA32(0, 0, 0, static_cast<uint8_t>(slot)));
    std::vector<float> outline(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count; ++i)
    {
        outline[static_cast<size_t>(i) * 2] = data.vertices[static_cast<size_t>(i)].x;
        outline[static_cast<size_t>(i) * 2 + 1] = data.vertices[static_cast<size_t>(i)].y;
    }
    // Four floats per vertex, the same size as the scales, angle and last value of a collected
    // record, so the mesh has the channels that the batched vertices use.
    const std::vector<float> instance(static_cast<size_t>(count) * 4, 0.0f);
    mesh->SetVertices(positions.data(), count);
    mesh->SetColors32(colors.data(), count);
    mesh->SetUv(0, outline.data(), 2, count);
    mesh->SetUv(1, instance.data(), 4, count);
    mesh->SetSubMeshCount(1, false);
    mesh->SetIndices(data.indices.data(), static_cast<uint32_t>(data.indices.size()), 0, kMeshTopologyTriangles,
                     Mesh::kIndices16Bit | Mesh::kIndicesMarkCollisionStale);
    mesh->SetChannelsDirty(mesh->GetChannelMask(), true);
    return mesh;
}

// The entry gets its own arrays, so collecting and drawing work from this copy while the asset
// changes; RefreshEntries brings it up to date.
void CopyBillboardData(BillboardAssetData& to, const BillboardAssetData& from)
{
    to.width = from.width;
    to.bottom = from.bottom;
    to.height = from.height;
    to.imageTexCoords.assign(from.imageTexCoords.begin(), from.imageTexCoords.end());
    to.rotated.assign(from.rotated.begin(), from.rotated.end());
    to.vertices.assign(from.vertices.begin(), from.vertices.end());
    to.indices.assign(from.indices.begin(), from.indices.end());
    to.material = from.material;
}

void DestroyBillboardObject(Object* object)
{
    if (object != nullptr)
        DestroySingleObject(object);
}

// The slot a collected record names, from its fourth word's top byte.
int BillboardRecordSlot(const float* record)
{
    uint32_t word;
    // The word travels in a float array but is a bit pattern, so it is copied and not converted:
    // 0x05000000 gives slot 5.
    std::memcpy(&word, &record[3], sizeof(word));
    return static_cast<int>(word >> 24);
}

// Whether an outline can be drawn: whole triangles of its own vertices,
// within what one chunk holds.
bool IsBillboardOutlineValid(const BillboardAssetData& data)
{
    const size_t count = data.vertices.size();
    if (count == 0 || count > static_cast<size_t>(kBillboardChunkMaxVertices) || data.indices.size() % 3 != 0)
        return false;
    // Indices are relative to the outline: with 4 vertices the highest valid index is 3. A larger
    // one would reach into the vertices of the next instance once outlines are joined in a chunk.
    for (uint16_t index : data.indices)
        if (index >= count)
            return false;
    return true;
}

// The device writes what the collected records expand to.
class BillboardInstanceWriter : public DynamicBatchSpriteWriter
{
public:
    // Keeps the slot table and the records by address, so both must outlive the device's call to
    // Write. The two counts must be the sums over these same records, as the device learns the
    // sizes from them.
    BillboardInstanceWriter(const BillboardAssetData* const* slots, const std::vector<float>& records,
                            int vertexCount, int indexCount)
        : m_Slots(slots), m_Records(records), m_VertexCount(vertexCount), m_IndexCount(indexCount)
    {}

    int GetVertexCount() const override { return m_VertexCount; }
    int GetIndexCount() const override { return m_IndexCount; }
    int Write(uint8_t* vertices, uint32_t stride, uint16_t* indices, int firstVertex) const override
    {
        MOXEL_ASSERT(stride == kBillboardVertexStride);
        int vertexCount = 0;
        int indexCount = 0;
        // The counts that come back are dropped here, since the sizes were already given through
        // GetVertexCount and GetIndexCount.
        return ExpandBillboardInstances(vertices, indices, firstVertex, m_Slots, kBillboardBatchMaxMembers,
                                        m_Records.data(), static_cast<int>(m_Records.size()), vertexCount,
                                        indexCount);
    }

private:
    const BillboardAssetData* const* m_Slots;
    const std::vector<float>& m_Records;
    int m_VertexCount;
    int m_IndexCount;
};

// The manager is created at start-up through the registration below, or by the first
// GetBillboardBatchManager call when that comes earlier.
RuntimeStaticSlot<BillboardBatchManager> g_BillboardBatchManager(kMemTerrainId);
RuntimeStaticSlotRegistration g_BillboardBatchManagerRegistration(g_BillboardBatchManager, "", "",
                                                                  kRuntimeStaticCreateAtInit, 0);

// A plain function, so that the constructor and destructor can register and unregister the same
// address.
void BillboardBatchManagerCameraHook(Camera& camera) { GetBillboardBatchManager().OnCameraPreRender(camera); }
}  // namespace

// Counts occupied slots, which can be fewer than slots.size(): a member that leaves keeps its slot
// as null, so the others keep their numbers.
int BillboardBatch::LiveCount() const
{
    int live = 0;
    for (const BillboardEntry* slot : slots)
        live += slot != nullptr ? 1 : 0;
    return live;
}

// Leaving out one entry lets RefreshEntries ask whether that entry's new image count fits beside
// the others. With null every member counts.
int BillboardBatch::ImageCount(const BillboardEntry* except) const
{
    int images = 0;
    for (const BillboardEntry* slot : slots)
        if (slot != nullptr && slot != except)
            images += static_cast<int>(slot->data.imageTexCoords.size());
    return images;
}

// Passing null finds the first free slot, which is how AssignToBatch reuses one. The result is -1
// when there is no match.
int BillboardBatch::SlotOf(const BillboardEntry* entry) const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == entry)
            return static_cast<int>(i);
    return -1;
}

// Covers the values that BuildBatchMaterial writes into the generated material, so a change here
// means new materials but not a new mesh. The material reference is left out; its key is compared
// separately.
uint32_t HashBillboardAssetData(const BillboardAssetData& data)
{
    uint32_t state = Crc32Init();
    state = Crc32Update(state, &data.width, sizeof(data.width));
    state = Crc32Update(state, &data.height, sizeof(data.height));
    state = Crc32Update(state, &data.bottom, sizeof(data.bottom));
    state = Crc32Update(state, data.imageTexCoords.data(), data.imageTexCoords.size() * sizeof(Vector4f));
    state = Crc32Update(state, data.rotated.data(), data.rotated.size());
    return Crc32Finish(state);
}

// Covers the outline alone. Keeping it apart from the data hash lets RefreshEntries leave the mesh
// in place when just a size or a texture rectangle changed.
uint32_t HashBillboardAssetMesh(const BillboardAssetData& data)
{
    uint32_t state = Crc32Init();
    state = Crc32Update(state, data.vertices.data(), data.vertices.size() * sizeof(Vector2f));
    state = Crc32Update(state, data.indices.data(), data.indices.size() * sizeof(uint16_t));
    return Crc32Finish(state);
}

// Assets whose materials give the same key may share a batch. The per-tree entries are zeroed
// first because the batch fills them itself; left as they were, they would keep otherwise equal
// materials apart. This writes to the source material, not to a copy.
uint32_t ComputeBillboardMaterialKey(Material* material)
{
    if (material == nullptr)
        return 0;
    const BillboardPropertyIDs& ids = BillboardProperties();
    // Saved entries are made where missing, so that a material without
    // them checksums as one with them zeroed. The material changes only
    // where an entry is missing or not zero yet, so that a key computed
    // again stays valid until the material really changes.
    const MoxelPropertySheet::ColorMap& colors = std::as_const(*material).GetSavedProperties().m_Colors;
    const auto zero = [material, &colors](int nameID) {
        const auto found = colors.find(nameID);
        if (found == colors.end())
        {
            material->GetSavedProperties().m_Colors.emplace(nameID, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
            return;
        }
        const ColorRGBAf& value = found->second;
        if (value.r != 0.0f || value.g != 0.0f || value.b != 0.0f || value.a != 0.0f)
            material->SetColor(nameID, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
    };
    zero(ids.instanceData);
    for (int id : ids.treeInfo)
        zero(id);
    for (int id : ids.treeSize)
        zero(id);
    for (int id : ids.imageTexCoords)
        zero(id);
    return material->ComputeCRC();
}

namespace
{
// The entry's material key, computed again only when the material changed
// since the entry last computed it; 0 for no material.
uint32_t BillboardEntryMaterialKey(BillboardEntry& entry, Material* material)
{
    if (material == nullptr)
        return 0;
    // The checksum walks the whole material and this runs for each batched entry on most cameras,
    // so the stored key is reused while the change count stands still.
    if (material->GetChangeCount() != entry.materialChangeCount)
    {
        entry.materialKey = ComputeBillboardMaterialKey(material);
        // Read after the key is computed, because zeroing the entries can itself count as a
        // change. The earlier count would make the next call compute again.
        entry.materialChangeCount = material->GetChangeCount();
    }
    return entry.materialKey;
}
}  // namespace

// Turns collected records into one vertex and index run, with the indices in a first pass and the
// vertices in a second. Both passes must skip the same records, or the indices would point at
// another instance's vertices. The return value counts all records, skipped ones included, while
// the two output counts cover what was written.
int ExpandBillboardInstances(uint8_t* vertices, uint16_t* indices, int baseVertex,
                             const BillboardAssetData* const* slots, int slotCount, const float* records,
                             int floatCount, int& verticesWritten, int& indicesWritten)
{
    const int recordCount = floatCount / kBillboardInstanceWords;
    const auto slotOf = [&](const float* record) -> const BillboardAssetData* {
        const int slot = BillboardRecordSlot(record);
        // The slot comes out of a byte, so it can be as high as 255 and is checked against the
        // table. A null result makes both passes skip the record.
        return slot < slotCount ? slots[slot] : nullptr;
    };
    int base = baseVertex;
    indicesWritten = 0;
    for (int r = 0; r < recordCount; ++r)
    {
        const BillboardAssetData* data = slotOf(records + r * kBillboardInstanceWords);
        if (data == nullptr)
            continue;
        // Indices move from outline to run: with base 0 and two outlines of 6 vertices, index 2 of
        // the second becomes 8. The sum has to fit 16 bits, which is why DrawCollectedInstances
        // limits a chunk's vertices.
        for (uint16_t index : data->indices)
            *indices++ = static_cast<uint16_t>(index + base);
        base += static_cast<int>(data->vertices.size());
        indicesWritten += static_cast<int>(data->indices.size());
    }
    for (int r = 0; r < recordCount; ++r)
    {
        const float* record = records + r * kBillboardInstanceWords;
        const BillboardAssetData* data = slotOf(record);
        if (data == nullptr)
            continue;
        for (const Vector2f& outline : data->vertices)
        {
            // Each outline vertex repeats its record: position at byte 0, the slot word at 12, the
            // outline point at 16 and scales, angle and last value at 24, ending at 40. An outline
            // of 4 points thus writes the same record four times with different points.
            std::memcpy(vertices, record, 3 * sizeof(float));
            std::memcpy(vertices + 12, &record[3], sizeof(uint32_t));
            std::memcpy(vertices + 16, &outline, sizeof(Vector2f));
            std::memcpy(vertices + 24, &record[4], 4 * sizeof(float));
            vertices += kBillboardVertexStride;
        }
    }
    // The base moved on by each drawn outline's vertex count in the first pass, so the difference
    // is also what the second pass wrote.
    verticesWritten = base - baseVertex;
    return recordCount;
}

BillboardBatchManager::BillboardBatchManager()
{
    GetGlobalCallbacks().beforeCameraRender.Register(&BillboardBatchManagerCameraHook);
}

// The hook goes first, so that no camera calls into a manager being torn down. A batch is deleted
// when its last member is detached, so the set must be empty once the entries are gone.
BillboardBatchManager::~BillboardBatchManager()
{
    GetGlobalCallbacks().beforeCameraRender.Unregister(&BillboardBatchManagerCameraHook);
    for (auto& [id, entry] : m_Entries)
    {
        DetachEntry(*entry);
        delete entry;
    }
    MOXEL_ASSERT(m_Batches.empty());
}

const BillboardEntry* BillboardBatchManager::FindEntry(int32_t assetID) const
{
    const auto found = m_Entries.find(assetID);
    return found != m_Entries.end() ? found->second : nullptr;
}

// Counts one use, to be matched by one ReleaseAsset. The entry stays even when no batch can be
// found yet, for example because the asset is not loaded; RefreshEntries tries again. For an entry
// that already has a batch the last call does nothing.
void BillboardBatchManager::AddAsset(int32_t assetID)
{
    if (assetID == 0)
        return;
    BillboardEntry*& entry = m_Entries[assetID];
    if (entry == nullptr)
        entry = new BillboardEntry(assetID);
    ++entry->refCount;
    AssignToBatch(*entry);
}

// The last release frees the entry at once. It is detached before it is deleted, since its batch
// holds a pointer to it and its mesh may still be in use.
void BillboardBatchManager::ReleaseAsset(int32_t assetID)
{
    const auto found = m_Entries.find(assetID);
    if (found == m_Entries.end())
        return;
    BillboardEntry* entry = found->second;
    if (--entry->refCount > 0)
        return;
    DetachEntry(*entry);
    m_Entries.erase(found);
    delete entry;
}

// Puts the entry into the first batch with the same material key, a free member place and room for
// its images, or into a new one. False leaves the entry without batch and mesh, and the checks
// made before a batch is picked change neither the batches nor the entry's data.
bool BillboardBatchManager::AssignToBatch(BillboardEntry& entry)
{
    if (entry.batch != nullptr)
        return true;
    const BillboardAsset* asset = FindLoadedBillboardAsset(entry.assetID);
    Material* material = asset != nullptr ? ResolveBillboardMaterial(asset->GetData().material) : nullptr;
    if (material == nullptr)
        return false;
    const int images = asset->GetImageCount();
    if (images == 0)
        return false;
    if (images > kBillboardBatchMaxImages)
    {
        LogError(FormatString("Tree '%s' have too many billboard images (max %d).", asset->GetName(),
                              kBillboardBatchMaxImages)
                     .c_str(),
                 0, entry.assetID);
        return false;
    }
    if (!IsBillboardOutlineValid(asset->GetData()))
    {
        LogError(FormatString("Tree '%s' has a billboard outline that cannot be drawn.", asset->GetName()).c_str(), 0,
                 entry.assetID);
        return false;
    }
    const uint32_t key = BillboardEntryMaterialKey(entry, material);
    BillboardBatch* batch = nullptr;
    // Both limits come from the numbered properties: each member needs its own tree entries and
    // each image its own rectangle entry in the generated material.
    for (BillboardBatch* candidate : m_Batches)
        if (candidate->materialKey == key && candidate->LiveCount() < kBillboardBatchMaxMembers &&
            candidate->ImageCount() + images <= kBillboardBatchMaxImages)
        {
            batch = candidate;
            break;
        }
    if (batch == nullptr)
    {
        batch = new BillboardBatch;
        batch->materialKey = key;
        m_Batches.insert(batch);
    }
    batch->rendererMaterialDirty = true;
    batch->treeMaterialDirty = true;
    // A freed slot is taken before the list grows. The list therefore grows just when every slot
    // is occupied, and as a batch takes fewer than the maximum of live members before that, it
    // stays within the property arrays.
    int slot = batch->SlotOf(nullptr);
    if (slot < 0)
    {
        slot = static_cast<int>(batch->slots.size());
        batch->slots.push_back(nullptr);
    }
    batch->slots[static_cast<size_t>(slot)] = &entry;
    entry.batch = batch;
    // The copy comes before the hashes and the mesh, which are made from it, so that all of them
    // describe the same state of the asset.
    CopyBillboardData(entry.data, asset->GetData());
    entry.dataHash = HashBillboardAssetData(entry.data);
    entry.meshHash = HashBillboardAssetMesh(entry.data);
    entry.mesh = BuildBillboardAssetMesh(entry.data, slot);
    return true;
}

// Takes the entry out of its batch and clears what AssignToBatch made, except the copied data,
// which the next assignment overwrites. The entry itself survives, so it can be assigned again.
void BillboardBatchManager::DetachEntry(BillboardEntry& entry)
{
    BillboardBatch* batch = entry.batch;
    if (batch == nullptr)
        return;
    // Before anything is freed: the mesh and the batch's generated materials may belong to draws
    // that are still under way.
    WaitForBillboardFence(entry);
    const int slot = batch->SlotOf(&entry);
    MOXEL_ASSERT(slot >= 0);
    batch->slots[static_cast<size_t>(slot)] = nullptr;
    if (batch->LiveCount() == 0)
    {
        // A collection between BeginInstances and FlushInstances may point at this batch; clearing
        // it makes AddInstance and FlushInstances drop the instances instead of using a deleted
        // batch.
        if (m_CurrentBatch == batch)
            m_CurrentBatch = nullptr;
        DestroyBillboardObject(batch->rendererMaterial);
        DestroyBillboardObject(batch->treeMaterial);
        m_Batches.erase(batch);
        delete batch;
    }
    else
    {
        // The remaining members' first image numbers can move down when this member's images go,
        // so both materials must be filled again.
        batch->rendererMaterialDirty = true;
        batch->treeMaterialDirty = true;
    }
    DestroyBillboardObject(entry.mesh);
    entry.mesh = nullptr;
    entry.batch = nullptr;
    entry.dataHash = 0;
    entry.meshHash = 0;
}

// Builds the wanted material on demand; the other one keeps its own dirty flag and is left alone.
// Null when the asset is unknown or has no batch. The result belongs to the batch and ends with
// it, so callers should ask again and not keep it.
Material* BillboardBatchManager::GetBatchMaterial(int32_t assetID, bool forTrees)
{
    const auto found = m_Entries.find(assetID);
    if (found == m_Entries.end() || found->second->batch == nullptr)
        return nullptr;
    BillboardBatch& batch = *found->second->batch;
    bool& dirty = forTrees ? batch.treeMaterialDirty : batch.rendererMaterialDirty;
    if (dirty)
    {
        BuildBatchMaterial(batch, forTrees);
        dirty = false;
    }
    return forTrees ? batch.treeMaterial : batch.rendererMaterial;
}

Material* BillboardBatchManager::GetRendererMaterial(int32_t assetID) { return GetBatchMaterial(assetID, false); }

Material* BillboardBatchManager::GetTreeMaterial(int32_t assetID) { return GetBatchMaterial(assetID, true); }

Mesh* BillboardBatchManager::GetAssetMesh(int32_t assetID) const
{
    const BillboardEntry* entry = FindEntry(assetID);
    return entry != nullptr ? entry->mesh : nullptr;
}

void BillboardBatchManager::BuildBatchMaterial(BillboardBatch& batch, bool forTrees)
{
    // A reference to the batch's own pointer, so the material created below is kept and later
    // builds refill the same object. BeginInstances finds the batch by that address.
    Material*& generated = forTrees ? batch.treeMaterial : batch.rendererMaterial;
    if (generated == nullptr)
    {
        generated = Material::CreateMaterial(nullptr, Material::kProcessWideHideFlags);
        if (generated == nullptr)
            return;
        generated->SetName("BillboardBatchManager Material");
    }
    // Members share a material key, so one of them can stand for all; the occupied slot with the
    // highest number supplies shader, keywords and base properties.
    const BillboardEntry* highest = nullptr;
    for (const BillboardEntry* slot : batch.slots)
        if (slot != nullptr)
            highest = slot;
    Material* source = highest != nullptr ? ResolveBillboardMaterial(highest->data.material) : nullptr;
    if (source == nullptr)
    {
        generated->SetShader(nullptr);
        return;
    }
    MoxelPropertySheet& saved = generated->GetSavedProperties();
    // Cleared first because AddMissingFrom leaves existing entries alone: values from an earlier
    // build would otherwise win over the source's, and entries of departed members would remain.
    saved.Clear();
    saved.AddMissingFrom(std::as_const(*source).GetSavedProperties());
    const BillboardPropertyIDs& ids = BillboardProperties();
    saved.m_Colors[ids.instanceData] = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    int image = 0;
    for (size_t s = 0; s < batch.slots.size(); ++s)
    {
        const BillboardEntry* member = batch.slots[s];
        if (member == nullptr)
            continue;
        const BillboardAssetData& data = member->data;
        const int count = static_cast<int>(data.imageTexCoords.size());
        // Holds the image count, the images per radian and the number of the first image. For
        // members with 8 and 4 images the second gets 4, 4 / 6.2831855 = 0.637 and 8. The entry is
        // chosen by slot and not by position among live members, because the vertices carry the
        // slot.
        saved.m_Colors[ids.treeInfo[s]] =
            ColorRGBAf(static_cast<float>(count), 1.0f / (kBillboardTwoPi / static_cast<float>(count)),
                       static_cast<float>(image), 0.0f);
        saved.m_Colors[ids.treeSize[s]] = ColorRGBAf(data.width, data.height, data.bottom, 0.0f);
        for (int j = 0; j < count && image < kBillboardBatchMaxImages; ++j, ++image)
        {
            const Vector4f& rect = data.imageTexCoords[static_cast<size_t>(j)];
            const bool rotated = static_cast<size_t>(j) < data.rotated.size() && data.rotated[static_cast<size_t>(j)];
            // A rotated image is marked by a negative width and height, so (0.5, 0, 0.25, 0.5) is
            // stored as (0.5, 0, -0.25, -0.5). An image without a flag counts as not rotated.
            saved.m_Colors[ids.imageTexCoords[image]] =
                ColorRGBAf(rect.x, rect.y, rotated ? -rect.z : rect.z, rotated ? -rect.w : rect.w);
        }
    }
    generated->SetShader(source->GetShader());
    generated->SetKeywordsFromString(source->GetKeywordsString());
    // Set after the source's keywords were copied, as the quality setting and not the source
    // material decides this one.
    if (FaceCameraPositionSetting())
        generated->EnableKeyword(kFaceCameraPositionKeyword);
    else
        generated->DisableKeyword(kFaceCameraPositionKeyword);
    generated->ReleaseProperties();
}

// Starts a collection for the batch that owns this generated material; AddInstance and then
// FlushInstances follow. A false result leaves no current batch, so instances added afterwards are
// ignored. Records of an earlier collection that was not flushed are dropped.
bool BillboardBatchManager::BeginInstances(Material* material, const VertexChannelMap& channels)
{
    m_CurrentBatch = nullptr;
    if (material == nullptr)
        return false;
    for (BillboardBatch* batch : m_Batches)
        if (batch->rendererMaterial == material || batch->treeMaterial == material)
        {
            m_CurrentBatch = batch;
            break;
        }
    if (m_CurrentBatch == nullptr)
        return false;
    // Kept by address: the caller's channel map must stay alive until FlushInstances.
    m_CurrentChannels = &channels;
    m_InstanceData.clear();
    m_TotalVertices = 0;
    m_TotalIndices = 0;
    return true;
}

void BillboardBatchManager::AddInstance(int32_t assetID, const Vector3f& position, float widthScale,
                                        float heightScale, float angle, float fourth)
{
    // Written as negated comparisons so that a NaN scale is refused along with zero and negative
    // ones.
    if (!(widthScale > 0.0f) || !(heightScale > 0.0f) || m_CurrentBatch == nullptr)
        return;
    const BillboardEntry* entry = FindEntry(assetID);
    // The slot number has a meaning just within the current batch, so an asset of another batch is
    // passed over.
    const int slot = entry != nullptr && entry->batch == m_CurrentBatch ? m_CurrentBatch->SlotOf(entry) : -1;
    if (slot < 0)
        return;
    // Slot 5 becomes 0x05000000. On a little-endian machine its last byte is the 5, which is where
    // the vertex colour has its alpha.
    const uint32_t slotWord = static_cast<uint32_t>(slot) << 24;
    float slotBits;
    std::memcpy(&slotBits, &slotWord, sizeof(slotBits));
    const float record[kBillboardInstanceWords] = {position.x, position.y, position.z, slotBits,
                                                   widthScale, heightScale, angle,      fourth};
    m_InstanceData.insert(m_InstanceData.end(), std::begin(record), std::end(record));
    // Running totals for the whole collection; DrawCollectedInstances counts again for each chunk.
    m_TotalVertices += static_cast<int>(entry->data.vertices.size());
    m_TotalIndices += static_cast<int>(entry->data.indices.size());
}

// Ends the collection whether or not something was drawn, so the next one must begin with
// BeginInstances.
void BillboardBatchManager::FlushInstances()
{
    if (m_CurrentBatch != nullptr && !m_InstanceData.empty() && m_CurrentChannels != nullptr)
        DrawCollectedInstances();
    m_CurrentBatch = nullptr;
    m_CurrentChannels = nullptr;
    m_InstanceData.clear();
    m_TotalVertices = 0;
    m_TotalIndices = 0;
}

// Draws the collected records in chunks that 16-bit indices can address. Each member taking part
// gets the fence that is inserted after the last chunk, so a later detach or mesh rebuild waits
// until these draws are done.
void BillboardBatchManager::DrawCollectedInstances()
{
    GfxDevice& device = GetGfxDevice();
    const int fence = device.GetNextCPUFence();
    const BillboardAssetData* slots[kBillboardBatchMaxMembers] = {};
    const Mesh* layoutMesh = nullptr;
    for (size_t s = 0; s < m_CurrentBatch->slots.size() && s < kBillboardBatchMaxMembers; ++s)
    {
        BillboardEntry* member = m_CurrentBatch->slots[s];
        // The slot stays null in the table, so records naming it take up no vertices or indices.
        if (member == nullptr || member->refCount < 1)
            continue;
        member->fence = fence;
        slots[s] = &member->data;
        // Every member's mesh comes from BuildBillboardAssetMesh with the same channels, so it
        // does not matter which one supplies the layout.
        if (member->mesh != nullptr)
            layoutMesh = member->mesh;
    }
    if (layoutMesh == nullptr)
        return;
    MeshVertexData layout;
    layoutMesh->GetVertexDataInfo(layout);
    uint32_t stride = 0;
    const VertexChannelsLayout packed = MakePackedVertexLayout(layout.layout, kBillboardChannelMask, stride);
    MOXEL_ASSERT(stride == kBillboardVertexStride);
    VertexDeclaration* declaration = device.GetVertexDeclaration(packed);
    // 16-bit indices reach 65,535 vertices: more instances go in further chunks.
    const size_t recordCount = m_InstanceData.size() / kBillboardInstanceWords;
    size_t first = 0;
    while (first < recordCount)
    {
        int vertices = 0;
        int indices = 0;
        size_t end = first;
        for (; end < recordCount; ++end)
        {
            const BillboardAssetData* data = slots[BillboardRecordSlot(&m_InstanceData[end * kBillboardInstanceWords])];
            const int more = data != nullptr ? static_cast<int>(data->vertices.size()) : 0;
            // A chunk's first record is taken whatever its size, so each round moves on and the
            // loop ends. Later records that would pass the limit open the next chunk.
            if (end > first && vertices + more > kBillboardChunkMaxVertices)
                break;
            vertices += more;
            indices += data != nullptr ? static_cast<int>(data->indices.size()) : 0;
        }
        // The chunk's own records, matching the vertex and index counts just summed. They are a
        // local copy, declared before the writer that refers to them.
        const std::vector<float> records(m_InstanceData.begin() + static_cast<ptrdiff_t>(first * kBillboardInstanceWords),
                                         m_InstanceData.begin() + static_cast<ptrdiff_t>(end * kBillboardInstanceWords));
        device.BeginDynamicBatching(*m_CurrentChannels, kBillboardChannelMask, stride, declaration, vertices, indices,
                                    kPrimitiveTriangles);
        device.DynamicBatchSprite(BillboardInstanceWriter(slots, records, vertices, indices));
        device.EndDynamicBatching(kTransformUniformScale);
        first = end;
    }
    device.InsertCPUFence();
}

// Derives the direction billboards face from the camera's third axis, flattened to the ground
// plane. The axis (0, 0, 1) gives tangent (-1, 0, 0), normal (0, 0, 1) and angle pi / 2.
void BillboardBatchManager::SetCameraProperties(const Matrix4x4f& cameraToWorld, ShaderPropertyBlock& properties)
{
    const Vector3f z(cameraToWorld.Get(0, 2), cameraToWorld.Get(1, 2), cameraToWorld.Get(2, 2));
    Vector3f tangent(-z.z, 0.0f, z.x);
    const float lengthSquared = tangent.x * tangent.x + tangent.z * tangent.z;
    // Looking nearly straight up or down, the flattened axis is too short to give a direction: the
    // limit is a length of 0.001. The camera's first axis then serves as the tangent.
    if (lengthSquared > 0.000001f)
        tangent = tangent * (1.0f / std::sqrt(lengthSquared));
    else
        tangent = Vector3f(cameraToWorld.Get(0, 0), cameraToWorld.Get(1, 0), cameraToWorld.Get(2, 0));
    Vector3f normal(tangent.z, 0.0f, -tangent.x);
    // Needed for the fallback tangent, which may have a height part, so that its x and z alone
    // need not have length 1. A zero length is left as it is and not divided by.
    const float normalLength = std::sqrt(normal.x * normal.x + normal.z * normal.z);
    if (normalLength > 0.0f)
        normal = normal * (1.0f / normalLength);
    float angle = std::atan2(-tangent.x, tangent.z);
    // Brings atan2's result from -pi to pi into 0 to two pi: the axis (0, 0, -1) gives -pi / 2 and
    // ends as 4.712.
    if (angle < 0.0f)
        angle += kBillboardTwoPi;
    const BillboardPropertyIDs& ids = BillboardProperties();
    const float tangentValues[4] = {tangent.x, tangent.y, tangent.z, 0.0f};
    const float normalValues[4] = {normal.x, normal.y, normal.z, 0.0f};
    properties.AddVector(ids.tangent, tangentValues);
    properties.AddVector(ids.normal, normalValues);
    properties.AddFloat(ids.cameraAngle, angle);
}

// Erasing gives the next iterator, so the loop steps forward itself just for entries it keeps.
// Detaching comes before deleting, as in ReleaseAsset.
void BillboardBatchManager::PurgeUnused()
{
    for (auto it = m_Entries.begin(); it != m_Entries.end();)
    {
        if (it->second->refCount > 0)
        {
            ++it;
            continue;
        }
        DetachEntry(*it->second);
        delete it->second;
        it = m_Entries.erase(it);
    }
}

// Compares each entry with its asset as it is now and redoes what differs. Detaching and assigning
// change the batches but not m_Entries, so the loop over the entries stays valid.
void BillboardBatchManager::RefreshEntries()
{
    const bool faceCameraPosition = FaceCameraPositionSetting();
    for (auto& [id, entryPointer] : m_Entries)
    {
        BillboardEntry& entry = *entryPointer;
        // Entries that found no batch earlier get another try here, for instance once their asset
        // or material has loaded.
        if (entry.batch == nullptr && !AssignToBatch(entry))
            continue;
        const BillboardAsset* asset = FindLoadedBillboardAsset(id);
        if (asset == nullptr)
        {
            // The entry keeps its use count and can be assigned again when the asset is back.
            DetachEntry(entry);
            continue;
        }
        BillboardBatch& batch = *entry.batch;
        const uint32_t key = BillboardEntryMaterialKey(entry, ResolveBillboardMaterial(asset->GetData().material));
        if (key != batch.materialKey || faceCameraPosition != m_LastFaceCameraPosition)
        {
            // A shared batch must keep its key for the other members, so this entry moves out and
            // looks for a match. A sole member just gives the batch its new key and keeps its slot
            // and mesh.
            if (batch.LiveCount() > 1)
            {
                DetachEntry(entry);
                AssignToBatch(entry);
                continue;
            }
            batch.materialKey = key;
            batch.rendererMaterialDirty = true;
            batch.treeMaterialDirty = true;
        }
        const BillboardAssetData& current = asset->GetData();
        // More images can overflow the batch. The entry's old count is left out of the sum, since
        // the new one replaces it.
        if (current.imageTexCoords.size() != entry.data.imageTexCoords.size() &&
            batch.ImageCount(&entry) + asset->GetImageCount() > kBillboardBatchMaxImages)
        {
            DetachEntry(entry);
            AssignToBatch(entry);
            continue;
        }
        bool changed = false;
        const uint32_t dataHash = HashBillboardAssetData(current);
        if (dataHash != entry.dataHash)
        {
            batch.rendererMaterialDirty = true;
            batch.treeMaterialDirty = true;
            entry.dataHash = dataHash;
            changed = true;
        }
        const uint32_t meshHash = HashBillboardAssetMesh(current);
        // The new mesh keeps the old slot number, as the entry stays in its batch. The wait comes
        // first, because a draw may still use the mesh being destroyed.
        if (meshHash != entry.meshHash)
        {
            WaitForBillboardFence(entry);
            DestroyBillboardObject(entry.mesh);
            entry.mesh = BuildBillboardAssetMesh(current, batch.SlotOf(&entry));
            entry.meshHash = meshHash;
            changed = true;
        }
        // Copied after both comparisons, so that the entry's data follows a change in either hash.
        if (changed)
            CopyBillboardData(entry.data, current);
    }
    // Updated after the loop, so that every entry compares against the old setting and each batch
    // gets its materials rebuilt.
    m_LastFaceCameraPosition = faceCameraPosition;
}

// Purging before refreshing saves work on entries about to go. A camera that draws layer 31 alone
// skips both steps but still gets its own tangent, normal and angle.
void BillboardBatchManager::OnCameraPreRender(Camera& camera)
{
    if (camera.GetCullingMask() != kLayer31Only)
    {
        PurgeUnused();
        RefreshEntries();
    }
    // The block is reused from camera to camera, so the previous values are cleared first, and the
    // hash is computed last, over the finished contents.
    m_CameraProperties.Clear();
    SetCameraProperties(camera.GetCameraToWorldMatrix(), m_CameraProperties);
    m_CameraProperties.ComputeHash();
}

BillboardBatchManager& GetBillboardBatchManager()
{
    // Programs that never ran the start-up registry (tools, tests) make it here.
    g_BillboardBatchManager.Create();
    return *g_BillboardBatchManager.Get();
}
