// The tile container: lifetime, the tile lookup table, adding and removing
// tiles, reference resolution, polygon reads and the box queries.
#include "Runtime/Navigation/NavMesh/NavMeshContainer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "Runtime/Navigation/NavMesh/NavMeshGeometry.h"
#include "Runtime/Navigation/NavMesh/NavSlotPool.h"

namespace MoxelNav
{
namespace
{
// Keeps navigation tiles in a pool of slots and names them by references made of slot, salt and
// polygon index. The container needs init first, because it creates the hash table that finds
// tiles by cell. addTile checks a data block, points a slot's arrays into it and links its
// polygons with those of the same cell and the eight around it; removeTile undoes this and changes
// the salt so that old references stop resolving. Box queries turn a world box into a range of
// cells and hand the polygons found there to a callback in batches.
constexpr int32_t kMaxTileSlots = 1 << 28;
// This is 2 to the power of 24, up to which a float holds each whole number exactly. The clamp
// also keeps the conversion to int in range.
constexpr float kCoordClamp = 16777216.0f;

int FloorClamped(float quotient)
{
    const float clamped = quotient < -kCoordClamp ? -kCoordClamp : (quotient > kCoordClamp ? kCoordClamp : quotient);
    // Rounds down rather than towards zero, so -0.5 falls into cell -1; a plain cast would put it
    // into cell 0 together with 0.5.
    return static_cast<int>(std::floor(clamped));
}

bool Finite(float value) { return std::isfinite(value); }

// The container's nearest-polygon callback: no filter, nearest point on
// the detail triangles.
class NearestQuery : public dtQueryCallback
{
public:
    // Keeps the pointer, not a copy, so the centre must outlive the query.
    explicit NearestQuery(const float* center) : m_Center(center) {}

    void process(const dtMeshTile* tile, const NavPolyRef* refs, const NavPoly* const* polys, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            const NavPoly& poly = *polys[i];
            // Detail meshes run parallel to the polygons, so the polygon's offset in the tile's
            // array is also the index of its detail mesh.
            const NavPolyDetail& detail = tile->detailMeshes[polys[i] - tile->polys];
            for (int t = 0; t < detail.triCount; ++t)
            {
                const NavDetailTri& tri = tile->detailTris[detail.triBase + t];
                const float* v[3];
                for (int k = 0; k < 3; ++k)
                {
                    // Indices below vertCount name the polygon's own corners, and higher ones
                    // continue in the tile's detail vertices. With 4 corners, vertBase 10 and
                    // index 5, detail vertex 11 is read.
                    v[k] = tri.v[k] < poly.vertCount
                               ? &tile->verts[poly.verts[tri.v[k]] * 3]
                               : &tile->detailVerts[(detail.vertBase + tri.v[k] - poly.vertCount) * 3];
                }
                float closest[3];
                ClosestPointOnTriangle(m_Center, v[0], v[1], v[2], closest);
                m_Best.offer(refs[i], closest, m_Center);
            }
        }
    }

    // Lives as long as the query, so the batches and tiles of one search compete for the same
    // result.
    NavNearestCandidate m_Best;

private:
    const float* m_Center;
};
}  // namespace

// The tolerance is absolute, and a NaN on either side never matches. cellSize takes no part in the
// comparison.
bool ParamsMatch(const NavMeshParams& a, const NavMeshParams& b)
{
    constexpr float kTolerance = 1e-5f;
    return std::fabs(a.tileSize - b.tileSize) <= kTolerance &&
           std::fabs(a.walkableHeight - b.walkableHeight) <= kTolerance &&
           std::fabs(a.walkableRadius - b.walkableRadius) <= kTolerance &&
           std::fabs(a.walkableClimb - b.walkableClimb) <= kTolerance;
}

// The memory comes from the allocation hook, so the object must be released through destroy and
// not with delete. Returns null when the hook supplies no memory.
dtNavMesh* dtNavMesh::create()
{
    void* memory = NavAlloc(sizeof(dtNavMesh));
    return memory != nullptr ? new (memory) dtNavMesh() : nullptr;
}

void dtNavMesh::destroy(dtNavMesh* mesh)
{
    if (mesh == nullptr)
        return;
    mesh->~dtNavMesh();
    NavFree(mesh);
}

dtNavMesh::~dtNavMesh()
{
    for (int32_t i = 0; i < m_Tiles.capacity; ++i)
    {
        dtMeshTile& tile = m_Tiles.slots[i];
        // A slot without a header is free and has nothing to release.
        if (tile.header == nullptr)
            continue;
        // The data block belongs to the tile only with this flag; otherwise it stays the caller's.
        // firstLinks was allocated by addTile and is freed in either case.
        if ((tile.flags & NavTileFreeData) != 0)
            NavFree(tile.data);
        NavFree(tile.firstLinks);
    }
    NavFree(m_Lookup);
    FreePool(m_Tiles);
    FreePool(m_Links);
    FreePool(m_OffMesh);
}

NavStatus dtNavMesh::init(const NavMeshParams& params)
{
    // The finite tests come first because a NaN would pass the range comparisons. tileSize must be
    // above zero as positions are divided by it.
    if (!Finite(params.tileSize) || !Finite(params.cellSize) || !Finite(params.walkableHeight) ||
        !Finite(params.walkableRadius) || !Finite(params.walkableClimb) || params.tileSize <= 0.0f ||
        params.cellSize <= 0.0f || params.walkableHeight < 0.0f || params.walkableRadius < 0.0f ||
        params.walkableClimb < 0.0f)
        return NavStatusFailure | NavStatusInvalidParam;
    // The new table is allocated before the old one is freed, so a failure leaves the container as
    // it was.
    auto* lookup = static_cast<int32_t*>(NavAlloc(sizeof(int32_t) * kLookupSize));
    if (lookup == nullptr)
        return NavStatusFailure | NavStatusOutOfMemory;
    NavFree(m_Lookup);
    m_Lookup = lookup;
    // An index of -1 ends a chain, so each bucket starts out empty.
    for (int i = 0; i < kLookupSize; ++i)
        m_Lookup[i] = -1;
    m_Params = params;
    return NavStatusSuccess;
}

uint32_t dtNavMesh::LookupBucket(int x, int y)
{
    // The casts let negative coordinates wrap in a defined way. The mask acts as a remainder only
    // while kLookupSize is a power of two.
    return (0x8DA6B343u * static_cast<uint32_t>(x) + 0xD8163841u * static_cast<uint32_t>(y)) & (kLookupSize - 1);
}

const dtMeshTile* dtNavMesh::getTileAt(uint32_t surfaceId, int x, int y) const
{
    if (m_Lookup == nullptr)
        return nullptr;
    for (int32_t i = m_Lookup[LookupBucket(x, y)]; i >= 0; i = m_Tiles.slots[i].next)
    {
        const dtMeshTile& tile = m_Tiles.slots[i];
        // Different cells can share a bucket, so the coordinates are compared too. Tiles in a
        // chain have a header: addTile sets it before anything walks the chain, and removeTile
        // takes the tile out before clearing it.
        if (tile.surfaceId == surfaceId && tile.header->x == x && tile.header->y == y)
            return &tile;
    }
    return nullptr;
}

NavPolyRef dtNavMesh::getTileRef(uint32_t surfaceId, int x, int y) const
{
    return tileRefBase(getTileAt(surfaceId, x, y));
}

// A cell can hold one tile for each surface. Tiles beyond max are left out without notice.
int dtNavMesh::collectTilesAt(int x, int y, const dtMeshTile** tiles, int max) const
{
    if (m_Lookup == nullptr)
        return 0;
    int count = 0;
    for (int32_t i = m_Lookup[LookupBucket(x, y)]; i >= 0 && count < max; i = m_Tiles.slots[i].next)
    {
        const dtMeshTile& tile = m_Tiles.slots[i];
        if (tile.header->x == x && tile.header->y == y)
            tiles[count++] = &tile;
    }
    return count;
}

int dtNavMesh::collectNeighbourTiles(int x, int y, int side, const dtMeshTile** tiles, int max) const
{
    // Sides go round in eighths: 0 is +x, 2 is +y, 4 is -x, 6 is -y, and the odd ones are the
    // diagonals between them.
    static constexpr int kStepX[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static constexpr int kStepY[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    // A tile's coordinates come from its file: one at the end of the range
    // has no neighbour beyond it.
    const int64_t nx = static_cast<int64_t>(x) + kStepX[side & 7];
    const int64_t ny = static_cast<int64_t>(y) + kStepY[side & 7];
    if (nx < std::numeric_limits<int>::min() || nx > std::numeric_limits<int>::max() ||
        ny < std::numeric_limits<int>::min() || ny > std::numeric_limits<int>::max())
        return 0;
    return collectTilesAt(static_cast<int>(nx), static_cast<int>(ny), tiles, max);
}

const dtMeshTile* dtNavMesh::tileFromRef(NavPolyRef ref) const
{
    if (ref == 0)
        return nullptr;
    // The slot is range-checked before it is used as an index. A reference to a removed tile fails
    // on the salt, which removeTile has moved on.
    const uint32_t slot = RefTileSlot(ref);
    if (slot >= static_cast<uint32_t>(m_Tiles.capacity) || m_Tiles.slots[slot].salt != RefSalt(ref))
        return nullptr;
    return &m_Tiles.slots[slot];
}

bool dtNavMesh::tileCoordsOf(const float* position, int& x, int& y) const
{
    x = y = 0;
    if (!Finite(position[0]) || !Finite(position[2]))
        return false;
    // Tile y comes from world z. With a tile size of 10, x = -3 lies in tile -1 and x = 12 in tile
    // 1.
    x = FloorClamped(position[0] / m_Params.tileSize);
    y = FloorClamped(position[2] / m_Params.tileSize);
    return true;
}

NavPolyRef dtNavMesh::tileRefBase(const dtMeshTile* tile) const
{
    // getTileRef relies on this: a cell without a tile yields the reference 0.
    if (tile == nullptr)
        return 0;
    // The slot is the distance from the start of the pool, so the tile has to be an element of
    // m_Tiles and not a copy.
    return MakeTileRef(static_cast<uint32_t>(tile - m_Tiles.slots), tile->salt);
}

NavStatus dtNavMesh::addTile(unsigned char* data, int size, int flags, uint32_t surfaceId, NavPolyRef* tileRef)
{
    // Size and alignment are tested before the block is read as a header. The checks down to the
    // soundness test change nothing, so a refused block leaves the container untouched and remains
    // the caller's.
    if (data == nullptr || size < static_cast<int>(sizeof(NavMeshTileHeader)) || m_Lookup == nullptr ||
        reinterpret_cast<uintptr_t>(data) % alignof(NavMeshTileHeader) != 0)
        return NavStatusFailure | NavStatusInvalidParam;
    auto* header = reinterpret_cast<NavMeshTileHeader*>(data);
    if (header->magic != kNavTileMagic)
        return NavStatusFailure | NavStatusWrongMagic;
    if (header->version != kNavTileVersion)
        return NavStatusFailure | NavStatusWrongVersion;
    // A surface may have one tile in a cell; the old one has to be removed before it can be
    // replaced.
    if (getTileAt(surfaceId, header->x, header->y) != nullptr)
        return NavStatusFailure;
    // Negative stands for counts that give no valid size. Otherwise the block must have exactly
    // the size its header implies, neither shorter nor longer.
    const int64_t expected = NavTileDataSize(*header);
    if (expected < 0)
        return NavStatusFailure | NavStatusInvalidParam;
    if (expected != size)
        return NavStatusFailure;
    if (!NavTileDataIsSound(data, size))
        return NavStatusFailure | NavStatusInvalidParam;

    const int32_t polyCount = header->polyCount;
    // One list head for each polygon. At least one is requested, so a tile without polygons does
    // not ask for zero bytes and mistake a null answer for lack of memory.
    auto* firstLinks =
        static_cast<int32_t*>(NavAlloc(sizeof(int32_t) * static_cast<size_t>(polyCount > 0 ? polyCount : 1)));
    if (firstLinks == nullptr)
        return NavStatusFailure | NavStatusOutOfMemory;
    // Taken before a reference to the slot is formed, since growing the pool can move the slots. A
    // fresh slot starts with salt 1, while a reused one keeps the salt removeTile left in it.
    const int32_t slot = TakePoolSlot(m_Tiles, kMaxTileSlots, [](dtMeshTile& fresh) { fresh.salt = 1; });
    if (slot < 0)
    {
        NavFree(firstLinks);
        return NavStatusFailure | NavStatusOutOfMemory;
    }
    for (int32_t p = 0; p < polyCount; ++p)
        firstLinks[p] = -1;

    dtMeshTile& tile = m_Tiles.slots[slot];
    const uint32_t bucket = LookupBucket(header->x, header->y);
    // Puts the tile at the front of its bucket's chain.
    tile.next = m_Lookup[bucket];
    m_Lookup[bucket] = slot;
    // The arrays follow the header in a fixed order, and 12 bytes are one vertex of three floats.
    // The pointers lead into the caller's block, so it must stay in place until the tile is
    // removed.
    unsigned char* cursor = data + sizeof(NavMeshTileHeader);
    tile.verts = reinterpret_cast<float*>(cursor);
    cursor += 12 * static_cast<size_t>(header->vertCount);
    tile.polys = reinterpret_cast<NavPoly*>(cursor);
    cursor += sizeof(NavPoly) * static_cast<size_t>(polyCount);
    tile.detailMeshes = reinterpret_cast<NavPolyDetail*>(cursor);
    cursor += sizeof(NavPolyDetail) * static_cast<size_t>(header->detailMeshCount);
    tile.detailVerts = reinterpret_cast<float*>(cursor);
    cursor += 12 * static_cast<size_t>(header->detailVertCount);
    tile.detailTris = reinterpret_cast<NavDetailTri*>(cursor);
    cursor += sizeof(NavDetailTri) * static_cast<size_t>(header->detailTriCount);
    // Null tells queryTile to test the polygons one by one.
    tile.bvNodes = header->bvNodeCount > 0 ? reinterpret_cast<NavBVNode*>(cursor) : nullptr;
    tile.surfaceId = surfaceId;
    tile.header = header;
    tile.firstLinks = firstLinks;
    tile.data = data;
    tile.dataSize = size;
    tile.flags = flags;

    // Linking may grow the link pool but never the tile pool, so the tile
    // slots found here stay where they are.
    linkInternalEdges(tile);
    const dtMeshTile* others[kMaxTilesPerCell];
    int count = collectTilesAt(header->x, header->y, others, kMaxTilesPerCell);
    for (int i = 0; i < count; ++i)
    {
        // The new tile is already in the lookup chain, so the search for its cell returns it as
        // well.
        if (others[i] == &tile)
            continue;
        linkBorders(tile, others[i], -1);
        linkBorders(*mutableTile(others[i]), &tile, -1);
    }
    for (int side = 0; side < 8; ++side)
    {
        count = collectNeighbourTiles(header->x, header->y, side, others, kMaxTilesPerCell);
        for (int i = 0; i < count; ++i)
        {
            linkBorders(tile, others[i], side);
            // Links are kept with the polygon they leave from, so each pair of tiles is linked
            // once in each direction, with the side reversed for the way back.
            linkBorders(*mutableTile(others[i]), &tile, OppositeSide(side));
        }
    }
    // The bounds widen first, so that attaching finds the new tile's polygons.
    ++m_TileCount;
    // The bounds only grow. removeTile leaves them alone, so after removals a query may visit
    // empty cells but misses no tile.
    m_MinX = header->x < m_MinX ? header->x : m_MinX;
    m_MinY = header->y < m_MinY ? header->y : m_MinY;
    m_MaxX = header->x > m_MaxX ? header->x : m_MaxX;
    m_MaxY = header->y > m_MaxY ? header->y : m_MaxY;
    attachPendingConnections(tile);
    if (tileRef != nullptr)
        *tileRef = tileRefBase(&tile);
    return NavStatusSuccess;
}

NavStatus dtNavMesh::removeTile(NavPolyRef tileRef, unsigned char** data, int* size)
{
    // The header is tested along with the salt because a free slot still carries a salt that a
    // made-up reference could match.
    const uint32_t slot = RefTileSlot(tileRef);
    if (tileRef == 0 || slot >= static_cast<uint32_t>(m_Tiles.capacity) ||
        m_Tiles.slots[slot].salt != RefSalt(tileRef) || m_Tiles.slots[slot].header == nullptr)
        return NavStatusFailure | NavStatusInvalidParam;
    dtMeshTile& tile = m_Tiles.slots[slot];

    // Follows the address of each link, so the head of the chain and a later entry are removed in
    // the same way. A live tile is in its bucket's chain, so the loop ends.
    int32_t* link = &m_Lookup[LookupBucket(tile.header->x, tile.header->y)];
    while (*link != static_cast<int32_t>(slot))
        link = &m_Tiles.slots[*link].next;
    *link = tile.next;

    // Both calls need the tile's header, link heads and salt to build its references, so they come
    // before the slot is cleared.
    unlinkTile(tile);
    detachConnectionsOf(tile);

    // A block the tile owns is freed and reported as null with size 0; one it does not own is
    // handed back to the caller.
    if ((tile.flags & NavTileFreeData) != 0)
    {
        NavFree(tile.data);
        if (data != nullptr)
            *data = nullptr;
        if (size != nullptr)
            *size = 0;
    }
    else
    {
        if (data != nullptr)
            *data = tile.data;
        if (size != nullptr)
            *size = tile.dataSize;
    }
    NavFree(tile.firstLinks);
    // Saved before the reset wipes it and written back afterwards, so that old references to this
    // slot no longer match.
    const uint32_t salt = NextSalt(tile.salt);
    tile = dtMeshTile{};
    tile.salt = salt;
    ReleasePoolSlot(m_Tiles, static_cast<int32_t>(slot));
    --m_TileCount;
    return NavStatusSuccess;
}

// Links between this tile's own polygons go with their owners' lists, so
// only the links back from other tiles and connections are looked for: a
// damaged tile whose polygon names itself as its neighbour would otherwise
// return the same link to the pool twice.
void dtNavMesh::unlinkTile(dtMeshTile& tile)
{
    const NavPolyRef base = tileRefBase(&tile);
    // The low 20 bits hold the polygon index; what remains identifies the tile.
    constexpr NavPolyRef kTileBits = ~NavPolyRef{0xFFFFF};
    for (int32_t p = 0; p < tile.header->polyCount; ++p)
    {
        const NavPolyRef ref = base | static_cast<NavPolyRef>(p);
        for (int32_t l = tile.firstLinks[p]; l >= 0;)
        {
            const NavPolyRef target = m_Links.slots[l].target;
            // Read before the link is released, because the pool may then reuse the slot.
            const int32_t next = m_Links.slots[l].next;
            if (IsOffMeshRef(target) || (target & kTileBits) != base)
                removeLinkTo(target, ref);
            releaseLink(l);
            l = next;
        }
        tile.firstLinks[p] = -1;
    }
}

NavStatus dtNavMesh::resolveRef(NavPolyRef ref, const dtMeshTile** tile, const NavPoly** poly) const
{
    if (ref == 0)
        return NavStatusFailure;
    const uint32_t slot = RefTileSlot(ref);
    if (slot >= static_cast<uint32_t>(m_Tiles.capacity) || m_Tiles.slots[slot].salt != RefSalt(ref) ||
        m_Tiles.slots[slot].header == nullptr)
        return NavStatusFailure | NavStatusInvalidParam;
    const dtMeshTile& found = m_Tiles.slots[slot];
    // A connection has no tile or polygon, so the call succeeds with both outputs null, and
    // callers must test them before use.
    if (IsOffMeshRef(ref))
    {
        *tile = nullptr;
        *poly = nullptr;
        return NavStatusSuccess;
    }
    // The salt vouches for the tile alone, so the polygon index needs its own range check.
    if (RefPolyIndex(ref) >= static_cast<uint32_t>(found.header->polyCount))
        return NavStatusFailure | NavStatusInvalidParam;
    *tile = &found;
    *poly = &found.polys[RefPolyIndex(ref)];
    return NavStatusSuccess;
}

// Checks neither salt nor range, so it is meant for references already known to be valid; another
// one would index outside the arrays.
void dtNavMesh::resolveRefUnchecked(NavPolyRef ref, const dtMeshTile** tile, const NavPoly** poly) const
{
    if (IsOffMeshRef(ref))
    {
        *tile = nullptr;
        *poly = nullptr;
        return;
    }
    *tile = &m_Tiles.slots[RefTileSlot(ref)];
    *poly = &(*tile)->polys[RefPolyIndex(ref)];
}

bool dtNavMesh::isValidRef(NavPolyRef ref) const
{
    if (ref == 0)
        return false;
    // The slot bits of a connection's reference belong to another pool, so it is looked up there
    // and never reaches the tile checks.
    if (IsOffMeshRef(ref))
        return offMeshConnectionFromRef(ref) != nullptr;
    const uint32_t slot = RefTileSlot(ref);
    if (slot >= static_cast<uint32_t>(m_Tiles.capacity))
        return false;
    const dtMeshTile& tile = m_Tiles.slots[slot];
    // The order matters: the header is tested for null before polyCount is read through it.
    return tile.salt == RefSalt(ref) && tile.header != nullptr &&
           RefPolyIndex(ref) < static_cast<uint32_t>(tile.header->polyCount);
}

const NavLink* dtNavMesh::firstLinkOf(NavPolyRef ref) const
{
    // An invalid reference gives null, just like a polygon without links. The check also guards
    // the unchecked indexing below.
    if (!isValidRef(ref))
        return nullptr;
    if (IsOffMeshRef(ref))
        return linkAt(m_OffMesh.slots[RefPolyIndex(ref)].firstLink);
    const dtMeshTile& tile = m_Tiles.slots[RefTileSlot(ref)];
    return linkAt(tile.firstLinks[RefPolyIndex(ref)]);
}

void dtNavMesh::polyFlagsAndArea(NavPolyRef ref, uint32_t* flags, uint8_t* area) const
{
    *flags = 0;
    *area = 0;
    // The outputs are zeroed by now, so an invalid reference reads as no flags and area 0.
    if (!isValidRef(ref))
        return;
    if (IsOffMeshRef(ref))
    {
        // For connections just the low byte of the area is returned.
        const NavOffMeshConnection& connection = m_OffMesh.slots[RefPolyIndex(ref)];
        *flags = connection.polyFlags;
        *area = static_cast<uint8_t>(connection.area & 0xFF);
        return;
    }
    const NavPoly& poly = m_Tiles.slots[RefTileSlot(ref)].polys[RefPolyIndex(ref)];
    *flags = poly.flags;
    *area = poly.area;
}

uint32_t dtNavMesh::polyFlags(NavPolyRef ref) const
{
    // Can stay uninitialised, since polyFlagsAndArea writes both outputs on every path.
    uint32_t flags;
    uint8_t area;
    polyFlagsAndArea(ref, &flags, &area);
    return flags;
}

uint8_t dtNavMesh::polyArea(NavPolyRef ref) const
{
    uint32_t flags;
    uint8_t area;
    polyFlagsAndArea(ref, &flags, &area);
    return area;
}

// The caller provides three floats for each vertex in verts and maxPerEdge entries for each edge
// in neighbours; either pointer may be null. Returns the vertex count, or 0 for connections and
// invalid references.
int dtNavMesh::polyVertsAndNeighbours(NavPolyRef ref, float* verts, NavPolyRef* neighbours, int maxPerEdge) const
{
    if (IsOffMeshRef(ref) || !isValidRef(ref))
        return 0;
    const dtMeshTile& tile = m_Tiles.slots[RefTileSlot(ref)];
    const uint32_t p = RefPolyIndex(ref);
    const NavPoly& poly = tile.polys[p];
    if (verts != nullptr)
    {
        for (int i = 0; i < poly.vertCount; ++i)
            Copy3(&verts[i * 3], &tile.verts[poly.verts[i] * 3]);
    }
    if (neighbours != nullptr)
    {
        // Zero is never a valid reference, so it marks free entries here and for the caller.
        for (int i = 0; i < poly.vertCount * maxPerEdge; ++i)
            neighbours[i] = 0;
        for (const NavLink* link = linkAt(tile.firstLinks[p]); link != nullptr; link = linkAt(link->next))
        {
            // An edge number beyond the polygon's edges would write outside the rows.
            if (IsOffMeshRef(link->target) || link->edge >= poly.vertCount)
                continue;
            // Each edge has its own row: with maxPerEdge 4, edge 2 starts at entry 8. Links that
            // no longer fit into a full row are dropped.
            NavPolyRef* row = &neighbours[link->edge * maxPerEdge];
            for (int k = 0; k < maxPerEdge; ++k)
            {
                if (row[k] == 0)
                {
                    row[k] = link->target;
                    break;
                }
            }
        }
    }
    return poly.vertCount;
}

int32_t dtNavMesh::takeLink()
{
    // The limit is the largest 32-bit index, so in practice memory sets the bound. The set-up step
    // is empty because pushLink fills the slot.
    return TakePoolSlot(m_Links, 0x7FFFFFFF, [](NavLink&) {});
}

void dtNavMesh::releaseLink(int32_t index) { ReleasePoolSlot(m_Links, index); }

void dtNavMesh::pushLink(int32_t& head, NavPolyRef target, uint8_t edge, uint8_t side, uint8_t bmin, uint8_t bmax)
{
    // Taking a link may move the link array, never the list heads.
    const int32_t index = takeLink();
    // When no link can be had, the list stays intact and the connection is simply absent.
    if (index < 0)
        return;
    NavLink& link = m_Links.slots[index];
    link.target = target;
    link.edge = edge;
    link.side = side;
    link.bmin = bmin;
    link.bmax = bmax;
    // The new link goes to the front, so a list runs from the newest link to the oldest.
    link.next = head;
    head = index;
}

void dtNavMesh::unlinkFromList(int32_t& head, NavPolyRef target, uint8_t* edge)
{
    // Holds the address of the index that leads to the current link, so the head needs no special
    // case. The first match is removed and later ones stay.
    for (int32_t* at = &head; *at >= 0; at = &m_Links.slots[*at].next)
    {
        const int32_t index = *at;
        if (m_Links.slots[index].target != target)
            continue;
        // Copied out before the link goes back to the pool.
        if (edge != nullptr)
            *edge = m_Links.slots[index].edge;
        *at = m_Links.slots[index].next;
        releaseLink(index);
        return;
    }
}

void dtNavMesh::removeLinkTo(NavPolyRef owner, NavPolyRef target)
{
    if (IsOffMeshRef(owner))
    {
        NavOffMeshConnection* connection = mutableOffMesh(owner);
        if (connection == nullptr)
            return;
        // Stays 255 when no link matched. For a connection the edge number is the index of its
        // end, 0 or 1, and that end is marked as no longer attached.
        uint8_t edge = 255;
        unlinkFromList(connection->firstLink, target, &edge);
        if (edge < 2)
            connection->endpoints[edge].attached = 0;
        return;
    }
    const dtMeshTile* tile;
    const NavPoly* poly;
    // An owner that no longer resolves has no list to clean, so this is not an error.
    if (NavStatusFailed(resolveRef(owner, &tile, &poly)))
        return;
    unlinkFromList(mutableTile(tile)->firstLinks[RefPolyIndex(owner)], target, nullptr);
}

NavStatus dtNavMesh::queryPolygons(const float* center, const float* halfExtents, dtQueryCallback& callback) const
{
    // Unusable input and an empty container both count as success without a single callback.
    if (!IsFinite3(center) || !IsFinite3(halfExtents) || m_TileCount == 0)
        return NavStatusSuccess;
    const float qmin[3] = {center[0] - halfExtents[0], center[1] - halfExtents[1], center[2] - halfExtents[2]};
    const float qmax[3] = {center[0] + halfExtents[0], center[1] + halfExtents[1], center[2] + halfExtents[2]};
    // Finite inputs can still overflow when added: 3e38 + 3e38 is infinite as a float.
    if (!IsFinite3(qmin) || !IsFinite3(qmax))
        return NavStatusSuccess;
    int minX = FloorClamped(qmin[0] / m_Params.tileSize), maxX = FloorClamped(qmax[0] / m_Params.tileSize);
    int minY = FloorClamped(qmin[2] / m_Params.tileSize), maxY = FloorClamped(qmax[2] / m_Params.tileSize);
    // Limiting the range to the cells in use keeps a huge box from looping over millions of empty
    // ones. A box beside the bounds ends up with min above max, and the loops do not run.
    minX = minX < m_MinX ? m_MinX : minX;
    minY = minY < m_MinY ? m_MinY : minY;
    maxX = maxX > m_MaxX ? m_MaxX : maxX;
    maxY = maxY > m_MaxY ? m_MaxY : maxY;
    const dtMeshTile* tiles[kMaxTilesPerCell];
    for (int y = minY; y <= maxY; ++y)
    {
        for (int x = minX; x <= maxX; ++x)
        {
            const int count = collectTilesAt(x, y, tiles, kMaxTilesPerCell);
            for (int i = 0; i < count; ++i)
                queryTile(*tiles[i], qmin, qmax, callback);
        }
    }
    return NavStatusSuccess;
}

void dtNavMesh::queryTile(const dtMeshTile& tile, const float* qmin, const float* qmax, dtQueryCallback& callback) const
{
    // The two arrays are reused for each batch, so a callback must copy what it wants to keep.
    constexpr int kBatch = 32;
    NavPolyRef refs[kBatch];
    const NavPoly* polys[kBatch];
    int n = 0;
    const NavPolyRef base = tileRefBase(&tile);
    auto collect = [&](int32_t p) {
        // A full batch is sent just before the next polygon is added; the last, partly filled one
        // is sent after the search.
        if (n == kBatch)
        {
            callback.process(&tile, refs, polys, n);
            n = 0;
        }
        refs[n] = base | static_cast<NavPolyRef>(p);
        polys[n] = &tile.polys[p];
        ++n;
    };
    const NavMeshTileHeader& h = *tile.header;
    if (tile.bvNodes != nullptr)
    {
        int32_t bmin[3], bmax[3];
        for (int k = 0; k < 3; ++k)
        {
            // Clamping to the tile's bounds keeps the scaled values small and not negative, as the
            // integer conversion needs.
            const float lo = qmin[k] < h.bmin[k] ? h.bmin[k] : (qmin[k] > h.bmax[k] ? h.bmax[k] : qmin[k]);
            const float hi = qmax[k] < h.bmin[k] ? h.bmin[k] : (qmax[k] > h.bmax[k] ? h.bmax[k] : qmax[k]);
            // Rounds the lower bound down to an even number and the upper one up to an odd one, so
            // rounding can only widen the box. With a factor of 10, an offset of 0.75 becomes 6 as
            // the lower bound and 9 as the upper.
            bmin[k] = static_cast<int32_t>(h.bvQuantFactor * (lo - h.bmin[k])) & 0xFFFE;
            bmax[k] = static_cast<int32_t>(h.bvQuantFactor * (hi - h.bmin[k]) + 1.0f) | 1;
        }
        for (int32_t i = 0; i < h.bvNodeCount;)
        {
            const NavBVNode& node = tile.bvNodes[i];
            const bool overlap = node.bmin[0] <= bmax[0] && node.bmax[0] >= bmin[0] && node.bmin[1] <= bmax[1] &&
                                 node.bmax[1] >= bmin[1] && node.bmin[2] <= bmax[2] && node.bmax[2] >= bmin[2];
            const bool leaf = node.i >= 0;
            // A leaf stands for a single polygon, and i is its index.
            if (leaf && overlap)
                collect(node.i);
            // A missed inner node holds its negated skip, so i = -4 jumps four nodes ahead, past
            // its whole subtree.
            i += (overlap || leaf) ? 1 : -node.i;
        }
    }
    else
    {
        for (int32_t p = 0; p < h.polyCount; ++p)
        {
            const NavPoly& poly = tile.polys[p];
            float pmin[3], pmax[3];
            // The box starts at the first vertex and is widened by the others, so a polygon needs
            // at least one.
            Copy3(pmin, &tile.verts[poly.verts[0] * 3]);
            Copy3(pmax, pmin);
            for (int j = 1; j < poly.vertCount; ++j)
            {
                const float* v = &tile.verts[poly.verts[j] * 3];
                for (int k = 0; k < 3; ++k)
                {
                    pmin[k] = v[k] < pmin[k] ? v[k] : pmin[k];
                    pmax[k] = v[k] > pmax[k] ? v[k] : pmax[k];
                }
            }
            // The comparisons include equality, so boxes that merely touch count as overlapping.
            if (qmin[0] <= pmax[0] && qmax[0] >= pmin[0] && qmin[1] <= pmax[1] && qmax[1] >= pmin[1] &&
                qmin[2] <= pmax[2] && qmax[2] >= pmin[2])
                collect(p);
        }
    }
    if (n > 0)
        callback.process(&tile, refs, polys, n);
}

// The box selects polygons but does not clip them, so the nearest point may lie outside it.
// nearest may be null when just the reference is wanted.
NavPolyRef dtNavMesh::findNearestPoly(const float* center, const float* halfExtents, float* nearest) const
{
    NearestQuery query(center);
    queryPolygons(center, halfExtents, query);
    if (nearest != nullptr)
        Copy3(nearest, query.m_Best.point);
    return query.m_Best.ref;
}
}  // namespace MoxelNav
