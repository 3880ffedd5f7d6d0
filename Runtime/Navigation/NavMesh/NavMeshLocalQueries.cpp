// The local questions of moving agents: a ray along the surface, a move
// that slides along walls, the polygons around a point and the walls of
// one polygon. The breadth-first walks use the small node pool and a
// queue of 48.
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Navigation/NavMesh/NavMeshGeometry.h"
#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"

namespace MoxelNav
{
namespace
{
// Neighbour slots per edge in slideOnSurface: edge j owns entries j * 4 to j * 4 + 3 of the array,
// and a 0 entry ends its list early.
constexpr int kNeighboursPerEdge = 4;
// collectWallSegments spends two of the 16 entries on sentinels, which leaves room for 14 portals
// on one edge.
constexpr int kMaxWallIntervals = 16;
// A ray visits each polygon it crosses once; a damaged mesh whose links
// lead in circles stops after this many steps.
constexpr int kMaxRaySteps = 1 << 16;

// First-in, first-out queue over a fixed array of borrowed node pointers. It checks no bounds
// itself: callers compare size() with kLocalQueueSize before push and test empty() before pop.
class LocalQueue
{
public:
    bool empty() const { return m_Count == 0; }
    int size() const { return m_Count; }
    void push(NavNode* node) { m_Nodes[m_Count++] = node; }
    NavNode* pop()
    {
        NavNode* first = m_Nodes[0];
        --m_Count;
        // Shifts the remaining entries down so that the front stays at index 0. The ranges
        // overlap, hence memmove and not memcpy.
        std::memmove(&m_Nodes[0], &m_Nodes[1], sizeof(NavNode*) * static_cast<size_t>(m_Count));
        return first;
    }

private:
    NavNode* m_Nodes[dtNavMeshQuery::kLocalQueueSize];
    int m_Count = 0;
};

// Whether the link crosses edge `edge` where the ray passes at parameter t.
bool LinkCrossesAt(const NavLink& link, const float* a, const float* b, const float* start, const float* end, float t)
{
    // Links without a side, or covering the full 0 to 255 range, take the whole edge, so no
    // position needs to be computed.
    if (link.side == kNavLinkNoSide || (link.bmin == 0 && link.bmax == 255))
        return true;
    int axis;
    // Sides 0 and 4 measure along z, sides 2 and 6 along x. A partial link with another side value
    // matches nothing.
    if (link.side == 0 || link.side == 4)
        axis = 2;
    else if (link.side == 2 || link.side == 6)
        axis = 0;
    else
        return false;
    constexpr float kInverse255 = 1.0f / 255.0f;
    // bmin and bmax are fractions of the edge in 255ths. On an edge running from z = 0 to z = 10,
    // a link with 0 and 127 covers z = 0 to about 4.98, so a ray passing at z = 3 crosses it and
    // one at z = 7 does not.
    const float lo = a[axis] + (b[axis] - a[axis]) * (link.bmin * kInverse255);
    const float hi = a[axis] + (b[axis] - a[axis]) * (link.bmax * kInverse255);
    const float at = start[axis] + (end[axis] - start[axis]) * t;
    // The edge may run towards smaller coordinates, which makes lo the larger value, so both are
    // ordered first. The bounds are inclusive.
    return at >= std::fmin(lo, hi) && at <= std::fmax(lo, hi);
}

// A stretch of one polygon edge in 255ths, with the polygon behind it, or 0 for a sentinel.
struct WallInterval
{
    NavPolyRef ref;
    // Signed 16 bits, because the sentinels use -1 and 256, which a byte cannot hold.
    int16_t tmin;
    int16_t tmax;
};

// Keeps the list ordered along the edge by shifting later entries up one place. A full list
// ignores the new interval without telling the caller.
void InsertInterval(WallInterval* intervals, int& count, int16_t tmin, int16_t tmax, NavPolyRef ref)
{
    if (count >= kMaxWallIntervals)
        return;
    int at = 0;
    // Stops at the first interval that starts at or after tmax. A portal of 0 to 255 passes the
    // sentinel at -1 and stops at the one at 255, so it lands between them.
    while (at < count && intervals[at].tmin < tmax)
        ++at;
    for (int i = count; i > at; --i)
        intervals[i] = intervals[i - 1];
    intervals[at] = WallInterval{ref, tmin, tmax};
    ++count;
}
}  // namespace

// Walks from polygon to polygon through the edge where the ray leaves each one, until the end
// point lies inside, a wall stops it or the filter refuses the next polygon. A blocked ray is
// still a success: the caller reads hit->t and hit->hitRef. The filter's flags test applies to
// polygons entered through an edge, not to the start polygon.
NavStatus dtNavMeshQuery::castRay(NavPolyRef startRef, const float* startPos, const float* endPos,
                                  const dtQueryFilter& filter, NavRaycastHit* hit, NavPolyRef* visited,
                                  int* visitedCount, int maxVisited) const
{
    MOXEL_ASSERT(m_Mesh != nullptr && startPos != nullptr && endPos != nullptr && hit != nullptr);
    MOXEL_ASSERT(maxVisited >= 0 && (visited != nullptr || maxVisited == 0));
    *hit = NavRaycastHit{};
    if (visitedCount != nullptr)
        *visitedCount = 0;
    if (startRef == 0 || !m_Mesh->isValidRef(startRef))
        return NavStatusFailure | NavStatusInvalidParam;
    float t = 0.0f, costSum = 0.0f;
    int n = 0;
    NavStatus status = NavStatusSuccess;
    NavPolyRef current = startRef, previous = startRef;
    bool reachedEnd = false;
    float verts[kNavMaxPolyVerts * 3];
    // After the start, every polygon comes from a link, and links only
    // reach live polygons: they are resolved unchecked.
    for (int step = 0; step < kMaxRaySteps; ++step)
    {
        const dtMeshTile* tile;
        const NavPoly* poly;
        m_Mesh->resolveRefUnchecked(current, &tile, &poly);
        if (poly == nullptr)
        {
            hit->lastRef = previous;
            hit->hitRef = current;
            break;
        }
        const int nv = poly->vertCount;
        for (int i = 0; i < nv; ++i)
            Copy3(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
        float tmin, tmax;
        int segMin, segMax;
        // tmin and tmax are parameters of the whole ray and not of the part inside this polygon,
        // so they compare directly with t.
        if (!SegmentPolygonClip2D(startPos, endPos, verts, nv, tmin, tmax, segMin, segMax) && segMax != -1)
        {
            hit->lastRef = previous;
            hit->hitRef = current;
            break;
        }
        // t only grows. A polygon that the ray merely touches, or leaves no further along than t,
        // adds no cost.
        if (tmax > t)
        {
            // Sums ray fractions weighted by area cost; the length is multiplied in at the end. On
            // a ray of length 10 with 0.4 over cost 1 and 0.6 over cost 2, the sum is 1.6 and the
            // path cost 16. The mask keeps the index below kNavAreaCount.
            costSum += (tmax - t) * filter.areaCost[poly->area & (kNavAreaCount - 1)];
            t = tmax;
        }
        // A full buffer only sets the status bit. The walk goes on, so t and the cost do not
        // depend on maxVisited.
        if (n < maxVisited)
            visited[n++] = current;
        else
            status |= NavStatusBufferTooSmall;
        if (segMax == -1)
        {
            reachedEnd = true;
            hit->lastRef = hit->hitRef = current;
            break;
        }
        const float* a = &verts[segMax * 3];
        const float* b = &verts[((segMax + 1) % nv) * 3];
        NavPolyRef next = 0;
        for (const NavLink* link = m_Mesh->linkAt(tile->firstLinks[RefPolyIndex(current)]); link != nullptr;
             link = m_Mesh->linkAt(link->next))
        {
            // Off-mesh connections hang in the same link list, but a ray stays on the surface and
            // passes them over.
            if (IsOffMeshRef(link->target) || link->edge != segMax)
                continue;
            // One edge can border several polygons, each along its own stretch. The first link in
            // the list that covers the exit point wins.
            if (LinkCrossesAt(*link, a, b, startPos, endPos, tmax))
            {
                next = link->target;
                break;
            }
        }
        const dtMeshTile* nextTile;
        const NavPoly* nextPoly = nullptr;
        if (next != 0)
            m_Mesh->resolveRefUnchecked(next, &nextTile, &nextPoly);
        if (nextPoly != nullptr && filter.passes(nextPoly->flags))
        {
            previous = current;
            current = next;
            continue;
        }
        // 0 here means a wall without a neighbour; otherwise this is the neighbour that could not
        // be entered. lastRef is the polygon the ray stopped in.
        hit->hitRef = next;
        hit->lastRef = current;
        const float dx = b[0] - a[0], dz = b[2] - a[2];
        const float length = std::sqrt(dx * dx + dz * dz);
        // The normal is the edge direction turned by a quarter in xz and scaled to length 1. An
        // edge of zero length has no direction and leaves the normal at its default.
        if (length > 0.0f)
        {
            hit->normalX = dz / length;
            hit->normalZ = -dx / length;
        }
        break;
    }
    // Reaching the end reports exactly 1, free of rounding in the clipped parameter.
    hit->t = reachedEnd ? 1.0f : t;
    hit->pathCost = costSum * Distance3(startPos, endPos);
    if (visitedCount != nullptr)
        *visitedCount = n;
    return status;
}

// Searches breadth-first from the start polygon for the one holding endPos, and otherwise settles
// for the nearest edge point found, which gives the slide along a wall. It clears the small pool,
// so node pointers from an earlier query are void afterwards. result is written only on success.
NavStatus dtNavMeshQuery::slideOnSurface(NavPolyRef startRef, const float* startPos, const float* endPos,
                                         const dtQueryFilter& filter, float* result, NavPolyRef* visited,
                                         int* visitedCount, int maxVisited)
{
    *visitedCount = 0;
    if (startRef == 0 || !m_Mesh->isValidRef(startRef))
        return NavStatusFailure | NavStatusInvalidParam;
    if (!filter.passes(m_Mesh->polyFlags(startRef)))
        return NavStatusFailure;
    m_SmallPool.clear();
    NavNode* start = m_SmallPool.getNode(startRef);
    Copy3(start->position, startPos);
    start->state = kNavNodeClosed;
    LocalQueue queue;
    queue.push(start);

    float bestPos[3];
    Copy3(bestPos, startPos);
    float bestDistance = std::numeric_limits<float>::max();
    NavNode* bestNode = nullptr;
    float center[3];
    Lerp3(center, startPos, endPos, 0.5f);
    // The search stays within a circle around the middle of the move. A move from x = 0 to x = 4
    // gives centre 2 and radius 2.001, and the small extra keeps edges that touch an end point
    // from being lost to rounding.
    const float radius = Distance3(startPos, endPos) * 0.5f + 0.001f;
    const float radiusSq = radius * radius;

    float verts[kNavMaxPolyVerts * 3];
    NavPolyRef neighbours[kNavMaxPolyVerts * kNeighboursPerEdge];
    while (!queue.empty())
    {
        NavNode* current = queue.pop();
        const int nv = m_Mesh->polyVertsAndNeighbours(current->ref, verts, neighbours, kNeighboursPerEdge);
        if (nv == 0)
            continue;
        // The test is in xz only, so result takes endPos as given, including its height, which is
        // not fitted to the polygon.
        if (PointInPolygon2D(endPos, verts, nv))
        {
            bestNode = current;
            Copy3(bestPos, endPos);
            break;
        }
        for (int i = 0, j = nv - 1; i < nv; j = i++)
        {
            const float* vj = &verts[j * 3];
            const float* vi = &verts[i * 3];
            bool usable = false;
            for (int k = 0; k < kNeighboursPerEdge && neighbours[j * kNeighboursPerEdge + k] != 0; ++k)
            {
                const NavPolyRef ref = neighbours[j * kNeighboursPerEdge + k];
                NavNode* node = m_SmallPool.getNode(ref);
                if (node == nullptr || (node->state & kNavNodeClosed) != 0 || !filter.passes(m_Mesh->polyFlags(ref)))
                    continue;
                float t;
                if (SegmentDistanceSq2D(center, vj, vi, t) > radiusSq)
                    continue;
                // This assignment clears the parent bits as well, so it has to come before
                // setParent.
                node->state = kNavNodeClosed;
                NavNodePool::setParent(node, m_SmallPool.nodeIndex(current));
                if (queue.size() < kLocalQueueSize)
                    queue.push(node);
                usable = true;
            }
            // An edge the walk did not pass through offers its point nearest to endPos. With a
            // wall along z = 1 and an end at (4, 3), that is (4, 1): the x part of the move
            // survives and the part into the wall is lost.
            if (!usable)
            {
                float t;
                const float d = SegmentDistanceSq2D(endPos, vj, vi, t);
                if (d < bestDistance)
                {
                    bestDistance = d;
                    Lerp3(bestPos, vj, vi, t);
                    bestNode = current;
                }
            }
        }
    }

    NavStatus status = NavStatusSuccess;
    // Without a best node, as when the start yields no vertices, the result is startPos and the
    // visited count stays 0.
    if (bestNode != nullptr)
    {
        NavPolyRef chain[kSmallPoolNodes];
        int length = 0;
        // Parents lead from the best polygon back to the start, so the chain is stored backwards
        // and copied out in reverse: C, B, A becomes A, B, C.
        for (NavNode* node = bestNode; node != nullptr && length < kSmallPoolNodes; node = m_SmallPool.parentOf(node))
            chain[length++] = node->ref;
        int written = 0;
        for (int i = length - 1; i >= 0; --i)
        {
            if (written >= maxVisited)
            {
                status |= NavStatusBufferTooSmall;
                break;
            }
            visited[written++] = chain[i];
            if (written >= maxVisited)
            {
                status |= NavStatusBufferTooSmall;
                break;
            }
        }
        *visitedCount = written;
    }
    Copy3(result, bestPos);
    return status;
}

// Grows outward from startRef through portals within radius of center in xz. A polygon that
// overlaps an accepted one is left out, so surfaces stacked above each other do not end up in the
// same result. The start polygon is accepted without asking the filter.
NavStatus dtNavMeshQuery::collectLocalPolygons(NavPolyRef startRef, const float* center, float radius,
                                               const dtQueryFilter& filter, NavPolyRef* refs, NavPolyRef* parents,
                                               int* count, int max)
{
    MOXEL_ASSERT(m_Mesh != nullptr && center != nullptr && count != nullptr);
    MOXEL_ASSERT(max >= 0 && (refs != nullptr || max == 0));
    *count = 0;
    if (startRef == 0 || !m_Mesh->isValidRef(startRef))
        return NavStatusFailure | NavStatusInvalidParam;
    m_SmallPool.clear();
    NavNode* start = m_SmallPool.getNode(startRef);
    start->state = kNavNodeClosed;
    int n = 0;
    NavStatus status = NavStatusSuccess;
    if (max >= 1)
    {
        refs[0] = startRef;
        // 0 marks the root; other entries name the polygon from which theirs was reached.
        if (parents != nullptr)
            parents[0] = 0;
        n = 1;
    }
    else
        status |= NavStatusBufferTooSmall;
    const float radiusSq = radius * radius;
    LocalQueue queue;
    queue.push(start);
    float targetVerts[kNavMaxPolyVerts * 3], otherVerts[kNavMaxPolyVerts * 3];
    while (!queue.empty())
    {
        NavNode* current = queue.pop();
        const NavLink* first = m_Mesh->firstLinkOf(current->ref);
        for (const NavLink* link = first; link != nullptr; link = m_Mesh->linkAt(link->next))
        {
            const NavPolyRef target = link->target;
            if (target == 0 || IsOffMeshRef(target))
                continue;
            NavNode* node = m_SmallPool.getNode(target);
            if (node == nullptr || (node->state & kNavNodeClosed) != 0 || !filter.passes(m_Mesh->polyFlags(target)))
                continue;
            float left[3], right[3], t;
            // A polygon refused here is not closed, so it can still be reached through a nearer
            // portal of another polygon.
            if (NavStatusFailed(portalBetween(current->ref, target, left, right)) ||
                SegmentDistanceSq2D(center, left, right, t) > radiusSq)
                continue;
            // Closed before the overlap test, so a polygon that overlaps is rejected once and not
            // tried again from other neighbours.
            node->state = kNavNodeClosed;
            NavNodePool::setParent(node, m_SmallPool.nodeIndex(current));

            const int targetCount = m_Mesh->polyVertsAndNeighbours(target, targetVerts, nullptr, 0);
            bool overlaps = false;
            for (int k = 0; k < n && !overlaps; ++k)
            {
                bool connected = false;
                // Polygons linked to the current one adjoin it just as the target does, so they
                // count as not overlapping and skip the more costly axis test.
                for (const NavLink* other = first; other != nullptr && !connected; other = m_Mesh->linkAt(other->next))
                    connected = other->target == refs[k];
                if (connected)
                    continue;
                const int otherCount = m_Mesh->polyVertsAndNeighbours(refs[k], otherVerts, nullptr, 0);
                overlaps = PolygonsOverlap2D(targetVerts, targetCount, otherVerts, otherCount);
            }
            if (overlaps)
                continue;
            if (n < max)
            {
                refs[n] = target;
                if (parents != nullptr)
                    parents[n] = current->ref;
                ++n;
            }
            else
                status |= NavStatusBufferTooSmall;
            if (queue.size() < kLocalQueueSize)
                queue.push(node);
        }
    }
    *count = n;
    return status;
}

// Splits the polygon's edges into wall stretches, written as six floats each: start point, then
// end point. Passing segmentRefs also asks for the portals, stored with the neighbour's reference,
// while walls carry 0.
NavStatus dtNavMeshQuery::collectWallSegments(NavPolyRef ref, const dtQueryFilter& filter, float* segments,
                                              NavPolyRef* segmentRefs, int* count, int max) const
{
    MOXEL_ASSERT(m_Mesh != nullptr && count != nullptr && max >= 0 && (segments != nullptr || max == 0));
    *count = 0;
    const dtMeshTile* tile;
    const NavPoly* poly;
    if (IsOffMeshRef(ref) || NavStatusFailed(m_Mesh->resolveRef(ref, &tile, &poly)))
        return NavStatusFailure | NavStatusInvalidParam;
    const bool storePortals = segmentRefs != nullptr;
    const NavPolyRef base = m_Mesh->tileRefBase(tile);
    NavStatus status = NavStatusSuccess;
    int n = 0;
    // f0 and f1 are fractions along a to b. Once max segments are stored, further ones only set
    // the status bit.
    auto emit = [&](const float* a, const float* b, float f0, float f1, NavPolyRef segmentRef) {
        if (n >= max)
        {
            status |= NavStatusBufferTooSmall;
            return;
        }
        Lerp3(&segments[n * 6], a, b, f0);
        Lerp3(&segments[n * 6 + 3], a, b, f1);
        if (storePortals)
            segmentRefs[n] = segmentRef;
        ++n;
    };
    for (int i = 0, j = poly->vertCount - 1; i < poly->vertCount; j = i++)
    {
        const float* a = &tile->verts[poly->verts[j] * 3];
        const float* b = &tile->verts[poly->verts[i] * 3];
        const uint16_t nei = poly->neis[j];
        if ((nei & kNavPortalFlag) != 0)
        {
            WallInterval intervals[kMaxWallIntervals];
            int intervalCount = 0;
            // The sentinels go in first, so a crowded edge drops portals, never them.
            InsertInterval(intervals, intervalCount, -1, 0, 0);
            InsertInterval(intervals, intervalCount, 255, 256, 0);
            for (const NavLink* link = m_Mesh->firstLinkOf(ref); link != nullptr; link = m_Mesh->linkAt(link->next))
            {
                if (link->edge != j || link->target == 0 || IsOffMeshRef(link->target) ||
                    !filter.passes(m_Mesh->polyFlags(link->target)))
                    continue;
                InsertInterval(intervals, intervalCount, link->bmin, link->bmax, link->target);
            }
            // Each step writes the portal itself, if wanted, and then the gap before it as a wall.
            // With one portal from 0 to 100, the first step finds no gap after the sentinel, and
            // the second finds the wall from 100/255 to 1.
            for (int k = 1; k < intervalCount; ++k)
            {
                if (storePortals && intervals[k].ref != 0)
                    emit(a, b, intervals[k].tmin / 255.0f, intervals[k].tmax / 255.0f, intervals[k].ref);
                if (intervals[k - 1].tmax != intervals[k].tmin)
                    emit(a, b, intervals[k - 1].tmax / 255.0f, intervals[k].tmin / 255.0f, 0);
            }
            continue;
        }
        if (nei == 0)
        {
            emit(a, b, 0.0f, 1.0f, 0);
            continue;
        }
        // neis holds the neighbour's index plus 1, which frees 0 to mean a wall: a value of 4 is
        // polygon 3 of the same tile.
        const NavPolyRef neighbour = base | static_cast<NavPolyRef>(nei - 1);
        if (storePortals)
            emit(a, b, 0.0f, 1.0f, neighbour);
        else if (!filter.passes(m_Mesh->polyFlags(neighbour)))
            emit(a, b, 0.0f, 1.0f, 0);
    }
    *count = n;
    return status;
}
}  // namespace MoxelNav
