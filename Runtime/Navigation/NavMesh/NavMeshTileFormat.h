// The navigation tile blob: a 72-byte header and six packed sections
// (polygon vertices, polygons, detail meshes, detail vertices, detail
// triangles, bounding-volume nodes), read in place. Magic 0x444E4156,
// version 16. Also the conversion between the two byte orders and the
// checks a blob must pass before anything indexes with its numbers.
#pragma once

#include <cstdint>

namespace MoxelNav
{
constexpr uint32_t kNavTileMagic = 0x444E4156u;
constexpr uint32_t kNavTileMagicSwapped = 0x56414E44u;
constexpr int32_t kNavTileVersion = 16;
constexpr int kNavMaxPolyVerts = 6;
constexpr uint16_t kNavPortalFlag = 0x8000;
constexpr int kNavAreaCount = 32;

struct NavMeshTileHeader
{
    uint32_t magic;
    int32_t version;
    int32_t x;
    int32_t y;
    int32_t carried;  // byte-swapped with the tile, never read
    int32_t polyCount;
    int32_t vertCount;
    int32_t detailMeshCount;
    int32_t detailVertCount;
    int32_t detailTriCount;
    int32_t bvNodeCount;
    float bmin[3];
    float bmax[3];
    float bvQuantFactor;
};
static_assert(sizeof(NavMeshTileHeader) == 72);

// neis[j]: 0 wall, 1..0x7FFF neighbour index + 1, 0x8000 | side a tile
// border portal.
struct NavPoly
{
    uint16_t verts[kNavMaxPolyVerts];
    uint16_t neis[kNavMaxPolyVerts];
    uint32_t flags;
    uint8_t vertCount;
    uint8_t area;
    uint8_t unread[2];
};
static_assert(sizeof(NavPoly) == 32);

struct NavPolyDetail
{
    uint32_t vertBase;
    uint32_t triBase;
    uint16_t vertCount;
    uint16_t triCount;
};
static_assert(sizeof(NavPolyDetail) == 12);

// Indices below the polygon's vertCount name its own vertices; larger
// ones detail vertex vertBase + index - vertCount. The fourth is carried.
struct NavDetailTri
{
    uint16_t v[4];
};
static_assert(sizeof(NavDetailTri) == 8);

// i >= 0: leaf of polygon i; i < 0: inner node, skip -i nodes when missed.
struct NavBVNode
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    int32_t i;
};
static_assert(sizeof(NavBVNode) == 16);

// Opposite border side: (side + 4) & 7.
inline int OppositeSide(int side) { return (side + 4) & 7; }

// Typed pointers to the six sections of a tile, read from its header's
// counts; the bytes must hold at least what the counts give.
struct TileSections
{
    const NavMeshTileHeader* header;
    const float* verts;
    const NavPoly* polys;
    const NavPolyDetail* details;
    const float* detailVerts;
    const NavDetailTri* detailTris;
    const NavBVNode* nodes;
};

TileSections SectionsOf(const unsigned char* data);

// The blob size the header's counts give, in 64 bits; -1 when a count is
// negative.
int64_t NavTileDataSize(const NavMeshTileHeader& header);

// Converts the 72-byte header between byte orders in place. False (bytes
// untouched) unless it reads magic and version 16 in one of the orders, or
// when size is below the header's.
bool dtNavMeshHeaderSwapEndian(unsigned char* data, int size);
// Converts the six sections of a tile whose header is native. False
// (nothing converted) for another header or a size that differs from the
// counts'.
bool dtNavMeshDataSwapEndian(unsigned char* data, int size);

// Whether every number of a native tile of the right size is one the
// runtime may index with: counts, vertex and neighbour indices, areas,
// sides, detail ranges, tree leaves and skips, finite bounds and
// vertices, bounds that quantise into 16 bits.
bool NavTileDataIsSound(const unsigned char* data, int size);
}  // namespace MoxelNav
