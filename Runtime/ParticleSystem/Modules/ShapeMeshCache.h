// ShapeMeshCache: the shape module's copy of a mesh for emission: each
// vertex's position, normal and colour, and the first sub-mesh's triangles
// (a strip converted) with their areas, largest first. Built on the main
// thread, read by the system's job.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Vector3.h"

class Mesh;

class ShapeMeshCache
{
public:
    struct Vertex
    {
        Vector3f position;
        Vector3f normal;
        ColorRGBA32 color;
    };
    struct Triangle
    {
        float area;
        uint16_t indices[3];
    };
    // A point of the mesh: position, normal and colour.
    struct Point
    {
        Vector3f position;
        Vector3f normal;
        ColorRGBA32 color;
    };

    // False, leaving the cache empty, for a mesh whose first sub-mesh is not
    // triangles or a strip. Triangles naming a vertex past the vertex count
    // (a script's edit the loader never checked) are left out.
    bool Build(const Mesh& mesh);
    void Clear();
    bool IsEmpty() const { return m_Vertices.empty() || m_Triangles.empty(); }
    const std::vector<Vertex>& GetVertices() const { return m_Vertices; }
    const std::vector<Triangle>& GetTriangles() const { return m_Triangles; }
    float GetTotalArea() const { return m_TotalArea; }
    // The box of the vertex positions; zero when empty.
    const Vector3f& GetLow() const { return m_Low; }
    const Vector3f& GetHigh() const { return m_High; }

    // The vertex `bits` picks.
    Point SampleVertex(uint32_t bits) const;
    // A point of a triangle chosen by area with u0, on it at (u1, u2); with
    // edgeBits, on the one of the two edges ending at its third vertex that
    // the bits pick.
    Point SampleSurface(float u0, float u1, float u2, const uint32_t* edgeBits) const;

private:
    const Triangle& PickTriangle(float u0) const;
    Point Blend(const Triangle& triangle, float b1, float b2, float b3) const;

    std::vector<Vertex> m_Vertices;
    std::vector<Triangle> m_Triangles;
    float m_TotalArea = 0.0f;
    Vector3f m_Low = Vector3f(0, 0, 0);
    Vector3f m_High = Vector3f(0, 0, 0);
};
