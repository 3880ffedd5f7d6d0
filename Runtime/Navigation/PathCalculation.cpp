// Path calculation on a query made for the call.
#include "Runtime/Navigation/PathCalculation.h"

#include "Runtime/Navigation/NavMeshPath.h"

using namespace MoxelNav;

namespace
{
dtNavMesh* g_NavMesh = nullptr;

constexpr int kSearchNodes = 4096;
constexpr int kSearchIterations = 65535;

class ScopedQuery
{
public:
    explicit ScopedQuery(const dtNavMesh& mesh, int nodes) : m_Query(dtNavMeshQuery::create(&mesh, nodes)) {}
    ~ScopedQuery() { dtNavMeshQuery::destroy(m_Query); }
    ScopedQuery(const ScopedQuery&) = delete;
    ScopedQuery& operator=(const ScopedQuery&) = delete;
    dtNavMeshQuery* get() const { return m_Query; }

private:
    dtNavMeshQuery* m_Query;
};
}  // namespace

dtNavMesh* GetNavMesh() { return g_NavMesh; }

void SetNavMesh(dtNavMesh* mesh) { g_NavMesh = mesh; }

dtQueryFilter MakeUniformCostFilter(uint32_t areaMask) { return MakeUniformQueryFilter(areaMask); }

int CalculatePolygonPath(const dtNavMesh* mesh, const Vector3f& source, const Vector3f& target,
                         const dtQueryFilter& filter, NavMeshPath& path)
{
    path.SetPolygonCount(0);
    if (mesh == nullptr)
        return 0;
    ScopedQuery query(*mesh, kSearchNodes);
    if (query.get() == nullptr)
        return 0;
    const NavMeshParams& params = mesh->params();
    const float reach[3] = {params.walkableRadius, params.walkableHeight, params.walkableRadius};
    NavPolyRef startRef = 0, endRef = 0;
    Vector3f start, end;
    query.get()->findNearestPoly(&source.x, reach, filter, &startRef, &start.x);
    query.get()->findNearestPoly(&target.x, reach, filter, &endRef, &end.x);
    if (startRef == 0 || endRef == 0)
        return 0;
    query.get()->beginPathSearch(startRef, endRef, &start.x, &end.x, filter);
    query.get()->stepPathSearch(kSearchIterations, nullptr);
    int count = 0;
    const NavStatus ended = query.get()->endPathSearch(&count);
    if (NavStatusFailed(ended) || NavStatusHasDetail(ended, NavStatusPartialResult) || count == 0)
    {
        query.get()->copyPathSearchResult(nullptr, &count, 0);
        return 0;
    }
    std::vector<NavPolyRef>& polygons = path.GetPolygons();
    polygons.resize(static_cast<size_t>(count));
    query.get()->copyPathSearchResult(polygons.data(), &count, count);
    polygons.resize(static_cast<size_t>(count));
    path.SetEndPoints(start, end);
    return path.GetPolygonCount();
}

void CalculatePathCorners(const dtNavMesh* mesh, const NavMeshPath& path, std::vector<Vector3f>& corners)
{
    corners.clear();
    const std::vector<NavPolyRef>& polygons = path.GetPolygons();
    if (mesh == nullptr || polygons.empty())
        return;
    // A path from before the mesh changed names polygons it may not have.
    for (NavPolyRef polygon : polygons)
    {
        if (!mesh->isValidRef(polygon))
            return;
    }
    ScopedQuery query(*mesh, 0);
    if (query.get() == nullptr)
        return;
    const int room = static_cast<int>(polygons.size()) * 2 + 2;
    std::vector<Vector3f> points(static_cast<size_t>(room));
    int count = 0;
    const NavStatus status =
        query.get()->buildStraightPath(&path.GetSourcePosition().x, &path.GetTargetPosition().x, polygons.data(),
                                       static_cast<int>(polygons.size()), &points[0].x, nullptr, nullptr, &count, room);
    if (NavStatusFailed(status))
        return;
    corners.assign(points.begin(), points.begin() + count);
}
