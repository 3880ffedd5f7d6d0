// NavMesh: a walkable surface of triangles given as data (a level's or a
// test's), each with an area index, and which triangle meets which across
// each edge.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "Runtime/Numerics/Vector3.h"

class NavMesh
{
public:
    static constexpr int kNoNeighbour = -1;
    static constexpr int kAreaCount = 32;

    struct Triangle
    {
        std::array<int, 3> vertices;
        // neighbours[i] shares the edge from vertex i to vertex i + 1.
        std::array<int, 3> neighbours;
        uint8_t area;
    };

    // Three vertex indices per triangle; areas holds one index below 32 per
    // triangle, or is empty for area 0 everywhere. False (logged, mesh left
    // empty) for indices out of range or a count of areas that does not fit.
    bool SetTriangles(std::span<const Vector3f> vertices, std::span<const int> indices,
                      std::span<const uint8_t> areas = {});

    int GetTriangleCount() const { return static_cast<int>(m_Triangles.size()); }
    const Triangle& GetTriangle(int index) const { return m_Triangles[static_cast<size_t>(index)]; }
    const Vector3f& GetVertex(int index) const { return m_Vertices[static_cast<size_t>(index)]; }
    Vector3f GetCentroid(int triangle) const;
    // The point of the triangle nearest to point.
    Vector3f ClosestPointOnTriangle(int triangle, const Vector3f& point) const;

private:
    void LinkNeighbours();

    std::vector<Vector3f> m_Vertices;
    std::vector<Triangle> m_Triangles;
};

// The mesh the running game walks on; null until one is given.
NavMesh* GetNavMesh();
void SetNavMesh(NavMesh* mesh);
