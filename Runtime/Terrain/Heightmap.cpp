// The heightmap's size rules, height and normal queries, patch addressing and
// its physics height field.
#include "Runtime/Terrain/Heightmap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/PhysicsKit/PxGeometry.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
// Every sample carries the kit's tessellation bit: each cell is split from
// (x, y) to (x + 1, y + 1), the split GetInterpolatedHeight uses.
constexpr uint32_t kTessellationBit = 0x800000u;
constexpr float kConvexEdgeThreshold = 4.0f;

// NaN reads as 0, so that no query turns it into a sample index.
float Clamp01(float value) { return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; }

// A zero vector comes back unchanged instead of being divided by zero.
Vector3f Normalized(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Vector3f(v.x / length, v.y / length, v.z / length) : v;
}
}  // namespace

Heightmap::~Heightmap() { ReleasePhysics(); }

// Sums 1 + 4 + 16 and so on up to 4^levels in closed form: for levels = 2 it is (64 - 1) / 3 = 21.
// The 64-bit shift keeps the intermediate power in range.
int64_t Heightmap::PatchCountForLevels(int levels)
{
    MOXEL_ASSERT(levels >= 0 && levels <= kMaxLevels);
    return ((int64_t{1} << (2 * (levels + 1))) - 1) / 3;
}

// Sets reason only when it returns false. The order matters: m_Levels is bounded before it is used
// as a shift, and the sizes are settled before they are multiplied.
bool Heightmap::CheckStoredData(const char*& reason) const
{
    if (m_Levels < 0 || m_Levels > kMaxLevels)
    {
        reason = "m_Levels lies outside 0 to 8";
        return false;
    }
    // Neighbouring patches share their border samples, hence the single extra one: 17 samples a
    // side at level count 0, 4097 at 8.
    const int32_t samples = kPatchQuads * (1 << m_Levels) + 1;
    if (m_Width != samples || m_Height != samples)
    {
        reason = "m_Width and m_Height are not 16 x 2^m_Levels + 1";
        return false;
    }
    if (m_Heights.size() != static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height))
    {
        reason = "m_Heights does not hold m_Width x m_Height samples";
        return false;
    }
    const int64_t patches = PatchCountForLevels(m_Levels);
    if (static_cast<int64_t>(m_PrecomputedError.size()) != patches)
    {
        reason = "m_PrecomputedError does not hold one value per patch";
        return false;
    }
    if (static_cast<int64_t>(m_MinMaxPatchHeights.size()) != 2 * patches)
    {
        reason = "m_MinMaxPatchHeights does not hold two values per patch";
        return false;
    }
    // The horizontal scales are divisors in CalculateNormalSobel, so zero is refused along with
    // negative and non-finite values. m_Scale.y only multiplies and may be zero or negative.
    if (!std::isfinite(m_Scale.x) || !std::isfinite(m_Scale.z) || !(m_Scale.x > 0.0f) || !(m_Scale.z > 0.0f))
    {
        reason = "m_Scale.x and m_Scale.z are not finite and above 0";
        return false;
    }
    if (!std::isfinite(m_Scale.y))
    {
        reason = "m_Scale.y is not finite";
        return false;
    }
    return true;
}

// Leaves the state that AwakeFromLoad recognises as empty, with m_Levels at 0 as well. m_Scale is
// kept, so GetSize still reports its y.
void Heightmap::Clear()
{
    m_Heights.clear();
    m_PrecomputedError.clear();
    m_MinMaxPatchHeights.clear();
    m_Width = m_Height = m_Levels = 0;
    ReleasePhysics();
}

void Heightmap::AwakeFromLoad()
{
    const char* reason = nullptr;
    // A heightmap that never got samples is empty, not damaged.
    const bool empty = m_Width == 0 && m_Height == 0 && m_Heights.empty();
    if (!empty && !CheckStoredData(reason))
    {
        const int instanceID = m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
        const char* name = m_Owner != nullptr ? m_Owner->GetName() : "";
        LogError(FormatString("Terrain data '%s' has a damaged heightmap: %s", name, reason).c_str(), 0, instanceID);
        Clear();
    }
    // Runs for empty and cleared heightmaps too; RecreatePhysicsField then makes no field.
    RecreatePhysics();
}

// Samples are stored x by x, with y running fastest: in a 17 x 17 map, (3, 2) is at 3 * 17 + 2 =
// 53. Coordinates must already lie inside the grid; GetHeight is the clamping form.
float Heightmap::SampleHeight(int x, int y) const
{
    if (m_Heights.empty())
        return 0.0f;
    const size_t index = static_cast<size_t>(x) * static_cast<size_t>(m_Height) + static_cast<size_t>(y);
    MOXEL_ASSERT(index < m_Heights.size());
    return static_cast<float>(m_Heights[index]) * (m_Scale.y / kMaxSample);
}

// Coordinates outside the grid read the nearest border sample, which lets the normal filter reach
// one sample past the edge.
float Heightmap::GetHeight(int x, int y) const
{
    if (m_Heights.empty())
        return 0.0f;
    return SampleHeight(std::clamp(x, 0, m_Width - 1), std::clamp(y, 0, m_Height - 1));
}

float Heightmap::GetInterpolatedHeight(float u, float v) const
{
    if (m_Heights.empty())
        return 0.0f;
    const float fx = Clamp01(u) * static_cast<float>(m_Width - 1);
    const float fy = Clamp01(v) * static_cast<float>(m_Height - 1);
    // fx and fy are not negative, so truncation rounds down. With 17 samples, u = 0.53125 gives fx
    // = 8.5: cell 8, fraction 0.5. At u = 1, x is the last sample and tx is 0.
    const int x = static_cast<int>(fx);
    const int y = static_cast<int>(fy);
    const float tx = fx - static_cast<float>(x);
    const float ty = fy - static_cast<float>(y);
    // x and y lie inside the grid; only the +1 lookups need clamping.
    const int x1 = std::min(x + 1, m_Width - 1);
    const int y1 = std::min(y + 1, m_Height - 1);
    // Reads unscaled samples, so the height scale is applied once, after the interpolation.
    const auto raw = [this](int i, int j) {
        return static_cast<float>(
            m_Heights[static_cast<size_t>(i) * static_cast<size_t>(m_Height) + static_cast<size_t>(j)]);
    };
    const float sample = InterpolateCell(raw(x, y), raw(x1, y), raw(x, y1), raw(x1, y1), tx, ty);
    return sample * (m_Scale.y / kMaxSample);
}

// Resolves x first and y second, each by at most one step to a neighbour. A corner sample is thus
// reached through the left or right neighbour's own links.
float Heightmap::GetHeightRespectingNeighbors(int x, int y, const HeightmapNeighbors* neighbors) const
{
    const Heightmap* heightmap = this;
    if (neighbors != nullptr)
    {
        if (x < 0 && neighbors->left != nullptr)
        {
            // The last column of the left heightmap coincides with column 0 here, so with 17
            // samples x = -1 becomes 15, not 16. The width added is the neighbour's.
            heightmap = neighbors->left;
            // From here on the links are the neighbour's. If it has none, the y step is skipped
            // and GetHeight clamps y.
            neighbors = neighbors->leftLinks;
            x += heightmap->m_Width - 1;
        }
        else if (x >= heightmap->m_Width && neighbors->right != nullptr)
        {
            // x must be shifted before heightmap changes, because the width subtracted is this
            // one's: with 17 samples, 17 becomes 1, since column 0 of the neighbour coincides with
            // column 16 here.
            x += 1 - heightmap->m_Width;
            heightmap = neighbors->right;
            neighbors = neighbors->rightLinks;
        }
    }
    if (neighbors != nullptr)
    {
        // The y step works on whichever heightmap the x step selected, using the same
        // shared-border arithmetic.
        if (y < 0 && neighbors->bottom != nullptr)
        {
            heightmap = neighbors->bottom;
            y += heightmap->m_Height - 1;
        }
        else if (y >= heightmap->m_Height && neighbors->top != nullptr)
        {
            y += 1 - heightmap->m_Height;
            heightmap = neighbors->top;
        }
    }
    // Coordinates still outside, where no neighbour was linked, are clamped to the border.
    return heightmap->GetHeight(x, y);
}

Vector3f Heightmap::CalculateNormalSobel(int x, int y) const { return CalculateNormalSobel(x, y, nullptr); }

Vector3f Heightmap::CalculateNormalSobel(int x, int y, const HeightmapNeighbors* neighbors) const
{
    // An empty heightmap is treated as flat, so its normal points straight up.
    if (m_Heights.empty())
        return Vector3f(0.0f, 1.0f, 0.0f);
    const auto h = [&](int i, int j) {
        return neighbors != nullptr ? GetHeightRespectingNeighbors(i, j, neighbors) : GetHeight(i, j);
    };
    // The weights 1, 2, 1 add up to 4 and the samples lie two cells apart, so dx is eight times
    // the slope. With m_Scale.x = 2 and a slope of 1, the heights differ by 4 and dx = 4 * 4 / 2 =
    // 8.
    const float dx = (h(x + 1, y - 1) + 2.0f * h(x + 1, y) + h(x + 1, y + 1) - h(x - 1, y - 1) - 2.0f * h(x - 1, y) -
                      h(x - 1, y + 1)) /
                     m_Scale.x;
    const float dz = (h(x - 1, y + 1) + 2.0f * h(x, y + 1) + h(x + 1, y + 1) - h(x - 1, y - 1) - 2.0f * h(x, y - 1) -
                      h(x + 1, y - 1)) /
                     m_Scale.z;
    // The 8 matches the factor in dx and dz, so the vector is (-slopeX, 1, -slopeZ) before
    // normalizing.
    return Normalized(Vector3f(-dx, 8.0f, -dz));
}

Vector3f Heightmap::GetInterpolatedNormal(float u, float v) const
{
    // An empty heightmap has width 0; the max keeps the factor from becoming -1.
    const float fx = Clamp01(u) * static_cast<float>(std::max(m_Width - 1, 0));
    const float fy = Clamp01(v) * static_cast<float>(std::max(m_Height - 1, 0));
    const int x = static_cast<int>(fx);
    const int y = static_cast<int>(fy);
    const float tx = fx - static_cast<float>(x);
    const float ty = fy - static_cast<float>(y);
    const Vector3f na = CalculateNormalSobel(x, y);
    // At the far border x + 1 lies outside the grid; the height lookups clamp it. Neighbours are
    // not consulted here.
    const Vector3f nb = CalculateNormalSobel(x + 1, y);
    const Vector3f nc = CalculateNormalSobel(x, y + 1);
    const Vector3f nd = CalculateNormalSobel(x + 1, y + 1);
    const Vector3f bottom = na * (1.0f - tx) + nb * tx;
    const Vector3f top = nc * (1.0f - tx) + nd * tx;
    // Blending unit vectors shortens them, so the result is normalized again.
    return Normalized(bottom * (1.0f - ty) + top * ty);
}

Vector3f Heightmap::GetSize() const
{
    if (m_Heights.empty())
        return Vector3f(0.0f, m_Scale.y, 0.0f);
    // The extent covers the cells between samples, one fewer than the samples: 17 samples span 16
    // cells.
    return Vector3f(m_Scale.x * static_cast<float>(m_Width - 1), m_Scale.y,
                    m_Scale.z * static_cast<float>(m_Height - 1));
}

// Level 0 is the finest, with 2^levels patches a side, and each higher level halves the side.
// Finer levels are stored first: with levels = 2, patch (1, 1) of level 1 has index 1 + 1 * 2 + 16
// = 19. The arrays of patch errors and of height pairs both use this index.
int Heightmap::PatchIndexForLevels(int x, int y, int level, int levels)
{
    MOXEL_ASSERT(level >= 0 && level <= levels);
    int index = x + y * (1 << (levels - level));
    for (int i = 0; i < level; ++i)
        index += 1 << (2 * (levels - i));
    return index;
}

namespace
{
// Callers test this before forming an index, since PatchIndexForLevels does not check x and y and
// would return the index of some other patch.
bool IsPatch(int x, int y, int level, int levels)
{
    if (level < 0 || level > levels)
        return false;
    const int side = 1 << (levels - level);
    return x >= 0 && y >= 0 && x < side && y < side;
}
}  // namespace

float Heightmap::GetPatchError(int x, int y, int level) const
{
    if (!IsPatch(x, y, level, m_Levels) || m_PrecomputedError.empty())
        return 0.0f;
    return m_PrecomputedError[static_cast<size_t>(GetPatchIndex(x, y, level))];
}

AABB Heightmap::GetPatchBounds(int x, int y, int level) const
{
    // Both stay 0 for a patch outside the hierarchy or without stored heights, which gives a flat
    // box at height 0.
    float low = 0.0f;
    float high = 0.0f;
    if (IsPatch(x, y, level, m_Levels) && !m_MinMaxPatchHeights.empty())
    {
        const size_t index = static_cast<size_t>(GetPatchIndex(x, y, level));
        low = m_MinMaxPatchHeights[2 * index];
        high = m_MinMaxPatchHeights[2 * index + 1];
    }
    // A patch of level n spans 16 * 2^n cells a side. The max guards the shift against a negative
    // level.
    const float side = static_cast<float>(kPatchQuads * (1 << std::max(level, 0)));
    AABB bounds;
    bounds.center = Vector3f((static_cast<float>(x) + 0.5f) * side * m_Scale.x, (low + high) * m_Scale.y * 0.5f,
                             (static_cast<float>(y) + 0.5f) * side * m_Scale.z);
    // A flat patch would have no vertical extent, so kLeastPatchExtent sets the minimum.
    bounds.extents = Vector3f(0.5f * side * m_Scale.x, std::max((high - low) * m_Scale.y * 0.5f, kLeastPatchExtent),
                              0.5f * side * m_Scale.z);
    return bounds;
}

void Heightmap::FillPatchVertices(int x, int y, int level, PatchVertexStream positions, PatchVertexStream normals,
                                  PatchVertexStream uvs, const HeightmapNeighbors* neighbors) const
{
    // The checked sizes keep every sample of a patch inside the grid.
    if (m_Heights.empty() || !IsPatch(x, y, level, m_Levels))
        return;
    // Every level writes the same number of vertices; a coarser one just takes every 2^level-th
    // sample.
    const int step = 1 << level;
    const float stepU = static_cast<float>(step) * (1.0f / static_cast<float>(m_Width - 1));
    const float stepV = static_cast<float>(step) * (1.0f / static_cast<float>(m_Height - 1));
    const float firstU = static_cast<float>(kPatchQuads * x * step) / static_cast<float>(m_Width - 1);
    const float firstV = static_cast<float>(kPatchQuads * y * step) / static_cast<float>(m_Height - 1);
    for (int i = 0; i < kPatchSamples; ++i)
        for (int j = 0; j < kPatchSamples; ++j)
        {
            const size_t vertex = static_cast<size_t>(i * kPatchSamples + j);
            // At level 1, patch x = 1 and i = 3 read sample (16 + 3) * 2 = 38. In the last patch
            // of a level, the last i lands exactly on m_Width - 1.
            const int sx = (kPatchQuads * x + i) * step;
            const int sy = (kPatchQuads * y + j) * step;
            // Each stream is optional: null data skips it. Strides are in bytes, so the streams
            // may be interleaved in one vertex buffer.
            if (positions.data != nullptr)
                *reinterpret_cast<Vector3f*>(static_cast<uint8_t*>(positions.data) + vertex * positions.stride) =
                    Vector3f(static_cast<float>(step) * m_Scale.x * static_cast<float>(kPatchQuads * x + i),
                             SampleHeight(sx, sy),
                             static_cast<float>(step) * m_Scale.z * static_cast<float>(kPatchQuads * y + j));
            if (uvs.data != nullptr)
                *reinterpret_cast<Vector2f*>(static_cast<uint8_t*>(uvs.data) + vertex * uvs.stride) =
                    Vector2f(firstU + stepU * static_cast<float>(i), firstV + stepV * static_cast<float>(j));
            // The normal comes from the directly adjacent samples, not from those a step away, so
            // a shared vertex has the same normal at every level.
            if (normals.data != nullptr)
                *reinterpret_cast<Vector3f*>(static_cast<uint8_t*>(normals.data) + vertex * normals.stride) =
                    CalculateNormalSobel(sx, sy, neighbors);
        }
}

// Builds the field on first use. It can still return null, without physics, samples or memory, and
// the next call then tries again.
physx::PxHeightField* Heightmap::GetPhysicsHeightField()
{
    if (m_HeightField == nullptr)
        RecreatePhysicsField();
    return m_HeightField;
}

void Heightmap::RecreatePhysicsField()
{
    IPhysics* physics = GetIPhysics();
    // Leaves before ReleasePhysics, so without a physics module an existing field and its
    // colliders stay untouched.
    if (physics == nullptr)
        return;
    ReleasePhysics();
    if (m_Heights.empty())
        return;
    physx::PxHeightFieldDesc desc;
    // Rows run along x and columns along y, the layout of m_Heights, so the samples can be copied
    // in order.
    desc.nbRows = static_cast<uint32_t>(m_Width);
    desc.nbColumns = static_cast<uint32_t>(m_Height);
    desc.format = physx::PxHeightFieldFormat::eS16_TM;
    desc.thickness = -m_Thickness;
    desc.convexEdgeThreshold = kConvexEdgeThreshold;
    // Computed in 64 bits, so the product cannot overflow the 32-bit sizes.
    const uint64_t bytes = static_cast<uint64_t>(m_Width) * static_cast<uint64_t>(m_Height) * sizeof(uint32_t);
    auto* samples = static_cast<uint32_t*>(LabelAlloc(static_cast<size_t>(bytes), alignof(uint32_t), kMemTempAllocId,
                                                      kAllocateOptionReturnNullIfOutOfMemory));
    // The old field is already gone here, so m_HeightField stays null.
    if (samples == nullptr)
    {
        LogError(FormatString("Insufficient memory for allocating terrain physics data of %lld bytes",
                              static_cast<long long>(bytes))
                     .c_str(),
                 0, m_Owner != nullptr ? m_Owner->GetInstanceID() : 0);
        return;
    }
    // The cast to 16 bits keeps the height in the low half; a negative sample widened directly
    // would set the upper bits, where the tessellation bit lives.
    for (size_t k = 0; k < m_Heights.size(); ++k)
        samples[k] = static_cast<uint16_t>(m_Heights[k]) | kTessellationBit;
    desc.samples.data = samples;
    desc.samples.stride = sizeof(uint32_t);
    m_HeightField = physics->CreateHeightField(desc);
    // desc.samples points into this block, so it must not be freed before CreateHeightField
    // returns.
    LabelFree(samples, kMemTempAllocId);
}

void Heightmap::RecreatePhysics()
{
    // Releasing the old field takes every collider off the list; each one
    // builds its shapes again on the new field.
    std::vector<HeightmapColliderLink*> colliders;
    // The links are copied out first because UnlinkCollider clears m_NextCollider, which would
    // break a walk along the list during the release.
    for (HeightmapColliderLink* link = m_FirstCollider; link != nullptr; link = link->m_NextCollider)
        colliders.push_back(link);
    RecreatePhysicsField();
    // Colliders are told even when no new field was made, so HeightFieldRebuilt must cope with a
    // null field.
    for (HeightmapColliderLink* link : colliders)
        link->HeightFieldRebuilt();
}

void Heightmap::ReleasePhysics()
{
    // No shape may outlive the field it was built on.
    while (m_FirstCollider != nullptr)
    {
        HeightmapColliderLink& link = *m_FirstCollider;
        // The collider is told while it is still linked and the field still exists. Unlinking it
        // then moves m_FirstCollider on, which ends the loop.
        link.HeightFieldReleasing();
        UnlinkCollider(link);
    }
    if (m_HeightField == nullptr)
        return;
    m_HeightField->release();
    m_HeightField = nullptr;
}

void Heightmap::LinkCollider(HeightmapColliderLink& link)
{
    // A link belongs to one list at a time. Removing it first also makes linking twice, or moving
    // from another heightmap, work.
    UnlinkCollider(link);
    link.m_Heightmap = this;
    link.m_PreviousCollider = nullptr;
    link.m_NextCollider = m_FirstCollider;
    if (m_FirstCollider != nullptr)
        m_FirstCollider->m_PreviousCollider = &link;
    m_FirstCollider = &link;
}

// Works on the heightmap stored in the link, not on the one it is called through. An unlinked
// collider is left as it is, so repeated calls do no harm.
void Heightmap::UnlinkCollider(HeightmapColliderLink& link)
{
    Heightmap* heightmap = link.m_Heightmap;
    if (heightmap == nullptr)
        return;
    // Without a predecessor the link is the head, so the heightmap's own pointer has to move on.
    if (link.m_PreviousCollider != nullptr)
        link.m_PreviousCollider->m_NextCollider = link.m_NextCollider;
    else
        heightmap->m_FirstCollider = link.m_NextCollider;
    if (link.m_NextCollider != nullptr)
        link.m_NextCollider->m_PreviousCollider = link.m_PreviousCollider;
    link.m_PreviousCollider = link.m_NextCollider = nullptr;
    link.m_Heightmap = nullptr;
}
