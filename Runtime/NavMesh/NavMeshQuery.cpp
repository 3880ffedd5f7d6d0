// Path queries: the nearest allowed triangle for each end, an A* search over
// triangle adjacency (centroid to centroid, weighted by the entered
// triangle's area cost), and the funnel over the corridor's portals for the
// corners.
#include "Runtime/NavMesh/NavMeshQuery.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "Runtime/NavMesh/NavMeshPath.h"

namespace
{
float Distance(const Vector3f& a, const Vector3f& b) { return Magnitude(b - a); }

// Twice the signed area of (a, b, c) seen from above (x and z).
float TriangleArea2(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return (c.x - a.x) * (b.z - a.z) - (b.x - a.x) * (c.z - a.z);
}

constexpr float kSamePointSqr = 1e-12f;
bool SamePoint(const Vector3f& a, const Vector3f& b) { return SqrMagnitude(b - a) < kSamePointSqr; }

// The allowed triangle nearest the point, and the point snapped onto it.
int FindNearestTriangle(const NavMesh& mesh, const NavMeshQueryFilter& filter, const Vector3f& point,
                        Vector3f& snapped)
{
    int nearest = -1;
    float nearestSqr = std::numeric_limits<float>::infinity();
    for (int t = 0; t < mesh.GetTriangleCount(); ++t)
    {
        if (!filter.Allows(mesh.GetTriangle(t).area))
            continue;
        const Vector3f closest = mesh.ClosestPointOnTriangle(t, point);
        const float distanceSqr = SqrMagnitude(closest - point);
        if (distanceSqr < nearestSqr)
        {
            nearest = t;
            nearestSqr = distanceSqr;
            snapped = closest;
        }
    }
    return nearest;
}

struct OpenEntry
{
    float estimate;
    int triangle;
    bool operator>(const OpenEntry& other) const { return estimate > other.estimate; }
};

// A* from start to goal; the corridor in order, empty when goal is out of reach.
std::vector<int> SearchCorridor(const NavMesh& mesh, const NavMeshQueryFilter& filter, int start, int goal,
                                const Vector3f& target)
{
    const size_t count = static_cast<size_t>(mesh.GetTriangleCount());
    std::vector<float> cost(count, std::numeric_limits<float>::infinity());
    std::vector<int> cameFrom(count, NavMesh::kNoNeighbour);
    std::priority_queue<OpenEntry, std::vector<OpenEntry>, std::greater<>> open;
    cost[static_cast<size_t>(start)] = 0.0f;
    open.push({Distance(mesh.GetCentroid(start), target), start});
    while (!open.empty())
    {
        const OpenEntry entry = open.top();
        open.pop();
        const int current = entry.triangle;
        if (current == goal)
            break;
        const Vector3f here = mesh.GetCentroid(current);
        for (int next : mesh.GetTriangle(current).neighbours)
        {
            if (next == NavMesh::kNoNeighbour || !filter.Allows(mesh.GetTriangle(next).area))
                continue;
            const Vector3f there = mesh.GetCentroid(next);
            const float stepCost = Distance(here, there) * filter.areaCosts[mesh.GetTriangle(next).area];
            const float reached = cost[static_cast<size_t>(current)] + stepCost;
            if (reached >= cost[static_cast<size_t>(next)])
                continue;
            cost[static_cast<size_t>(next)] = reached;
            cameFrom[static_cast<size_t>(next)] = current;
            open.push({reached + Distance(there, target), next});
        }
    }
    std::vector<int> corridor;
    if (start != goal && cameFrom[static_cast<size_t>(goal)] == NavMesh::kNoNeighbour)
        return corridor;
    for (int t = goal; t != NavMesh::kNoNeighbour; t = cameFrom[static_cast<size_t>(t)])
        corridor.push_back(t);
    std::reverse(corridor.begin(), corridor.end());
    return corridor;
}

struct Portal
{
    Vector3f left;
    Vector3f right;
};

// The shared edge from triangle `from` into triangle `to`, as seen walking
// from the first into the second.
Portal PortalBetween(const NavMesh& mesh, int from, int to)
{
    const NavMesh::Triangle& triangle = mesh.GetTriangle(from);
    for (size_t edge = 0; edge < 3; ++edge)
    {
        if (triangle.neighbours[edge] != to)
            continue;
        const Vector3f& a = mesh.GetVertex(triangle.vertices[edge]);
        const Vector3f& b = mesh.GetVertex(triangle.vertices[(edge + 1) % 3]);
        const Vector3f centre = mesh.GetCentroid(from);
        return TriangleArea2(centre, a, b) > 0.0f ? Portal{a, b} : Portal{b, a};
    }
    return Portal{mesh.GetCentroid(from), mesh.GetCentroid(from)};
}

// The funnel over the portals: each side narrows onto the next portal's
// point on that side; when it would cross the other side, that side's point
// becomes the apex (a corner) and the funnel restarts from there.
class Funnel
{
public:
    static constexpr int kRight = 0;
    static constexpr int kLeft = 1;

    explicit Funnel(const Portal& start) : m_Apex(start.left), m_Sides{start.right, start.left} {}

    void PullThrough(const std::vector<Portal>& portals, std::vector<Vector3f>& corners)
    {
        corners.push_back(m_Apex);
        for (size_t i = 1; i < portals.size(); ++i)
        {
            if (!Narrow(kRight, portals[i].right, i, corners) || !Narrow(kLeft, portals[i].left, i, corners))
                i = m_ApexIndex;  // the loop resumes after the new apex
        }
        const Vector3f& end = portals.back().left;
        if (!SamePoint(corners.back(), end))
            corners.push_back(end);
    }

private:
    // False when the side crossed the other and the apex moved.
    bool Narrow(int side, const Vector3f& candidate, size_t portal, std::vector<Vector3f>& corners)
    {
        // Mirrored for the left side: the signed areas change sign.
        const float sign = side == kRight ? 1.0f : -1.0f;
        const int other = 1 - side;
        if (sign * TriangleArea2(m_Apex, m_Sides[side], candidate) > 0.0f)
            return true;  // the candidate would widen the funnel
        if (SamePoint(m_Apex, m_Sides[side]) || sign * TriangleArea2(m_Apex, m_Sides[other], candidate) > 0.0f)
        {
            m_Sides[side] = candidate;
            m_Indices[side] = portal;
            return true;
        }
        m_Apex = m_Sides[other];
        m_ApexIndex = m_Indices[other];
        if (!SamePoint(corners.back(), m_Apex))
            corners.push_back(m_Apex);
        m_Sides[side] = m_Sides[other] = m_Apex;
        m_Indices[side] = m_Indices[other] = m_ApexIndex;
        return false;
    }

    Vector3f m_Apex;
    size_t m_ApexIndex = 0;
    Vector3f m_Sides[2];
    size_t m_Indices[2] = {0, 0};
};
}  // namespace

NavMeshQueryFilter MakeUniformCostFilter(uint32_t areaMask)
{
    NavMeshQueryFilter filter{};
    filter.areaCosts.fill(1.0f);
    filter.areaMask = areaMask;
    return filter;
}

int CalculatePolygonPath(const NavMesh* mesh, const Vector3f& source, const Vector3f& target,
                         const NavMeshQueryFilter& filter, NavMeshPath& path)
{
    path.SetPolygonCount(0);
    if (mesh == nullptr)
        return 0;
    Vector3f start = source, end = target;
    const int startTriangle = FindNearestTriangle(*mesh, filter, source, start);
    const int endTriangle = FindNearestTriangle(*mesh, filter, target, end);
    if (startTriangle < 0 || endTriangle < 0)
        return 0;
    path.GetPolygons() = SearchCorridor(*mesh, filter, startTriangle, endTriangle, end);
    path.SetEndPoints(start, end);
    return path.GetPolygonCount();
}

void CalculatePathCorners(const NavMesh* mesh, const NavMeshPath& path, std::vector<Vector3f>& corners)
{
    corners.clear();
    const std::vector<int>& polygons = path.GetPolygons();
    if (mesh == nullptr || polygons.empty())
        return;
    // A path from before the mesh was replaced names triangles it may not have.
    for (int polygon : polygons)
    {
        if (polygon < 0 || polygon >= mesh->GetTriangleCount())
            return;
    }
    corners.reserve(polygons.size() + 2);
    std::vector<Portal> portals;
    portals.reserve(polygons.size() + 1);
    portals.push_back({path.GetSourcePosition(), path.GetSourcePosition()});
    for (size_t i = 0; i + 1 < polygons.size(); ++i)
        portals.push_back(PortalBetween(*mesh, polygons[i], polygons[i + 1]));
    portals.push_back({path.GetTargetPosition(), path.GetTargetPosition()});
    Funnel(portals.front()).PullThrough(portals, corners);
}
