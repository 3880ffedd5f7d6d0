// The carving polygon mesh: welding, cutting polygons by hulls, merging the
// pieces back into convex polygons and cleaning the mesh before it is
// written.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "Runtime/Navigation/Carving/DynamicMesh.h"
#include "Runtime/Navigation/Carving/HullClipping.h"
#include "Runtime/Navigation/Carving/VertexWelder.h"

namespace
{
// A power of two, so the tolerance is exact in binary floating point.
constexpr float kTolerance = 1.0f / 256.0f;

// Points are given as (x, z) on the floor y = 0.
Vector3f Floor(float x, float z) { return Vector3f(x, 0.0f, z); }

// Vertices must be listed in the winding that XZWinding counts as positive, for example (0, 0),
// (0, 1), (1, 1). The count is not checked against the capacity of the piece.
CarvePiece Piece(std::initializer_list<Vector3f> vertices)
{
    CarvePiece piece{};
    for (const Vector3f& v : vertices)
        piece.vertices[piece.count++] = v;
    return piece;
}

// Signed area from a fan around the first vertex. The square of side 4 gives two triangles of
// doubled area 16 each, so 32 / 2 = 16.
float PieceArea(const Vector3f* v, int count)
{
    float doubled = 0.0f;
    for (int k = 1; k + 1 < count; ++k)
        doubled += XZWinding(v[0], v[k], v[k + 1]);
    return 0.5f * doubled;
}

// Strict: a corner on a straight line has winding 0 and makes the result false, as does a polygon
// wound the other way.
bool IsConvex(const Vector3f* v, int count)
{
    // Adding count before the modulo keeps the previous index from going negative at k = 0.
    for (int k = 0; k < count; ++k)
        if (XZWinding(v[(k + count - 1) % count], v[k], v[(k + 1) % count]) <= 0.0f)
            return false;
    return true;
}

// The square [x0, x1] x [z0, z1] as a prism standing through the floor.
DynamicMesh::DetailHull BoxHull(float x0, float z0, float x1, float z1, std::initializer_list<int32_t> polygons)
{
    // The normals point outwards, so a point is inside where normal * p + d is negative on all
    // four planes: the first gives x0 - x, negative for x > x0. With no top or bottom plane, the
    // prism cuts at any height.
    DynamicMesh::DetailHull hull;
    hull.planes.push_back(Plane{Vector3f(-1.0f, 0.0f, 0.0f), x0});
    hull.planes.push_back(Plane{Vector3f(0.0f, 0.0f, 1.0f), -z1});
    hull.planes.push_back(Plane{Vector3f(1.0f, 0.0f, 0.0f), -x1});
    hull.planes.push_back(Plane{Vector3f(0.0f, 0.0f, -1.0f), z0});
    // These are the data values of the polygons the hull may cut, not positions in the mesh's
    // polygon array.
    for (int32_t polygon : polygons)
        hull.polygons.push_back(polygon);
    return hull;
}

// A mesh holding the square [0, 4] x [0, 4] as tile polygon 0.
void AddSquare(DynamicMesh& mesh)
{
    for (const Vector3f& v : {Floor(0, 0), Floor(0, 4), Floor(4, 4), Floor(4, 0)})
        mesh.AddVertex(v);
    const uint16_t indices[] = {0, 1, 2, 3};
    mesh.AddPolygonIndices(indices, 4, 0);
}

Vector3f PolyVertex(const DynamicMesh& mesh, const DynamicMesh::Poly& poly, int slot)
{
    return mesh.GetVertices()[poly.vertices[slot]];
}

// Copies the corners out of the shared vertex array first, because PieceArea expects them in
// consecutive order.
float PolyArea(const DynamicMesh& mesh, const DynamicMesh::Poly& poly)
{
    Vector3f v[DynamicMesh::kMaxPolyVertices];
    for (int k = 0; k < poly.vertexCount; ++k)
        v[k] = PolyVertex(mesh, poly, k);
    return PieceArea(v, poly.vertexCount);
}
}  // namespace

TEST(VertexWelder, WeldsPointsCloserThanTheToleranceAcrossCellBorders)
{
    struct Case
    {
        const char* name;
        Vector3f first;
        Vector3f second;
        bool welded;
    };
    // Tolerance 0.25: the cells are 2.5 wide, and every distance is exact.
    const Case cases[] = {
        {"inside one cell", {1.0f, 2.0f, 3.0f}, {1.125f, 2.0f, 3.0f}, true},
        {"exactly the tolerance away", {1.0f, 2.0f, 3.0f}, {1.25f, 2.0f, 3.0f}, false},
        {"across a cell border in x", {2.375f, 0.0f, 0.0f}, {2.5625f, 0.0f, 0.0f}, true},
        {"either side of zero in y", {5.0f, -0.0625f, 5.0f}, {5.0f, 0.0625f, 5.0f}, true},
        {"across a border in z", {0.0f, 0.0f, -2.4375f}, {0.0f, 0.0f, -2.5625f}, true},
        {"close on one axis, far on another", {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.5f}, false},
    };
    for (const Case& c : cases)
    {
        DynamicArray<Vector3f> vertices;
        // The welder appends to the caller's array, so the size of that array shows whether a
        // point was welded or added.
        VertexWelder welder(vertices, 0.25f, 64);
        EXPECT_EQ(welder.FindOrAdd(c.first), 0) << c.name;
        EXPECT_EQ(welder.FindOrAdd(c.second), c.welded ? 0 : 1) << c.name;
        EXPECT_EQ(vertices.size(), c.welded ? 1u : 2u) << c.name;
        // The vertex keeps the position of the first point; welding does not average or move it.
        EXPECT_EQ(vertices[0], c.first) << c.name;
    }
}

TEST(VertexWelder, AddAppendsWithoutLookupAndLookupFindsAddedPoints)
{
    DynamicArray<Vector3f> vertices;
    VertexWelder welder(vertices, 0.25f, 64);
    // Add skips the search, so the same point gets two indices. The later lookups therefore start
    // at index 2.
    EXPECT_EQ(welder.Add(Vector3f(1.0f, 1.0f, 1.0f)), 0);
    EXPECT_EQ(welder.Add(Vector3f(1.0f, 1.0f, 1.0f)), 1);
    // Many points sharing few buckets still weld to their own vertex.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(welder.FindOrAdd(Vector3f(static_cast<float>(i), 0.0f, 0.0f)), i + 2) << i;
    // 0.0625 away from the point with i = 150, which has index 150 + 2.
    EXPECT_EQ(welder.FindOrAdd(Vector3f(150.0625f, 0.0f, 0.0f)), 152);
    // Of two vertices at one place, the newer is found first.
    EXPECT_EQ(welder.FindOrAdd(Vector3f(1.0f, 1.0f, 1.125f)), 1);
    // Two plain adds plus 200 new points; the last two lookups added nothing.
    EXPECT_EQ(vertices.size(), 202u);
}

TEST(HullClipping, TwoTrianglesMergeAcrossTheirSharedEdgeOnlyWhenTheUnionIsConvex)
{
    struct Case
    {
        const char* name;
        float farZ;
        bool merged;
    };
    // The union's corner at (1, 1) has winding quantity 1 - farZ.
    const Case cases[] = {
        {"square", 0.0f, true},
        {"corner winding 0.02", 0.98f, true},
        {"corner winding 0.01 or less", 0.99f, false},
        {"reflex corner", 1.5f, false},
    };
    for (const Case& c : cases)
    {
        const CarvePiece first = Piece({Floor(0, 0), Floor(0, 1), Floor(1, 1)});
        // Shares the edge from (0, 0) to (1, 1) with the first triangle, in the opposite
        // direction. The far vertex is (1, 0) for the square and (2, farZ) otherwise, which bends
        // the union at (1, 1).
        const CarvePiece second = Piece({Floor(0, 0), Floor(1, 1), Floor(c.farZ == 0.0f ? 1.0f : 2.0f, c.farZ)});
        CarvePiece merged{};
        ASSERT_EQ(TryMerge(first, second, merged), c.merged) << c.name;
        if (!c.merged)
            continue;
        // Both shared vertices are counted once: 3 + 3 - 2 = 4.
        ASSERT_EQ(merged.count, 4) << c.name;
        EXPECT_TRUE(IsConvex(merged.vertices, 4)) << c.name;
        EXPECT_FLOAT_EQ(PieceArea(merged.vertices, 4), PieceArea(first.vertices, 3) + PieceArea(second.vertices, 3))
            << c.name;
    }
}

TEST(HullClipping, PiecesWithoutASharedEdgeOrWithTooManyVerticesStaySplit)
{
    CarvePiece merged{};
    // Touching at one corner only.
    EXPECT_FALSE(TryMerge(Piece({Floor(0, 0), Floor(0, 1), Floor(1, 1)}),
                          Piece({Floor(1, 1), Floor(1, 2), Floor(2, 2)}), merged));
    // A pentagon and a quadrilateral of a convex decagon would make seven
    // vertices; a triangle in place of the quadrilateral makes six.
    Vector3f ring[10];
    for (int k = 0; k < 10; ++k)
    {
        // The negative angle runs round the ring in the direction XZWinding counts as positive.
        // The step is a tenth of a full turn.
        const float angle = -static_cast<float>(k) * 0.62831853f;
        ring[k] = Floor(std::cos(angle), std::sin(angle));
    }
    const CarvePiece pentagon = Piece({ring[0], ring[1], ring[2], ring[3], ring[4]});
    ASSERT_TRUE(IsConvex(pentagon.vertices, 5));
    // Both pieces share the edge between ring[4] and ring[0]. 5 + 4 - 2 = 7 is over the limit of
    // six, while the triangle below gives 5 + 3 - 2 = 6. The union is convex in both cases, so the
    // vertex count decides.
    EXPECT_FALSE(TryMerge(pentagon, Piece({ring[4], ring[5], ring[6], ring[0]}), merged));
    ASSERT_TRUE(TryMerge(pentagon, Piece({ring[4], ring[5], ring[0]}), merged));
    EXPECT_EQ(merged.count, 6);
}

TEST(HullClipping, MergingAFanKeepsEveryPolygonConvexWithAtMostSixVertices)
{
    constexpr int kCorners = 12;
    Vector3f ring[kCorners];
    for (int k = 0; k < kCorners; ++k)
    {
        const float angle = -static_cast<float>(k) * 6.2831853f / kCorners;
        ring[k] = Floor(3.0f * std::cos(angle), 3.0f * std::sin(angle));
    }
    DynamicArray<CarvePiece> pieces;
    // Twelve corners give ten triangles that all meet at ring[0], and neighbouring ones share an
    // edge.
    for (int k = 1; k + 1 < kCorners; ++k)
        pieces.push_back(Piece({ring[0], ring[k], ring[k + 1]}));
    const float whole = PieceArea(ring, kCorners);

    // Works in place: the array holds the merged pieces afterwards.
    MergeConvex(pieces);
    EXPECT_LT(pieces.size(), static_cast<size_t>(kCorners - 2));
    float area = 0.0f;
    for (const CarvePiece& piece : pieces)
    {
        EXPECT_LE(piece.count, 6);
        EXPECT_TRUE(IsConvex(piece.vertices, piece.count));
        area += PieceArea(piece.vertices, piece.count);
    }
    // Merging may neither lose floor nor cover any of it twice.
    EXPECT_NEAR(area, whole, 1e-4f);
}

TEST(DynamicMesh, HullThatListsAPolygonButMissesItLeavesItUnchanged)
{
    struct Case
    {
        const char* name;
        DynamicMesh::DetailHull hull;
    };
    // The first hull lists the square but starts at x = 5, beyond its edge at 4. The second
    // overlaps the square but lists data value 7, so it may not touch polygon 0.
    const Case cases[] = {
        {"hull beside the polygon", BoxHull(5.0f, 1.0f, 6.0f, 3.0f, {0})},
        {"hull over another polygon's data", BoxHull(1.0f, 1.0f, 3.0f, 3.0f, {7})},
    };
    for (const Case& c : cases)
    {
        DynamicMesh mesh(kTolerance);
        AddSquare(mesh);
        // The return value reports whether anything was cut. A miss must also keep the polygon's
        // vertex order and leave it unmarked as new.
        EXPECT_FALSE(mesh.ClipPolys(&c.hull, 1)) << c.name;
        ASSERT_EQ(mesh.GetPolygons().size(), 1u) << c.name;
        const DynamicMesh::Poly& poly = mesh.GetPolygons()[0];
        EXPECT_EQ(poly.isNew, 0) << c.name;
        ASSERT_EQ(poly.vertexCount, 4) << c.name;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(poly.vertices[k], k) << c.name;
    }
}

TEST(DynamicMesh, HullCoveringAPolygonRemovesItAndAddsNothing)
{
    DynamicMesh mesh(kTolerance);
    AddSquare(mesh);
    const DynamicMesh::DetailHull hull = BoxHull(-1.0f, -1.0f, 5.0f, 5.0f, {0});
    EXPECT_TRUE(mesh.ClipPolys(&hull, 1));
    EXPECT_TRUE(mesh.GetPolygons().empty());
    // The data array runs parallel to the polygon array, so both must shrink together.
    EXPECT_TRUE(mesh.GetPolygonData().empty());
}

TEST(DynamicMesh, HoleInsideAPolygonLeavesConvexPiecesAroundIt)
{
    struct Case
    {
        const char* name;
        float x0, z0, x1, z1;
        float holeArea;
    };
    // holeArea counts the part inside the square. The second hull reaches from x = -1 to 2 but
    // removes 2 * 2 = 4, and the third removes the unit square between 3 and 4.
    const Case cases[] = {
        {"hole in the middle", 1.0f, 1.0f, 3.0f, 3.0f, 4.0f},
        {"hole through one side", -1.0f, 1.0f, 2.0f, 3.0f, 4.0f},
        {"hole over one corner", 3.0f, 3.0f, 5.0f, 5.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        DynamicMesh mesh(kTolerance);
        AddSquare(mesh);
        // A neighbour across x = 4 that the hull does not list.
        mesh.AddVertex(Floor(8, 4));
        mesh.AddVertex(Floor(8, 0));
        // Vertices 4 and 5 are the two just added. The edge 3 to 2 runs against the square's edge
        // 2 to 3, as two polygons wound alike require along a shared edge.
        const uint16_t neighbour[] = {3, 2, 4, 5};
        mesh.AddPolygonIndices(neighbour, 4, 1);
        // The corner hull also reaches x = 5, over the neighbour. Its polygon list holds just 0,
        // so the neighbour has to stay as it was.
        const DynamicMesh::DetailHull hull = BoxHull(c.x0, c.z0, c.x1, c.z1, {0});
        EXPECT_TRUE(mesh.ClipPolys(&hull, 1)) << c.name;
        // Run before any neighbours are read, and after all cutting.
        mesh.FinalizeMesh();
        ASSERT_FALSE(mesh.IndexOverflow()) << c.name;

        float area = 0.0f;
        const DynamicArray<DynamicMesh::Poly>& polygons = mesh.GetPolygons();
        for (size_t p = 0; p < polygons.size(); ++p)
        {
            const DynamicMesh::Poly& poly = polygons[p];
            // Pieces keep the data value of the polygon they were cut from, so the value 1 still
            // marks the neighbour.
            if (mesh.GetPolygonData()[p] == 1)
            {
                EXPECT_EQ(poly.isNew, 0) << c.name;
                continue;
            }
            EXPECT_EQ(poly.isNew, 1) << c.name;
            EXPECT_LE(poly.vertexCount, 6) << c.name;
            area += PolyArea(mesh, poly);
            // The mean of a convex piece's vertices lies inside the piece, so a piece that fills
            // part of the hole is caught even if its vertices all lie on the outline.
            Vector3f centroid(0.0f, 0.0f, 0.0f);
            for (int k = 0; k < poly.vertexCount; ++k)
                centroid = centroid + PolyVertex(mesh, poly, k) / static_cast<float>(poly.vertexCount);
            EXPECT_FALSE(centroid.x > c.x0 && centroid.x < c.x1 && centroid.z > c.z0 && centroid.z < c.z1)
                << c.name << ": a piece lies in the hole";
            // Links go both ways, across the same two vertices.
            for (int s = 0; s < poly.vertexCount; ++s)
            {
                // Neighbours are stored as polygon index + 1, which leaves 0 to mean no neighbour.
                if (poly.neighbours[s] == 0)
                    continue;
                const DynamicMesh::Poly& across = polygons[poly.neighbours[s] - 1u];
                bool linkedBack = false;
                // Seen from the other polygon the shared edge runs backwards, so its start must be
                // this edge's end and its end this edge's start.
                for (int t = 0; t < across.vertexCount; ++t)
                    linkedBack = linkedBack || (across.neighbours[t] == p + 1 &&
                                                across.vertices[t] == poly.vertices[(s + 1) % poly.vertexCount] &&
                                                across.vertices[(t + 1) % across.vertexCount] == poly.vertices[s]);
                EXPECT_TRUE(linkedBack) << c.name << " polygon " << p << " slot " << s;
            }
        }
        // The neighbour is left out of the sum, so the square's 16 minus the hole remains.
        EXPECT_NEAR(area, 16.0f - c.holeArea, 1e-4f) << c.name;
    }
}

TEST(DynamicMesh, SecondHullCutsThePiecesTheFirstLeft)
{
    DynamicMesh mesh(kTolerance);
    AddSquare(mesh);
    // Both hulls list polygon 0. By the time the second is applied the original is gone, so it has
    // to find the pieces through the data value they inherited.
    const DynamicMesh::DetailHull hulls[] = {BoxHull(0.5f, 0.5f, 1.5f, 1.5f, {0}),
                                             BoxHull(2.5f, 2.5f, 3.5f, 3.5f, {0})};
    EXPECT_TRUE(mesh.ClipPolys(hulls, 2));
    mesh.FinalizeMesh();
    float area = 0.0f;
    for (const DynamicMesh::Poly& poly : mesh.GetPolygons())
        area += PolyArea(mesh, poly);
    // 16 minus two unit holes. If the second hull missed the pieces, 15 would remain.
    EXPECT_NEAR(area, 14.0f, 1e-4f);
    for (int32_t data : mesh.GetPolygonData())
        EXPECT_EQ(data, 0);
}

TEST(DynamicMesh, SliverIsCollapsedIntoThePolygonsSharingItsVertices)
{
    // Two polygons meet along x = 1; a sliver triangle of doubled area
    // 5e-5 sits between them with a vertex E slightly off the line.
    const float offset = 5e-5f;
    DynamicMesh mesh(0.01f);
    // The fifth point, index 4, is E. It lies about 0.5 from (1, 0) and (1, 1), so the 0.01
    // tolerance does not weld it to either.
    for (const Vector3f& v :
         {Floor(0, 0), Floor(0, 1), Floor(1, 1), Floor(1, 0), Floor(1.0f + offset, 0.5f), Floor(2, 1), Floor(2, 0)})
        mesh.AddVertex(v);
    const uint16_t left[] = {0, 1, 2, 3};
    const uint16_t sliver[] = {3, 2, 4};
    // E and (1, 1) are consecutive here. Once they become the same vertex the repeat is dropped
    // and five corners become four.
    const uint16_t right[] = {3, 4, 2, 5, 6};
    mesh.AddPolygonIndices(left, 4, 0);
    mesh.AddPolygonIndices(sliver, 3, 1);
    mesh.AddPolygonIndices(right, 5, 2);
    mesh.FinalizeMesh();

    const DynamicArray<DynamicMesh::Poly>& polygons = mesh.GetPolygons();
    ASSERT_EQ(polygons.size(), 2u);
    // Vertex (1, 1) was folded into E in both polygons and is gone.
    EXPECT_EQ(mesh.GetVertices().size(), 6u);
    for (const Vector3f& v : mesh.GetVertices())
        EXPECT_FALSE(v == Floor(1, 1));
    for (size_t p = 0; p < 2; ++p)
    {
        const DynamicMesh::Poly& poly = polygons[p];
        EXPECT_EQ(poly.vertexCount, 4) << p;
        int links = 0;
        for (int s = 0; s < poly.vertexCount; ++s)
            if (poly.neighbours[s] != 0)
            {
                ++links;
                // With two polygons left, 2 - p is the index of the other one plus 1: polygon 0
                // stores 2 and polygon 1 stores 1.
                EXPECT_EQ(poly.neighbours[s], 2 - p) << p;
            }
        // Without the sliver the two polygons share the edge from (1, 0) to E and link directly.
        // Had the fold reached just one of them, their edges would not match.
        EXPECT_EQ(links, 1) << p;
    }
}

TEST(DynamicMesh, FinalizeDropsRepeatedIndicesAndUnreferencedVertices)
{
    DynamicMesh mesh(kTolerance);
    for (const Vector3f& v : {Floor(9, 9), Floor(0, 0), Floor(0, 2), Floor(2, 2), Floor(2, 0)})
        mesh.AddVertex(v);
    // Both the neighbouring 3s and the closing 2, which equals the first entry, are repeats; three
    // corners remain. The second polygon has two distinct indices left, too few for an area, so it
    // goes entirely.
    const uint16_t repeated[] = {2, 3, 3, 4, 2};
    const uint16_t collapsedToALine[] = {1, 1, 2};
    mesh.AddPolygonIndices(repeated, 5, 4);
    mesh.AddPolygonIndices(collapsedToALine, 3, 5);
    mesh.FinalizeMesh();

    ASSERT_EQ(mesh.GetPolygons().size(), 1u);
    EXPECT_EQ(mesh.GetPolygonData()[0], 4);
    const DynamicMesh::Poly& poly = mesh.GetPolygons()[0];
    ASSERT_EQ(poly.vertexCount, 3);
    // Renumbered in order of first reference.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(poly.vertices[k], k);
    // (9, 9) was never referenced, and (0, 0) was used just by the polygon that was dropped.
    ASSERT_EQ(mesh.GetVertices().size(), 3u);
    // The remaining loop starts at (2, 2), so that vertex becomes index 0 although it was added
    // fourth.
    EXPECT_EQ(mesh.GetVertices()[0], Floor(2, 2));
    EXPECT_EQ(mesh.GetVertices()[1], Floor(2, 0));
    EXPECT_EQ(mesh.GetVertices()[2], Floor(0, 2));
}

TEST(DynamicMesh, VertexIndicesPastSixteenBitsMarkTheMeshInsteadOfWrapping)
{
    DynamicMesh mesh(kTolerance);
    // Lays the points on a grid 256 wide with spacing 1, far above the tolerance: number 257 is
    // (1, 1).
    for (size_t i = 0; i < DynamicMesh::kMaxVertices; ++i)
        mesh.AddVertex(Floor(static_cast<float>(i % 256), static_cast<float>(i / 256)));
    // A mesh filled exactly to the limit has not overflowed; the next new vertex is what sets the
    // mark.
    EXPECT_FALSE(mesh.IndexOverflow());
    // Points that weld to existing vertices still fit.
    const Vector3f existing[] = {Floor(0, 0), Floor(0, 1), Floor(1, 1)};
    // AddPolygon takes positions and looks them up, unlike AddPolygonIndices, so a full mesh can
    // still accept this triangle.
    mesh.AddPolygon(existing, 3, 0, 1);
    EXPECT_FALSE(mesh.IndexOverflow());
    ASSERT_EQ(mesh.GetPolygons().size(), 1u);

    // (1, 0) exists already, but the two points at x = 0.5 are half a unit from any grid point and
    // need indices of their own.
    const Vector3f fresh[] = {Floor(0.5f, 0.0f), Floor(0.5f, 0.5f), Floor(1, 0)};
    mesh.AddPolygon(fresh, 3, 0, 1);
    EXPECT_TRUE(mesh.IndexOverflow());
    // The polygon that did not fit is left out altogether, so no polygon holds a wrapped index.
    EXPECT_EQ(mesh.GetPolygons().size(), 1u);
}
