/*
 * Holds a tile's polygons over one shared vertex array, cuts convex hulls out of them and turns
 * the result into a clean mesh with neighbour links. Vertices and polygons go in first, ClipPolys
 * then swaps each polygon a hull reaches for convex pieces, and FinalizeMesh comes last because it
 * renumbers vertices and links edges. m_Polygons and m_PolygonData are parallel arrays, so each
 * add, move or removal has to touch both. Running out of 16-bit indices sets m_IndexOverflow
 * instead of stopping the work, so the flag decides whether the mesh can be used.
 */
#include "Runtime/Navigation/Carving/DynamicMesh.h"

#include <algorithm>

#include "Runtime/Core/Assert.h"

namespace
{
constexpr int kMeshWelderBuckets = 2048;
// Marks the second side of an edge as still open, so no polygon may have this index when edges are
// linked.
constexpr uint16_t kNoEdgeSide = 0xffff;
// A polygon is a sliver when its doubled area is this small against its
// size, measured in tolerances.
constexpr float kSliverAreaFactor = 0.01f;

int NextSlot(int i, int count) { return i + 1 == count ? 0 : i + 1; }

// Copies positions, not indices, so the piece stays valid while its polygon's slot is overwritten
// and m_Vertices grows.
void ToPiece(const DynamicMesh::Poly& poly, const DynamicArray<Vector3f>& vertices, CarvePiece& piece)
{
    piece.count = poly.vertexCount;
    for (int i = 0; i < poly.vertexCount; ++i)
        piece.vertices[i] = vertices[poly.vertices[i]];
}
}  // namespace

// One tolerance drives both welding and clipping.
DynamicMesh::DynamicMesh(float tolerance)
    : m_Polygons(kMemTempAllocId), m_Vertices(kMemTempAllocId), m_PolygonData(kMemTempAllocId),
      m_Welder(m_Vertices, tolerance, kMeshWelderBuckets), m_ClipTolerance(tolerance)
{}

void DynamicMesh::Reserve(size_t vertexCount, size_t polygonCount)
{
    m_Welder.Reserve(vertexCount);
    m_Polygons.reserve(polygonCount);
    m_PolygonData.reserve(polygonCount);
}

void DynamicMesh::AddVertex(const Vector3f& p)
{
    if (m_Vertices.size() >= kMaxVertices)
    {
        m_IndexOverflow = true;
        return;
    }
    m_Welder.Add(p);
}

void DynamicMesh::AppendPolygon(const uint16_t* indices, int count, int32_t data, uint8_t isNew)
{
    MOXEL_ASSERT(count >= 0 && count <= kMaxPolyVertices);
    Poly& poly = m_Polygons.emplace_back();
    std::fill(poly.neighbours, poly.neighbours + kMaxPolyVertices, uint16_t(0));
    std::fill(poly.vertices, poly.vertices + kMaxPolyVertices, uint16_t(0));
    std::copy(indices, indices + count, poly.vertices);
    poly.vertexCount = static_cast<uint8_t>(count);
    poly.isNew = isNew;
    m_PolygonData.push_back(data);
}

// Takes indices as they are, without welding, so the vertices they name must already be in the
// mesh. The polygon is stored as not new.
void DynamicMesh::AddPolygonIndices(const uint16_t* indices, int count, int32_t data)
{
    for (int i = 0; i < count; ++i)
        MOXEL_ASSERT_MSG(indices[i] < m_Vertices.size(), "polygon index past the mesh's vertices");
    AppendPolygon(indices, count, data, 0);
}

void DynamicMesh::AddPolygon(const Vector3f* vertices, int count, int32_t data, uint8_t isNew)
{
    MOXEL_ASSERT(count >= 0 && count <= kMaxPolyVertices);
    uint16_t indices[kMaxPolyVertices];
    for (int i = 0; i < count; ++i)
    {
        // The lookup runs before the range test, so a corner that matches an existing vertex is
        // still accepted when the array is full.
        const int index = m_Welder.FindOrAdd(vertices[i]);
        // A 16-bit index would name another vertex: the mesh is marked
        // unusable instead of holding a wrong polygon.
        if (static_cast<size_t>(index) >= kMaxVertices)
        {
            m_IndexOverflow = true;
            return;
        }
        indices[i] = static_cast<uint16_t>(index);
    }
    AppendPolygon(indices, count, data, isNew);
}

// Returns true if at least one polygon was cut. A hull only tries polygons whose data value is in
// its list; the pieces inherit that value, so later hulls listing it cut them further.
bool DynamicMesh::ClipPolys(const DetailHull* hulls, size_t hullCount)
{
    bool cut = false;
    DynamicArray<Vector3f> inside(kMemTempAllocId);
    DynamicArray<int32_t> tags(kMemTempAllocId);
    DynamicArray<CarvePiece> pieces(kMemTempAllocId);
    for (size_t h = 0; h < hullCount; ++h)
    {
        const DetailHull& hull = hulls[h];
        // Fixed before pieces are appended, so a hull never tests the pieces it has just produced.
        const size_t n = m_Polygons.size();
        size_t dropped = 0;
        for (size_t j = 0; j < n; ++j)
        {
            const int32_t data = m_PolygonData[j];
            if (std::find(hull.polygons.begin(), hull.polygons.end(), data) == hull.polygons.end())
                continue;
            CarvePiece polygon;
            ToPiece(m_Polygons[j], m_Vertices, polygon);
            const int insideCount = ClipToHull(polygon.vertices, polygon.count, hull.planes.data(),
                                               static_cast<int>(hull.planes.size()), m_ClipTolerance, inside, tags);
            // The hull misses this polygon, which keeps its indices and its isNew flag.
            if (insideCount == 0)
                continue;
            pieces.clear();
            Remainder(polygon.vertices, polygon.count, inside.data(), tags.data(), insideCount, hull.planes.data(),
                      m_ClipTolerance, pieces);
            MergeConvex(pieces);
            // The cut polygon's slot takes the first slot still kept, and the
            // kept prefix is dropped once at the end of the hull.
            m_Polygons[j] = m_Polygons[dropped];
            m_PolygonData[j] = m_PolygonData[dropped];
            // With polygons A B C D and B and D cut, B's slot takes A, then D's slot takes the A
            // now in slot 1. Erasing the first two slots leaves C, A and the new pieces. If a
            // polygon is wholly covered, no pieces follow and it just disappears.
            ++dropped;
            for (const CarvePiece& piece : pieces)
                AddPolygon(piece.vertices, piece.count, data, 1);
            cut = true;
        }
        m_Polygons.erase(m_Polygons.begin(), m_Polygons.begin() + dropped);
        m_PolygonData.erase(m_PolygonData.begin(), m_PolygonData.begin() + dropped);
    }
    return cut;
}

void DynamicMesh::RemovePolygon(size_t index)
{
    m_Polygons[index] = m_Polygons.back();
    m_PolygonData[index] = m_PolygonData.back();
    m_Polygons.pop_back();
    m_PolygonData.pop_back();
}

bool DynamicMesh::IsDegenerate(const Poly& poly) const
{
    if (poly.vertexCount < 3)
        return true;
    const Vector3f& first = m_Vertices[poly.vertices[0]];
    float doubledArea = 0.0f;
    float largestSq = 0.0f;
    for (int k = 1; k < poly.vertexCount; ++k)
    {
        const Vector3f& v = m_Vertices[poly.vertices[k]];
        largestSq = std::max(largestSq, SqrMagnitude(v - first));
        if (k + 1 < poly.vertexCount)
            doubledArea += XZWinding(first, v, m_Vertices[poly.vertices[k + 1]]);
    }
    // The test amounts to doubled area > limit * longest distance from the first vertex. With a
    // tolerance of 0.1 the limit is 0.001, so a triangle with a base of 10 from that vertex as its
    // longest reach must be more than 0.001 high.
    const float limit = kSliverAreaFactor * m_ClipTolerance;
    // Written as a negated test so that a NaN area also counts as degenerate, as does a zero or
    // negative winding.
    return !(doubledArea > 0.0f && doubledArea * doubledArea > limit * limit * largestSq);
}

// Removes a sliver without opening a gap: its shortest edges are welded shut until two vertices
// remain, so the polygons on either side come to share the same edge. Each weld applies to the
// whole mesh, which can leave repeated indices in other polygons.
void DynamicMesh::CollapsePolygon(size_t index)
{
    Poly& poly = m_Polygons[index];
    float lengths[kMaxPolyVertices];
    for (int k = 0; k < poly.vertexCount; ++k)
        lengths[k] =
            SqrMagnitude(m_Vertices[poly.vertices[NextSlot(k, poly.vertexCount)]] - m_Vertices[poly.vertices[k]]);
    while (poly.vertexCount > 2)
    {
        const int k = static_cast<int>(std::min_element(lengths, lengths + poly.vertexCount) - lengths);
        const uint16_t from = poly.vertices[k];
        const uint16_t to = poly.vertices[NextSlot(k, poly.vertexCount)];
        for (Poly& other : m_Polygons)
            for (int s = 0; s < other.vertexCount; ++s)
                if (other.vertices[s] == from)
                    other.vertices[s] = to;
        std::copy(poly.vertices + k + 1, poly.vertices + poly.vertexCount, poly.vertices + k);
        std::copy(lengths + k + 1, lengths + poly.vertexCount, lengths + k);
        --poly.vertexCount;
    }
    RemovePolygon(index);
}

void DynamicMesh::RemoveDegeneratePolygons()
{
    // After a removal the last polygon sits in slot p, so p stays put to test it.
    for (size_t p = 0; p < m_Polygons.size();)
    {
        if (IsDegenerate(m_Polygons[p]))
            CollapsePolygon(p);
        else
            ++p;
    }
}

void DynamicMesh::RemoveRepeatedIndices()
{
    for (size_t p = 0; p < m_Polygons.size();)
    {
        Poly& poly = m_Polygons[p];
        for (int i = 0; i < poly.vertexCount && poly.vertexCount > 1;)
        {
            const int next = NextSlot(i, poly.vertexCount);
            if (poly.vertices[i] != poly.vertices[next])
            {
                ++i;
                continue;
            }
            // Drops the later of two equal neighbours and stays at i, so longer runs shrink too.
            // At the last slot next is 0: 5 7 9 5 loses its first 5 and becomes 7 9 5.
            std::copy(poly.vertices + next + 1, poly.vertices + poly.vertexCount, poly.vertices + next);
            --poly.vertexCount;
        }
        if (poly.vertexCount <= 2)
            RemovePolygon(p);
        else
            ++p;
    }
}

// Keeps only referenced vertices, numbered by first use. Vertex indices taken before this call no
// longer apply.
void DynamicMesh::CompactVertices()
{
    constexpr int32_t kUnreferenced = -1;
    DynamicArray<int32_t> remap(kMemTempAllocId);
    remap.resize_initialized(m_Vertices.size(), kUnreferenced);
    DynamicArray<Vector3f> kept(kMemTempAllocId);
    kept.reserve(m_Vertices.size());
    for (Poly& poly : m_Polygons)
        for (int s = 0; s < poly.vertexCount; ++s)
        {
            int32_t& index = remap[poly.vertices[s]];
            if (index == kUnreferenced)
            {
                index = static_cast<int32_t>(kept.size());
                kept.push_back(m_Vertices[poly.vertices[s]]);
            }
            poly.vertices[s] = static_cast<uint16_t>(index);
        }
    m_Vertices.swap(kept);
}

// Links polygons that run along the same edge in opposite directions. If polygon 0 has 3 to 8 and
// polygon 1 has 8 to 3, the first pass files the edge under vertex 3 and the second finds it
// there. Neighbour codes are index plus one, so polygon 0 stores 2, polygon 1 stores 1, and 0
// means no neighbour.
void DynamicMesh::BuildNeighbours()
{
    constexpr int32_t kEndOfChain = -1;
    DynamicArray<int32_t> firstEdge(kMemTempAllocId);
    firstEdge.resize_initialized(m_Vertices.size(), kEndOfChain);
    DynamicArray<int32_t> nextEdge(kMemTempAllocId);
    DynamicArray<Edge> edges(kMemTempAllocId);
    for (size_t p = 0; p < m_Polygons.size(); ++p)
    {
        Poly& poly = m_Polygons[p];
        std::fill(poly.neighbours, poly.neighbours + kMaxPolyVertices, uint16_t(0));
        for (int s = 0; s < poly.vertexCount; ++s)
        {
            const uint16_t a = poly.vertices[s];
            const uint16_t b = poly.vertices[NextSlot(s, poly.vertexCount)];
            if (a >= b)
                continue;
            edges.push_back(
                Edge{{a, b}, {static_cast<uint16_t>(p), kNoEdgeSide}, {static_cast<uint16_t>(s), kNoEdgeSide}});
            // The edges starting at one lower vertex form a linked list through nextEdge, newest
            // first.
            nextEdge.push_back(firstEdge[a]);
            firstEdge[a] = static_cast<int32_t>(edges.size() - 1);
        }
    }
    for (size_t p = 0; p < m_Polygons.size(); ++p)
    {
        const Poly& poly = m_Polygons[p];
        for (int s = 0; s < poly.vertexCount; ++s)
        {
            const uint16_t a = poly.vertices[s];
            const uint16_t b = poly.vertices[NextSlot(s, poly.vertexCount)];
            if (a <= b)
                continue;
            for (int32_t e = firstEdge[b]; e != kEndOfChain; e = nextEdge[static_cast<size_t>(e)])
            {
                Edge& edge = edges[static_cast<size_t>(e)];
                // An edge whose second side is taken is passed over, so each record pairs exactly
                // two polygons.
                if (edge.vertex[1] == a && edge.polygon[1] == kNoEdgeSide)
                {
                    edge.polygon[1] = static_cast<uint16_t>(p);
                    edge.slot[1] = static_cast<uint16_t>(s);
                    break;
                }
            }
        }
    }
    for (const Edge& edge : edges)
    {
        if (edge.polygon[1] == kNoEdgeSide)
            continue;
        m_Polygons[edge.polygon[0]].neighbours[edge.slot[0]] = static_cast<uint16_t>(edge.polygon[1] + 1);
        m_Polygons[edge.polygon[1]].neighbours[edge.slot[1]] = static_cast<uint16_t>(edge.polygon[0] + 1);
    }
}

// The order matters: collapsing slivers creates the repeated indices the next step removes, both
// leave unused vertices for compaction, and linking needs the final polygon and vertex numbers.
void DynamicMesh::FinalizeMesh()
{
    RemoveDegeneratePolygons();
    RemoveRepeatedIndices();
    CompactVertices();
    // Neighbour codes are 1 + a 16-bit polygon index, with 0xffff kept for
    // an open edge side while linking.
    if (m_Polygons.size() > kMaxPolygons)
    {
        m_IndexOverflow = true;
        return;
    }
    BuildNeighbours();
}
