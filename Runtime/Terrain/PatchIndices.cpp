/*
 * Triangulates a patch from one border pattern, written for side 0 and its corner with side 2 and
 * placed on the other sides and corners by mirroring or transposing. BuildPatchIndices writes edge
 * strips, corners, then a regular interior that gives up one row of quads at each stitched side,
 * so the parts meet without gap or overlap. GetPatchIndices builds a mask's list on first request,
 * joins it into a strip if it can, and keeps it as 16-bit indices in a cache that the static init
 * entry creates and destroys.
 */
#include "Runtime/Terrain/PatchIndices.h"

#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Support/Stripifier.h"

namespace
{
constexpr int kLast = kPatchVerticesPerSide - 1;

struct GridPoint
{
    int i, j;
};

// Places the side-0 (or side-0-and-side-2 corner) pattern on another side or
// corner of the grid.
enum class Placement
{
    kAsIs,
    kMirrorI,
    kMirrorJ,
    kMirrorBoth,
    kTranspose,
    kTransposeMirrored,
};

GridPoint Place(GridPoint p, Placement placement)
{
    switch (placement)
    {
        case Placement::kMirrorI:
            return {kLast - p.i, p.j};
        case Placement::kMirrorJ:
            return {p.i, kLast - p.j};
        case Placement::kMirrorBoth:
            return {kLast - p.i, kLast - p.j};
        case Placement::kTranspose:
            return {p.j, p.i};
        case Placement::kTransposeMirrored:
            return {p.j, kLast - p.i};
        case Placement::kAsIs:
            break;
    }
    return p;
}

class TriangleWriter
{
public:
    explicit TriangleWriter(std::vector<uint32_t>& out) : m_Out(out) {}

    // Placed, then wound as the interior's triangles: a placement that
    // mirrors the grid reverses the order of the last two corners.
    void Add(GridPoint a, GridPoint b, GridPoint c, Placement placement)
    {
        a = Place(a, placement);
        b = Place(b, placement);
        c = Place(c, placement);
        // Twice the signed area in (i, j). The interior's (0, 0), (0, 1), (1, 1) gives 0 × 1 − 1 ×
        // 1 = −1, so a positive turn is the opposite winding. kMirrorBoth and kTransposeMirrored
        // are rotations and keep the sign.
        const int turn = (b.i - a.i) * (c.j - a.j) - (b.j - a.j) * (c.i - a.i);
        if (turn > 0)
            std::swap(b, c);
        for (const GridPoint& p : {a, b, c})
            m_Out.push_back(static_cast<uint32_t>(kPatchVerticesPerSide * p.i + p.j));
    }

private:
    std::vector<uint32_t>& m_Out;
};

bool IsStitched(uint32_t mask, int side) { return (mask & (1u << side)) == 0; }

// The edge column i = 0 from row 2 to 14 meeting a neighbour's even
// vertices, placed on the side.
void AddEdgeStrip(TriangleWriter& writer, Placement placement)
{
    // Each step covers two quads with three triangles, leaving out (0, j + 1); k = 6 ends at row
    // 14, where the corner takes over. A side saves six triangles here and one in each of its two
    // corners.
    for (int k = 1; k <= 6; ++k)
    {
        const int j = 2 * k;
        writer.Add({1, j}, {0, j}, {1, j + 1}, placement);
        writer.Add({0, j}, {0, j + 2}, {1, j + 1}, placement);
        writer.Add({0, j + 2}, {1, j + 2}, {1, j + 1}, placement);
    }
}

// The fan around (1, 15) closing the corner of sides 0 and 2, placed on the
// corner; "first" is the side playing side 0, "second" the one playing side 2.
void AddCorner(TriangleWriter& writer, bool firstStitched, bool secondStitched, Placement placement)
{
    // Both stitched: four triangles cover the corner's three border quads and skip (0, 15) and (1,
    // 16). One stitched: three triangles cover two quads and keep the other side's odd vertex.
    // Neither: nothing is written, as the interior loop reaches the corner.
    if (firstStitched && secondStitched)
    {
        writer.Add({0, 14}, {1, 15}, {1, 14}, placement);
        writer.Add({1, 15}, {2, 16}, {2, 15}, placement);
        writer.Add({0, 16}, {1, 15}, {0, 14}, placement);
        writer.Add({2, 16}, {1, 15}, {0, 16}, placement);
    }
    else if (secondStitched)
    {
        writer.Add({0, 16}, {1, 15}, {0, 15}, placement);
        writer.Add({1, 15}, {2, 16}, {2, 15}, placement);
        writer.Add({2, 16}, {1, 15}, {0, 16}, placement);
    }
    else if (firstStitched)
    {
        writer.Add({1, 15}, {1, 14}, {0, 14}, placement);
        writer.Add({0, 16}, {1, 15}, {0, 14}, placement);
        writer.Add({1, 15}, {0, 16}, {1, 16}, placement);
    }
}

struct PatchIndexEntry
{
    bool built = false;
    bool isStrip = true;
    std::vector<uint16_t> indices;
};

struct PatchIndexCache
{
    PatchIndexEntry entries[kPatchStitchMasks];
};

PatchIndexCache* g_PatchIndexCache = nullptr;

void CreatePatchIndexCache(void*)
{
    if (g_PatchIndexCache == nullptr)
        g_PatchIndexCache = LabelNewObject<PatchIndexCache>(kMemTerrainId);
}

void DestroyPatchIndexCache(void*)
{
    LabelDeleteObject(g_PatchIndexCache, kMemTerrainId);
    g_PatchIndexCache = nullptr;
}

StaticInitCleanupEntry g_PatchIndexCacheEntry(&CreatePatchIndexCache, &DestroyPatchIndexCache, 0);

template <class Indices>
std::vector<uint16_t> Narrowed(const Indices& indices)
{
    // Vertex numbers end at 17 × 17 − 1 = 288, so 16 bits hold them.
    std::vector<uint16_t> narrow(indices.size());
    for (size_t k = 0; k < indices.size(); ++k)
        narrow[k] = static_cast<uint16_t>(indices[k]);
    return narrow;
}
}  // namespace

std::vector<uint32_t> BuildPatchIndices(uint32_t mask)
{
    std::vector<uint32_t> indices;
    indices.reserve(3 * 512);
    TriangleWriter writer(indices);
    // In side order: kTransposeMirrored takes (0, j) to (j, 16) on side 2, kTranspose to (j, 0) on
    // side 3.
    const Placement sides[4] = {Placement::kAsIs, Placement::kMirrorI, Placement::kTransposeMirrored,
                                Placement::kTranspose};
    for (int side = 0; side < 4; ++side)
        if (IsStitched(mask, side))
            AddEdgeStrip(writer, sides[side]);
    // No corner placement transposes, so the first flag must belong to an i side (0 or 1) and the
    // second to a j side (2 or 3).
    AddCorner(writer, IsStitched(mask, 0), IsStitched(mask, 2), Placement::kAsIs);
    AddCorner(writer, IsStitched(mask, 1), IsStitched(mask, 2), Placement::kMirrorI);
    AddCorner(writer, IsStitched(mask, 0), IsStitched(mask, 3), Placement::kMirrorJ);
    AddCorner(writer, IsStitched(mask, 1), IsStitched(mask, 3), Placement::kMirrorBoth);
    // Mask 0 leaves 14 × 14 quads, 392 triangles; with 4 × 18 from the strips and 4 × 4 from the
    // corners that makes 480.
    const int i0 = IsStitched(mask, 0) ? 1 : 0, i1 = IsStitched(mask, 1) ? kLast - 1 : kLast;
    const int j0 = IsStitched(mask, 3) ? 1 : 0, j1 = IsStitched(mask, 2) ? kLast - 1 : kLast;
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i)
        {
            const auto v = static_cast<uint32_t>(kPatchVerticesPerSide * i + j);
            // v + 18 is (i + 1, j + 1): the diagonal runs as in Heightmap::InterpolateCell.
            indices.insert(indices.end(), {v, v + 1, v + 18, v, v + 18, v + 17});
        }
    return indices;
}

PatchIndices GetPatchIndices(uint32_t mask)
{
    MOXEL_ASSERT(g_PatchIndexCache != nullptr);
    PatchIndexEntry& entry = g_PatchIndexCache->entries[mask & kPatchFullResolutionMask];
    if (!entry.built)
    {
        const std::vector<uint32_t> list = BuildPatchIndices(mask & kPatchFullResolutionMask);
        std::vector<uint32_t> strip;
        entry.isStrip = StripifyTriangleList(list.data(), static_cast<uint32_t>(list.size()), strip);
        entry.indices = entry.isStrip ? Narrowed(strip) : Narrowed(list);
        entry.built = true;
    }
    // The pointer stays good because an entry's vector is not touched again once built is set.
    return PatchIndices{entry.indices.data(), static_cast<uint32_t>(entry.indices.size()), entry.isStrip};
}
