// The cooker: hulls through Bullet's hull computer, limited to the
// description's vertex count by keeping the hull vertices that lie
// farthest apart; triangle meshes with their degenerate triangles dropped
// and a table back to the source triangles. Both are written in the
// layer's cooked format.
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cstring>

#include "Platform/PhysicsKit/KitInternals.h"

namespace physx
{
namespace
{
constexpr uint16_t kLeastVertexLimit = 4;
constexpr uint16_t kMostVertexLimit = 256;

// A null pointer, no elements or a stride shorter than one element is refused. Callers rely on the
// count being above zero, because ComputeHull takes the address of the first point.
bool StrideFits(const PxBoundedData& data, PxU32 least)
{
    return data.data != nullptr && data.count > 0 && data.stride >= least;
}

PxVec3 PointAt(const PxBoundedData& points, PxU32 index)
{
    PxVec3 point;
    // The stride is the caller's and may leave a point at an unaligned address, so the bytes are
    // copied out instead of read through a cast pointer.
    std::memcpy(&point, static_cast<const uint8_t*>(points.data) + size_t(index) * points.stride, sizeof(point));
    return point;
}

// Packs the points tightly, which ComputeHull needs because it passes sizeof(PxVec3) as the
// stride.
std::vector<PxVec3> CopyPoints(const PxBoundedData& points)
{
    std::vector<PxVec3> copy(points.count);
    for (PxU32 i = 0; i < points.count; ++i)
        copy[i] = PointAt(points, i);
    return copy;
}

bool AllFinite(const std::vector<PxVec3>& points)
{
    return std::all_of(points.begin(), points.end(), [](const PxVec3& p) { return p.isFinite(); });
}

// The hull's faces as triangles, fanned from each face's first vertex.
std::vector<PxU32> HullTriangles(const btConvexHullComputer& hull)
{
    // Each face is stored as the index of one of its edges, and the walk goes round the face until
    // an edge leads back to the anchor. A face 0, 1, 2, 3 starts at edge 0-1, takes 1-2 as (0, 1,
    // 2) and 2-3 as (0, 2, 3), then stops at 3-0.
    std::vector<PxU32> triangles;
    for (int f = 0; f < hull.faces.size(); ++f)
    {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const int anchor = first->getSourceVertex();
        for (const btConvexHullComputer::Edge* edge = first->getNextEdgeOfFace(); edge->getTargetVertex() != anchor;
             edge = edge->getNextEdgeOfFace())
        {
            triangles.push_back(static_cast<PxU32>(anchor));
            triangles.push_back(static_cast<PxU32>(edge->getSourceVertex()));
            triangles.push_back(static_cast<PxU32>(edge->getTargetVertex()));
        }
    }
    return triangles;
}

// Up to limit of the points, each the one farthest from those taken,
// starting from the point farthest from their centre.
std::vector<PxVec3> FarthestPoints(const std::vector<PxVec3>& points, size_t limit)
{
    // Expects at least one point, and more points than limit. On a line with points 0, 1 and 10
    // and a limit of 2, the centre is 3.67, so 10 is taken first; the squared distances become
    // 100, 81 and 0, and 0 is taken next.
    btVector3 centre(0.0f, 0.0f, 0.0f);
    for (const PxVec3& point : points)
        centre += kit::ToBullet(point);
    centre /= static_cast<btScalar>(points.size());
    std::vector<btScalar> distance(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        distance[i] = (kit::ToBullet(points[i]) - centre).length2();
    std::vector<PxVec3> chosen;
    chosen.reserve(limit);
    while (chosen.size() < limit)
    {
        const size_t next = static_cast<size_t>(std::max_element(distance.begin(), distance.end()) - distance.begin());
        const btVector3 point = kit::ToBullet(points[next]);
        chosen.push_back(points[next]);
        // Keeps for each point the squared distance to its nearest chosen point. A chosen point
        // drops to zero here, so it is not taken again while a point elsewhere is left.
        for (size_t i = 0; i < points.size(); ++i)
            distance[i] = std::min(distance[i], (kit::ToBullet(points[i]) - point).length2());
    }
    return chosen;
}

// The hull's vertices as the exact input points they came from.
std::vector<PxVec3> HullVertices(const btConvexHullComputer& hull, const std::vector<PxVec3>& points)
{
    std::vector<PxVec3> vertices(static_cast<size_t>(hull.vertices.size()));
    // The order is the hull's own, so the vertex numbers HullTriangles reads from the edges index
    // this list too. The points passed must be the ones the hull was computed from, or the
    // original indices point at the wrong entries.
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = points[static_cast<size_t>(hull.original_vertex_index[static_cast<int>(i)])];
    return vertices;
}

bool ComputeHull(btConvexHullComputer& hull, const std::vector<PxVec3>& points)
{
    // The two zeros turn off Bullet's shrinking of the hull, so its planes stay at the input
    // points. A negative result counts as failure.
    return hull.compute(&points[0].x, sizeof(PxVec3), static_cast<int>(points.size()), 0.0f, 0.0f) >= 0.0f;
}

// Six times the enclosed volume, positive when the triangles wind counter-clockwise seen from
// outside. For the tetrahedron of the origin and the three unit axis points, the slanted face
// gives 1 and the faces through the origin give 0, which is six times 1/6.
btScalar SignedVolume(const std::vector<PxVec3>& vertices, const std::vector<PxU32>& triangles)
{
    btScalar volume = 0.0f;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        const btVector3 a = kit::ToBullet(vertices[triangles[t]]);
        const btVector3 b = kit::ToBullet(vertices[triangles[t + 1]]);
        const btVector3 c = kit::ToBullet(vertices[triangles[t + 2]]);
        volume += a.dot(b.cross(c));
    }
    return volume;
}

// Fills vertices and triangles with a closed hull wound outwards. On failure the two outputs may
// already hold partial results, so a caller must not use them.
bool CookHull(const std::vector<PxVec3>& points, size_t limit, std::vector<PxVec3>& vertices,
              std::vector<PxU32>& triangles)
{
    btConvexHullComputer hull;
    if (!ComputeHull(hull, points))
        return false;
    vertices = HullVertices(hull, points);
    if (vertices.size() > limit)
    {
        // Every point kept is a vertex of the first hull, so it stays a
        // vertex of the hull of the kept points.
        const std::vector<PxVec3> kept = FarthestPoints(vertices, limit);
        if (!ComputeHull(hull, kept))
            return false;
        // The second hull numbers its vertices from kept, so the lookup has to go through kept and
        // not through points.
        vertices = HullVertices(hull, kept);
    }
    triangles = HullTriangles(hull);
    const btScalar volume = SignedVolume(vertices, triangles);
    // Written as a negated comparison so that a volume that is not a number is refused along with
    // zero. Flat or collinear input ends here.
    if (!(std::fabs(volume) > 0.0f) || vertices.size() < kLeastVertexLimit)
        return false;
    // Swapping two corners turns a triangle's winding round, so inward triangles come out facing
    // outwards. The sign is taken for the whole hull, since its faces share one orientation.
    if (volume < 0.0f)
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
            std::swap(triangles[t + 1], triangles[t + 2]);
    return true;
}

// Reads one corner of a triangle and widens 16-bit indices to 32 bits, so the rest of the cooking
// handles a single width. The row start is computed in size_t, which keeps large meshes from
// wrapping at 32 bits.
PxU32 IndexAt(const PxTriangleMeshDesc& desc, PxU32 triangle, int corner)
{
    const uint8_t* row = static_cast<const uint8_t*>(desc.triangles.data) + size_t(triangle) * desc.triangles.stride;
    if (desc.flags & PxMeshFlag::e16_BIT_INDICES)
    {
        uint16_t index;
        std::memcpy(&index, row + corner * sizeof(uint16_t), sizeof(index));
        return index;
    }
    PxU32 index;
    std::memcpy(&index, row + corner * sizeof(PxU32), sizeof(index));
    return index;
}

// True for a repeated index, or for corners so nearly in line that the cross product, twice the
// triangle's area in length, is almost zero. The indices must have been checked against the vertex
// count first.
bool Degenerate(const std::vector<PxVec3>& vertices, PxU32 a, PxU32 b, PxU32 c)
{
    if (a == b || b == c || a == c)
        return true;
    const btVector3 pa = kit::ToBullet(vertices[a]);
    return (kit::ToBullet(vertices[b]) - pa).cross(kit::ToBullet(vertices[c]) - pa).fuzzyZero();
}

// Both cook methods check the description, copy the points, build everything in memory and write
// last, so refused input leaves the stream untouched. The parameters are the only state kept
// between calls.
class CookingImpl final : public PxCooking
{
public:
    explicit CookingImpl(const PxCookingParams& params) : m_Params(params) {}
    void release() override { kit::Delete(this); }
    const PxCookingParams& getParams() const override { return m_Params; }
    void setParams(const PxCookingParams& params) override { m_Params = params; }

    bool cookConvexMesh(const PxConvexMeshDesc& desc, PxOutputStream& stream) override
    {
        if (!desc.isValid())
            return Refuse("PxCooking::cookConvexMesh: user-provided convex mesh descriptor is invalid!");
        const std::vector<PxVec3> points = CopyPoints(desc.points);
        if (!AllFinite(points))
            return Refuse("PxCooking::cookConvexMesh: a point is not finite");
        std::vector<PxVec3> vertices;
        std::vector<PxU32> triangles;
        // The limit is within 4 to 256 here, because isValid has checked it.
        if (!CookHull(points, desc.vertexLimit, vertices, triangles))
        {
            kit::ReportError(PxErrorCode::eINTERNAL_ERROR, __FILE__, __LINE__,
                             "Cooking::cookConvexMesh: the points span no volume");
            return false;
        }
        return kit::WriteCookedConvex(vertices, triangles, stream);
    }

    bool cookTriangleMesh(const PxTriangleMeshDesc& desc, PxOutputStream& stream) override
    {
        if (!desc.isValid())
            return Refuse("PxCooking::cookTriangleMesh: user-provided triangle mesh descriptor is invalid!");
        const std::vector<PxVec3> vertices = CopyPoints(desc.points);
        if (!AllFinite(vertices))
            return Refuse("PxCooking::cookTriangleMesh: a point is not finite");
        const bool flip = (desc.flags & PxMeshFlag::eFLIPNORMALS) != 0;
        std::vector<PxU32> triangles;
        std::vector<PxU32> remap;
        triangles.reserve(size_t(desc.triangles.count) * 3);
        remap.reserve(desc.triangles.count);
        for (PxU32 t = 0; t < desc.triangles.count; ++t)
        {
            const PxU32 a = IndexAt(desc, t, 0);
            const PxU32 b = IndexAt(desc, t, 1);
            const PxU32 c = IndexAt(desc, t, 2);
            // This has to come before Degenerate, which indexes the vertices without a check of
            // its own. One bad index refuses the whole mesh, whereas a degenerate triangle is
            // merely skipped.
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size())
                return Refuse("PxCooking::cookTriangleMesh: a triangle index is past the points");
            if (Degenerate(vertices, a, b, c))
                continue;
            triangles.insert(triangles.end(), {a, flip ? c : b, flip ? b : c});
            // Entry i names the source triangle of cooked triangle i. If triangle 1 of 0, 1, 2 is
            // degenerate, the table is {0, 2}.
            remap.push_back(t);
        }
        if (triangles.empty())
        {
            kit::ReportError(PxErrorCode::eINTERNAL_ERROR, __FILE__, __LINE__,
                             "Cooking::cookTriangleMesh: every triangle is degenerate");
            return false;
        }
        // An empty table stands for a suppressed one; the degenerate triangles are dropped either
        // way.
        if (m_Params.suppressTriangleMeshRemapTable)
            remap.clear();
        return kit::WriteCookedTriangles(vertices, triangles, remap, flip, stream);
    }

private:
    // Returns false so that a check can report and leave in one statement.
    static bool Refuse(const char* why)
    {
        PX_KIT_INVALID_PARAMETER(why);
        return false;
    }

    PxCookingParams m_Params;
};
}  // namespace

bool PxConvexMeshDesc::isValid() const
{
    // Only descriptions that ask for the hull to be computed are accepted, since cookConvexMesh
    // reads the points and nothing else of the shape.
    return StrideFits(points, sizeof(PxVec3)) && (flags & PxConvexFlag::eCOMPUTE_CONVEX) != 0 &&
           vertexLimit >= kLeastVertexLimit && vertexLimit <= kMostVertexLimit;
}

bool PxTriangleMeshDesc::isValid() const
{
    // A triangle's row needs three indices: 6 bytes with 16-bit indices, 12 with 32-bit ones.
    const PxU32 indexBytes = (flags & PxMeshFlag::e16_BIT_INDICES) ? sizeof(uint16_t) : sizeof(PxU32);
    return StrideFits(points, sizeof(PxVec3)) && StrideFits(triangles, 3 * indexBytes);
}

namespace kit
{
PxCooking* CreateCooking(const PxCookingParams& params) { return New<CookingImpl>(params); }
}  // namespace kit
}  // namespace physx
