// Paths for scripts over the live navmesh: the nearest polygon of each end
// within the agents' reach, one A* search over the polygons weighed by the
// area table's costs, and the funnel over the corridor for the corners.

#include "Runtime/Navigation/NavMeshAreas.h"
#include "Runtime/Navigation/NavMeshPath.h"
#include "Runtime/Navigation/NavigationManager.h"

using namespace MoxelNav;

namespace
{
constexpr int kSearchIterations = 65535;
constexpr int kPolygonCapacityStep = 32;

}  // namespace

// Rounds the capacity up to a multiple of 32, so that slightly longer corridors fit the same
// storage: 33 gives (33 + 31) / 32 * 32 = 64, while 32 stays 32. A count of zero or less reserves
// nothing.
void NavMeshPath::ReservePolygons(int count)
{
    if (count <= 0)
        return;
    const int rounded = (count + kPolygonCapacityStep - 1) / kPolygonCapacityStep * kPolygonCapacityStep;
    m_Polygons.reserve(static_cast<size_t>(rounded));
}

void NavMeshPath::SetPolygonCount(int count)
{
    // The search writes the corridor into the reserved storage before the
    // count is set, so the elements are kept as they are.
    m_Polygons.resize_uninitialized(static_cast<size_t>(count < 0 ? 0 : count));
}

// Returns the corridor's polygon count, 0 for no path. A missing query, a non-finite point or an
// end with no polygon in reach returns before path is touched, so it keeps its earlier contents.
int NavigationManager::CalculatePath(NavMeshPath& path, const Vector3f& source, const Vector3f& target,
                                     const dtQueryFilter& filter)
{
    if (m_Query == nullptr || !IsFinite(source) || !IsFinite(target))
        return 0;
    NavPolyRef targetRef = 0, sourceRef = 0;
    Vector3f snappedTarget, snappedSource;
    m_Query->findNearestPoly(&target.x, &m_QueryExtents.x, filter, &targetRef, &snappedTarget.x);
    if (targetRef == 0)
        return 0;
    m_Query->findNearestPoly(&source.x, &m_QueryExtents.x, filter, &sourceRef, &snappedSource.x);
    if (sourceRef == 0)
        return 0;

    // The caller's filter supplies all but the costs: the copy's area costs are overwritten from
    // the area table, or with 1.0 when there is none.
    dtQueryFilter weighed = filter;
    const NavMeshAreas* areas = GetNavMeshAreas();
    for (int area = 0; area < kNavAreaCount; ++area)
        weighed.areaCost[area] = areas != nullptr ? areas->GetAreaCost(area) : 1.0f;

    int count = 0;
    NavStatus status = m_Query->beginPathSearch(sourceRef, targetRef, &snappedSource.x, &snappedTarget.x, weighed);
    // The search is stepped just once, so the iteration limit has to cover the whole of it.
    if (!NavStatusFailed(status))
        status = m_Query->stepPathSearch(kSearchIterations, nullptr);
    if (!NavStatusFailed(status))
    {
        status = m_Query->endPathSearch(&count);
        // The storage must be reserved before data() and the capacity are taken, as the corridor
        // is written straight into it.
        path.ReservePolygons(count);
        if (!NavStatusFailed(status))
            status = m_Query->copyPathSearchResult(path.GetPolygons().data(), &count, path.GetPolygonCapacity());
    }
    else
        m_Query->copyPathSearchResult(nullptr, &count, 0);
    if (NavStatusFailed(status))
        count = 0;

    path.SetTimestamp(m_NavMesh->changeCounter());
    path.SetPolygonCount(count);
    path.SetSourcePosition(snappedSource);
    path.SetTargetPosition(snappedTarget);
    if (NavStatusFailed(status) || count == 0)
    {
        path.SetStatus(kPathInvalid);
        return 0;
    }
    if (NavStatusHasDetail(status, NavStatusPartialResult))
    {
        // The corridor of a partial result ends short of the target's polygon. The target is moved
        // onto the last polygon reached, so that CalculatePathCorners gets an end that belongs to
        // the corridor.
        Vector3f projected;
        if (NavStatusFailed(m_Query->projectToPoly(path.GetPolygons()[count - 1], &snappedTarget.x, &projected.x)))
        {
            path.SetStatus(kPathInvalid);
            return 0;
        }
        path.SetTargetPosition(projected);
        path.SetStatus(kPathPartial);
        return count;
    }
    path.SetStatus(kPathComplete);
    return count;
}

int NavigationManager::CalculatePathCorners(Vector3f* corners, int capacity, const NavMeshPath& path) const
{
    // Start and end alone take two corners, hence the smallest capacity. The array is passed on as
    // plain floats, three to a corner, so Vector3f must hold nothing but x, y and z.
    if (m_Query == nullptr || corners == nullptr || capacity < 2 || path.GetPolygonCount() == 0)
        return 0;
    int count = 0;
    const NavStatus status =
        m_Query->buildStraightPath(&path.GetSourcePosition().x, &path.GetTargetPosition().x, path.GetPolygons().data(),
                                   path.GetPolygonCount(), &corners->x, nullptr, nullptr, &count, capacity);
    return NavStatusFailed(status) ? 0 : count;
}
