// The manager's registration, per-frame data and per-renderer selection.
#include "Runtime/Lighting/ReflectionProbes.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Images/TextureDecodeValues.h"
#include "Runtime/Interfaces/ColorSpaceAccess.h"
#include "Runtime/Lighting/ReflectionProbe.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Collects the registered probes into flat per-frame arrays and picks from them the one or two
// probes that light a renderer, with a blend weight. The per-frame step rebuilds the box, slot and
// importance arrays together, so one index addresses the same cube probe in all three, and the
// probe stores that index as its data index. Selection reads these arrays and falls back on
// default slots built from the default texture. Texture lookups go through a replaceable table of
// function pointers. The one manager lives behind a global pointer, and a render-manager hook
// drives its update.
ReflectionProbes* g_ReflectionProbes = nullptr;

// The table is a function-local static, built on first use, so a lookup made before any services
// are installed finds null entries and takes the fallback paths.
ReflectionProbeServices& MutableProbeServices()
{
    static ReflectionProbeServices s_Services;
    return s_Services;
}

// The smallest overlap and volume, so a touching box still counts.
constexpr float kMinimumWeight = 0.00001f;
// Squared weight differences up to this are ties, decided by distance.
constexpr float kWeightTieThreshold = 0.00001f;

// Returns false for ID 0, for a missing entry and for a lookup that fails, so callers need one
// test. The info is meaningful only when this returns true.
bool TextureInfoOf(int32_t texture, ProbeTextureInfo& info)
{
    const ReflectionProbeServices& services = MutableProbeServices();
    return texture != 0 && services.textureInfo != nullptr && services.textureInfo(texture, info);
}

// The device texture and decode values of a texture, or of the black cube
// with neutral decode values when it does not resolve.
void FillSlotTexture(int32_t texture, float intensity, ReflectionProbeSlot& slot)
{
    ProbeTextureInfo info;
    if (TextureInfoOf(texture, info))
    {
        slot.textureID = info.textureID;
        // Both conditions must hold for the linear flag: an sRGB texture under a gamma color
        // space, or a non-sRGB one under linear, passes false.
        slot.hdr = GetTextureDecodeValues(info.usageMode, IsActiveColorSpaceLinear() && info.sRGB, intensity);
        return;
    }
    const ReflectionProbeServices& services = MutableProbeServices();
    ProbeTextureInfo black;
    // The black cube goes through the same lookup, and an ID of 0 remains when that fails too. The
    // caller's intensity is not applied on this path.
    slot.textureID = services.blackCube != nullptr && TextureInfoOf(services.blackCube(), black) ? black.textureID : 0;
    slot.hdr = GetTextureDecodeValues(0, false, 1.0f);
}

MinMaxAABB ToMinMax(const AABB& box) { return {box.center - box.extents, box.center + box.extents}; }

// Uses inclusive comparisons, so boxes that share just a face, edge or corner overlap even though
// their common volume is zero.
bool Overlap(const MinMaxAABB& a, const MinMaxAABB& b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
           b.min.z <= a.max.z;
}

// Call this only after Overlap has succeeded. For separated boxes a side length is negative, and
// two negative sides would multiply to a false positive volume.
float IntersectionVolume(const MinMaxAABB& a, const MinMaxAABB& b)
{
    const float x = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    const float y = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    const float z = std::min(a.max.z, b.max.z) - std::max(a.min.z, b.min.z);
    return x * y * z;
}

bool Contains(const MinMaxAABB& outer, const MinMaxAABB& inner)
{
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.min.z >= outer.min.z &&
           inner.max.x <= outer.max.x && inner.max.y <= outer.max.y && inner.max.z <= outer.max.z;
}

// A probe under consideration. Index points into the cube arrays, and -1 marks an empty place,
// which selection tests before it compares anything else.
struct Candidate
{
    int index = -1;
    float weight = 0.0f;
    int32_t importance = 0;
    float sqrDistance = 0.0f;
};

// Orders by higher importance, then larger overlap, then shorter distance. The weight difference
// is squared before the test: 2.000 against 2.003 gives 0.000009, a tie settled by distance, while
// 2.000 against 2.004 gives 0.000016, so the larger weight wins.
bool Precedes(const Candidate& a, const Candidate& b)
{
    if (a.importance != b.importance)
        return a.importance > b.importance;
    const float difference = a.weight - b.weight;
    if (difference * difference > kWeightTieThreshold)
        return a.weight > b.weight;
    return a.sqrDistance < b.sqrDistance;
}

float SqrDistance(const Vector3f& a, const Vector3f& b)
{
    const Vector3f d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The slot's box grown to hold the point.
void Encapsulate(AABB& box, const Vector3f& point)
{
    MinMaxAABB grown = ToMinMax(box);
    grown.min =
        Vector3f(std::min(grown.min.x, point.x), std::min(grown.min.y, point.y), std::min(grown.min.z, point.z));
    grown.max =
        Vector3f(std::max(grown.max.x, point.x), std::max(grown.max.y, point.y), std::max(grown.max.z, point.z));
    box.center = (grown.min + grown.max) * 0.5f;
    box.extents = (grown.max - grown.min) * 0.5f;
}

void AfterOffscreenCameras()
{
    if (g_ReflectionProbes != nullptr)
        g_ReflectionProbes->Update();
}
}  // namespace

bool operator==(const ReflectionProbeSlot& a, const ReflectionProbeSlot& b)
{
    return a.box.center == b.box.center && a.box.extents == b.box.extents && a.textureID == b.textureID &&
           a.hdr == b.hdr && a.position == b.position;
}

bool operator==(const ReflectionProbeBlendData& a, const ReflectionProbeBlendData& b)
{
    return a.probes[0] == b.probes[0] && a.probes[1] == b.probes[1] && a.blendWeight == b.blendWeight;
}

// Replaces the whole table, so an entry left null in the argument also clears the one installed
// before.
void SetReflectionProbeServices(const ReflectionProbeServices& services) { MutableProbeServices() = services; }
const ReflectionProbeServices& GetReflectionProbeServices() { return MutableProbeServices(); }

// Rebuilding with no probes fills the default blend data, so selection has valid slots to return
// before the first update.
ReflectionProbes::ReflectionProbes() { RebuildProbeData(); }

ReflectionProbes::~ReflectionProbes() = default;

// Stores a pointer without taking ownership. The probe enters the cube arrays, and so selection,
// at the next RebuildProbeData.
void ReflectionProbes::AddProbe(ReflectionProbe& probe) { m_Probes.push_back(&probe); }

bool ReflectionProbes::IsRegistered(const ReflectionProbe& probe) const
{
    return std::find(m_Probes.begin(), m_Probes.end(), &probe) != m_Probes.end();
}

void ReflectionProbes::SetDefaultReflection(int32_t texture, float intensity)
{
    m_DefaultTexture = texture;
    m_DefaultIntensity = intensity;
    RebuildProbeData();
}

ReflectionProbeSlot ReflectionProbes::MakeDefaultSlot() const
{
    ReflectionProbeSlot slot;
    const float infinity = std::numeric_limits<float>::infinity();
    slot.box.center = Vector3f(0.0f, 0.0f, 0.0f);
    // An infinite box stands for a reflection without bounds. The w of 0 set below keeps selection
    // from growing this box, where adding the opposite infinities would give a NaN center.
    slot.box.extents = Vector3f(infinity, infinity, infinity);
    FillSlotTexture(m_DefaultTexture, m_DefaultIntensity, slot);
    slot.position = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    return slot;
}

ReflectionProbeSlot ReflectionProbes::MakeSlot(const ReflectionProbe& probe) const
{
    ReflectionProbeSlot slot;
    slot.box.center = probe.GetBoxCenter();
    slot.box.extents = probe.GetBoxExtents();
    FillSlotTexture(probe.GetTexture(), probe.GetIntensity(), slot);
    const Vector3f position = probe.GetPosition();
    slot.position = Vector4f(position.x, position.y, position.z, probe.GetBoxProjection() ? 1.0f : 0.0f);
    return slot;
}

void ReflectionProbes::RebuildProbeData()
{
    // The three arrays are cleared and refilled together to keep their indices aligned. Any data
    // index handed out earlier is replaced in the loop below.
    m_CubeBoxes.clear();
    m_CubeSlots.clear();
    m_CubeImportance.clear();
    m_CubeBoxes.reserve(m_Probes.size());
    m_CubeSlots.reserve(m_Probes.size());
    m_CubeImportance.reserve(m_Probes.size());
    const ReflectionProbeSlot defaults = MakeDefaultSlot();
    m_DefaultBlendData.probes[0] = defaults;
    m_DefaultBlendData.probes[1] = defaults;
    m_DefaultBlendData.blendWeight = 0.0f;
    for (ReflectionProbe* probe : m_Probes)
    {
        if (probe->GetType() != kReflectionProbeTypeCube)
        {
            // Probes of other types get -1, which keeps them out of selection and makes
            // RefreshProbeData skip them. Registered as cube, other, cube, the probes receive 0,
            // -1 and 1.
            probe->SetDataIndex(-1);
            continue;
        }
        // The index must be taken before the push, while the array size still equals the position
        // this probe is about to fill.
        probe->SetDataIndex(static_cast<int64_t>(m_CubeSlots.size()));
        const ReflectionProbeSlot slot = MakeSlot(*probe);
        m_CubeBoxes.push_back(slot.box);
        m_CubeSlots.push_back(slot);
        m_CubeImportance.push_back(probe->GetImportance());
    }
}

void ReflectionProbes::RefreshProbeData(const ReflectionProbe& probe)
{
    const int64_t index = probe.GetDataIndex();
    // Covers probes that hold no cube data and indices past the current array; both leave the
    // arrays untouched.
    if (index < 0 || index >= static_cast<int64_t>(m_CubeSlots.size()))
        return;
    const ReflectionProbeSlot slot = MakeSlot(probe);
    m_CubeBoxes[static_cast<size_t>(index)] = slot.box;
    m_CubeSlots[static_cast<size_t>(index)] = slot;
    m_CubeImportance[static_cast<size_t>(index)] = probe.GetImportance();
}

void ReflectionProbes::Update()
{
    // Scheduling comes first so that its requests can run in this same step, and the rebuild
    // precedes them so that data indices match the current list.
    ScheduleEveryFrameProbes();
    RebuildProbeData();
    ProcessRequests();
}

void ReflectionProbes::GetProbesForRenderer(const AABB& bounds, const Transform* anchor, int usage,
                                            ReflectionProbeBlendData& out) const
{
    MOXEL_ASSERT_MSG(usage > kReflectionProbeUsageOff, "probe selection asked for a renderer that uses no probes");
    // A copy, because an anchor may move the box center below while the extents stay those of the
    // renderer.
    AABB work = bounds;
    Candidate first, second;
    bool anchored = false;
    if (anchor != nullptr)
    {
        const Moxel::GameObject* gameObject = anchor->GetGameObjectPtr();
        const ReflectionProbe* probe = gameObject != nullptr ? gameObject->QueryComponent<ReflectionProbe>() : nullptr;
        // An anchor whose object carries a cube probe with a valid data index selects that probe
        // outright, without any overlap test. Changing usage to single then forces a blend weight
        // of 1.
        if (probe != nullptr && probe->GetType() == kReflectionProbeTypeCube && probe->GetDataIndex() >= 0 &&
            probe->GetDataIndex() < static_cast<int64_t>(m_CubeSlots.size()))
        {
            first.index = static_cast<int>(probe->GetDataIndex());
            first.weight = 1.0f;
            first.importance = m_CubeImportance[static_cast<size_t>(first.index)];
            usage = kReflectionProbeUsageSingleProbe;
            anchored = true;
        }
        else
        {
            // Without a terrain module an anchor is a position.
            work.center = anchor->GetPosition();
        }
    }
    // Computed after the anchor is handled, so overlap, volume and box growth all use the moved
    // center.
    const MinMaxAABB workBox = ToMinMax(work);
    if (!anchored)
    {
        const size_t count = m_CubeBoxes.size();
        for (size_t i = 0; i < count; ++i)
        {
            const MinMaxAABB probeBox = ToMinMax(m_CubeBoxes[i]);
            if (!Overlap(workBox, probeBox))
                continue;
            Candidate candidate;
            candidate.index = static_cast<int>(i);
            // The floor keeps a touching or flat box above zero, so the later division by the sum
            // of both weights cannot divide by zero.
            candidate.weight = std::max(kMinimumWeight, IntersectionVolume(workBox, probeBox));
            candidate.importance = m_CubeImportance[i];
            // Distance runs to the center of the probe's box, not to the probe's own position.
            candidate.sqrDistance = SqrDistance(m_CubeBoxes[i].center, work.center);
            if (first.index < 0 || Precedes(candidate, first))
            {
                // The former best moves down before it is overwritten. On the first hit this
                // copies an empty candidate, so second stays at -1.
                second = first;
                first = candidate;
            }
            else if (second.index < 0 || Precedes(candidate, second))
                second = candidate;
        }
    }
    if (first.index < 0)
    {
        out.probes[0] = m_DefaultBlendData.probes[0];
        out.probes[1] = m_DefaultBlendData.probes[1];
        out.blendWeight = 1.0f;
        return;
    }
    out.probes[0] = m_CubeSlots[static_cast<size_t>(first.index)];
    // With no second probe the default slot fills the place, ready to be blended in when usage
    // asks for the default.
    out.probes[1] = second.index >= 0 ? m_CubeSlots[static_cast<size_t>(second.index)] : m_DefaultBlendData.probes[0];

    if (usage == kReflectionProbeUsageSingleProbe)
        out.blendWeight = 1.0f;
    else
    {
        // Extents are half sizes, hence the factor 8: extents of 1, 2 and 0.5 give a volume of 8.
        // The floor guards the divisions for a flat box.
        const float volume = std::max(kMinimumWeight, 8.0f * work.extents.x * work.extents.y * work.extents.z);
        if (second.index >= 0)
        {
            // Precedes puts higher importance first, so the other branch means equal importance. A
            // more important probe takes the share of the renderer it covers: 6 of 8 gives 0.75,
            // leaving 0.25 to the second.
            if (first.importance > second.importance)
                out.blendWeight = first.weight / volume;
            else
            {
                // With equal importance, nesting decides. The inner box gets the share it covers
                // and the outer one the rest: if the first contains the second and the second
                // covers 2 of 8, the first gets 0.75. Without nesting the overlaps are normalized
                // against each other, so 3 and 1 also give 0.75.
                const MinMaxAABB firstBox = ToMinMax(m_CubeBoxes[static_cast<size_t>(first.index)]);
                const MinMaxAABB secondBox = ToMinMax(m_CubeBoxes[static_cast<size_t>(second.index)]);
                if (Contains(secondBox, firstBox))
                    out.blendWeight = first.weight / volume;
                else if (Contains(firstBox, secondBox))
                    out.blendWeight = 1.0f - second.weight / volume;
                else
                    out.blendWeight = first.weight / (first.weight + second.weight);
            }
        }
        else if (usage == kReflectionProbeUsageBlendProbesAndDefault)
            out.blendWeight = std::clamp(first.weight / volume, 0.0f, 1.0f);
        else
            out.blendWeight = 1.0f;
    }

    // Box-projected slots are widened to enclose the whole renderer box. This alters the copies in
    // the result, so the stored slots keep their true boxes for other renderers.
    for (ReflectionProbeSlot& slot : out.probes)
    {
        if (slot.position.w > 0.0f)
        {
            Encapsulate(slot.box, workBox.min);
            Encapsulate(slot.box, workBox.max);
        }
    }
}

ReflectionProbes* GetReflectionProbesPtr() { return g_ReflectionProbes; }

ReflectionProbes& GetReflectionProbes()
{
    MOXEL_ASSERT_MSG(g_ReflectionProbes != nullptr, "the reflection-probe manager is used before it exists");
    return *g_ReflectionProbes;
}

void CreateReflectionProbes()
{
    // A repeated call keeps the existing manager and its registrations, and merely installs the
    // hook again.
    if (g_ReflectionProbes == nullptr)
        g_ReflectionProbes = new ReflectionProbes();
    RenderManager::SetAfterOffscreenCamerasHook(&AfterOffscreenCameras);
}

void DestroyReflectionProbes()
{
    // The hook is removed before the manager is deleted, and the pointer is then nulled, so later
    // callers of GetReflectionProbesPtr get null instead of a dangling address.
    RenderManager::SetAfterOffscreenCamerasHook(nullptr);
    delete g_ReflectionProbes;
    g_ReflectionProbes = nullptr;
}
