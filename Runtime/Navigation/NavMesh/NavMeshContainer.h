// dtNavMesh: the live navigation mesh. Tiles of every loaded data set are
// used in place; polygons are linked inside and across tile borders;
// off-mesh connections join distant points and attach as tiles come and
// go. Outside code holds references (salted, so they stay recognisably
// stale after removal) or slot indices, never pointers into the pools,
// which move when they grow. All memory comes from the allocation hooks.
#pragma once

#include "Runtime/Navigation/NavMesh/NavMeshTileFormat.h"
#include "Runtime/Navigation/NavMesh/NavMeshTypes.h"

namespace MoxelNav
{
struct NavMeshParams
{
    float tileSize;
    float walkableHeight;
    float walkableRadius;
    float walkableClimb;
    float cellSize;
};

// The container owns the blob and frees it on removal.
constexpr int NavTileFreeData = 1;
constexpr uint8_t kNavLinkNoSide = 255;

struct NavLink
{
    NavPolyRef target;
    int32_t next;
    // Between polygons, the owner's edge; with an off-mesh connection, in
    // either direction, the connection's endpoint index.
    uint8_t edge;
    uint8_t side;
    // The part of the edge the portal covers, in 1/255 from its first vertex.
    uint8_t bmin;
    uint8_t bmax;
};

struct dtMeshTile
{
    uint32_t surfaceId;
    uint32_t salt;
    NavMeshTileHeader* header;  // null: free slot
    int32_t* firstLinks;
    NavPoly* polys;
    float* verts;
    NavPolyDetail* detailMeshes;
    float* detailVerts;
    NavDetailTri* detailTris;
    NavBVNode* bvNodes;
    unsigned char* data;
    int32_t dataSize;
    int32_t flags;
    int32_t next;
};

struct NavOffMeshEndpoint
{
    float position[3];
    float snapped[3];
    int32_t tileX;
    int32_t tileY;
    uint8_t attached;
};

constexpr uint32_t kNavOffMeshBidirectional = 1;

struct NavOffMeshConnection
{
    NavOffMeshEndpoint endpoints[2];
    float radius;
    float costOverride;  // -1: the area's cost
    uint32_t directionFlags;
    uint32_t polyFlags;
    uint16_t area;
    uint16_t linkType;
    int32_t userId;
    int32_t firstLink;
    uint32_t salt;  // 16 bits used, never 0
    int32_t next;
};

struct NavOffMeshConnectionParams
{
    float startPos[3];
    float endPos[3];
    float radius;
    float costOverride;
    uint32_t directionFlags;
    uint32_t polyFlags;
    uint16_t area;
    uint16_t linkType;
    int32_t userId;
};

// The best candidate of a nearest-polygon search: one strictly nearer to
// the center replaces it; none leaves reference 0 at (0, 0, 0).
struct NavNearestCandidate
{
    NavPolyRef ref = 0;
    float point[3] = {0.0f, 0.0f, 0.0f};
    float distanceSq = 3.4028235e38f;

    void offer(NavPolyRef candidate, const float* candidatePoint, const float* center)
    {
        const float dx = candidatePoint[0] - center[0], dy = candidatePoint[1] - center[1],
                    dz = candidatePoint[2] - center[2];
        const float d = dx * dx + dy * dy + dz * dz;
        if (d < distanceSq)
        {
            distanceSq = d;
            ref = candidate;
            point[0] = candidatePoint[0];
            point[1] = candidatePoint[1];
            point[2] = candidatePoint[2];
        }
    }
};

// Receives the polygons a box query finds, at most 32 per call.
class dtQueryCallback
{
public:
    virtual ~dtQueryCallback() = default;
    virtual void process(const dtMeshTile* tile, const NavPolyRef* refs, const NavPoly* const* polys, int count) = 0;
};

// A slot array with a free list through the slots' next fields; doubles
// (from 4) through the realloc hook when the free list is empty.
template <class Slot> struct NavSlotPool
{
    int32_t freeHead = -1;
    int32_t capacity = 0;
    Slot* slots = nullptr;
};

// Whether two data sets' parameters agree (cell size is not compared).
bool ParamsMatch(const NavMeshParams& a, const NavMeshParams& b);

class dtNavMesh
{
public:
    static constexpr int kLookupSize = 1024;
    static constexpr int kMaxTilesPerCell = 32;

    // Through the alloc hook; null when it fails.
    static dtNavMesh* create();
    static void destroy(dtNavMesh* mesh);

    // Failure | InvalidParam for a tile or cell size not above 0 and for
    // negative or non-finite values.
    NavStatus init(const NavMeshParams& params);
    const NavMeshParams& params() const { return m_Params; }

    // The blob is used in place; it must stay alive and unmoved until the
    // tile is removed. A blob whose numbers are not sound is refused.
    NavStatus addTile(unsigned char* data, int size, int flags, uint32_t surfaceId, NavPolyRef* tileRef);
    // Without NavTileFreeData the blob goes back to the caller.
    NavStatus removeTile(NavPolyRef tileRef, unsigned char** data, int* size);

    const dtMeshTile* getTileAt(uint32_t surfaceId, int x, int y) const;
    NavPolyRef getTileRef(uint32_t surfaceId, int x, int y) const;
    int collectTilesAt(int x, int y, const dtMeshTile** tiles, int max) const;
    int collectNeighbourTiles(int x, int y, int side, const dtMeshTile** tiles, int max) const;
    const dtMeshTile* tileFromRef(NavPolyRef ref) const;
    // False (0, 0) for a non-finite position.
    bool tileCoordsOf(const float* position, int& x, int& y) const;
    NavPolyRef tileRefBase(const dtMeshTile* tile) const;
    int tileCount() const { return m_TileCount; }
    int tileCapacity() const { return m_Tiles.capacity; }
    const dtMeshTile* tileAtSlot(int slot) const { return &m_Tiles.slots[slot]; }

    NavStatus resolveRef(NavPolyRef ref, const dtMeshTile** tile, const NavPoly** poly) const;
    void resolveRefUnchecked(NavPolyRef ref, const dtMeshTile** tile, const NavPoly** poly) const;
    bool isValidRef(NavPolyRef ref) const;
    const NavLink* firstLinkOf(NavPolyRef ref) const;
    const NavLink* linkAt(int32_t index) const { return index < 0 ? nullptr : &m_Links.slots[index]; }
    uint32_t polyFlags(NavPolyRef ref) const;
    uint8_t polyArea(NavPolyRef ref) const;
    void polyFlagsAndArea(NavPolyRef ref, uint32_t* flags, uint8_t* area) const;
    // Vertex positions (3 floats each) and, per edge, up to maxPerEdge
    // ground neighbours (0 for empty entries); 0 for off-mesh or invalid.
    int polyVertsAndNeighbours(NavPolyRef ref, float* verts, NavPolyRef* neighbours, int maxPerEdge) const;

    NavStatus queryPolygons(const float* center, const float* halfExtents, dtQueryCallback& callback) const;
    // No filter: the polygon nearest center by its detail triangles.
    NavPolyRef findNearestPoly(const float* center, const float* halfExtents, float* nearest) const;

    NavPolyRef addOffMeshConnection(const NavOffMeshConnectionParams& params);
    NavStatus removeOffMeshConnection(NavPolyRef ref);
    const NavOffMeshConnection* offMeshConnectionFromRef(NavPolyRef ref) const;
    NavStatus offMeshConnectionEndpoints(NavPolyRef previous, NavPolyRef ref, float* start, float* end) const;
    NavStatus setOffMeshCostOverride(NavPolyRef ref, float cost);
    NavStatus setOffMeshFlags(NavPolyRef ref, uint32_t flags);
    NavStatus offMeshUserId(NavPolyRef ref, int32_t* userId) const;
    // Never 0; wraps.
    uint32_t changeCounter() const { return m_ChangeCounter; }

    void removeLinkTo(NavPolyRef owner, NavPolyRef target);

private:
    dtNavMesh() = default;
    ~dtNavMesh();

    static uint32_t LookupBucket(int x, int y);
    dtMeshTile* mutableTile(const dtMeshTile* tile) { return const_cast<dtMeshTile*>(tile); }
    int32_t takeLink();
    void releaseLink(int32_t index);
    void pushLink(int32_t& head, NavPolyRef target, uint8_t edge, uint8_t side, uint8_t bmin, uint8_t bmax);
    void unlinkFromList(int32_t& head, NavPolyRef target, uint8_t* edge);
    void linkInternalEdges(dtMeshTile& tile);
    void linkBorders(dtMeshTile& tile, const dtMeshTile* target, int side);
    void unlinkTile(dtMeshTile& tile);
    void queryTile(const dtMeshTile& tile, const float* qmin, const float* qmax, dtQueryCallback& callback) const;
    void attachOffMeshConnection(NavOffMeshConnection& connection, int32_t slot);
    void attachPendingConnections(const dtMeshTile& tile);
    void detachConnectionsOf(const dtMeshTile& tile);
    void bumpChangeCounter();
    NavOffMeshConnection* mutableOffMesh(NavPolyRef ref);

    int32_t* m_Lookup = nullptr;
    NavSlotPool<dtMeshTile> m_Tiles;
    int32_t m_TileCount = 0;
    NavSlotPool<NavLink> m_Links;
    NavSlotPool<NavOffMeshConnection> m_OffMesh;
    int32_t m_OffMeshInUse = -1;
    uint32_t m_ChangeCounter = 1;
    int32_t m_MinX = 0x7FFFFFFF, m_MinY = 0x7FFFFFFF;
    int32_t m_MaxX = -0x7FFFFFFF - 1, m_MaxY = -0x7FFFFFFF - 1;
    NavMeshParams m_Params = {};
};
}  // namespace MoxelNav
