// LODGroupManager: one flat entry per registered LOD group (world position,
// world size, the distance and fade parameter of each of up to eight
// levels) and, for every camera that renders, the level mask and fade it
// selected for every group. Entry 0 is a placeholder that is never
// evaluated; its mask stays 0. Removing an entry moves the last one into
// its place and tells the moved group its new index.
//
// A level's fade parameter: 0 switches without fading; a positive value is
// the band at the far end of its range across which it cross-fades into the
// next level; -0.0 fades across the level's whole range; the bit patterns
// 0x80000001 and 0x80000003 cross-fade over time with the next level only,
// or with the previous and the next. The markers are told apart on the raw
// bits.
//
// A selected mask with levels i and i + 1 is a cross-fade whose fade is the
// weight of level i; a mask with one bit and a fade other than 0 is a fade
// within that level. The bit after the last level marks a culled group.
#pragma once

#include <optional>

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/CameraLODData.h"

class Camera;
class LODGroupManager;

constexpr int kMaxLODLevels = 8;
// Scene nodes hold the group index in 16 bits.
constexpr size_t kMaxLODGroupEntries = 65536;

// What a group tells the manager of its levels when its entry is (re)built.
struct LODGroupDescription
{
    int32_t fadeMode = 0;
    bool animateCrossFading = false;
    // The last level lists one renderer, and it is a billboard renderer.
    bool billboardLast = false;
    int32_t levelCount = 0;
    float screenRelativeHeights[kMaxLODLevels] = {};
    float fadeTransitionWidths[kMaxLODLevels] = {};
};

// The side of a LOD group that its manager entry reaches.
class LODGroupEntryOwner
{
public:
    virtual void SetLODGroupIndex(int index) = 0;
    virtual void DescribeLODLevels(LODGroupDescription& out) const = 0;

protected:
    ~LODGroupEntryOwner() = default;
};

struct LODGroupData
{
    Vector3f worldReferencePoint;
    float worldSize;
    float cullingDistanceSqr;
    int32_t levelCount;
    float distances[kMaxLODLevels];
    float fadeParameters[kMaxLODLevels];
    LODGroupEntryOwner* group;
};

// What selection needs of a camera.
struct CameraLODParameters
{
    bool orthographic = false;
    Vector3f cameraPosition;
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
};

class LODGroupManager
{
public:
    explicit LODGroupManager(MemLabelIdentifier label = kMemRendererId);
    ~LODGroupManager();
    LODGroupManager(const LODGroupManager&) = delete;
    LODGroupManager& operator=(const LODGroupManager&) = delete;

    int AddLODGroup(LODGroupEntryOwner* group, const Vector3f& worldPoint, float worldSize);
    void UpdateLODGroupParameters(int index, LODGroupEntryOwner* group, const Vector3f& worldPoint, float worldSize);
    void UpdateLODGroupPosition(int index, const Vector3f& worldPoint);
    // The placeholder and indices past the end are refused (a debug assertion).
    void RemoveLODGroup(int index);
    void Reserve(size_t count);
    // Back to the placeholder alone.
    void Clear();

    // The camera's selection, recomputed unless it was computed less than a
    // millisecond ago; the record is made on the camera's first call.
    CameraLODData::Arrays UpdateCameraLODs(const CameraLODParameters& parameters, Camera* camera, float deltaTime);
    void CalculateLODMasks(const CameraLODParameters& parameters, uint8_t* masks, float* fades, float deltaTime) const;
    void RemoveCamera(Camera* camera);
    // Drops the records of cameras not updated for longer than the cross-fade duration.
    void GarbageCollectCameraLODData();

    int GetManagerID() const { return m_ManagerID; }
    size_t GetEntryCount() const { return m_Entries.size(); }
    const LODGroupData& GetEntry(size_t index) const { return m_Entries[index]; }
    size_t GetCameraRecordCount() const { return m_CameraRecords.size(); }

    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    int GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetMaximumLODLevel(int level);
    float GetCrossFadeDuration() const { return m_CrossFadeDuration; }
    void SetCrossFadeDuration(float seconds) { m_CrossFadeDuration = seconds; }

private:
    void DeleteCameraRecord(size_t recordIndex);

    int m_ManagerID;
    MemLabelIdentifier m_Label;
    DynamicArray<LODGroupData> m_Entries;
    float m_LODBias = 1.0f;
    int m_MaximumLODLevel = 0;
    float m_CrossFadeDuration = 0.5f;
    DynamicArray<CameraLODData*> m_CameraRecords;
    // The oldest update among the records the last collection kept. Updates
    // only move records' times forward, so while that one is not expired no
    // record is, and a collection has nothing to look at; a new record,
    // whose time may be older, forgets it.
    std::optional<double> m_OldestKeptUpdate;
};

// The global manager of the LOD group components; null before start-up and after shutdown.
LODGroupManager* GetLODGroupManager();

// The per-update step of an animated cross-fade: deltaTime over the
// duration; for a duration that is not a positive finite number, 1 while
// time moves and 0 otherwise.
float CalculateCrossFadeStep(float deltaTime, float crossFadeDuration);

// One group's selection from the camera's relative distance; k2 is the
// squared distance scale. Both variants keep their own two details: the
// start of the first level's range for a within-level fade, and the mask
// when no level from `first` on applies.
void SelectLODPerspective(const LODGroupData& entry, const Vector3f& cameraPosition, int first, uint32_t bit,
                          uint8_t& mask, float& fade, float k2, float step);
void SelectLODOrthographic(const LODGroupData& entry, int first, uint32_t bit, uint8_t& mask, float& fade, float k,
                           float step);
// Moves an animated cross-fade on by one step; false when there is nothing to animate.
bool StepAnimatedCrossFade(float fadeParameter, uint32_t bit, uint8_t& mask, float& fade, float step);

// The value a renderer of the given levels hands the device as its LOD
// fade: 0 outside any group or when in every selected level; -f for a fade
// within a level; in a cross-fade the finer level's weight clamped into
// (0, 0.5) or (0.5, 1), and its complement for the coarser level, so the
// side of 0.5 tells the two apart.
float ComputeRendererLODFade(int groupIndex, uint32_t rendererMask, const uint8_t* masks, const float* fades);

// Every manager the camera selects with, at its ID: the global one at 0,
// and (unless bit 0 of flags is set) the terrain's tree managers.
void CollectLODGroupManagers(Camera* camera, DynamicArray<LODGroupManager*>& outManagers, int flags);
