// The cooked meshes: their bounds, Bullet's tree over a triangle mesh, the
// shapes' references that keep a released mesh alive, and a hull's mass
// properties.
#include "Platform/PhysicsKit/KitInternals.h"

#include <algorithm>

namespace physx::kit
{
namespace
{
// Starts from the first vertex and not from zero, so a mesh far from the origin does not get a box
// stretched to include it.
PxBounds3 BoundsOf(const std::vector<PxVec3>& vertices)
{
    if (vertices.empty())
        return PxBounds3{};
    PxBounds3 bounds{vertices.front(), vertices.front()};
    for (const PxVec3& v : vertices)
    {
        bounds.minimum =
            PxVec3(std::min(bounds.minimum.x, v.x), std::min(bounds.minimum.y, v.y), std::min(bounds.minimum.z, v.z));
        bounds.maximum =
            PxVec3(std::max(bounds.maximum.x, v.x), std::max(bounds.maximum.y, v.y), std::max(bounds.maximum.z, v.z));
    }
    return bounds;
}
}  // namespace

// The bounds are read from the m_Vertices member, because the parameter is empty once moved from.
// This needs m_Vertices to be declared before m_Bounds.
ConvexMeshImpl::ConvexMeshImpl(std::vector<PxVec3> vertices, std::vector<PxU32> triangles)
    : m_Vertices(std::move(vertices)), m_Triangles(std::move(triangles)), m_Bounds(BoundsOf(m_Vertices))
{
    CountConvexMesh(1);
}

ConvexMeshImpl::~ConvexMeshImpl() { CountConvexMesh(-1); }

TriangleMeshImpl::TriangleMeshImpl(std::vector<PxVec3> vertices, std::vector<PxU32> triangles, std::vector<PxU32> remap)
    : m_Vertices(std::move(vertices)), m_Triangles(std::move(triangles)), m_Remap(std::move(remap)),
      m_Bounds(BoundsOf(m_Vertices))
{
    // Bullet keeps these pointers and does not copy the data, so the vertex and index vectors must
    // not be resized or replaced while m_BulletMesh exists.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(m_Triangles.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m_Triangles.data());
    part.m_triangleIndexStride = 3 * sizeof(PxU32);
    part.m_numVertices = static_cast<int>(m_Vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(m_Vertices.data());
    part.m_vertexStride = sizeof(PxVec3);
    // Tells Bullet the indices are 32 bits wide, matching PxU32; a smaller index type would need
    // another value and stride.
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    m_BulletArray = std::make_unique<btTriangleIndexVertexArray>();
    m_BulletArray->addIndexedMesh(part, PHY_INTEGER);
    // The two flags ask for quantized bounds and for the tree to be built at once, so the array
    // must already be filled in. The shape holds only a raw pointer to m_BulletArray, which has to
    // outlive it.
    m_BulletMesh = std::make_unique<btBvhTriangleMeshShape>(m_BulletArray.get(), true, true);
    CountTriangleMesh(1);
}

TriangleMeshImpl::~TriangleMeshImpl() { CountTriangleMesh(-1); }

// Geometries of other types carry no mesh and are ignored. Each call needs one matching
// RemoveMeshReference with the same mesh.
void AddMeshReference(const PxGeometryHolder& geometry)
{
    if (geometry.getType() == PxGeometryType::eCONVEXMESH)
        static_cast<ConvexMeshImpl*>(geometry.convexMesh().convexMesh)->AddReference();
    else if (geometry.getType() == PxGeometryType::eTRIANGLEMESH)
        static_cast<TriangleMeshImpl*>(geometry.triangleMesh().triangleMesh)->AddReference();
}

void RemoveMeshReference(const PxGeometryHolder& geometry)
{
    if (geometry.getType() == PxGeometryType::eCONVEXMESH)
        static_cast<ConvexMeshImpl*>(geometry.convexMesh().convexMesh)->RemoveReference();
    else if (geometry.getType() == PxGeometryType::eTRIANGLEMESH)
        static_cast<TriangleMeshImpl*>(geometry.triangleMesh().triangleMesh)->RemoveReference();
}

// Sums over the scaled hull's faces to get its volume, its centre of mass and its inertia tensor
// about that centre for a mass of one; the caller multiplies the tensor by the real mass.
bool ConvexUnitMassProperties(const PxConvexMeshGeometry& geometry, btScalar& volume, btVector3& centre,
                              btMatrix3x3& tensor)
{
    const PxConvexMesh& mesh = *geometry.convexMesh;
    const btVector3 scale = ToBullet(geometry.scale.scale);
    const PxVec3* vertices = mesh.getVertices();
    const PxU32* triangles = mesh.getTriangles();
    const auto vertex = [&](PxU32 index) {
        return ToBullet(vertices[index]) * scale;
    };
    // Signed tetrahedra from the origin to every face: their volumes, first
    // moments and second moments (the covariance integrals).
    btScalar total = 0.0f;
    btVector3 moment(0.0f, 0.0f, 0.0f);
    btMatrix3x3 covariance(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (PxU32 t = 0; t < mesh.getNbTriangles(); ++t)
    {
        const btVector3 a = vertex(triangles[3 * t]);
        const btVector3 b = vertex(triangles[3 * t + 1]);
        const btVector3 c = vertex(triangles[3 * t + 2]);
        // The sign follows the face's winding. If the origin lies outside the hull, faces turned
        // towards it count as negative and cancel the excess, so the origin may be anywhere.
        const btScalar v = a.dot(b.cross(c)) / 6.0f;
        total += v;
        moment += (a + b + c) * (v / 4.0f);
        const btVector3 sum = a + b + c;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                covariance[i][j] += v / 20.0f * (a[i] * a[j] + b[i] * b[j] + c[i] * c[j] + sum[i] * sum[j]);
    }
    // Written as a negation so that NaN is refused along with flat and inward-wound hulls. The
    // outputs are untouched in that case.
    if (!(total > 0.0f))
        return false;
    volume = total;
    centre = moment / total;
    // The covariance about the centre, per unit mass, then the inertia
    // tensor trace(C)·I − C.
    btMatrix3x3 c;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c[i][j] = covariance[i][j] / total - centre[i] * centre[j];
    const btScalar trace = c[0][0] + c[1][1] + c[2][2];
    // A unit cube has 1/12 on the diagonal of C and a trace of 1/4, which gives the expected
    // inertia of 1/6 about each axis.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            tensor[i][j] = (i == j ? trace : 0.0f) - c[i][j];
    return true;
}
}  // namespace physx::kit
