// The kit's camera flood, occlusion buffer and light and caster queries.
#include "Platform/OcclusionKit/OcclusionQueries.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Core/Assert.h"

namespace OcclusionKit
{
namespace
{
// A cell is pushed only when its visible bit is set, and that happens once per query, so the stack
// never holds more than kMaxCells entries: 4096 of 4 bytes take 16384 of the 102400 bytes.
static_assert(kMaxCells * sizeof(int) <= kQueryWorkMemorySize, "the flood's stack fits the working memory");

constexpr uint32_t kCasterVolumeMagic = 0x53414343u;  // "CCAS"

// Lives inside the caller's raw query buffer. The bit array is sized for kMaxCells, not for the
// loaded cell count, so the layout is the same for any data.
struct CasterVolume
{
    uint32_t magic;
    float direction[3];
    float length;
    uint32_t visibleCells[kMaxCells / 32];
};
static_assert(sizeof(CasterVolume) <= kQueryBufferSize, "the caster volume fits its buffer");

// A clip-space point is inside when each of x, y and z lies between -w and w, so every plane is
// the w row plus or minus one axis row, with its normal pointing into the view.
void ExtractFrustum(const float* m, ClipPlane* planes)
{
    // Rows of the column-major matrix: row r is (m[r], m[4 + r], m[8 + r], m[12 + r]).
    const auto row = [m](int r, int c) {
        return m[c * 4 + r];
    };
    for (int k = 0; k < kFrustumPlaneCount; ++k)
    {
        // Even k gives the lower bound and odd k the upper one: k = 3 gives axis 1 and sign -1,
        // the plane w - y >= 0.
        const int axis = k / 2;
        const float sign = (k % 2 == 0) ? 1.0f : -1.0f;
        float p[4];
        for (int c = 0; c < 4; ++c)
            p[c] = row(3, c) + sign * row(axis, c);
        const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        // A row sum without a normal becomes an all-zero plane, which BoxInsidePlanes lets every
        // box pass.
        const float scale = length > 0.0f ? 1.0f / length : 0.0f;
        planes[k] = ClipPlane{{p[0] * scale, p[1] * scale, p[2] * scale}, p[3] * scale};
    }
}

// Rejects a box only when it lies wholly behind one plane. A box outside the view near a corner of
// the frustum can still pass, so the answer may keep too much but does not drop a box that reaches
// inside.
bool BoxInsidePlanes(const Box& box, const ClipPlane* planes, int count)
{
    for (int k = 0; k < count; ++k)
    {
        const ClipPlane& plane = planes[k];
        // Measures the corner farthest along the normal. For normal (1, 0, 0), distance -5 and a
        // box from x = 2 to 4, that is 4 - 5 = -1, so the whole box is behind.
        float farthest = plane.distance;
        for (int axis = 0; axis < 3; ++axis)
            farthest += plane.normal[axis] * (plane.normal[axis] >= 0.0f ? box.max[axis] : box.min[axis]);
        if (farthest < 0.0f)
            return false;
    }
    return true;
}

// Boxes that only touch still overlap, with a common box of no thickness. After false, `common` is
// only partly written and must not be used.
bool Overlap(const Box& a, const Box& b, Box& common)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        common.min[axis] = std::fmax(a.min[axis], b.min[axis]);
        common.max[axis] = std::fmin(a.max[axis], b.max[axis]);
        if (common.min[axis] > common.max[axis])
            return false;
    }
    return true;
}

// The faces count as inside, so a camera on the face shared by two cells starts the flood from
// both.
bool ContainsPoint(const Box& box, const float* point)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (point[axis] < box.min[axis] || point[axis] > box.max[axis])
            return false;
    }
    return true;
}

bool SphereMeetsBox(const float* sphere, const Box& box)
{
    float squared = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Clamping the centre gives the box's nearest point. With only x apart, centre 5, radius 2
        // and a box ending at 3 give 4 <= 4: touching counts as meeting.
        const float nearest = std::fmin(std::fmax(sphere[axis], box.min[axis]), box.max[axis]);
        squared += (sphere[axis] - nearest) * (sphere[axis] - nearest);
    }
    return squared <= sphere[3] * sphere[3];
}

// The box moved along direction × [0, length] meets the cell: a slab test
// of the box's centre against the cell grown by the box's half size.
bool SweptBoxMeetsBox(const Box& box, const float* direction, float length, const Box& cell)
{
    // The stretch of the sweep still inside all slabs so far, counted in multiples of `direction`;
    // `length` is a true distance only for a unit direction. Centre 0, half size 1 and a cell from
    // 5 to 8 give 4 to 9 along +x: length 10 meets it, length 3 does not.
    float enter = 0.0f;
    float leave = length;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float half = 0.5f * (box.max[axis] - box.min[axis]);
        const float centre = 0.5f * (box.max[axis] + box.min[axis]);
        const float low = cell.min[axis] - half;
        const float high = cell.max[axis] + half;
        // Without movement on this axis the division below would give infinities or NaN; the
        // centre is either within the slab for the whole sweep or never.
        if (direction[axis] == 0.0f)
        {
            if (centre < low || centre > high)
                return false;
            continue;
        }
        float t0 = (low - centre) / direction[axis];
        float t1 = (high - centre) / direction[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::fmax(enter, t0);
        leave = std::fmin(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

// Every use of a caster buffer after its creation goes through here, so InitQueryBuffer must have
// run on it first.
const CasterVolume& VolumeOf(const void* buffer)
{
    const auto& volume = *static_cast<const CasterVolume*>(buffer);
    MOXEL_ASSERT_MSG(volume.magic == kCasterVolumeMagic, "the query buffer was made by InitQueryBuffer");
    return volume;
}

// With no visible bits set the answer is false for any box, which is how a freshly initialised
// buffer casts nothing. The bits are cell indices, so `tome` must be the data the volume was built
// from.
bool SweptBoxMeetsVisibleCell(const CasterVolume& volume, const Tome& tome, const Box& box)
{
    for (int cell = 0; cell < tome.GetCellCount(); ++cell)
    {
        if (TestBit(volume.visibleCells, cell) &&
            SweptBoxMeetsBox(box, volume.direction, volume.length, tome.GetCell(cell)))
            return true;
    }
    return false;
}
}  // namespace

// Keeps only references to the data, portal bits and working memory, so all three must outlive the
// query. The camera query writes its stack there although it is const, so calls running at the
// same time need separate working memory.
Query::Query(const Tome& tome, const uint32_t* portalStates, void* workMemory, size_t workMemorySize)
    : m_Tome(tome), m_PortalStates(portalStates), m_Stack(static_cast<int*>(workMemory))
{
    MOXEL_ASSERT(workMemory != nullptr && workMemorySize >= kQueryWorkMemorySize);
}

int Query::QueryCameraVisibility(const QueryCamera& camera, int flags, Visibility& visibility, int jobIndex,
                                 int jobCount) const
{
    MOXEL_ASSERT(jobCount > 0 && jobIndex >= 0 && jobIndex < jobCount);
    OcclusionBuffer& buffer = *visibility.buffer;
    IndexList& cells = *visibility.cells;
    const int cellCount = m_Tome.GetCellCount();
    MOXEL_ASSERT(cells.capacity >= cellCount);
    buffer.tome = &m_Tome;
    ExtractFrustum(camera.worldToClip, buffer.planes);
    MOXEL_ASSERT(camera.extraPlaneCount >= 0 && camera.extraPlaneCount <= kMaxExtraClipPlanes);
    std::memcpy(buffer.planes + kFrustumPlaneCount, camera.extraPlanes,
                static_cast<size_t>(camera.extraPlaneCount) * sizeof(ClipPlane));
    buffer.planeCount = kFrustumPlaneCount + camera.extraPlaneCount;
    // Clears just the words this data's cells use, for example 2 words for 33 cells; the caller's
    // bit array must hold at least that many.
    std::memset(buffer.visibleCells, 0, static_cast<size_t>(BitWordCount(cellCount)) * sizeof(uint32_t));
    cells.count = 0;

    // Bit and list entry are written together. The flood checks the bit first, so no cell is
    // listed twice and a capacity of cellCount is enough.
    const auto markVisible = [&](int cell) {
        SetBit(buffer.visibleCells, cell);
        cells.indices[cells.count++] = cell;
    };
    int stackSize = 0;
    for (int cell = 0; cell < cellCount; ++cell)
    {
        if (ContainsPoint(m_Tome.GetCell(cell), camera.position))
        {
            markVisible(cell);
            m_Stack[stackSize++] = cell;
        }
    }
    if (stackSize == 0)
    {
        // Outside every cell nothing known hides anything: the view decides.
        for (int cell = 0; cell < cellCount; ++cell)
        {
            if (BoxInsidePlanes(m_Tome.GetCell(cell), buffer.planes, buffer.planeCount))
                markVisible(cell);
        }
    }
    // Depth-first flood. Portals are tested against the whole view, not a view narrowed by the
    // portals already passed, and the visible bit also ends loops of cells.
    while (stackSize > 0)
    {
        const int cell = m_Stack[--stackSize];
        for (int portalIndex : m_Tome.GetCellPortals(cell))
        {
            if (m_PortalStates != nullptr && !TestBit(m_PortalStates, portalIndex))
                continue;
            const PortalRecord& portal = m_Tome.GetPortal(portalIndex);
            const int other = portal.cells[0] == cell ? portal.cells[1] : portal.cells[0];
            if (TestBit(buffer.visibleCells, other) ||
                !BoxInsidePlanes(portal.bounds, buffer.planes, buffer.planeCount))
                continue;
            markVisible(other);
            m_Stack[stackSize++] = other;
        }
    }

    // The list is emptied even without kQueryFlagObjects, so visibility.objects must point to a
    // list in either case.
    IndexList& objects = *visibility.objects;
    objects.count = 0;
    if ((flags & kQueryFlagObjects) == 0)
        return kQueryOutcomeOk;
    // Each job repeats the whole flood; only the objects are shared out. Ten objects over 3 jobs
    // give 0-3, 3-6 and 6-10, without gaps or repeats. The product needs 64 bits: 1 << 20 objects
    // times 2048 no longer fits an int.
    const int64_t objectCount = m_Tome.GetObjectCount();
    const int first = static_cast<int>(objectCount * jobIndex / jobCount);
    const int end = static_cast<int>(objectCount * (jobIndex + 1) / jobCount);
    MOXEL_ASSERT(objects.capacity >= end - first);
    for (int index = first; index < end; ++index)
    {
        const ObjectRecord& object = m_Tome.GetObject(index);
        if (TestBit(buffer.visibleCells, object.cell) &&
            BoxInsidePlanes(object.bounds, buffer.planes, buffer.planeCount))
            objects.indices[objects.count++] = index;
    }
    return kQueryOutcomeOk;
}

bool IsBoxVisible(const OcclusionBuffer& buffer, const Box& box)
{
    MOXEL_ASSERT(buffer.tome != nullptr);
    const Tome& tome = *buffer.tome;
    for (int cell = 0; cell < tome.GetCellCount(); ++cell)
    {
        Box common;
        // Only the part inside the visible cell is tested. A large box may touch that cell out of
        // view while its part in view lies in a hidden cell.
        if (TestBit(buffer.visibleCells, cell) && Overlap(box, tome.GetCell(cell), common) &&
            BoxInsidePlanes(common, buffer.planes, buffer.planeCount))
            return true;
    }
    return false;
}

// The planes of `into` stay as they are, so cells gained from `other` are still tested against the
// view of `into`.
void CombineOcclusionBuffers(OcclusionBuffer& into, const OcclusionBuffer& other)
{
    MOXEL_ASSERT(into.tome != nullptr && into.tome == other.tome);
    for (int word = 0; word < BitWordCount(into.tome->GetCellCount()); ++word)
        into.visibleCells[word] |= other.visibleCells[word];
}

int QueryLocalLights(const Tome& tome, const float* spheres, int* list, int count, const IndexList& visibleCells)
{
    int kept = 0;
    for (int k = 0; k < count; ++k)
    {
        const float* sphere = spheres + static_cast<size_t>(list[k]) * 4;
        for (int c = 0; c < visibleCells.count; ++c)
        {
            if (SphereMeetsBox(sphere, tome.GetCell(visibleCells.indices[c])))
            {
                // Compacts in place: `kept` never passes k, so no unread entry is overwritten. The
                // break keeps that true by storing a light once however many cells it meets.
                list[kept++] = list[k];
                break;
            }
        }
    }
    return kept;
}

void InitQueryBuffer(void* buffer, size_t size)
{
    MOXEL_ASSERT(buffer != nullptr && size >= sizeof(CasterVolume));
    auto* volume = new (buffer) CasterVolume{};
    volume->magic = kCasterVolumeMagic;
}

void BuildShadowCasterVolume(void* buffer, const Tome& tome, const IndexList& visibleCells, const float direction[3])
{
    auto& volume = const_cast<CasterVolume&>(VolumeOf(buffer));
    // Clears the full array, since the buffer may still hold the cells of an earlier build.
    std::memset(volume.visibleCells, 0, sizeof(volume.visibleCells));
    for (int c = 0; c < visibleCells.count; ++c)
        SetBit(volume.visibleCells, visibleCells.indices[c]);
    // A caster's shadow falls along the light's direction: its box is swept that way.
    for (int axis = 0; axis < 3; ++axis)
        volume.direction[axis] = direction[axis];
    volume.length = tome.GetSweepLength();
}

int QueryShadowCasters(const void* buffer, const Tome& tome, int* out)
{
    const CasterVolume& volume = VolumeOf(buffer);
    int count = 0;
    // An object's own cell is not consulted, because a caster in a hidden cell can still throw its
    // shadow into a visible one.
    for (int index = 0; index < tome.GetObjectCount(); ++index)
    {
        if (SweptBoxMeetsVisibleCell(volume, tome, tome.GetObject(index).bounds))
            out[count++] = index;
    }
    return count;
}

bool IsShadowCasterVisible(const void* buffer, const Tome& tome, const Box& box)
{
    return SweptBoxMeetsVisibleCell(VolumeOf(buffer), tome, box);
}
}  // namespace OcclusionKit
