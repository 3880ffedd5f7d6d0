// The kit's geometries (box, sphere, capsule along local X, height field,
// convex and triangle meshes) and the queries against one geometry at a
// pose: world bounds and a ray.
#pragma once

#include "Platform/PhysicsKit/PxFoundation.h"

namespace physx
{
struct PxGeometryType
{
    enum Enum
    {
        eSPHERE,
        ePLANE,
        eCAPSULE,
        eBOX,
        eCONVEXMESH,
        eTRIANGLEMESH,
        eHEIGHTFIELD,
        eINVALID = -1,
    };
};

class PxGeometry
{
public:
    PxGeometryType::Enum getType() const { return mType; }

protected:
    explicit PxGeometry(PxGeometryType::Enum type) : mType(type) {}
    PxGeometryType::Enum mType;
};

class PxBoxGeometry : public PxGeometry
{
public:
    PxBoxGeometry() : PxGeometry(PxGeometryType::eBOX) {}
    explicit PxBoxGeometry(const PxVec3& extents) : PxGeometry(PxGeometryType::eBOX), halfExtents(extents) {}
    bool isValid() const;
    PxVec3 halfExtents;
};

class PxSphereGeometry : public PxGeometry
{
public:
    PxSphereGeometry() : PxGeometry(PxGeometryType::eSPHERE) {}
    explicit PxSphereGeometry(PxReal r) : PxGeometry(PxGeometryType::eSPHERE), radius(r) {}
    bool isValid() const;
    PxReal radius = 0.0f;
};

// Along the local X axis: two half spheres of radius around a segment of
// length 2 × halfHeight.
class PxCapsuleGeometry : public PxGeometry
{
public:
    PxCapsuleGeometry() : PxGeometry(PxGeometryType::eCAPSULE) {}
    PxCapsuleGeometry(PxReal r, PxReal h) : PxGeometry(PxGeometryType::eCAPSULE), radius(r), halfHeight(h) {}
    bool isValid() const;
    PxReal radius = 0.0f;
    PxReal halfHeight = 0.0f;
};

// Samples of one height field, rows along X and columns along Z.
class PxHeightField
{
public:
    virtual void release() = 0;
    virtual PxU32 getNbRows() const = 0;
    virtual PxU32 getNbColumns() const = 0;
    // The stored 16-bit height of a sample.
    virtual PxReal getHeight(PxU32 row, PxU32 column) const = 0;
    virtual PxReal getThickness() const = 0;
    virtual PxReal getConvexEdgeThreshold() const = 0;

protected:
    virtual ~PxHeightField() = default;
};

struct PxHeightFieldFormat
{
    enum Enum
    {
        // 32-bit samples: PxHeightFieldSample.
        eS16_TM = 1,
    };
};

// One 32-bit sample word: a signed 16-bit height in the low half, two 7-bit
// material indices above it, and the tessellation bit (0x800000) in the
// high bit of the first material byte.
struct PxHeightFieldSample
{
    static constexpr PxU32 kTessellationBit = 0x800000u;
    PxI16 height = 0;
    PxU8 materialIndex0 = 0;
    PxU8 materialIndex1 = 0;
    bool tessFlag() const { return (materialIndex0 & 0x80u) != 0; }
};
static_assert(sizeof(PxHeightFieldSample) == 4, "a sample is one 32-bit word");

struct PxStridedData
{
    const void* data = nullptr;
    PxU32 stride = 0;
};

struct PxHeightFieldDesc
{
    PxU32 nbRows = 0;
    PxU32 nbColumns = 0;
    PxHeightFieldFormat::Enum format = PxHeightFieldFormat::eS16_TM;
    // nbRows × nbColumns sample words, row-major, stride bytes apart; the
    // kit copies them. Every sample carries the tessellation bit, or none
    // does: the kit splits every cell the same way.
    PxStridedData samples;
    // Stored and reported back; the kit's surface has no depth.
    PxReal thickness = -1.0f;
    // Accepted; the kit has no edge threshold.
    PxReal convexEdgeThreshold = 0.0f;
    PxU32 flags = 0;
    bool isValid() const;
};

class PxHeightFieldGeometry : public PxGeometry
{
public:
    PxHeightFieldGeometry() : PxGeometry(PxGeometryType::eHEIGHTFIELD) {}
    PxHeightFieldGeometry(PxHeightField* field, PxReal height, PxReal row, PxReal column)
        : PxGeometry(PxGeometryType::eHEIGHTFIELD), heightField(field), heightScale(height), rowScale(row),
          columnScale(column)
    {}
    bool isValid() const;
    PxHeightField* heightField = nullptr;
    PxReal heightScale = 1.0f;
    PxReal rowScale = 1.0f;
    PxReal columnScale = 1.0f;
};

// A mesh geometry's scale along its own axes; the layer takes no rotation
// of those axes, so a rotated scale is refused.
struct PxMeshScale
{
    PxMeshScale() = default;
    explicit PxMeshScale(const PxVec3& s, const PxQuat& r = PxQuat()) : scale(s), rotation(r) {}
    bool isIdentity() const { return scale.x == 1.0f && scale.y == 1.0f && scale.z == 1.0f; }
    PxVec3 scale{1.0f, 1.0f, 1.0f};
    PxQuat rotation;
};

// A cooked convex hull: at most 256 vertices and the triangles of its faces.
class PxConvexMesh
{
public:
    // Gives up the owner's reference; the mesh goes once no shape uses it.
    virtual void release() = 0;
    virtual PxU32 getNbVertices() const = 0;
    virtual const PxVec3* getVertices() const = 0;
    virtual PxU32 getNbTriangles() const = 0;
    // Three vertex indices per triangle, counter-clockwise seen from outside.
    virtual const PxU32* getTriangles() const = 0;
    virtual PxBounds3 getLocalBounds() const = 0;

protected:
    virtual ~PxConvexMesh() = default;
};

// A cooked triangle mesh with its bounding-volume tree.
class PxTriangleMesh
{
public:
    // Gives up the owner's reference; the mesh goes once no shape uses it.
    virtual void release() = 0;
    virtual PxU32 getNbVertices() const = 0;
    virtual const PxVec3* getVertices() const = 0;
    virtual PxU32 getNbTriangles() const = 0;
    // Three 32-bit vertex indices per triangle.
    virtual const PxU32* getTriangles() const = 0;
    // For each cooked triangle the index of its source triangle; null when
    // cooking left the table out.
    virtual const PxU32* getTrianglesRemap() const = 0;
    virtual PxBounds3 getLocalBounds() const = 0;

protected:
    virtual ~PxTriangleMesh() = default;
};

class PxConvexMeshGeometry : public PxGeometry
{
public:
    PxConvexMeshGeometry() : PxGeometry(PxGeometryType::eCONVEXMESH) {}
    explicit PxConvexMeshGeometry(PxConvexMesh* mesh, const PxMeshScale& meshScale = PxMeshScale())
        : PxGeometry(PxGeometryType::eCONVEXMESH), scale(meshScale), convexMesh(mesh)
    {}
    bool isValid() const;
    PxMeshScale scale;
    PxConvexMesh* convexMesh = nullptr;
};

class PxTriangleMeshGeometry : public PxGeometry
{
public:
    PxTriangleMeshGeometry() : PxGeometry(PxGeometryType::eTRIANGLEMESH) {}
    explicit PxTriangleMeshGeometry(PxTriangleMesh* mesh, const PxMeshScale& meshScale = PxMeshScale(), PxU32 flags = 0)
        : PxGeometry(PxGeometryType::eTRIANGLEMESH), scale(meshScale), meshFlags(flags), triangleMesh(mesh)
    {}
    bool isValid() const;
    PxMeshScale scale;
    PxU32 meshFlags = 0;
    PxTriangleMesh* triangleMesh = nullptr;
};

// Any one geometry by value, as a shape keeps it.
class PxGeometryHolder
{
public:
    PxGeometryHolder() = default;
    explicit PxGeometryHolder(const PxGeometry& geometry) { storeAny(geometry); }
    void storeAny(const PxGeometry& geometry);
    PxGeometryType::Enum getType() const { return mType; }
    const PxGeometry& any() const;
    PxBoxGeometry& box() { return mBox; }
    PxSphereGeometry& sphere() { return mSphere; }
    PxCapsuleGeometry& capsule() { return mCapsule; }
    PxHeightFieldGeometry& heightField() { return mHeightField; }
    PxConvexMeshGeometry& convexMesh() { return mConvexMesh; }
    PxTriangleMeshGeometry& triangleMesh() { return mTriangleMesh; }
    const PxBoxGeometry& box() const { return mBox; }
    const PxSphereGeometry& sphere() const { return mSphere; }
    const PxCapsuleGeometry& capsule() const { return mCapsule; }
    const PxHeightFieldGeometry& heightField() const { return mHeightField; }
    const PxConvexMeshGeometry& convexMesh() const { return mConvexMesh; }
    const PxTriangleMeshGeometry& triangleMesh() const { return mTriangleMesh; }

private:
    PxGeometryType::Enum mType = PxGeometryType::eINVALID;
    PxBoxGeometry mBox;
    PxSphereGeometry mSphere;
    PxCapsuleGeometry mCapsule;
    PxHeightFieldGeometry mHeightField;
    PxConvexMeshGeometry mConvexMesh;
    PxTriangleMeshGeometry mTriangleMesh;
};

struct PxHitFlag
{
    enum Enum
    {
        ePOSITION = 1 << 0,
        eIMPACT = ePOSITION,
        eNORMAL = 1 << 1,
        eDISTANCE = 1 << 2,
        eUV = 1 << 3,
        eDEFAULT = ePOSITION | eNORMAL | eDISTANCE,
    };
};
using PxHitFlags = PxU32;

class PxShape;
class PxRigidActor;

struct PxQueryHit
{
    PxRigidActor* actor = nullptr;
    PxShape* shape = nullptr;
    PxU32 faceIndex = 0xFFFFFFFF;
};

struct PxRaycastHit : PxQueryHit
{
    PxHitFlags flags = 0;
    PxVec3 position;
    PxVec3 normal;
    PxReal distance = PX_MAX_F32;
    PxReal u = 0.0f;
    PxReal v = 0.0f;
};

struct PxOverlapHit : PxQueryHit
{
};

struct PxSweepHit : PxRaycastHit
{
};

class PxGeometryQuery
{
public:
    // At most one hit (maxHits is 1 or more) of the ray against the geometry
    // at the pose; the number of hits written.
    static PxU32 raycast(const PxVec3& origin, const PxVec3& unitDir, const PxGeometry& geometry,
                         const PxTransform& pose, PxReal maxDist, PxHitFlags hitFlags, PxU32 maxHits,
                         PxRaycastHit* rayHits);
    // The world box of the geometry at the pose, grown by the factor.
    static PxBounds3 getWorldBounds(const PxGeometry& geometry, const PxTransform& pose, PxReal inflation = 1.01f);
};
}  // namespace physx
