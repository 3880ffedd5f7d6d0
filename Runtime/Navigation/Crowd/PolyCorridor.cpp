// The corridor's edits: setting, moving, merging and cutting its path.
#include "Runtime/Navigation/Crowd/PolyCorridor.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Assert.h"

using namespace MoxelNav;

namespace
{
constexpr int kShortcutVisitedRoom = 32;
constexpr int kMoveVisitedRoom = 16;
constexpr int kTopologySearchIterations = 8;
constexpr int kTopologyResultRoom = 8;
// A squared distance: corners within 0.01 of the position on the xz plane count as reached.
constexpr float kSameCornerDistanceSq = 0.0001f;

// The matching pair that lies furthest along the path, with the earliest
// visited index for it; false without a common polygon.
bool FurthestCommonPolygon(const NavPolyRef* path, int count, const NavPolyRef* visited, int visitedCount,
                           int& pathIndex, int& visitedIndex)
{
    for (int i = count - 1; i >= 0; --i)
    {
        bool found = false;
        // Running on down to index 0 after a match is what leaves the earliest visited index.
        for (int j = visitedCount - 1; j >= 0; --j)
        {
            if (path[i] == visited[j])
            {
                pathIndex = i;
                visitedIndex = j;
                found = true;
            }
        }
        if (found)
            return true;
    }
    return false;
}

// Overlapping ranges move as memmove moves them.
void MoveRefs(NavPolyRef* path, int to, int from, int count)
{
    // A negative count must stop here, as the cast would turn it into a huge length.
    if (count > 0 && to != from)
        std::memmove(path + to, path + from, static_cast<size_t>(count) * sizeof(NavPolyRef));
}

float DistanceSqXZ(const Vector3f& a, const Vector3f& b)
{
    const float dx = b.x - a.x, dz = b.z - a.z;
    return dx * dx + dz * dz;
}
}  // namespace

uint32_t PolyCorridor::CurrentCounter() const { return m_NavMesh != nullptr ? m_NavMesh->changeCounter() : 0; }

bool PolyCorridor::Init(const dtNavMesh* navMesh, int growthStep)
{
    MOXEL_ASSERT_MSG(growthStep > 0, "a corridor grows by a positive step");
    m_NavMesh = navMesh;
    m_GrowthStep = growthStep;
    m_Path.clear();
    m_Path.resize_initialized(static_cast<size_t>(growthStep), 0);
    m_Capacity = growthStep;
    m_Count = 0;
    m_Flags = kValid;
    m_ChangeCounter = CurrentCounter();
    return true;
}

// The swap hands the buffer to a local that releases it on return. m_Capacity has to drop with it,
// because Reserve relies on it to decide whether to grow.
void PolyCorridor::Free()
{
    DynamicArray<NavPolyRef> released(kMemAIId);
    m_Path.swap(released);
    m_Capacity = 0;
    m_Count = 0;
}

bool PolyCorridor::Reserve(int count)
{
    if (count <= m_Capacity)
        return true;
    const int capacity = (count + m_GrowthStep - 1) / m_GrowthStep * m_GrowthStep;
    m_Path.resize_initialized(static_cast<size_t>(capacity), 0);
    m_Capacity = capacity;
    return true;
}

// A zero reference keeps the old position and target and clears both flags. The path still gets
// one entry, so a count of 1 does not prove that there is a polygon.
void PolyCorridor::Reset(NavPolyRef reference, const Vector3f& position)
{
    Reserve(1);
    m_Path[0] = reference;
    m_Count = 1;
    if (reference != 0)
    {
        m_Position = position;
        m_Target = position;
        m_Flags = kValid;
    }
    else
    {
        m_Flags = 0;
    }
    m_ChangeCounter = CurrentCounter();
}

void PolyCorridor::Invalidate()
{
    Reserve(1);
    m_Path[0] = 0;
    m_Count = 1;
    m_Flags = 0;
    m_ChangeCounter = CurrentCounter();
}

void PolyCorridor::SetValid(bool valid) { m_Flags = valid ? (m_Flags | kValid) : (m_Flags & ~kValid); }

// Clearing staleness adopts the navmesh's present counter, which accepts the path as it stands.
void PolyCorridor::SetStale(bool stale) { m_ChangeCounter = stale ? 0 : CurrentCounter(); }

// The test for 0 is needed because CurrentCounter also returns 0 without a navmesh; such a
// corridor is always stale.
bool PolyCorridor::IsStale() const { return m_ChangeCounter == 0 || m_ChangeCounter != CurrentCounter(); }

// Leaves m_Position and m_ChangeCounter alone. The counter the path was searched under, such as
// the one PathRequestQueue::GetResult hands out, goes in through SetChangeCounter.
void PolyCorridor::SetCorridor(const Vector3f& target, const dtNavMeshQuery& query, const NavPolyRef* path, int count,
                               bool partial)
{
    MOXEL_ASSERT_MSG(count >= 1 && path != nullptr, "a corridor holds at least one polygon");
    if (!Reserve(count))
        count = m_Capacity;
    m_Target = target;
    std::copy(path, path + count, m_Path.begin());
    m_Count = count;
    m_Flags = static_cast<uint8_t>((count > 0 ? kValid : 0) | (partial ? kPartial : 0));
    // If the last polygon yields no height, the target keeps the y it came with.
    float height = target.y;
    if (!NavStatusFailed(query.polyHeightAt(m_Path[count - 1], &target.x, &height)))
        m_Target.y = height;
}

bool PolyCorridor::SetTargetIfSameEnd(NavPolyRef reference, const Vector3f& point)
{
    // With the same end polygon the path still leads there, so moving the point is enough. A stale
    // path is refused.
    if (m_Count == 0 || m_Path[m_Count - 1] != reference || IsStale())
        return false;
    m_Target = point;
    return true;
}

// Success is returned even when the query finds no corner, so count is what tells whether there is
// one. Of the query's own status only the partial bit is passed on.
NavStatus PolyCorridor::FindCorners(Vector3f* points, uint8_t* flags, NavPolyRef* references, int& count,
                                    int maxCorners, const dtNavMeshQuery& query) const
{
    MOXEL_ASSERT_MSG(maxCorners >= 2, "corners need room for two points");
    count = 0;
    int found = 0;
    const NavStatus status = query.buildStraightPath(&m_Position.x, &m_Target.x, m_Path.data(), m_Count, &points[0].x,
                                                     flags, references, &found, maxCorners);
    // The straight path writes packed floats; Vector3f is three packed floats.
    static_assert(sizeof(Vector3f) == 3 * sizeof(float), "corners are packed points");
    if (found == 0)
        return NavStatusSuccess;
    int first = 0;
    // A corner 0.005 away has a squared distance of 0.000025 and is skipped as reached. The corner
    // of an off-mesh connection stays however near it is, since the connection is still to be
    // crossed.
    while (first < found && (flags[first] & NavStraightPathOffMeshConnection) == 0 &&
           DistanceSqXZ(points[first], m_Position) <= kSameCornerDistanceSq)
        ++first;
    int kept = 0;
    for (int i = first; i < found; ++i)
    {
        points[kept] = points[i];
        flags[kept] = flags[i];
        references[kept] = references[i];
        ++kept;
        // Corners past a connection are left out; the connection's own corner is the last one
        // kept.
        if ((flags[i] & NavStraightPathOffMeshConnection) != 0)
            break;
    }
    count = kept;
    return NavStatusSuccess | (status & NavStatusPartialResult);
}

void PolyCorridor::OptimizeVisibility(const Vector3f& next, const dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    NavPolyRef visited[kShortcutVisitedRoom];
    int visitedCount = 0;
    NavRaycastHit hit;
    query.castRay(GetFirstPoly(), &m_Position.x, &next.x, filter, &hit, visited, &visitedCount, kShortcutVisitedRoom);
    // A hit.t near 1 means the ray got practically all the way to next. A single visited polygon
    // offers no shortcut.
    if (visitedCount > 1 && hit.t > 0.99f)
        ShortcutMerge(visited, visitedCount);
}

// Searches again from the position to the target for a few iterations and splices the polygons it
// gets back into the front of the path. A path of one or two polygons is not worth a search, and
// without a result it stays as it was.
bool PolyCorridor::OptimizeTopology(dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    if (m_Count < 3)
        return false;
    NavStatus status = query.beginPathSearch(m_Path[0], m_Path[m_Count - 1], &m_Position.x, &m_Target.x, filter);
    if (!NavStatusFailed(status))
        status = query.stepPathSearch(kTopologySearchIterations, nullptr);
    NavPolyRef result[kTopologyResultRoom];
    int resultCount = 0;
    if (NavStatusSucceeded(status))
    {
        status = query.endPathSearchPartial(m_Path.data(), m_Count, &resultCount);
        if (NavStatusSucceeded(status))
            status = query.copyPathSearchResult(result, &resultCount, kTopologyResultRoom);
    }
    if (!NavStatusSucceeded(status) || resultCount == 0)
        return false;
    ShortcutMerge(result, resultCount);
    return true;
}

void PolyCorridor::MovePosition(const Vector3f& position, dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    if (position.x == m_Position.x && position.z == m_Position.z)
        return;
    NavPolyRef visited[kMoveVisitedRoom];
    int visitedCount = 0;
    Vector3f result;
    const NavStatus status = query.slideOnSurface(GetFirstPoly(), &m_Position.x, &position.x, filter, &result.x,
                                                  visited, &visitedCount, kMoveVisitedRoom);
    if (NavStatusFailed(status))
    {
        SetValid(false);
        return;
    }
    // The merge comes before the height lookup so that GetFirstPoly already names the polygon
    // reached by the move. height starts as the old y in case the lookup writes none.
    MovedMerge(visited, visitedCount);
    float height = m_Position.y;
    query.polyHeightAt(GetFirstPoly(), &result.x, &height);
    m_Position = Vector3f(result.x, height, result.z);
}

bool PolyCorridor::MoveOverOffMeshConnection(NavPolyRef connection, Vector3f& start, Vector3f& end)
{
    NavPolyRef previous = 0;
    if (m_Count == 0 || m_Path[0] != connection)
    {
        int at = -1;
        for (int i = 1; i < m_Count; ++i)
        {
            if (m_Path[i] == connection)
            {
                at = i;
                break;
            }
        }
        // A connection at the very end is refused, since cutting through it would leave no
        // polygon.
        if (at < 0 || at == m_Count - 1)
            return false;
        // Read before the move can overwrite it. With path A B C D and connection C, previous is B
        // and the path becomes D alone.
        previous = m_Path[at - 1];
        MoveRefs(m_Path.data(), 0, at + 1, m_Count - at - 1);
        m_Count -= at + 1;
    }
    if (m_NavMesh == nullptr ||
        !NavStatusSucceeded(m_NavMesh->offMeshConnectionEndpoints(previous, connection, &start.x, &end.x)))
        return false;
    m_Position = end;
    return true;
}

// The flags and the counter stay as they were; with an empty path only the position moves.
void PolyCorridor::CollapseToTarget()
{
    m_Position = m_Target;
    if (m_Count > 0)
    {
        m_Path[0] = m_Path[m_Count - 1];
        m_Count = 1;
    }
}

// visited runs from the old first polygon to the new one, so it goes in reversed, ahead of the
// rest of the path. Path A B C D with visited A B E shares B, which gives room 2 and offset 2, and
// becomes E B C D. Without a shared polygon nothing changes.
void PolyCorridor::MovedMerge(const NavPolyRef* visited, int visitedCount)
{
    int pathIndex = 0, visitedIndex = 0;
    if (!FurthestCommonPolygon(m_Path.data(), m_Count, visited, visitedCount, pathIndex, visitedIndex))
        return;
    const int room = visitedCount - visitedIndex;
    const int offset = std::min(pathIndex + 1, m_Count);
    int size = std::max(m_Count - offset, 0);
    // The buffer is not grown here; the far end of the path is cut instead.
    if (room + size > m_Capacity)
        size = m_Capacity - room;
    // The tail has to move before the front is written, or the visited polygons could overwrite
    // it.
    MoveRefs(m_Path.data(), room, offset, size);
    for (int i = 0; i < room; ++i)
        m_Path[i] = visited[visitedCount - 1 - i];
    m_Count = room + std::max(size, 0);
}

// Here visited runs the same way as the path, so its polygons before the shared one replace the
// front unreversed. Path A B C D E with visited A F D shares D at path index 3 and becomes A F D
// E. A match at visited index 0 has nothing to put in front, so the path stays.
void PolyCorridor::ShortcutMerge(const NavPolyRef* visited, int visitedCount)
{
    int pathIndex = 0, visitedIndex = 0;
    if (!FurthestCommonPolygon(m_Path.data(), m_Count, visited, visitedCount, pathIndex, visitedIndex) ||
        visitedIndex <= 0)
        return;
    const int room = visitedIndex;
    const int offset = pathIndex;
    const int size = std::min(std::max(m_Count - offset, 0), m_Capacity - room);
    MoveRefs(m_Path.data(), room, offset, size);
    std::copy(visited, visited + room, m_Path.begin());
    m_Count = room + size;
}
