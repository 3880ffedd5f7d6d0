// The query object, nearest polygons and projections, portals, the sliced
// A* search and the funnel (string pulling) over a polygon corridor.
#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <new>

#include "Runtime/Core/Assert.h"
#include "Runtime/Navigation/NavMesh/NavMeshGeometry.h"

namespace MoxelNav
{
namespace
{
// Shrinks the straight distance to the goal a little, so 10 units are estimated as 9.99. With area
// costs of 1 or more, rounding then does not lift the estimate above the real remaining cost.
constexpr float kHeuristicScale = 0.999f;
// Turns the byte range of a link (bmin, bmax) into fractions of an edge. The product for 255 may
// round past 1, so portalOf clamps it.
constexpr float kInverse255 = 0.003921569f;
// Compared with squared distances: points closer than 2^-14, about 0.00006 units, count as one.
constexpr float kSamePointSq = 3.7252903e-9f;  // 2^-28

bool SamePoint(const float* a, const float* b) { return DistanceSq3(a, b) < kSamePointSq; }

// Twice the signed area of a, b, c on the xz plane; heights play no part. With a at the origin and
// b at x 0, z 1, a point c at x 1, z 1 gives 1 and at x -1, z 1 gives -1. The funnel tests in
// buildStraightPath depend on this sign: positive lies towards the right side.
float TriArea2D(const float* a, const float* b, const float* c)
{
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}

// Detail triangles number the polygon's own corners first and its extra vertices after them. With
// vertCount 4 and vertBase 10, index 3 is the polygon's last corner and index 5 is detail vertex
// 11.
const float* DetailVertex(const dtMeshTile& tile, const NavPoly& poly, const NavPolyDetail& detail, int index)
{
    return index < poly.vertCount ? &tile.verts[poly.verts[index] * 3]
                                  : &tile.detailVerts[(detail.vertBase + index - poly.vertCount) * 3];
}
}  // namespace

// The query's nearest-polygon callback: polygons passing the filter, by
// the 3D distance to their projection of the center.
class dtNavMeshQuery::NearestQuery : public dtQueryCallback
{
public:
    // Keeps references and the raw center pointer, so the query, filter and center must outlive
    // the walk; findNearestPoly holds them for the whole call.
    NearestQuery(const dtNavMeshQuery& query, const dtQueryFilter& filter, const float* center)
        : m_Query(query), m_Filter(filter), m_Center(center)
    {}

    // Called with batches of polygons. Filtering on the flags comes first because the projection
    // is the costly part, and a polygon that cannot be projected is left out instead of failing
    // the walk.
    void process(const dtMeshTile*, const NavPolyRef* refs, const NavPoly* const* polys, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            if (!m_Filter.passes(polys[i]->flags))
                continue;
            float projected[3];
            if (NavStatusSucceeded(m_Query.projectToPoly(refs[i], m_Center, projected)))
                m_Best.offer(refs[i], projected, m_Center);
        }
    }

    NavNearestCandidate m_Best;

private:
    const dtNavMeshQuery& m_Query;
    const dtQueryFilter& m_Filter;
    const float* m_Center;
};

// With each area at 1 the cost of a path is its length, unless an off-mesh connection brings its
// own cost. An includeMask of 0 passes nothing.
dtQueryFilter MakeUniformQueryFilter(uint32_t includeMask)
{
    dtQueryFilter filter{};
    for (float& cost : filter.areaCost)
        cost = 1.0f;
    filter.includeMask = includeMask;
    return filter;
}

// The object is built in place in memory from NavAlloc, so it must go back through destroy and not
// through delete.
dtNavMeshQuery* dtNavMeshQuery::create(const dtNavMesh* mesh, int maxNodes)
{
    void* memory = NavAlloc(sizeof(dtNavMeshQuery));
    if (memory == nullptr)
        return nullptr;
    auto* query = new (memory) dtNavMeshQuery();
    if (NavStatusFailed(query->init(mesh, maxNodes)))
    {
        // init may have stopped halfway; destroy runs the destructor, which releases whatever was
        // set up before the failure.
        destroy(query);
        return nullptr;
    }
    return query;
}

void dtNavMeshQuery::destroy(dtNavMeshQuery* query)
{
    if (query == nullptr)
        return;
    query->~dtNavMeshQuery();
    NavFree(query);
}

// Also runs after a failed init, when m_Pool or m_Open may not have been initialized yet.
dtNavMeshQuery::~dtNavMeshQuery()
{
    m_SmallPool.release();
    m_Pool.release();
    m_Open.release();
}

NavStatus dtNavMeshQuery::init(const dtNavMesh* mesh, int maxNodes)
{
    MOXEL_ASSERT(mesh != nullptr);
    m_Mesh = mesh;
    NavStatus status = m_SmallPool.init(kSmallPoolNodes, kSmallPoolBuckets);
    if (NavStatusFailed(status))
        return status;
    // With no path nodes asked for, m_Pool and m_Open stay uninitialized and beginPathSearch
    // refuses on maxNodes() being 0. Bucket counts are a power of two: 1000 nodes give 250,
    // rounded up to 256, and 3 nodes give 1.
    if (maxNodes > 0)
    {
        // A quarter of the nodes, at most 2^29, so the power of two fits an int.
        const unsigned buckets = std::bit_ceil(static_cast<unsigned>(std::max(maxNodes / 4, 1)));
        status = m_Pool.init(maxNodes, static_cast<int>(buckets));
        if (NavStatusFailed(status))
            return status;
        // As large as the node pool, which is enough because relaxLink pushes a node only while it
        // is not marked open, so a node is queued once at most.
        status = m_Open.init(maxNodes);
        if (NavStatusFailed(status))
            return status;
    }
    resetSearch();
    return NavStatusSuccess;
}

void dtNavMeshQuery::resetSearch()
{
    m_Search = SearchState{};
    // A zeroed state alone would not count as failed. With this status the step, end and copy
    // calls made before beginPathSearch, or after a finished copy, return failure instead of
    // reading null nodes.
    m_Search.status = NavStatusFailure;
}

// Both outputs are optional and are written whatever the status is. The callback returns nothing
// to the walk, so the status does not tell whether a polygon was found; look at the ref for that.
NavStatus dtNavMeshQuery::findNearestPoly(const float* center, const float* halfExtents, const dtQueryFilter& filter,
                                          NavPolyRef* ref, float* nearest) const
{
    MOXEL_ASSERT(m_Mesh != nullptr && center != nullptr && halfExtents != nullptr);
    NearestQuery query(*this, filter, center);
    const NavStatus status = m_Mesh->queryPolygons(center, halfExtents, query);
    if (ref != nullptr)
        *ref = query.m_Best.ref;
    if (nearest != nullptr)
        Copy3(nearest, query.m_Best.point);
    return status;
}

// A connection has no surface to project onto, so the result is the nearer of its two snapped
// endpoints and never a point between them. On equal distances the second endpoint wins.
NavStatus dtNavMeshQuery::offMeshPoint(NavPolyRef ref, const float* position, float* projected) const
{
    const NavOffMeshConnection* connection = m_Mesh->offMeshConnectionFromRef(ref);
    if (connection == nullptr)
        return NavStatusFailure;
    const float* a = connection->endpoints[0].snapped;
    const float* b = connection->endpoints[1].snapped;
    Copy3(projected, DistanceSq3(position, a) < DistanceSq3(position, b) ? a : b);
    return NavStatusSuccess;
}

// Shared body of projectToPoly and clampToPolyBoundary. A position inside the polygon on the xz
// plane is kept, one outside moves to the closest edge. withHeight then replaces the y with that
// of the detail surface; it has no effect on off-mesh refs, which return early with the endpoint's
// own height.
NavStatus dtNavMeshQuery::projectOntoGround(NavPolyRef ref, const float* position, float* projected,
                                            bool withHeight) const
{
    MOXEL_ASSERT(m_Mesh != nullptr && position != nullptr && projected != nullptr);
    if (IsOffMeshRef(ref))
        return offMeshPoint(ref, position, projected);
    const dtMeshTile* tile;
    const NavPoly* poly;
    if (NavStatusFailed(m_Mesh->resolveRef(ref, &tile, &poly)))
        return NavStatusFailure | NavStatusInvalidParam;
    const int n = poly->vertCount;
    // The tile reader admits only polygons of 3 to kNavMaxPolyVerts corners.
    MOXEL_ASSERT(n >= 3 && n <= kNavMaxPolyVerts);
    // The corners are gathered into one run because the polygon stores indices into the tile's
    // vertices. distances and t are per edge, edge i running from corner i to corner i + 1.
    float verts[kNavMaxPolyVerts * 3] = {}, distances[kNavMaxPolyVerts], t[kNavMaxPolyVerts];
    for (int i = 0; i < n; ++i)
        Copy3(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    if (PolygonEdgeDistances2D(position, verts, n, distances, t))
        Copy3(projected, position);
    else
    {
        int nearest = 0;
        for (int j = 1; j < n; ++j)
        {
            if (distances[j] < distances[nearest])
                nearest = j;
        }
        // The modulo closes the polygon: in a quad, edge 3 runs from corner 3 back to corner 0.
        // The y is interpolated along the edge as well.
        Lerp3(projected, &verts[nearest * 3], &verts[((nearest + 1) % n) * 3], t[nearest]);
    }
    // The status can be ignored because the ref was resolved above. Passing projected both as
    // input and as output works because polyHeightAt writes the height only after its last read of
    // the position.
    if (withHeight)
        polyHeightAt(ref, projected, &projected[1]);
    return NavStatusSuccess;
}

NavStatus dtNavMeshQuery::projectToPoly(NavPolyRef ref, const float* position, float* projected) const
{
    return projectOntoGround(ref, position, projected, true);
}

// Skips the detail triangles, so a position inside the polygon keeps its own y. relaxLink uses
// this cheaper form for its heuristic.
NavStatus dtNavMeshQuery::clampToPolyBoundary(NavPolyRef ref, const float* position, float* clamped) const
{
    return projectOntoGround(ref, position, clamped, false);
}

// On ground polygons the first detail triangle that covers the position on the xz plane decides
// the height; if none does, the closest triangle edge does. On connections the height is blended
// between the endpoints.
NavStatus dtNavMeshQuery::polyHeightAt(NavPolyRef ref, const float* position, float* height) const
{
    MOXEL_ASSERT(m_Mesh != nullptr && position != nullptr && height != nullptr);
    if (IsOffMeshRef(ref))
    {
        const NavOffMeshConnection* connection = m_Mesh->offMeshConnectionFromRef(ref);
        if (connection == nullptr)
            return NavStatusFailure | NavStatusInvalidParam;
        const float* a = connection->endpoints[0].snapped;
        const float* b = connection->endpoints[1].snapped;
        // Blends by the share of the two distances: heights 2 and 6 with distances 1 and 3 give 2
        // + 1/4 * 4 = 3. When both distances are 0 the endpoints coincide, and the test avoids
        // dividing by zero.
        const float d0 = Distance3(position, a), d1 = Distance3(position, b);
        *height = d0 + d1 > 0.0f ? a[1] + d0 / (d0 + d1) * (b[1] - a[1]) : a[1];
        return NavStatusSuccess;
    }
    const dtMeshTile* tile;
    const NavPoly* poly;
    if (NavStatusFailed(m_Mesh->resolveRef(ref, &tile, &poly)))
        return NavStatusFailure | NavStatusInvalidParam;
    const NavPolyDetail& detail = tile->detailMeshes[RefPolyIndex(ref)];
    // Success with the largest float as the height marks a polygon without detail triangles, so a
    // caller has to check the value and not only the status.
    if (detail.triCount == 0)
    {
        *height = std::numeric_limits<float>::max();
        return NavStatusSuccess;
    }
    for (int t = 0; t < detail.triCount; ++t)
    {
        const NavDetailTri& tri = tile->detailTris[detail.triBase + t];
        float h;
        if (HeightOnTriangle(position, DetailVertex(*tile, *poly, detail, tri.v[0]),
                             DetailVertex(*tile, *poly, detail, tri.v[1]), DetailVertex(*tile, *poly, detail, tri.v[2]),
                             h))
        {
            *height = h;
            return NavStatusSuccess;
        }
    }
    // Reached when no triangle covers the position, for example just outside the rim after
    // rounding. The closest edge of the detail triangles, measured on the xz plane, supplies the
    // height.
    float best = std::numeric_limits<float>::max();
    float bestHeight = position[1];
    for (int t = 0; t < detail.triCount; ++t)
    {
        const NavDetailTri& tri = tile->detailTris[detail.triBase + t];
        for (int k = 0; k < 3; ++k)
        {
            const float* a = DetailVertex(*tile, *poly, detail, tri.v[k]);
            const float* b = DetailVertex(*tile, *poly, detail, tri.v[(k + 1) % 3]);
            float s;
            const float d = SegmentDistanceSq2D(position, a, b, s);
            if (d < best)
            {
                best = d;
                bestHeight = a[1] + s * (b[1] - a[1]);
            }
        }
    }
    *height = bestHeight;
    return NavStatusSuccess;
}

// Both refs are resolved before any link is read; the result for the target only proves that it is
// still valid. Off-mesh refs have no tile or polygon, hence the two nulls.
NavStatus dtNavMeshQuery::portalBetween(NavPolyRef from, NavPolyRef to, float* left, float* right) const
{
    if (IsOffMeshRef(from) || IsOffMeshRef(to))
        return portalOf(from, nullptr, nullptr, to, left, right);
    const dtMeshTile* tile;
    const NavPoly* poly;
    const dtMeshTile* toTile;
    const NavPoly* toPoly;
    if (NavStatusFailed(m_Mesh->resolveRef(from, &tile, &poly)) ||
        NavStatusFailed(m_Mesh->resolveRef(to, &toTile, &toPoly)))
        return NavStatusFailure | NavStatusInvalidParam;
    return portalOf(from, tile, poly, to, left, right);
}

NavStatus dtNavMeshQuery::portalOf(NavPolyRef from, const dtMeshTile* tile, const NavPoly* poly, NavPolyRef to,
                                   float* left, float* right) const
{
    const NavLink* link =
        tile != nullptr ? m_Mesh->linkAt(tile->firstLinks[RefPolyIndex(from)]) : m_Mesh->firstLinkOf(from);
    // Stops at the first link to the target; running off the end of the list leaves link null,
    // which both branches below turn into a failure.
    while (link != nullptr && link->target != to)
        link = m_Mesh->linkAt(link->next);
    if (IsOffMeshRef(from) || IsOffMeshRef(to))
    {
        if (link == nullptr)
            return NavStatusFailure;
        const NavOffMeshConnection* connection = m_Mesh->offMeshConnectionFromRef(IsOffMeshRef(from) ? from : to);
        // On links of a connection, edge holds the endpoint, 0 or 1, so larger values would index
        // past endpoints. The portal then shrinks to that single point, which forces a path
        // through it exactly.
        if (connection == nullptr || link->edge > 1)
            return NavStatusFailure;
        Copy3(left, connection->endpoints[link->edge].snapped);
        Copy3(right, connection->endpoints[link->edge].snapped);
        return NavStatusSuccess;
    }
    if (link == nullptr || link->edge >= poly->vertCount)
        return NavStatusFailure | NavStatusInvalidParam;
    const float* a = &tile->verts[poly->verts[link->edge] * 3];
    const float* b = &tile->verts[poly->verts[(link->edge + 1) % poly->vertCount] * 3];
    // When the link spans the whole edge the corners are copied as they are, so no rounding from
    // an interpolation creeps in.
    if (link->side == kNavLinkNoSide || (link->bmin == 0 && link->bmax == 255))
    {
        Copy3(left, a);
        Copy3(right, b);
        return NavStatusSuccess;
    }
    // The neighbour touches only part of the edge. A link with bmin 51 and bmax 204 gives a portal
    // from 0.2 to 0.8 of the way from a to b.
    const float tmin = std::fmax(link->bmin * kInverse255, 0.0f);
    const float tmax = std::fmin(link->bmax * kInverse255, 1.0f);
    Lerp3(left, a, b, tmin);
    Lerp3(right, a, b, tmax);
    return NavStatusSuccess;
}

// A connection that is gone reports no flags, which no filter lets through. Polygons are resolved
// without checks, so this may be called only with targets taken from live links.
uint32_t dtNavMeshQuery::linkTargetFlags(NavPolyRef target) const
{
    if (IsOffMeshRef(target))
    {
        const NavOffMeshConnection* connection = m_Mesh->offMeshConnectionFromRef(target);
        return connection != nullptr ? connection->polyFlags : 0;
    }
    const dtMeshTile* tile;
    const NavPoly* poly;
    m_Mesh->resolveRefUnchecked(target, &tile, &poly);
    return poly->flags;
}

// A cost per unit of length, which relaxLink multiplies by distances. An override of exactly -1
// means that the connection has none and pays for its area like a polygon. The mask works as an
// index bound as long as kNavAreaCount is a power of two.
float dtNavMeshQuery::polyCost(const dtQueryFilter& filter, NavPolyRef ref) const
{
    if (IsOffMeshRef(ref))
    {
        const NavOffMeshConnection* connection = m_Mesh->offMeshConnectionFromRef(ref);
        if (connection != nullptr && connection->costOverride != -1.0f)
            return connection->costOverride;
    }
    return filter.areaCost[m_Mesh->polyArea(ref) & (kNavAreaCount - 1)];
}

NavStatus dtNavMeshQuery::beginPathSearch(NavPolyRef startRef, NavPolyRef endRef, const float* startPos,
                                          const float* endPos, const dtQueryFilter& filter)
{
    MOXEL_ASSERT(m_Mesh != nullptr && startPos != nullptr && endPos != nullptr);
    // Done before any check, so that a refused request leaves a failed search behind and not the
    // previous one.
    resetSearch();
    m_Search.startRef = startRef;
    m_Search.endRef = endRef;
    Copy3(m_Search.startPos, startPos);
    Copy3(m_Search.endPos, endPos);
    // Only the address is kept, so the caller's filter has to stay alive and unchanged until the
    // last stepPathSearch.
    m_Search.filter = &filter;
    if (startRef == 0 || endRef == 0 || !m_Mesh->isValidRef(startRef) || !m_Mesh->isValidRef(endRef) ||
        !IsFinite3(startPos) || !IsFinite3(endPos) || m_Pool.maxNodes() == 0)
        return NavStatusFailure | NavStatusInvalidParam;
    // Only the start is tested here. An end polygon that the filter rejects is never entered by
    // relaxLink, and the search then finishes with a partial path.
    if (!filter.passes(m_Mesh->polyFlags(startRef)))
        return NavStatusFailure;
    // Needs no nodes. The end and copy calls recognize this case by the equal refs and deliver a
    // path of one polygon.
    if (startRef == endRef)
    {
        m_Search.status = NavStatusSuccess;
        return m_Search.status;
    }
    m_Pool.clear();
    m_Open.clear();
    float projected[3];
    projectToPoly(startRef, endPos, projected);
    const float h = kHeuristicScale * Distance3(endPos, projected);
    NavNode* start = m_Pool.getNode(startRef);
    Copy3(start->position, startPos);
    start->cost = 0.0f;
    start->total = h;
    start->state = kNavNodeOpen;
    m_Open.push(start);
    // The start counts as the best node from the outset, so a search that gets nowhere still ends
    // with a path holding the start polygon.
    m_Search.lastBestNode = start;
    m_Search.lastBestHeuristic = h;
    m_Search.status = NavStatusInProgress;
    return m_Search.status;
}

// Runs at most maxIterations expansions and may be called again while the status is in progress;
// nodes, queue and m_Search carry the state from call to call. When it returns before the loop,
// iterationsDone keeps the caller's value.
NavStatus dtNavMeshQuery::stepPathSearch(int maxIterations, int* iterationsDone)
{
    if (!NavStatusInProgressNow(m_Search.status))
        return m_Search.status;
    // The mesh may have changed since the previous slice, so both refs are checked again on each
    // call.
    if (!m_Mesh->isValidRef(m_Search.startRef) || !m_Mesh->isValidRef(m_Search.endRef))
    {
        m_Search.status = NavStatusFailure;
        return m_Search.status;
    }
    int done = 0;
    while (!m_Open.empty() && done < maxIterations)
    {
        NavNode* best = m_Open.pop();
        best->state = (best->state & ~kNavNodeOpen) | kNavNodeClosed;
        ++done;
        // The goal ends the search when it is popped, not when it is first reached, because a
        // cheaper way to it may still turn up while it waits in the queue. Detail bits such as
        // NavStatusOutOfNodes are carried over.
        if (best->ref == m_Search.endRef)
        {
            m_Search.lastBestNode = best;
            m_Search.status = NavStatusSuccess | (m_Search.status & NavStatusDetailMask);
            if (iterationsDone != nullptr)
                *iterationsDone = done;
            return m_Search.status;
        }
        // The polygon may have been removed between the slice that queued it and this one. The
        // unchecked resolve below relies on this test.
        if (!m_Mesh->isValidRef(best->ref))
        {
            m_Search.status = NavStatusFailure;
            if (iterationsDone != nullptr)
                *iterationsDone = done;
            return m_Search.status;
        }
        // Lets relaxLink skip the step straight back to where the path came from. The start node
        // has no parent and gives 0.
        const NavNode* parent = m_Pool.parentOf(best);
        const NavPolyRef parentRef = parent != nullptr ? parent->ref : 0;
        // The node's polygon is valid, and links only ever reach live
        // polygons and connections, so the relaxation resolves nothing again.
        const dtMeshTile* tile = nullptr;
        const NavPoly* poly = nullptr;
        if (!IsOffMeshRef(best->ref))
            m_Mesh->resolveRefUnchecked(best->ref, &tile, &poly);
        const float cost = polyCost(*m_Search.filter, best->ref);
        for (const NavLink* link = m_Mesh->firstLinkOf(best->ref); link != nullptr; link = m_Mesh->linkAt(link->next))
            relaxLink(best, tile, poly, cost, parentRef, link->target);
    }
    // Nothing is left to expand and the goal was not popped. This still counts as success;
    // endPathSearch finds out that the best node is not the goal and marks the result partial.
    if (m_Open.empty())
        m_Search.status = NavStatusSuccess | (m_Search.status & NavStatusDetailMask);
    if (iterationsDone != nullptr)
        *iterationsDone = done;
    return m_Search.status;
}

// Offers one neighbour a path through current. A new neighbour gets its position on the shared
// portal; after that cost, heuristic and total decide whether it is queued, moved up in the queue,
// reopened or left as it was.
void dtNavMeshQuery::relaxLink(NavNode* current, const dtMeshTile* tile, const NavPoly* poly, float currentCost,
                               NavPolyRef parentRef, NavPolyRef target)
{
    const dtQueryFilter& filter = *m_Search.filter;
    if (target == 0 || target == parentRef || !filter.passes(linkTargetFlags(target)))
        return;
    NavNode* node = m_Pool.getNode(target);
    // A full pool does not stop the search. It goes on with the nodes it has, and the bit reaches
    // the caller with the final status.
    if (node == nullptr)
    {
        m_Search.status |= NavStatusOutOfNodes;
        return;
    }
    // The position is chosen on the first visit only and stays when a cheaper way is found later.
    if ((node->state & (kNavNodeOpen | kNavNodeClosed)) == 0)
    {
        float left[3], right[3];
        if (NavStatusFailed(portalOf(current->ref, tile, poly, target, left, right)))
            return;
        const float span[3] = {right[0] - left[0], right[1] - left[1], right[2] - left[2]};
        const float spanSq = Dot3(span, span);
        // Portals of 0.01 units or less, among them the single points of connections, would divide
        // by almost nothing, so their left end is used directly.
        if (spanSq > 1e-4f)
        {
            const float offset[3] = {current->position[0] - left[0], current->position[1] - left[1],
                                     current->position[2] - left[2]};
            float s = Dot3(offset, span) / spanSq;
            // Keeps the crossing 5 percent away from both ends of the portal. On a portal 10 units
            // long, a closest point 0.2 units from the left gives 0.02, raised to 0.05, so the
            // node sits 0.5 units in.
            s = s < 0.05f ? 0.05f : (s > 0.95f ? 0.95f : s);
            Lerp3(node->position, left, right, s);
        }
        else
            Copy3(node->position, left);
    }
    // Walking to the portal is charged at the rate of the polygon being left. From cost 10, a
    // portal 4 units away at rate 2 gives 18; if the target is the goal and the end lies 3 units
    // further at rate 1, the result is 21.
    float cost = current->cost + Distance3(node->position, current->position) * currentCost;
    const bool isEnd = target == m_Search.endRef;
    if (isEnd)
        cost += Distance3(m_Search.endPos, node->position) * polyCost(filter, target);
    // A node reached before had its heuristic measured then, and the best
    // heuristic can only have fallen since; with its old heuristic a cost
    // no lower than its old one cannot give a lower total, so nothing
    // below could change.
    if ((node->state & (kNavNodeOpen | kNavNodeClosed)) != 0 && cost >= node->cost)
        return;
    float heuristic = 0.0f;
    if (!isEnd)
    {
        float clamped[3];
        if (NavStatusFailed(clampToPolyBoundary(target, m_Search.endPos, clamped)))
            return;
        heuristic = kHeuristicScale * Distance3(m_Search.endPos, clamped);
    }
    // Remembers the node closest to the goal, which is where endPathSearch ends the path when the
    // goal is not reached.
    if (heuristic < m_Search.lastBestHeuristic)
    {
        m_Search.lastBestHeuristic = heuristic;
        m_Search.lastBestNode = node;
    }
    const float total = cost + heuristic;
    if ((node->state & kNavNodeOpen) != 0 && total >= node->total)
        return;
    if ((node->state & kNavNodeClosed) != 0 && total >= node->total)
        return;
    node->ref = target;
    NavNodePool::setParent(node, m_Pool.nodeIndex(current));
    // A closed node that became cheaper is opened again, so its neighbours will be offered the
    // lower cost too.
    node->state &= ~kNavNodeClosed;
    node->cost = cost;
    node->total = total;
    // The node is already in the queue and its total has fallen; modify moves it to its new place,
    // where a push would enter it twice.
    if ((node->state & kNavNodeOpen) != 0)
        m_Open.modify(node);
    else
    {
        node->state |= kNavNodeOpen;
        m_Open.push(node);
    }
}

// Nodes point from the end to the start, so the parents are turned round in place to be read
// forwards. For start A, then B, then C as last, C loses its parent, B gets C and A gets B, and
// resultHead becomes A. The links no longer describe the search afterwards, so this is done once,
// when stepping is over.
int dtNavMeshQuery::reverseChainFrom(NavNode* last)
{
    int previous = -1;
    int count = 0;
    for (NavNode* node = last; node != nullptr;)
    {
        NavNode* next = m_Pool.parentOf(node);
        NavNodePool::setParent(node, previous);
        previous = m_Pool.nodeIndex(node);
        node = next;
        ++count;
    }
    m_Search.resultHead = m_Pool.nodeAt(previous);
    return count;
}

// Must come between the last step and copyPathSearchResult, since it sets resultHead. It also
// accepts a search still in progress and then ends the path at the best node so far.
NavStatus dtNavMeshQuery::endPathSearch(int* polyCount)
{
    *polyCount = 0;
    if (NavStatusFailed(m_Search.status))
    {
        resetSearch();
        return NavStatusFailure;
    }
    const NavStatus details = m_Search.status & NavStatusDetailMask;
    if (m_Search.startRef == m_Search.endRef)
    {
        *polyCount = 1;
        return NavStatusSuccess | details;
    }
    if (m_Search.lastBestNode == nullptr)
    {
        resetSearch();
        return NavStatusFailure;
    }
    // Stored in the search's status and not only returned, so that copyPathSearchResult reports it
    // as well.
    if (m_Search.lastBestNode->ref != m_Search.endRef)
        m_Search.status |= NavStatusPartialResult;
    *polyCount = reverseChainFrom(m_Search.lastBestNode);
    return NavStatusSuccess | (m_Search.status & NavStatusDetailMask);
}

NavStatus dtNavMeshQuery::endPathSearchPartial(const NavPolyRef* existing, int existingCount, int* polyCount)
{
    *polyCount = 0;
    if (existing == nullptr || existingCount <= 0)
        return NavStatusFailure;
    if (NavStatusFailed(m_Search.status))
    {
        resetSearch();
        return NavStatusFailure;
    }
    const NavStatus details = m_Search.status & NavStatusDetailMask;
    if (m_Search.startRef == m_Search.endRef)
    {
        *polyCount = 1;
        return NavStatusSuccess | details;
    }
    // Looks from the far end of the existing corridor for a polygon the search has a node for.
    // With corridor A, B, C, D and nodes for A to C, the path runs from the start to C.
    for (int i = existingCount - 1; i >= 0; --i)
    {
        NavNode* node = m_Pool.findNode(existing[i]);
        if (node != nullptr)
        {
            *polyCount = reverseChainFrom(node);
            return NavStatusSuccess | details;
        }
    }
    return NavStatusFailure;
}

NavStatus dtNavMeshQuery::copyPathSearchResult(NavPolyRef* path, int* count, int max)
{
    MOXEL_ASSERT(count != nullptr && max >= 0 && (path != nullptr || max == 0));
    *count = 0;
    if (NavStatusFailed(m_Search.status))
    {
        resetSearch();
        return NavStatusFailure;
    }
    NavStatus details = m_Search.status & NavStatusDetailMask;
    int written = 0;
    if (m_Search.startRef == m_Search.endRef)
    {
        if (max >= 1)
            path[written++] = m_Search.startRef;
        // The bit means that the buffer is full, so a path that fits exactly sets it too, here and
        // in the loop below.
        if (written >= max)
            details |= NavStatusBufferTooSmall;
    }
    else
    {
        // No end call has prepared a result. The state is kept, so an end call can still follow.
        if (m_Search.resultHead == nullptr)
            return NavStatusFailure;
        for (NavNode* node = m_Search.resultHead; node != nullptr; node = m_Pool.parentOf(node))
        {
            if (written >= max)
            {
                details |= NavStatusBufferTooSmall;
                break;
            }
            path[written++] = node->ref;
            if (written >= max)
            {
                details |= NavStatusBufferTooSmall;
                break;
            }
        }
    }
    // A result can be copied once: the reset drops the head and sets a failed status for later
    // calls.
    resetSearch();
    *count = written;
    return NavStatusSuccess | details;
}

// Pulls a string through the corridor. A funnel from the last corner, the apex, narrows portal by
// portal; when one side crosses the other, the crossed side's point becomes the next corner and
// the scan restarts from there. flags and refs are optional, points must hold three floats for
// each of maxPoints.
NavStatus dtNavMeshQuery::buildStraightPath(const float* startPos, const float* endPos, const NavPolyRef* path,
                                            int pathCount, float* points, uint8_t* flags, NavPolyRef* refs,
                                            int* pointCount, int maxPoints) const
{
    MOXEL_ASSERT(startPos != nullptr && endPos != nullptr && points != nullptr && pointCount != nullptr);
    *pointCount = 0;
    MOXEL_ASSERT_MSG(maxPoints >= 2, "a straight path needs room for two points");
    if (maxPoints < 2 || path == nullptr || pathCount <= 0 || path[0] == 0)
        return NavStatusFailure | NavStatusInvalidParam;
    int count = 0;
    auto write = [&](int at, const float* position, uint8_t pointFlags, NavPolyRef ref) {
        Copy3(&points[at * 3], position);
        if (flags != nullptr)
            flags[at] = pointFlags;
        if (refs != nullptr)
            refs[at] = ref;
    };
    auto full = [&]() {
        return count >= maxPoints ? NavStatusBufferTooSmall : 0u;
    };
    write(count++, startPos, NavStraightPathStart, path[0]);

    if (pathCount >= 2)
    {
        // Side 0 is the right of the funnel, side 1 the left; the tests of
        // the left are those of the right with the signs turned.
        struct FunnelSide
        {
            float point[3];
            NavPolyRef ref;
            int kind;
            int index;
        };
        float apex[3];
        Copy3(apex, startPos);
        int apexIndex = 0;
        // Both sides start on the apex. That collapsed state is what lets the first portal be
        // taken without a test against the other side.
        FunnelSide sides[2];
        for (FunnelSide& side : sides)
        {
            Copy3(side.point, startPos);
            side.ref = path[0];
            side.kind = 0;
            side.index = 0;
        }
        // Moves the apex onto a side's portal point and records it as a
        // corner; true when the path is complete or the buffer full.
        auto turn = [&](const FunnelSide& corner, NavStatus& done) {
            Copy3(apex, corner.point);
            apexIndex = corner.index;
            const uint8_t pointFlags =
                corner.ref == 0 ? NavStraightPathEnd : (corner.kind == 1 ? NavStraightPathOffMeshConnection : 0);
            // A corner on top of the last written point only updates that point's flags and ref,
            // so no duplicate appears in the output.
            if (SamePoint(apex, &points[(count - 1) * 3]))
            {
                if (flags != nullptr)
                    flags[count - 1] = pointFlags;
                if (refs != nullptr)
                    refs[count - 1] = corner.ref;
            }
            else
            {
                if (count >= maxPoints)
                {
                    done = NavStatusSuccess | NavStatusBufferTooSmall;
                    return true;
                }
                write(count++, apex, pointFlags, corner.ref);
                if (pointFlags == NavStraightPathEnd || count >= maxPoints)
                {
                    done = NavStatusSuccess | full();
                    return true;
                }
            }
            // Collapses the funnel onto the new apex. The index moves too, as a later turn may use
            // a side that has not been set again.
            for (FunnelSide& side : sides)
            {
                Copy3(side.point, apex);
                side.index = apexIndex;
            }
            return false;
        };
        for (int i = 0; i < pathCount; ++i)
        {
            float portal[2][3];  // right, left
            int nextKind = 0;
            if (i + 1 < pathCount)
            {
                // The corridor is broken at this point, for instance by a polygon that was
                // removed. The path ends at the spot of the last usable polygon nearest to the end
                // and is reported as partial.
                if (NavStatusFailed(portalBetween(path[i], path[i + 1], portal[1], portal[0])))
                {
                    float clamped[3];
                    if (NavStatusFailed(clampToPolyBoundary(path[i], endPos, clamped)))
                    {
                        *pointCount = count;
                        return NavStatusFailure | NavStatusInvalidParam;
                    }
                    if (count < maxPoints)
                        write(count++, clamped, 0, path[i]);
                    *pointCount = count;
                    return NavStatusSuccess | NavStatusPartialResult | full();
                }
                nextKind = IsOffMeshRef(path[i + 1]) ? 1 : 0;
                if (i == 0)
                {
                    float t;
                    // When the start lies within about 0.001 units of the first portal, the portal
                    // gives the funnel no useful direction and is skipped.
                    if (SegmentDistanceSq2D(apex, portal[1], portal[0], t) < 1.0000001e-6f)
                    {
                        if (nextKind == 1 && count < maxPoints)
                        {
                            // An off-mesh entry right at the start must still be flagged, so it
                            // overwrites the start point if the two coincide and otherwise gets a
                            // point of its own.
                            const int at = SamePoint(portal[1], &points[(count - 1) * 3]) ? count - 1 : count++;
                            write(at, portal[1], NavStraightPathOffMeshConnection, path[1]);
                        }
                        continue;
                    }
                }
            }
            else
            {
                // The last portal is the end point itself on both sides, which brings out any
                // corner still hidden in the funnel.
                Copy3(portal[0], endPos);
                Copy3(portal[1], endPos);
            }
            const NavPolyRef nextRef = i + 1 < pathCount ? path[i + 1] : 0;
            bool restarted = false;
            for (int s = 0; s < 2 && !restarted; ++s)
            {
                const float sign = s == 0 ? 1.0f : -1.0f;
                FunnelSide& side = sides[s];
                const FunnelSide& other = sides[1 - s];
                // The new point would widen the funnel on this side, so the tighter old point
                // stays.
                if (sign * TriArea2D(apex, side.point, portal[s]) > 0.0f)
                    continue;
                // Narrows this side if the funnel is still collapsed or the new point has not
                // crossed the other side. Otherwise the string bends round the other side and the
                // code below turns there.
                if (SamePoint(apex, side.point) || sign * TriArea2D(apex, other.point, portal[s]) > 0.0f)
                {
                    Copy3(side.point, portal[s]);
                    side.ref = nextRef;
                    side.kind = nextKind;
                    side.index = i;
                    continue;
                }
                NavStatus done = 0;
                if (turn(other, done))
                {
                    *pointCount = count;
                    return done;
                }
                // Goes back to the portal where the corner was set, and the loop goes on with the
                // one after it. If the other side was set at portal 2 and crossed at portal 5,
                // portal 3 is examined next, seen from the new apex.
                i = apexIndex;
                restarted = true;
            }
        }
    }
    // The end replaces a last point at the same place, so it carries NavStraightPathEnd and ref 0.
    // If start and end coincide, a path of one polygon comes out as this single point.
    if (SamePoint(endPos, &points[(count - 1) * 3]))
        --count;
    if (count < maxPoints)
        write(count++, endPos, NavStraightPathEnd, 0);
    *pointCount = count;
    return NavStatusSuccess | full();
}
}  // namespace MoxelNav
