/*
 * Copies a baked tile's detail triangles into arrays relative to the tile center and answers box
 * and height queries on them. BuildDetailMesh first fills vertices, triangles and polygon records,
 * and only then builds trees, since BuildDetailNodeTree reads finished records and appends to the
 * one node array that the polygons share. QueryDetailBVTree walks a polygon's run of nodes front
 * to back without a stack, or scans the triangles when there is no tree, and hands batches to a
 * callback. PickDetailPolyHeight is one such query, with a callback that keeps the best height so
 * far.
 */
#include "Runtime/Navigation/Carving/CarveDetailMesh.h"

#include <algorithm>
#include <limits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Navigation/NavMesh/NavMeshGeometry.h"

namespace
{
constexpr float kPickHalfWidth = 0.1f;

struct TreeItem
{
    Vector3f bmin;
    Vector3f bmax;
    int32_t triangle;
};

Vector3f Min3(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

Vector3f Max3(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

float Axis(const Vector3f& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// Writes the subtree over items [first, end) in depth-first order, parent before children, which
// lets the query skip a subtree by moving an index. The range must hold at least one item. n items
// give 2n - 1 nodes, so 7 triangles give 13 and the root's i becomes -12.
void BuildNodes(DynamicArray<TreeItem>& items, size_t first, size_t end, DynamicArray<DetailNode>& nodes)
{
    const size_t index = nodes.size();
    DetailNode node{items[first].bmin, items[first].bmax, 0};
    for (size_t k = first + 1; k < end; ++k)
    {
        node.bmin = Min3(node.bmin, items[k].bmin);
        node.bmax = Max3(node.bmax, items[k].bmax);
    }
    if (end - first == 1)
    {
        node.i = items[first].triangle;
        nodes.push_back(node);
        return;
    }
    nodes.push_back(node);
    const Vector3f extent = node.bmax - node.bmin;
    // Splits along the longest side; ties go to x before y, and to either before z. An extent of
    // (4, 1, 6) sorts by z.
    const int axis = extent.z > std::max(extent.x, extent.y) ? 2 : (extent.x < extent.y ? 1 : 0);
    std::sort(items.begin() + first, items.begin() + end, [axis](const TreeItem& a, const TreeItem& b) {
        // Minimum plus maximum is twice the box center, which sorts the same as the center.
        return Axis(a.bmin, axis) + Axis(a.bmax, axis) < Axis(b.bmin, axis) + Axis(b.bmax, axis);
    });
    const size_t mid = first + (end - first) / 2;
    BuildNodes(items, first, mid, nodes);
    BuildNodes(items, mid, end, nodes);
    // The subtree's size is known only now. The node is reached by index because the pushes in
    // between may have moved the array.
    nodes[index].i = -static_cast<int32_t>(nodes.size() - index - 1);
}

bool OverlapsXZ(const Vector3f& aMin, const Vector3f& aMax, const Vector3f& bMin, const Vector3f& bMax)
{
    return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.z <= bMax.z && aMax.z >= bMin.z;
}

const Vector3f& TriangleVertex(const DetailMesh& mesh, const DetailPolygonRecord& polygon, int32_t triangle, int corner)
{
    return mesh
        .vertices[static_cast<size_t>(polygon.vertexStart + mesh.triangles[static_cast<size_t>(triangle)].v[corner])];
}

// Keeps the height of the last triangle found under the point, or else that of the nearest
// triangle edge seen so far. Without any triangle the height stays position.y.
class PickHeightCallback : public QueryDetailBVTreeCallback
{
public:
    explicit PickHeightCallback(const Vector3f& position) : m_Position(position), m_Height(position.y) {}

    void Process(const DetailMesh& mesh, const DetailPolygonRecord& polygon, const int32_t* triangles,
                 int count) override
    {
        for (int n = 0; n < count; ++n)
        {
            const Vector3f* corners[3];
            for (int k = 0; k < 3; ++k)
                corners[k] = &TriangleVertex(mesh, polygon, triangles[n], k);
            float height;
            // Passing &x hands over three floats in a row, so this relies on Vector3f storing x, y
            // and z next to each other.
            if (MoxelNav::HeightOnTriangle(&m_Position.x, &corners[0]->x, &corners[1]->x, &corners[2]->x, height))
            {
                m_Height = height;
                // Zero marks a real hit: edges can no longer replace it, though a later triangle
                // that also contains the point still does.
                m_DistanceSq = 0.0f;
                continue;
            }
            if (m_DistanceSq <= 0.0f)
                continue;
            float nearestSq = std::numeric_limits<float>::max();
            float nearestHeight = m_Height;
            for (int k = 0; k < 3; ++k)
            {
                const Vector3f& start = *corners[k];
                const Vector3f& end = *corners[(k + 1) % 3];
                float t;
                const float distanceSq = MoxelNav::SegmentDistanceSq2D(&m_Position.x, &start.x, &end.x, t);
                if (distanceSq < nearestSq)
                {
                    nearestSq = distanceSq;
                    // t runs from 0 at start to 1 at end: heights 2 and 4 with t = 0.25 give 2.5.
                    nearestHeight = start.y + (end.y - start.y) * t;
                }
            }
            if (nearestSq < m_DistanceSq)
            {
                m_DistanceSq = nearestSq;
                m_Height = nearestHeight;
            }
        }
    }

    float GetHeight() const { return m_Height; }

private:
    Vector3f m_Position;
    float m_Height;
    float m_DistanceSq = std::numeric_limits<float>::max();
};
}  // namespace

DetailMesh::DetailMesh()
    : vertices(kMemTempAllocId), triangles(kMemTempAllocId), polygons(kMemTempAllocId), nodes(kMemTempAllocId)
{}

void BuildDetailMesh(DetailMesh& mesh, const unsigned char* tile, const Vector3f& tileCenter)
{
    const MoxelNav::TileSections sections = MoxelNav::SectionsOf(tile);
    const MoxelNav::NavMeshTileHeader& header = *sections.header;
    mesh.vertices.clear();
    mesh.polygons.clear();
    mesh.nodes.clear();
    mesh.triangles.assign(sections.detailTris, sections.detailTris + header.detailTriCount);
    mesh.vertices.reserve(static_cast<size_t>(header.vertCount + header.detailVertCount));
    const auto position = [&](const float* v) {
        return Vector3f(v[0], v[1], v[2]) - tileCenter;
    };
    for (int32_t p = 0; p < header.polyCount; ++p)
    {
        const MoxelNav::NavPoly& poly = sections.polys[p];
        const MoxelNav::NavPolyDetail& detail = sections.details[p];
        // Zeroed, so nodeCount 0 sends queries to the plain scan unless a tree is built later.
        DetailPolygonRecord record{};
        record.vertexStart = static_cast<int32_t>(mesh.vertices.size());
        // Corners come first, then the extra vertices. The baked triangle indices count through
        // this run, so they stay as they are; a corner shared by several polygons is copied for
        // each.
        for (int k = 0; k < poly.vertCount; ++k)
            mesh.vertices.push_back(position(sections.verts + 3 * poly.verts[k]));
        for (uint32_t k = 0; k < detail.vertCount; ++k)
            mesh.vertices.push_back(position(sections.detailVerts + 3 * (detail.vertBase + k)));
        record.vertexCount = static_cast<int32_t>(mesh.vertices.size()) - record.vertexStart;
        record.triangleBase = static_cast<int32_t>(detail.triBase);
        record.triangleCount = detail.triCount;
        mesh.polygons.push_back(record);
    }
    for (int32_t p = 0; p < header.polyCount; ++p)
        if (mesh.polygons[static_cast<size_t>(p)].triangleCount >= kDetailTreeMinTriangles)
            BuildDetailNodeTree(mesh, p);
}

void BuildDetailNodeTree(DetailMesh& mesh, int polygon)
{
    DetailPolygonRecord& record = mesh.polygons[static_cast<size_t>(polygon)];
    MOXEL_ASSERT(record.triangleCount > 0);
    DynamicArray<TreeItem> items(kMemTempAllocId);
    for (int32_t t = 0; t < record.triangleCount; ++t)
    {
        TreeItem item{};
        // Relative to the polygon; the query adds triangleBase back when it reports the leaf.
        item.triangle = t;
        item.bmin = item.bmax = TriangleVertex(mesh, record, record.triangleBase + t, 0);
        for (int k = 1; k < 3; ++k)
        {
            const Vector3f& v = TriangleVertex(mesh, record, record.triangleBase + t, k);
            item.bmin = Min3(item.bmin, v);
            item.bmax = Max3(item.bmax, v);
        }
        items.push_back(item);
    }
    record.nodeBase = static_cast<int32_t>(mesh.nodes.size());
    BuildNodes(items, 0, items.size(), mesh.nodes);
    record.nodeCount = static_cast<int32_t>(mesh.nodes.size()) - record.nodeBase;
}

void QueryDetailBVTree(const DetailMesh& mesh, const DetailPolygonRecord& polygon, const Vector3f& bmin,
                       const Vector3f& bmax, QueryDetailBVTreeCallback& callback)
{
    int32_t batch[kDetailQueryBatch];
    int batchCount = 0;
    const auto report = [&](int32_t triangle) {
        batch[batchCount++] = polygon.triangleBase + triangle;
        if (batchCount == kDetailQueryBatch)
        {
            callback.Process(mesh, polygon, batch, batchCount);
            batchCount = 0;
        }
    };
    if (polygon.nodeCount == 0)
    {
        // There is no box test on this path, so a callback has to cope with triangles that lie
        // outside the query box.
        for (int32_t t = 0; t < polygon.triangleCount; ++t)
            report(t);
    }
    else
    {
        const int32_t end = polygon.nodeBase + polygon.nodeCount;
        // The next index is the first child of an inner node, or whatever follows a leaf. Skipping
        // from a root at index 0 with i = -12 lands on 12, a leaf whose box lies within the
        // rejected one; it is rejected too, and the walk ends at 13.
        for (int32_t n = polygon.nodeBase; n < end;)
        {
            const DetailNode& node = mesh.nodes[static_cast<size_t>(n)];
            const bool overlaps = OverlapsXZ(node.bmin, node.bmax, bmin, bmax);
            if (node.i >= 0)
            {
                if (overlaps)
                    report(node.i);
                ++n;
            }
            else if (overlaps)
                ++n;
            else
                n -= node.i;  // to the last node of the subtree, tested next
        }
    }
    // Hands over the last partial batch: 70 triangles arrive as 32, 32 and 6.
    if (batchCount > 0)
        callback.Process(mesh, polygon, batch, batchCount);
}

float PickDetailPolyHeight(const DetailMesh& mesh, int polygon, const Vector3f& position)
{
    PickHeightCallback callback(position);
    // No growth in y, as the overlap test reads only x and z.
    const Vector3f half(kPickHalfWidth, 0.0f, kPickHalfWidth);
    QueryDetailBVTree(mesh, mesh.polygons[static_cast<size_t>(polygon)], position - half, position + half, callback);
    return callback.GetHeight();
}
