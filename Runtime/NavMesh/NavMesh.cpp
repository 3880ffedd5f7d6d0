// The triangle mesh: validation, edge adjacency and point queries.
#include "Runtime/NavMesh/NavMesh.h"

#include <algorithm>
#include <map>
#include <utility>

#include "Runtime/Core/LogMessage.h"

namespace
{
// Stores the navigation triangles and answers geometric questions about them. SetTriangles checks
// and copies the input, then LinkNeighbours records which triangle lies across each edge; path
// searches follow those links and use GetCentroid and ClosestPointOnTriangle. These take triangle
// indices unchecked, so callers must stay below GetTriangleCount. The shared mesh pointer is not
// owned: whoever sets it must keep the mesh alive until it is replaced or set to null.
NavMesh* g_NavMesh = nullptr;
}  // namespace

bool NavMesh::SetTriangles(std::span<const Vector3f> vertices, std::span<const int> indices,
                           std::span<const uint8_t> areas)
{
    // The old mesh goes first, so a refused input leaves an empty one. The spans must therefore
    // not view this mesh's own vertices.
    m_Vertices.clear();
    m_Triangles.clear();
    const size_t triangleCount = indices.size() / 3;
    // Six indices make two triangles and need two areas or none; seven are refused.
    if (indices.size() % 3 != 0 || (!areas.empty() && areas.size() != triangleCount))
    {
        LogError("Navigation mesh: the index count is not three per triangle, or the area count does not match");
        return false;
    }
    for (size_t t = 0; t < triangleCount; ++t)
    {
        Triangle triangle{};
        for (size_t corner = 0; corner < 3; ++corner)
        {
            const int index = indices[t * 3 + corner];
            if (index < 0 || static_cast<size_t>(index) >= vertices.size())
            {
                LogError("Navigation mesh: a triangle names a vertex that does not exist");
                m_Triangles.clear();
                return false;
            }
            triangle.vertices[corner] = index;
        }
        triangle.area = areas.empty() ? 0 : areas[t];
        // Path queries use the area as an index into the filter's cost table, so the limit is
        // enforced here, once.
        if (triangle.area >= kAreaCount)
        {
            LogError("Navigation mesh: an area index is not below 32");
            m_Triangles.clear();
            return false;
        }
        m_Triangles.push_back(triangle);
    }
    // Vertices are copied only after every triangle has passed, which is why the early returns
    // above clear just the triangles.
    m_Vertices.assign(vertices.begin(), vertices.end());
    LinkNeighbours();
    return true;
}

// Two triangles are neighbours when they share an edge (two vertex indices).
void NavMesh::LinkNeighbours()
{
    std::map<std::pair<int, int>, std::pair<int, int>> edges;  // edge -> (triangle, edge slot)
    for (size_t t = 0; t < m_Triangles.size(); ++t)
    {
        Triangle& triangle = m_Triangles[t];
        for (int edge = 0; edge < 3; ++edge)
        {
            triangle.neighbours[static_cast<size_t>(edge)] = kNoNeighbour;
            const int a = triangle.vertices[static_cast<size_t>(edge)];
            const int b = triangle.vertices[static_cast<size_t>((edge + 1) % 3)];
            // Sorting makes the edge direction irrelevant: 4 to 7 and 7 to 4 both give (4, 7).
            // Edges match by index, so triangles that repeat a vertex position under another index
            // are not linked.
            const std::pair<int, int> key(std::min(a, b), std::max(a, b));
            auto [found, added] = edges.emplace(key, std::make_pair(static_cast<int>(t), edge));
            if (added)
                continue;
            const auto [other, otherEdge] = found->second;
            triangle.neighbours[static_cast<size_t>(edge)] = other;
            m_Triangles[static_cast<size_t>(other)].neighbours[static_cast<size_t>(otherEdge)] = static_cast<int>(t);
        }
    }
}

Vector3f NavMesh::GetCentroid(int triangle) const
{
    const Triangle& t = GetTriangle(triangle);
    return (GetVertex(t.vertices[0]) + GetVertex(t.vertices[1]) + GetVertex(t.vertices[2])) / 3.0f;
}

// The closest point of a triangle by its Voronoi regions (Ericson, Real-Time
// Collision Detection, 5.1.5).
Vector3f NavMesh::ClosestPointOnTriangle(int triangle, const Vector3f& p) const
{
    const Triangle& t = GetTriangle(triangle);
    const Vector3f& a = GetVertex(t.vertices[0]);
    const Vector3f& b = GetVertex(t.vertices[1]);
    const Vector3f& c = GetVertex(t.vertices[2]);
    const Vector3f ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;
    const Vector3f bp = p - b;
    const float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;
    // Not above zero when p lies on or beyond edge ab. For a (0,0,0), b (4,0,0), c (0,0,4) and p
    // (1,0,-2), d1 is 4, d3 is -12 and vc is -128, so the result is a + ab * 4/16, or (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));
    const Vector3f cp = p - c;
    const float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Reached only when p projects inside the triangle. With the same corners and p (1,2,1), va is
    // 128 and vb and vc are 64, giving weights of 0.25 for b and c and the point (1,0,1).
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

NavMesh* GetNavMesh() { return g_NavMesh; }

void SetNavMesh(NavMesh* mesh) { g_NavMesh = mesh; }
