// LOD group entries, per-camera selection with distance bands, within-level
// fades and time-animated cross-fades, and the renderers' fade values.
#include "Runtime/LOD/LODGroupManager.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/VersionedHandlePool.h"

namespace
{
// Picks a level of detail for each group and camera and turns the choice into a fade value for
// each renderer. Group entries hold a switching distance and a fade parameter for each level;
// camera records hold a mask and a fade for each group, under the same index. Adding or removing a
// group must therefore change the entries and all records together. An update scales distance by
// the camera's view, picks a level, and, for animated fades, moves on from the mask and fade left
// by the previous update.
constexpr uint32_t kWithinLevelMarker = 0x80000000u;
// The markers share the float that otherwise holds a fade width. Read as floats they are negative
// zero and tiny negative numbers, so a test for a width above zero rejects them.
constexpr uint32_t kAnimatedNextMarker = 0x80000001u;
constexpr uint32_t kAnimatedBothMarker = 0x80000003u;
constexpr uint32_t kAnimatedPreviousBit = 0x2u;
constexpr float kMinFadingSize = 0.000001f;
constexpr float kMinFadeWidth = 0.00001f;
constexpr float kMinFineFade = 0.0001f;
constexpr float kMaxFineFadeBelowHalf = 0.4999f;
constexpr float kMinFineFadeAboveHalf = 0.5001f;
constexpr float kMaxFineFade = 0.9999f;
constexpr int kFadeModeNone = 0;
constexpr int kFadeModeWithinLevel = 2;
// Skips the terrain's tree managers.
constexpr int kCollectGlobalOnly = 0x1;

float FromBits(uint32_t bits) { return std::bit_cast<float>(bits); }
uint32_t ToBits(float value) { return std::bit_cast<uint32_t>(value); }
// Clearing the previous bit maps both animated markers, ending in 1 and 3, to the one ending in 1.
bool IsAnimatedMarker(float parameter) { return (ToBits(parameter) & ~kAnimatedPreviousBit) == kAnimatedNextMarker; }
// Compares bits because negative zero equals plain zero as a float, and plain zero means no fade.
bool IsWithinLevelMarker(float parameter) { return ToBits(parameter) == kWithinLevelMarker; }

VersionedHandlePool& GetManagerHandlePool()
{
    // Outlives every manager: the global one is destroyed by the clean-up pass, before exit.
    static VersionedHandlePool pool(kMemRendererId);
    return pool;
}

LODGroupManager* gLODGroupManager = nullptr;

void CreateGlobalLODGroupManager(void*)
{
    // Builds the pool at start-up even when a manager already exists.
    GetManagerHandlePool();
    if (gLODGroupManager == nullptr)
        gLODGroupManager = LabelNewObject<LODGroupManager>(kMemRendererId, kMemRendererId);
}

void DestroyGlobalLODGroupManager(void*)
{
    LabelDeleteObject(gLODGroupManager, kMemRendererId);
    // Cleared so that GetLODGroupManager returns null afterwards and the create function can build
    // a new one.
    gLODGroupManager = nullptr;
}

StaticInitCleanupEntry sGlobalLODGroupManagerEntry(&CreateGlobalLODGroupManager, &DestroyGlobalLODGroupManager, 0);

// Past the last level in range: the culled bit, and over time the last
// level fades out when its parameter is an animated marker.
void SelectBeyondLevels(const LODGroupData& entry, uint8_t culled, uint8_t& mask, float& fade, float step)
{
    const int n = entry.levelCount;
    if (n >= 1 && IsAnimatedMarker(entry.fadeParameters[n - 1]) && step > 0.0f)
    {
        // With three levels culled is 1000 in binary, last is 0100 and both is 1100.
        const uint8_t last = static_cast<uint8_t>((culled & 0xFE) >> 1);
        const uint8_t both = static_cast<uint8_t>(culled | last);
        if (mask == last)
        {
            // The first update only starts the fade at full weight. With a step of 0.25 the next
            // four give 0.75, 0.5, 0.25 and then the culled bit alone.
            mask = both;
            fade = 1.0f;
            return;
        }
        if (mask == both)
        {
            fade -= step;
            if (!(fade > 0.0f))
            {
                mask = culled;
                fade = 0.0f;
            }
            return;
        }
    }
    mask = culled;
    fade = 0.0f;
}

// Level i is selected at relative distance r; rangeStart is where the
// level's own range begins for a within-level fade.
void SelectLevel(const LODGroupData& entry, int i, uint32_t bit, float r, float rangeStart, uint8_t& mask, float& fade,
                 float step)
{
    const float d = entry.distances[i];
    const float p = entry.fadeParameters[i];
    if (p > 0.0f)
    {
        // A positive parameter is the length of the blend before the level's far edge. With d =
        // 10, p = 2 and r = 9, rest is 1, so this level and the next are both shown at fade 0.5.
        // An infinite d with an infinite p gives rest equal to p, so the level stays alone.
        const float rest = d - r;
        if (rest >= p)
        {
            mask = static_cast<uint8_t>(bit);
            fade = 0.0f;
        }
        else
        {
            mask = static_cast<uint8_t>(bit | bit << 1);
            fade = rest / p;
        }
        return;
    }
    if (IsWithinLevelMarker(p))
    {
        // The fade runs from 0 at the near edge to 1 at the far edge: 10 to 20 with r = 15 gives
        // 0.5. Nearer than rangeStart it is negative, which ComputeRendererLODFade turns into 0.
        const float previous = i == 0 ? rangeStart : entry.distances[i - 1];
        mask = static_cast<uint8_t>(bit);
        fade = (r - previous) / (d - previous);
        return;
    }
    if (IsAnimatedMarker(p) && StepAnimatedCrossFade(p, bit, mask, fade, step))
        return;
    // Reached when there is no fade, or when the last mask is not one an animated fade can
    // continue from.
    mask = static_cast<uint8_t>(bit);
    fade = 0.0f;
}

// Turns a level's settings into the one float that SelectLevel decodes: a blend length, a marker,
// or zero for no fade.
float CalculateFadeParameter(const LODGroupDescription& levels, int i, float distance, float size, int firstFading)
{
    // Written as a negated test so that a NaN size also ends here.
    if (!(std::fabs(size) > kMinFadingSize))
        return 0.0f;
    if (levels.fadeMode != kFadeModeNone && i >= firstFading)
    {
        // The first fading level gets the marker without the previous bit, so arriving from the
        // level before it is not animated.
        if (levels.animateCrossFading)
            return FromBits(i > firstFading ? kAnimatedBothMarker : kAnimatedNextMarker);
        const float w = levels.fadeTransitionWidths[i];
        if (w > kMinFadeWidth)
        {
            const float h = levels.screenRelativeHeights[i];
            const float upper = i == 0 ? 1.0f : levels.screenRelativeHeights[i - 1];
            // The width is a share of the step up to the previous height, turned into a distance.
            // With size 12, h 0.25, upper 0.5 and w 0.5, the level ends at 48, the blend starts at
            // 12 / 0.375 = 32, and the result is 16.
            return distance - size / (h + w * (upper - h));
        }
        return 0.0f;
    }
    if (levels.fadeMode == kFadeModeWithinLevel && i < firstFading)
        return FromBits(kWithinLevelMarker);
    return 0.0f;
}
}  // namespace

// The ID is one below the pool's index, and the destructor adds the one back before freeing it.
LODGroupManager::LODGroupManager(MemLabelIdentifier label)
    : m_ManagerID(static_cast<int>(GetManagerHandlePool().AllocateIndex()) - 1), m_Label(label), m_Entries(label),
      m_CameraRecords(label)
{
    // Entry 0 is a placeholder, so group indexes start at 1 and the selection loops skip it.
    m_Entries.push_back(LODGroupData{});
}

LODGroupManager::~LODGroupManager()
{
    for (CameraLODData* record : m_CameraRecords)
        LabelDeleteObject(record, m_Label);
    if (m_ManagerID >= 0)
        GetManagerHandlePool().FreeIndex(static_cast<uint32_t>(m_ManagerID + 1));
}

// Fills the new entry before extending every camera record by one group, which keeps their arrays
// as long as the entries.
int LODGroupManager::AddLODGroup(LODGroupEntryOwner* group, const Vector3f& worldPoint, float worldSize)
{
    MOXEL_ASSERT_MSG(m_Entries.size() < kMaxLODGroupEntries, "scene nodes hold the group index in 16 bits");
    const int index = static_cast<int>(m_Entries.size());
    m_Entries.push_back(LODGroupData{});
    UpdateLODGroupParameters(index, group, worldPoint, worldSize);
    for (CameraLODData* record : m_CameraRecords)
        record->AddGroup();
    return index;
}

void LODGroupManager::UpdateLODGroupParameters(int index, LODGroupEntryOwner* group, const Vector3f& worldPoint,
                                               float worldSize)
{
    MOXEL_ASSERT(index > 0 && static_cast<size_t>(index) < m_Entries.size());
    LODGroupDescription levels;
    group->DescribeLODLevels(levels);
    MOXEL_ASSERT(levels.levelCount >= 0 && levels.levelCount <= kMaxLODLevels);

    LODGroupData& entry = m_Entries[static_cast<size_t>(index)];
    // Wipes distances and fade parameters left over from a description with more levels.
    entry = LODGroupData{};
    entry.worldReferencePoint = worldPoint;
    entry.worldSize = worldSize;
    entry.group = group;
    const int n = levels.levelCount;
    entry.levelCount = n;

    // Levels from here on blend into the next one; in within-level mode the earlier ones fade
    // inside their own range. Four levels with a billboard last give 2, without one 3.
    int firstFading = 0;
    if (levels.fadeMode == kFadeModeWithinLevel)
        firstFading = levels.billboardLast ? std::max(n - 2, 0) : n - 1;

    float farthest = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const float h = levels.screenRelativeHeights[i];
        // A height that is not positive (or NaN, from a file) covers every distance.
        const float distance = h > 0.0f ? worldSize / h : std::numeric_limits<float>::infinity();
        entry.distances[i] = distance;
        entry.fadeParameters[i] = CalculateFadeParameter(levels, i, distance, worldSize, firstFading);
        farthest = std::max(farthest, distance);
    }
    // Uses the farthest distance, not the last level's, since nothing here makes heights decrease.
    // An infinite distance stays infinite when squared, so such a group is not culled by distance.
    entry.cullingDistanceSqr = farthest * farthest;
}

// Switching distances depend on size and not on position, so moving a group leaves them valid.
void LODGroupManager::UpdateLODGroupPosition(int index, const Vector3f& worldPoint)
{
    MOXEL_ASSERT(index > 0 && static_cast<size_t>(index) < m_Entries.size());
    m_Entries[static_cast<size_t>(index)].worldReferencePoint = worldPoint;
}

// Fills the gap with the last entry, so one other group changes index. With entries 0 to 4,
// removing 2 tells the owner of 4 that it is now 2, then moves its entry. The records are given
// the same hole so that their arrays follow.
void LODGroupManager::RemoveLODGroup(int index)
{
    const bool valid = index > 0 && static_cast<size_t>(index) < m_Entries.size();
    MOXEL_ASSERT_MSG(valid, "the placeholder or an index past the entries");
    if (!valid)
        return;
    const size_t hole = static_cast<size_t>(index);
    const size_t last = m_Entries.size() - 1;
    if (hole != last)
    {
        m_Entries[last].group->SetLODGroupIndex(index);
        m_Entries[hole] = m_Entries[last];
    }
    m_Entries.pop_back();
    for (CameraLODData* record : m_CameraRecords)
        record->RemoveGroup(hole);
}

void LODGroupManager::Reserve(size_t count)
{
    m_Entries.reserve(count);
    for (CameraLODData* record : m_CameraRecords)
        record->Reserve(count);
}

void LODGroupManager::Clear()
{
    // Keeps the placeholder. Owners are not told, so the indexes they hold no longer refer to
    // entries.
    m_Entries.resize_uninitialized(1);
    for (CameraLODData* record : m_CameraRecords)
        record->Reset();
}

void LODGroupManager::SetMaximumLODLevel(int level)
{
    // The first level selection considers; past the eight a group holds nothing is shown.
    m_MaximumLODLevel = std::clamp(level, 0, kMaxLODLevels);
}

CameraLODData::Arrays LODGroupManager::UpdateCameraLODs(const CameraLODParameters& parameters, Camera* camera,
                                                        float deltaTime)
{
    CameraLODData* record = nullptr;
    for (CameraLODData* candidate : m_CameraRecords)
    {
        if (candidate->GetCamera() == camera)
        {
            record = candidate;
            break;
        }
    }
    const bool created = record == nullptr;
    if (created)
    {
        record = LabelNewObject<CameraLODData>(m_Label, camera, m_Entries.size(), m_Label);
        m_CameraRecords.push_back(record);
        // The remembered oldest time does not cover the new record, so the next collection has to
        // scan.
        m_OldestKeptUpdate.reset();
    }
    CameraLODData::Arrays arrays{};
    // A new record has no selection to reuse, however early in the process it is made.
    if (record->BeginUpdate(arrays) || created)
        CalculateLODMasks(parameters, arrays.lodStates, arrays.fadeValues, deltaTime);
    return arrays;
}

void LODGroupManager::CalculateLODMasks(const CameraLODParameters& parameters, uint8_t* masks, float* fades,
                                        float deltaTime) const
{
    float s = parameters.orthographicSize;
    // The formula yields the tangent of half the field of view: 60 degrees gives tan 30, about
    // 0.577.
    if (!parameters.orthographic)
        s = static_cast<float>(std::tan(static_cast<double>(parameters.fieldOfView) / 360.0 * 2.0 * 3.1415927 * 0.5));
    // Scales real distance to the unit of the stored distances. Doubling the bias halves k, so
    // finer levels last twice as far.
    const float k = (s + s) / m_LODBias;
    fades[0] = 0.0f;
    const float step = CalculateCrossFadeStep(deltaTime, m_CrossFadeDuration);
    const int first = m_MaximumLODLevel;
    const uint32_t bit = 1u << first;
    const size_t count = m_Entries.size();
    if (parameters.orthographic)
    {
        for (size_t g = 1; g < count; ++g)
            SelectLODOrthographic(m_Entries[g], first, bit, masks[g], fades[g], k, step);
        return;
    }
    // Perspective selection compares squares and takes a root only once a level is found.
    const float k2 = k * k;
    for (size_t g = 1; g < count; ++g)
        SelectLODPerspective(m_Entries[g], parameters.cameraPosition, first, bit, masks[g], fades[g], k2, step);
}

// Moves the last record into the gap, so a loop that deletes must look at the same index again.
void LODGroupManager::DeleteCameraRecord(size_t recordIndex)
{
    LabelDeleteObject(m_CameraRecords[recordIndex], m_Label);
    m_CameraRecords[recordIndex] = m_CameraRecords.back();
    m_CameraRecords.pop_back();
}

void LODGroupManager::RemoveCamera(Camera* camera)
{
    for (size_t i = 0; i < m_CameraRecords.size(); ++i)
    {
        if (m_CameraRecords[i]->GetCamera() == camera)
        {
            DeleteCameraRecord(i);
            return;
        }
    }
}

void LODGroupManager::GarbageCollectCameraLODData()
{
    // NaN and negative durations expire records as soon as time moves.
    const float duration = m_CrossFadeDuration > 0.0f ? m_CrossFadeDuration : 0.0f;
    // One clock read: every camera's cull collects every camera's record.
    const double now = CameraLODData::Now();
    // Updates only make records newer, so while the oldest remembered time is within the duration
    // no scan is needed.
    if (m_OldestKeptUpdate.has_value() && !(static_cast<float>(now - *m_OldestKeptUpdate) > duration))
        return;
    double oldestUpdate = now;
    for (size_t i = 0; i < m_CameraRecords.size();)
    {
        if (m_CameraRecords[i]->IsExpired(duration, now))
        {
            DeleteCameraRecord(i);
            continue;
        }
        oldestUpdate = std::min(oldestUpdate, m_CameraRecords[i]->GetLastUpdateTime());
        ++i;
    }
    m_OldestKeptUpdate = oldestUpdate;
}

LODGroupManager* GetLODGroupManager() { return gLODGroupManager; }

// Gives the share of a fade covered in this update: 0.1 s of a 0.5 s fade is 0.2. Without a usable
// duration, any elapsed time completes the fade.
float CalculateCrossFadeStep(float deltaTime, float crossFadeDuration)
{
    if (crossFadeDuration > 0.0f && std::isfinite(crossFadeDuration))
        return deltaTime / crossFadeDuration;
    return deltaTime > 0.0f ? 1.0f : 0.0f;
}

void SelectLODPerspective(const LODGroupData& entry, const Vector3f& cameraPosition, int first, uint32_t bit,
                          uint8_t& mask, float& fade, float k2, float step)
{
    const int n = entry.levelCount;
    const float r2 = SqrMagnitude(cameraPosition - entry.worldReferencePoint) * k2;
    if (r2 > entry.cullingDistanceSqr)
    {
        // With eight levels the culled bit does not fit the mask.
        const uint8_t culled = n >= first ? static_cast<uint8_t>(1u << n) : 0;
        SelectBeyondLevels(entry, culled, mask, fade, step);
        return;
    }
    for (int i = first; i < n; ++i, bit <<= 1)
    {
        const float d = entry.distances[i];
        if (r2 < d * d)
        {
            SelectLevel(entry, i, bit, std::sqrt(r2), entry.worldSize, mask, fade, step);
            return;
        }
    }
    // Reached when no level from first onwards covers the distance, including a distance exactly
    // on the culling limit.
    mask = 0;
    fade = 0.0f;
}

// Distance plays no part without perspective, so k alone is compared and the group's position is
// not used.
void SelectLODOrthographic(const LODGroupData& entry, int first, uint32_t bit, uint8_t& mask, float& fade, float k,
                           float step)
{
    const int n = entry.levelCount;
    for (int i = first; i < n; ++i, bit <<= 1)
    {
        if (entry.distances[i] > k)
        {
            SelectLevel(entry, i, bit, k, 0.0f, mask, fade, step);
            return;
        }
    }
    SelectBeyondLevels(entry, static_cast<uint8_t>(bit), mask, fade, step);
}

// Continues a fade between neighbouring levels from the previous mask. The fade is the finer
// level's weight, so it falls when moving to a coarser level and rises when moving to a finer one.
// Turning back halfway keeps the mask and carries on from the current weight. It returns false
// when there is nothing to animate, and the caller then shows the level alone.
bool StepAnimatedCrossFade(float fadeParameter, uint32_t bit, uint8_t& mask, float& fade, float step)
{
    // With no time step a running fade is not continued.
    if (!(step > 0.0f))
        return false;
    if ((ToBits(fadeParameter) & kAnimatedPreviousBit) != 0)
    {
        const uint8_t previous = static_cast<uint8_t>(bit >> 1);
        const uint8_t both = static_cast<uint8_t>(bit | bit >> 1);
        if (mask == previous)
        {
            mask = both;
            fade = 1.0f;
            return true;
        }
        if (mask == both)
        {
            fade -= step;
            if (!(fade > 0.0f))
            {
                mask = static_cast<uint8_t>(bit);
                fade = 0.0f;
            }
            return true;
        }
    }
    const uint8_t next = static_cast<uint8_t>(bit << 1);
    const uint8_t withNext = static_cast<uint8_t>(bit | next);
    if (mask == next)
    {
        mask = withNext;
        fade = 0.0f;
        return true;
    }
    if (mask == withNext)
    {
        fade += step;
        if (fade >= 1.0f)
        {
            mask = static_cast<uint8_t>(bit);
            fade = 0.0f;
        }
        return true;
    }
    return false;
}

// Zero means no fade, a negative value is progress within one level, and a positive value is a
// cross-fade weight. It is meant for renderers that belong to a selected level, which is not
// checked.
float ComputeRendererLODFade(int groupIndex, uint32_t rendererMask, const uint8_t* masks, const float* fades)
{
    if (rendererMask == 0)
        return 0.0f;
    const uint32_t selected = masks[groupIndex];
    const float fade = fades[groupIndex];
    if (std::has_single_bit(selected))
        return fade < 0.0f ? 0.0f : -fade;
    // A renderer in both levels stays fully shown. An empty selection also returns here.
    if ((rendererMask & selected) == selected)
        return 0.0f;
    // For a selection of 0110 the highest bit is 0100, so the finer level is 0010.
    const uint32_t finer = std::bit_floor(selected) >> 1;
    // The finer level's weight is clamped first and the coarser level takes
    // its complement, so the two never land on the same side of 0.5.
    const float fine = fade <= 0.5f ? std::clamp(fade, kMinFineFade, kMaxFineFadeBelowHalf)
                                    : std::clamp(fade, kMinFineFadeAboveHalf, kMaxFineFade);
    return (rendererMask & finer) != 0 ? fine : 1.0f - fine;
}

void CollectLODGroupManagers(Camera* camera, DynamicArray<LODGroupManager*>& outManagers, int flags)
{
    const size_t slots = GetManagerHandlePool().GetSlotCount();
    // Emptied first so that every slot is refilled with null and none keeps a manager from an
    // earlier call.
    outManagers.resize_initialized(0);
    outManagers.resize_initialized(std::max<size_t>(slots, 1), nullptr);
    // Slot 0 is the global manager and may be null. Other slots stay null unless the terrain fills
    // them, so callers must test each one.
    outManagers[0] = GetLODGroupManager();
    ITerrainManager* terrain = GetITerrainManager();
    if ((flags & kCollectGlobalOnly) == 0 && terrain != nullptr)
        terrain->CollectTreeLODGroupManagers(camera, outManagers.data(), static_cast<int>(outManagers.size()));
}
