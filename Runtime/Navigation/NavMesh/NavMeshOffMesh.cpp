// Off-mesh connections of the container: their pool, attaching endpoints
// to the nearest polygon within reach as tiles arrive, detaching them as
// tiles leave, and the connection's own settings.
#include <cmath>

#include "Runtime/Navigation/NavMesh/NavMeshContainer.h"
#include "Runtime/Navigation/NavMesh/NavMeshGeometry.h"
#include "Runtime/Navigation/NavMesh/NavSlotPool.h"

namespace MoxelNav
{
namespace
{
// Caps the pool at 65,536 connections.
constexpr int32_t kMaxOffMeshSlots = 0x10000;
constexpr int kMaxOffMeshArea = kNavAreaCount - 1;
}  // namespace

// Adding, removing or changing a connection comes through here. After a wrap the counter skips 0,
// so a bump never leaves it at 0.
void dtNavMesh::bumpChangeCounter()
{
    ++m_ChangeCounter;
    if (m_ChangeCounter == 0)
        m_ChangeCounter = 1;
}

NavOffMeshConnection* dtNavMesh::mutableOffMesh(NavPolyRef ref)
{
    return const_cast<NavOffMeshConnection*>(offMeshConnectionFromRef(ref));
}

// Returns null for a polygon reference, a slot outside the pool or a salt that no longer matches.
// The salt changes on removal, so a reference to a removed connection does not find the next user
// of its slot.
const NavOffMeshConnection* dtNavMesh::offMeshConnectionFromRef(NavPolyRef ref) const
{
    if (!IsOffMeshRef(ref))
        return nullptr;
    const uint32_t slot = RefPolyIndex(ref);
    if (slot >= static_cast<uint32_t>(m_OffMesh.capacity) || m_OffMesh.slots[slot].salt != RefSalt(ref))
        return nullptr;
    return &m_OffMesh.slots[slot];
}

// Returns 0 on failure. A connection whose ends find no polygon still gets a reference, and its
// ends can attach when a tile arrives.
NavPolyRef dtNavMesh::addOffMeshConnection(const NavOffMeshConnectionParams& params)
{
    if (m_TileCount == 0 || !IsFinite3(params.startPos) || !IsFinite3(params.endPos) || params.area > kMaxOffMeshArea)
        return 0;
    const int32_t slot = TakePoolSlot(m_OffMesh, kMaxOffMeshSlots, [](NavOffMeshConnection& fresh) {
        fresh.salt = 1;
        fresh.firstLink = -1;
    });
    if (slot < 0)
        return 0;
    NavOffMeshConnection& connection = m_OffMesh.slots[slot];
    // The slot is reset to defaults, but its salt must survive, or references to its earlier users
    // could match again.
    const uint32_t salt = connection.salt;
    connection = NavOffMeshConnection{};
    connection.salt = salt;
    connection.next = m_OffMeshInUse;
    m_OffMeshInUse = slot;
    Copy3(connection.endpoints[0].position, params.startPos);
    Copy3(connection.endpoints[1].position, params.endPos);
    connection.radius = params.radius;
    connection.costOverride = params.costOverride;
    connection.directionFlags = params.directionFlags;
    connection.polyFlags = params.polyFlags;
    connection.area = params.area;
    connection.linkType = params.linkType;
    connection.userId = params.userId;
    connection.firstLink = -1;
    // The cell of each end is kept so that attachPendingConnections can match it against arriving
    // tiles.
    for (NavOffMeshEndpoint& endpoint : connection.endpoints)
        tileCoordsOf(endpoint.position, endpoint.tileX, endpoint.tileY);
    attachOffMeshConnection(connection, slot);
    bumpChangeCounter();
    return MakeOffMeshRef(static_cast<uint32_t>(slot), salt);
}

// Tries each end that is not attached yet, so it can be called again when only one end found a
// polygon. An attached end is skipped and gets no second pair of links.
void dtNavMesh::attachOffMeshConnection(NavOffMeshConnection& connection, int32_t slot)
{
    const NavPolyRef self = MakeOffMeshRef(static_cast<uint32_t>(slot), connection.salt);
    const float reach[3] = {m_Params.walkableRadius, m_Params.walkableClimb, m_Params.walkableRadius};
    for (uint8_t e = 0; e < 2; ++e)
    {
        NavOffMeshEndpoint& endpoint = m_OffMesh.slots[slot].endpoints[e];
        if (endpoint.attached != 0)
            continue;
        float nearest[3];
        const NavPolyRef poly = findNearestPoly(endpoint.position, reach, nearest);
        if (poly == 0)
            continue;
        const float dx = nearest[0] - endpoint.position[0], dz = nearest[2] - endpoint.position[2];
        const dtMeshTile* tile;
        const NavPoly* polygon;
        // The two horizontal axes are judged together here. With a walkable radius of 0.5, a
        // nearest point 0.4 away in x and 0.4 in z is about 0.57 away and refused, though each
        // axis alone would pass.
        if (std::sqrt(dx * dx + dz * dz) > m_Params.walkableRadius ||
            std::fabs(nearest[1] - endpoint.position[1]) > m_Params.walkableClimb ||
            NavStatusFailed(resolveRef(poly, &tile, &polygon)))
            continue;
        Copy3(endpoint.snapped, nearest);
        // The pool of links may move; the connection slot does not.
        pushLink(m_OffMesh.slots[slot].firstLink, poly, e, kNavLinkNoSide, 0, 0);
        // The connection links to both polygons, but a polygon links back only where travel may
        // begin: at end 0, and at end 1 if the connection is bidirectional. The link's edge field
        // carries the index of the end.
        if (e == 0 || (connection.directionFlags & kNavOffMeshBidirectional) != 0)
            pushLink(mutableTile(tile)->firstLinks[RefPolyIndex(poly)], self, e, kNavLinkNoSide, 0, 0);
        endpoint.attached = 1;
    }
}

void dtNavMesh::attachPendingConnections(const dtMeshTile& tile)
{
    for (int32_t slot = m_OffMeshInUse; slot >= 0; slot = m_OffMesh.slots[slot].next)
    {
        NavOffMeshConnection& connection = m_OffMesh.slots[slot];
        for (const NavOffMeshEndpoint& endpoint : connection.endpoints)
        {
            if (endpoint.attached == 0 && endpoint.tileX == tile.header->x && endpoint.tileY == tile.header->y)
            {
                // One call handles both ends, so the loop over the ends stops here.
                attachOffMeshConnection(connection, slot);
                break;
            }
        }
    }
}

// After the tile's polygons were unlinked, which detached every endpoint
// whose polygon linked back: the endpoints left are one-way ends whose
// links still target this tile's polygons. Endpoints on other surfaces'
// tiles in the same cell stay attached.
void dtNavMesh::detachConnectionsOf(const dtMeshTile& tile)
{
    const NavPolyRef base = tileRefBase(&tile);
    // The low 20 bits select the polygon within a tile. With them cleared, a target equals the
    // tile's base exactly when it belongs to that tile.
    constexpr NavPolyRef kTileBits = ~NavPolyRef{0xFFFFF};
    for (int32_t slot = m_OffMeshInUse; slot >= 0; slot = m_OffMesh.slots[slot].next)
    {
        NavOffMeshConnection& connection = m_OffMesh.slots[slot];
        // at points to the field that holds the current index, either firstLink or the next of the
        // link before. Removing a link is then one write, with no special case for the head.
        for (int32_t* at = &connection.firstLink; *at >= 0;)
        {
            const int32_t index = *at;
            const NavLink& link = m_Links.slots[index];
            if (IsOffMeshRef(link.target) || (link.target & kTileBits) != base)
            {
                at = &m_Links.slots[index].next;
                continue;
            }
            // Clearing the mark lets attachPendingConnections try this end again when a tile
            // arrives in its cell.
            if (link.edge < 2)
                connection.endpoints[link.edge].attached = 0;
            *at = link.next;
            // The link is cut out of the list before its slot is released, while its next field is
            // still valid.
            releaseLink(index);
        }
    }
}

// Takes the links out on both sides, unhooks the slot from the in-use list, and only then changes
// the salt and frees the slot. References handed out earlier stop resolving from then on.
NavStatus dtNavMesh::removeOffMeshConnection(NavPolyRef ref)
{
    NavOffMeshConnection* connection = mutableOffMesh(ref);
    if (connection == nullptr)
        return NavStatusFailure | NavStatusInvalidParam;
    const int32_t slot = static_cast<int32_t>(RefPolyIndex(ref));
    for (int32_t l = connection->firstLink; l >= 0;)
    {
        const NavPolyRef target = m_Links.slots[l].target;
        // Read before releaseLink, because the slot no longer belongs to this list afterwards.
        const int32_t next = m_Links.slots[l].next;
        removeLinkTo(target, ref);
        releaseLink(l);
        l = next;
    }
    connection->firstLink = -1;
    for (int32_t* at = &m_OffMeshInUse; *at >= 0; at = &m_OffMesh.slots[*at].next)
    {
        // Singly linked, so the walk from the head finds the field that refers to this slot and
        // points it at the successor.
        if (*at == slot)
        {
            *at = connection->next;
            break;
        }
    }
    connection->salt = NextSalt(connection->salt);
    ReleasePoolSlot(m_OffMesh, slot);
    bumpChangeCounter();
    return NavStatusSuccess;
}

// Orders the ends by travel direction: start is the end attached to previous, end the opposite
// one. These are the positions given when the connection was added, not the snapped ones. If
// previous is not linked to the connection, it returns a plain failure and leaves both outputs
// untouched.
NavStatus dtNavMesh::offMeshConnectionEndpoints(NavPolyRef previous, NavPolyRef ref, float* start, float* end) const
{
    const NavOffMeshConnection* connection = offMeshConnectionFromRef(ref);
    if (connection == nullptr)
        return NavStatusFailure | NavStatusInvalidParam;
    for (const NavLink* link = linkAt(connection->firstLink); link != nullptr; link = linkAt(link->next))
    {
        if (link->target != previous)
            continue;
        // The edge field is the index of the end. Arriving from the polygon at end 1 gives from =
        // 1, so start is endpoint 1 and end is endpoint 0.
        const int from = link->edge == 0 ? 0 : 1;
        Copy3(start, connection->endpoints[from].position);
        Copy3(end, connection->endpoints[1 - from].position);
        return NavStatusSuccess;
    }
    return NavStatusFailure;
}

NavStatus dtNavMesh::setOffMeshCostOverride(NavPolyRef ref, float cost)
{
    NavOffMeshConnection* connection = mutableOffMesh(ref);
    if (connection == nullptr)
        return NavStatusFailure | NavStatusInvalidParam;
    // Negative values and NaN are stored as -1, while 0 is kept as a cost of its own.
    connection->costOverride = cost >= 0.0f ? cost : -1.0f;
    bumpChangeCounter();
    return NavStatusSuccess;
}

NavStatus dtNavMesh::setOffMeshFlags(NavPolyRef ref, uint32_t flags)
{
    NavOffMeshConnection* connection = mutableOffMesh(ref);
    if (connection == nullptr)
        return NavStatusFailure | NavStatusInvalidParam;
    // Replaces the whole set of flags, so a caller that wants to change one bit has to pass the
    // others too.
    connection->polyFlags = flags;
    bumpChangeCounter();
    return NavStatusSuccess;
}

// userId is written only on success.
NavStatus dtNavMesh::offMeshUserId(NavPolyRef ref, int32_t* userId) const
{
    const NavOffMeshConnection* connection = offMeshConnectionFromRef(ref);
    if (connection == nullptr)
        return NavStatusFailure | NavStatusInvalidParam;
    *userId = connection->userId;
    return NavStatusSuccess;
}
}  // namespace MoxelNav
