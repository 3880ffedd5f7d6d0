// A member's nearest navmesh walls, gathered from the polygons around it.
#include <algorithm>
#include <limits>

#include "Runtime/Navigation/Crowd/CrowdTypes.h"
#include "Runtime/Navigation/NavMesh/NavMeshGeometry.h"

using namespace MoxelNav;

namespace
{
// Gathers the navmesh edges a member can't cross within a range and keeps the nearest kMaxSegments
// of them. Update starts from an empty set, asks the query for the polygons around the position
// and their edges, and hands each close one to AddSegment. AddSegment keeps the segments sorted by
// rising distance, so the last is the farthest.
constexpr int kWallPolygonRoom = 16;
constexpr int kWallSegmentRoom = 18;
}  // namespace

void LocalWalls::Reset()
{
    const float far = std::numeric_limits<float>::max();
    center = Vector3f(far, far, far);
    count = 0;
}

void LocalWalls::Update(NavPolyRef reference, const Vector3f& position, float range, dtNavMeshQuery& query,
                        const dtQueryFilter& filter)
{
    // Without a polygon there is nowhere to search from, so the old walls are dropped too.
    if (reference == 0)
    {
        Reset();
        return;
    }
    center = position;
    count = 0;
    NavPolyRef polygons[kWallPolygonRoom];
    int polygonCount = 0;
    query.collectLocalPolygons(reference, &position.x, range, filter, polygons, nullptr, &polygonCount,
                               kWallPolygonRoom);
    const dtNavMesh* mesh = query.mesh();
    const float rangeSq = range * range;
    for (int i = 0; i < polygonCount; ++i)
    {
        float segments[kWallSegmentRoom * 6];
        NavPolyRef neighbours[kWallSegmentRoom];
        int segmentCount = 0;
        query.collectWallSegments(polygons[i], filter, segments, neighbours, &segmentCount, kWallSegmentRoom);
        for (int j = 0; j < segmentCount; ++j)
        {
            // An edge to a polygon the filter passes is open. One with no neighbour, or with a
            // neighbour the filter refuses, is a wall.
            if (neighbours[j] != 0 && filter.passes(mesh->polyFlags(neighbours[j])))
                continue;
            const float* start = &segments[j * 6];
            const float* end = start + 3;
            float t = 0.0f;
            const float distanceSq = SegmentDistanceSq2D(&position.x, start, end, t);
            if (distanceSq <= rangeSq)
                AddSegment(distanceSq, Vector3f(start[0], start[1], start[2]), Vector3f(end[0], end[1], end[2]));
        }
    }
}

void LocalWalls::AddSegment(float distanceSq, const Vector3f& start, const Vector3f& end)
{
    const Segment added{start, end, distanceSq};
    if (count == 0)
    {
        segments[0] = added;
        count = 1;
        return;
    }
    // Not nearer than the farthest kept: it is appended, or dropped when the set is full.
    if (distanceSq >= segments[count - 1].distanceSq)
    {
        if (count < kMaxSegments)
            segments[count++] = added;
        return;
    }
    int at = 0;
    while (at < count && segments[at].distanceSq < distanceSq)
        ++at;
    // A full set loses its last segment. With count 8 and at 3, min(8, 7) - 3 = 4 segments move up
    // and the old one at 7 is overwritten.
    const int moved = std::min(count, kMaxSegments - 1) - at;
    // Runs from the back so that no segment is overwritten before it has been copied.
    for (int i = at + moved; i > at; --i)
        segments[i] = segments[i - 1];
    segments[at] = added;
    count = std::min(count + 1, kMaxSegments);
}
