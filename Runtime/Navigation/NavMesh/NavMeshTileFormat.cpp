// Sizes, byte-order conversion and soundness checks of tile blobs. The
// conversion reads and writes through byte copies, so a blob at any
// address converts.
#include "Runtime/Navigation/NavMesh/NavMeshTileFormat.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace MoxelNav
{
namespace
{
// Turns a tile blob between byte orders in place and decides whether its numbers may be used as
// indices. Both jobs start from the header's magic and version, and the header's counts fix where
// each packed section begins. The two swap functions walk a cursor through the blob field by
// field. Because the section swap accepts just a native header, a foreign blob needs its header
// converted first, while a native blob being made foreign needs its sections converted before its
// header.
void Reverse(unsigned char* bytes, int width)
{
    for (int i = 0, j = width - 1; i < j; ++i, --j)
    {
        const unsigned char b = bytes[i];
        bytes[i] = bytes[j];
        bytes[j] = b;
    }
}

// The cursor is taken by reference and ends just past the last value, so successive calls walk
// through a record's fields in layout order.
void ReverseEach(unsigned char*& cursor, int width, int64_t count)
{
    for (int64_t i = 0; i < count; ++i, cursor += width)
        Reverse(cursor, width);
}

// Copying through memcpy lets the word sit at an unaligned address, where a cast pointer could not
// be read portably.
uint32_t ReadWord(const unsigned char* data, int offset)
{
    uint32_t word;
    std::memcpy(&word, data + offset, sizeof(word));
    return word;
}

// Mirrors the four bytes by shifts: version 16, 0x00000010, becomes 0x10000000.
uint32_t Swapped(uint32_t word)
{
    return (word >> 24) | ((word >> 8) & 0xFF00u) | ((word << 8) & 0xFF0000u) | (word << 24);
}

constexpr int kHeaderWords = sizeof(NavMeshTileHeader) / 4;
constexpr int kHeaderSize = sizeof(NavMeshTileHeader);

bool IsNativeHeader(const unsigned char* data, int size)
{
    return data != nullptr && size >= kHeaderSize && ReadWord(data, 0) == kNavTileMagic &&
           ReadWord(data, 4) == static_cast<uint32_t>(kNavTileVersion);
}

bool AllFinite(const float* values, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
    {
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

bool BoundsAreSound(const NavMeshTileHeader& h)
{
    if (!AllFinite(h.bmin, 3) || !AllFinite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor) || h.bvQuantFactor < 0.0f)
        return false;
    for (int k = 0; k < 3; ++k)
    {
        // The comparison is negated so that a NaN would fail too. The product is the largest
        // quantised extent: 100 units at factor 10 give 1000, well inside 16 bits. It is computed
        // in double so that rounding at the limit stays small.
        if (!(h.bmin[k] <= h.bmax[k]) ||
            static_cast<double>(h.bmax[k] - h.bmin[k]) * static_cast<double>(h.bvQuantFactor) > 65535.0)
            return false;
    }
    return true;
}

bool PolygonIsSound(const NavPoly& poly, const NavMeshTileHeader& h)
{
    if (poly.vertCount < 3 || poly.vertCount > kNavMaxPolyVerts || poly.area >= kNavAreaCount)
        return false;
    for (int j = 0; j < poly.vertCount; ++j)
    {
        // Vertex indices are local to the tile, so the first bad value is vertCount itself.
        if (poly.verts[j] >= h.vertCount)
            return false;
        const uint16_t nei = poly.neis[j];
        if ((nei & kNavPortalFlag) != 0)
        {
            // The low byte of a portal code is the border side, and sides run from 0 to 7.
            if ((nei & 0xFF) > 7)
                return false;
        }
        else if (nei != 0 && nei - 1 >= h.polyCount)
            return false;
    }
    return true;
}

bool DetailIsSound(const NavPolyDetail& detail, const NavPoly& poly, const TileSections& s)
{
    const NavMeshTileHeader& h = *s.header;
    // Widened to 64 bits because the bases are unsigned 32-bit values: a base near 0xFFFFFFFF plus
    // a count would otherwise wrap to a small sum and pass.
    if (static_cast<int64_t>(detail.vertBase) + detail.vertCount > h.detailVertCount ||
        static_cast<int64_t>(detail.triBase) + detail.triCount > h.detailTriCount)
        return false;
    // A triangle counts the polygon's own vertices first and its detail vertices after them. With
    // 4 and 2 of these, indices 0 to 5 are accepted.
    const int limit = poly.vertCount + detail.vertCount;
    for (int t = 0; t < detail.triCount; ++t)
    {
        const NavDetailTri& tri = s.detailTris[detail.triBase + t];
        if (tri.v[0] >= limit || tri.v[1] >= limit || tri.v[2] >= limit)
            return false;
    }
    return true;
}

bool TreeIsSound(const TileSections& s)
{
    const int64_t count = s.header->bvNodeCount;
    for (int64_t n = 0; n < count; ++n)
    {
        const int64_t i = s.nodes[n].i;
        // A leaf must name an existing polygon. An inner node's skip may land at most one past the
        // last node, which ends the walk: in a tree of 5 nodes, node 2 may hold -3 but not -4.
        if (i >= 0 ? i >= s.header->polyCount : n - i > count)
            return false;
    }
    return true;
}
}  // namespace

// Finds each section by adding up the sizes of those before it, so the order of these steps is the
// blob's layout. It checks nothing itself.
TileSections SectionsOf(const unsigned char* data)
{
    TileSections s{};
    s.header = reinterpret_cast<const NavMeshTileHeader*>(data);
    const unsigned char* cursor = data + kHeaderSize;
    s.verts = reinterpret_cast<const float*>(cursor);
    cursor += static_cast<size_t>(s.header->vertCount) * 12;
    s.polys = reinterpret_cast<const NavPoly*>(cursor);
    cursor += static_cast<size_t>(s.header->polyCount) * sizeof(NavPoly);
    s.details = reinterpret_cast<const NavPolyDetail*>(cursor);
    cursor += static_cast<size_t>(s.header->detailMeshCount) * sizeof(NavPolyDetail);
    s.detailVerts = reinterpret_cast<const float*>(cursor);
    cursor += static_cast<size_t>(s.header->detailVertCount) * 12;
    s.detailTris = reinterpret_cast<const NavDetailTri*>(cursor);
    cursor += static_cast<size_t>(s.header->detailTriCount) * sizeof(NavDetailTri);
    s.nodes = reinterpret_cast<const NavBVNode*>(cursor);
    return s;
}

int64_t NavTileDataSize(const NavMeshTileHeader& h)
{
    if (h.polyCount < 0 || h.vertCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 || h.detailTriCount < 0 ||
        h.bvNodeCount < 0)
        return -1;
    // Each factor is the byte size of one record. The 64-bit terms keep large counts from
    // overflowing before the sum is compared with the real size.
    return int64_t{kHeaderSize} + 12 * int64_t{h.vertCount} + 32 * int64_t{h.polyCount} +
           12 * int64_t{h.detailMeshCount} + 12 * int64_t{h.detailVertCount} + 8 * int64_t{h.detailTriCount} +
           16 * int64_t{h.bvNodeCount};
}

bool dtNavMeshHeaderSwapEndian(unsigned char* data, int size)
{
    if (data == nullptr || size < kHeaderSize)
        return false;
    const uint32_t magic = ReadWord(data, 0), version = ReadWord(data, 4);
    const bool native = magic == kNavTileMagic && version == static_cast<uint32_t>(kNavTileVersion);
    // Magic and version must both be reversed; a mix of the two orders is refused.
    const bool foreign = magic == kNavTileMagicSwapped && version == Swapped(static_cast<uint32_t>(kNavTileVersion));
    if (!native && !foreign)
        return false;
    unsigned char* cursor = data;
    ReverseEach(cursor, 4, kHeaderWords);
    return true;
}

bool dtNavMeshDataSwapEndian(unsigned char* data, int size)
{
    if (!IsNativeHeader(data, size))
        return false;
    // The counts come from an aligned copy, so the blob itself may lie at any address.
    NavMeshTileHeader h;
    std::memcpy(&h, data, sizeof(h));
    if (NavTileDataSize(h) != size)
        return false;
    unsigned char* cursor = data + kHeaderSize;
    ReverseEach(cursor, 4, int64_t{h.vertCount} * 3);
    for (int32_t i = 0; i < h.polyCount; ++i)
    {
        // Twelve 16-bit values are the six vertex indices and the six neighbour codes; the 32-bit
        // flags follow.
        ReverseEach(cursor, 2, 12);
        ReverseEach(cursor, 4, 1);
        // The last four members of a polygon are single bytes, which have no byte order, so they
        // are stepped over.
        cursor += 4;
    }
    for (int32_t i = 0; i < h.detailMeshCount; ++i)
    {
        ReverseEach(cursor, 4, 2);
        ReverseEach(cursor, 2, 2);
    }
    ReverseEach(cursor, 4, int64_t{h.detailVertCount} * 3);
    ReverseEach(cursor, 2, int64_t{h.detailTriCount} * 4);
    for (int32_t i = 0; i < h.bvNodeCount; ++i)
    {
        ReverseEach(cursor, 2, 6);
        ReverseEach(cursor, 4, 1);
    }
    return true;
}

bool NavTileDataIsSound(const unsigned char* data, int size)
{
    // Alignment is tested before the typed pointers are made, since the sections are read in
    // place.
    if (!IsNativeHeader(data, size) || reinterpret_cast<uintptr_t>(data) % alignof(NavMeshTileHeader) != 0)
        return false;
    const TileSections s = SectionsOf(data);
    const NavMeshTileHeader& h = *s.header;
    // The size test also rejects negative counts, whose computed size is -1, and it comes before
    // any section is read. The polygon limit matches the 16 index bits of a reference, and equal
    // mesh and polygon counts let one index serve both arrays below.
    if (NavTileDataSize(h) != size || h.polyCount > 0x10000 || h.detailMeshCount != h.polyCount || !BoundsAreSound(h))
        return false;
    if (!AllFinite(s.verts, int64_t{h.vertCount} * 3) || !AllFinite(s.detailVerts, int64_t{h.detailVertCount} * 3))
        return false;
    for (int32_t p = 0; p < h.polyCount; ++p)
    {
        if (!PolygonIsSound(s.polys[p], h) || !DetailIsSound(s.details[p], s.polys[p], s))
            return false;
    }
    return TreeIsSound(s);
}
}  // namespace MoxelNav
