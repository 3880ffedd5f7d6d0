// DynamicMesh: the editable polygon mesh in which one navmesh tile is cut.
// It starts as a copy of the tile's polygons, subtracts convex prisms from
// the polygons each prism is meant for, merges what is left into convex
// polygons of at most six vertices, and is cleaned and linked again before
// the tile is written. Positions are in the tile's frame; polygons turn so
// that XZWinding is positive at every corner.
#pragma once

#include <cstdint>

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Navigation/Carving/HullClipping.h"
#include "Runtime/Navigation/Carving/VertexWelder.h"
#include "Runtime/Numerics/Vector3.h"

class DynamicMesh
{
public:
    static constexpr int kMaxPolyVertices = kMaxPieceVertices;
    // Indices and neighbour codes are 16 bits wide, as in the tile format.
    static constexpr size_t kMaxVertices = 0x10000;
    static constexpr size_t kMaxPolygons = 0xffff;

    struct Poly
    {
        // Entry s is the edge from vertex s to s + 1: 0 none, else 1 + the
        // index of the polygon across it.
        uint16_t neighbours[kMaxPolyVertices];
        uint16_t vertices[kMaxPolyVertices];
        uint8_t vertexCount;
        // 1 for a polygon made by cutting, 0 for one copied from the tile.
        uint8_t isNew;
    };

    // A convex prism and the tile polygons it may cut. A point is inside
    // when every plane's GetDistanceToPoint is zero or negative (the
    // normals point out of the prism).
    struct DetailHull
    {
        DetailHull() : planes(kMemTempAllocId), polygons(kMemTempAllocId) {}
        DynamicArray<Plane> planes;
        DynamicArray<int32_t> polygons;
    };

    // One polygon edge during linking, listed under its lower vertex.
    struct Edge
    {
        uint16_t vertex[2];
        uint16_t polygon[2];
        uint16_t slot[2];
    };

    // tolerance: the welding distance and the clipping distance.
    explicit DynamicMesh(float tolerance);
    DynamicMesh(const DynamicMesh&) = delete;
    DynamicMesh& operator=(const DynamicMesh&) = delete;

    void Reserve(size_t vertexCount, size_t polygonCount);
    // Appends without welding: the tile's own vertices are taken as they are.
    void AddVertex(const Vector3f& p);
    void AddPolygonIndices(const uint16_t* indices, int count, int32_t data);
    // Welds every vertex; isNew is 1 for a piece left by cutting.
    void AddPolygon(const Vector3f* vertices, int count, int32_t data, uint8_t isNew);
    // Moves a vertex onto the detail surface; the welder keeps its cell.
    void SetVertexHeight(size_t vertex, float y) { m_Vertices[vertex].y = y; }

    // Subtracts every hull, in order, from the polygons whose data it lists.
    // True when any polygon was cut.
    bool ClipPolys(const DetailHull* hulls, size_t hullCount);
    // Removes slivers and repeated vertex indices, drops unreferenced
    // vertices and links polygons that share an edge.
    void FinalizeMesh();

    // True once a vertex index or a polygon count went past the 16 bits the
    // polygons and the tile store: the mesh is incomplete and must not be
    // written.
    bool IndexOverflow() const { return m_IndexOverflow; }

    const DynamicArray<Poly>& GetPolygons() const { return m_Polygons; }
    const DynamicArray<Vector3f>& GetVertices() const { return m_Vertices; }
    // Per polygon, the index of the tile polygon it comes from.
    const DynamicArray<int32_t>& GetPolygonData() const { return m_PolygonData; }
    float GetTolerance() const { return m_ClipTolerance; }

private:
    void AppendPolygon(const uint16_t* indices, int count, int32_t data, uint8_t isNew);
    void RemovePolygon(size_t index);
    void CollapsePolygon(size_t index);
    bool IsDegenerate(const Poly& poly) const;
    void RemoveDegeneratePolygons();
    void RemoveRepeatedIndices();
    void CompactVertices();
    void BuildNeighbours();

    DynamicArray<Poly> m_Polygons;
    DynamicArray<Vector3f> m_Vertices;
    DynamicArray<int32_t> m_PolygonData;
    VertexWelder m_Welder;
    float m_ClipTolerance;
    bool m_IndexOverflow = false;
};
