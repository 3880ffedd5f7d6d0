// The kit's objects: materials, shapes with their flags, filter data and
// local poses, static and dynamic rigid actors, the physics object that
// creates them, and the extension, cooking and vehicle libraries' start and
// close.
#pragma once

#include "Platform/PhysicsKit/PxGeometry.h"
#include "Platform/PhysicsKit/PxIO.h"

namespace physx
{
struct PxCombineMode
{
    enum Enum
    {
        eAVERAGE = 0,
        eMIN = 1,
        eMULTIPLY = 2,
        eMAX = 3,
        eN_VALUES = 4,
    };
};

class PxMaterial
{
public:
    virtual void release() = 0;
    virtual void setDynamicFriction(PxReal coefficient) = 0;
    virtual PxReal getDynamicFriction() const = 0;
    virtual void setStaticFriction(PxReal coefficient) = 0;
    virtual PxReal getStaticFriction() const = 0;
    // Refused (an invalid-parameter error) outside 0 to 1.
    virtual void setRestitution(PxReal restitution) = 0;
    virtual PxReal getRestitution() const = 0;
    // Refused (an invalid-parameter error) outside the combine modes.
    virtual void setFrictionCombineMode(PxCombineMode::Enum mode) = 0;
    virtual PxCombineMode::Enum getFrictionCombineMode() const = 0;
    virtual void setRestitutionCombineMode(PxCombineMode::Enum mode) = 0;
    virtual PxCombineMode::Enum getRestitutionCombineMode() const = 0;
    void* userData = nullptr;

protected:
    virtual ~PxMaterial() = default;
};

struct PxFilterData
{
    PxU32 word0 = 0, word1 = 0, word2 = 0, word3 = 0;
    PxFilterData() = default;
    PxFilterData(PxU32 w0, PxU32 w1, PxU32 w2, PxU32 w3) : word0(w0), word1(w1), word2(w2), word3(w3) {}
};

struct PxShapeFlag
{
    enum Enum
    {
        eSIMULATION_SHAPE = 1 << 0,
        eSCENE_QUERY_SHAPE = 1 << 1,
        eTRIGGER_SHAPE = 1 << 2,
        eVISUALIZATION = 1 << 3,
    };
};
using PxShapeFlags = PxU32;

class PxRigidActor;

class PxShape
{
public:
    virtual PxGeometryType::Enum getGeometryType() const = 0;
    virtual PxGeometryHolder getGeometry() const = 0;
    // False, with the geometry untouched, when the shape is of another type.
    virtual bool getBoxGeometry(PxBoxGeometry& geometry) const = 0;
    virtual bool getSphereGeometry(PxSphereGeometry& geometry) const = 0;
    virtual bool getCapsuleGeometry(PxCapsuleGeometry& geometry) const = 0;
    virtual bool getConvexMeshGeometry(PxConvexMeshGeometry& geometry) const = 0;
    virtual bool getTriangleMeshGeometry(PxTriangleMeshGeometry& geometry) const = 0;
    // A geometry of another type, or an invalid one, is refused.
    virtual void setGeometry(const PxGeometry& geometry) = 0;
    virtual PxRigidActor* getActor() const = 0;
    virtual void setLocalPose(const PxTransform& pose) = 0;
    virtual PxTransform getLocalPose() const = 0;
    virtual void setFlags(PxShapeFlags flags) = 0;
    virtual PxShapeFlags getFlags() const = 0;
    virtual void setSimulationFilterData(const PxFilterData& data) = 0;
    virtual PxFilterData getSimulationFilterData() const = 0;
    virtual void setQueryFilterData(const PxFilterData& data) = 0;
    virtual PxFilterData getQueryFilterData() const = 0;
    virtual void setMaterials(PxMaterial* const* materials, uint16_t count) = 0;
    virtual PxU32 getMaterials(PxMaterial** buffer, PxU32 bufferSize) const = 0;
    virtual void setContactOffset(PxReal offset) = 0;
    virtual PxReal getContactOffset() const = 0;
    virtual void setRestOffset(PxReal offset) = 0;
    virtual PxReal getRestOffset() const = 0;
    void* userData = nullptr;

protected:
    virtual ~PxShape() = default;
};

struct PxActorType
{
    enum Enum
    {
        eRIGID_STATIC,
        eRIGID_DYNAMIC,
    };
};

class PxScene;

class PxRigidActor
{
public:
    // Releases the actor with its exclusive shapes, out of its scene first.
    virtual void release() = 0;
    virtual PxActorType::Enum getType() const = 0;
    virtual PxScene* getScene() const = 0;
    virtual void setGlobalPose(const PxTransform& pose, bool autowake = true) = 0;
    virtual PxTransform getGlobalPose() const = 0;
    // A new shape attached to this actor alone; null when the geometry or
    // the materials are refused.
    virtual PxShape* createShape(const PxGeometry& geometry, PxMaterial* const* materials, uint16_t materialCount,
                                 PxShapeFlags flags) = 0;
    // Detaching an exclusive shape releases it.
    virtual void detachShape(PxShape& shape, bool wakeOnLostTouch = true) = 0;
    virtual PxU32 getNbShapes() const = 0;
    virtual PxU32 getShapes(PxShape** buffer, PxU32 bufferSize, PxU32 startIndex = 0) const = 0;
    template <class T> T* is();
    void* userData = nullptr;

protected:
    virtual ~PxRigidActor() = default;
};

class PxRigidStatic : public PxRigidActor
{
};

struct PxRigidBodyFlag
{
    enum Enum
    {
        eKINEMATIC = 1 << 0,
        eENABLE_CCD = 1 << 2,
    };
};
using PxRigidBodyFlags = PxU32;

struct PxActorFlag
{
    enum Enum
    {
        eDISABLE_GRAVITY = 1 << 1,
    };
};
using PxActorFlags = PxU32;

struct PxForceMode
{
    enum Enum
    {
        eFORCE,
        eIMPULSE,
        eVELOCITY_CHANGE,
        eACCELERATION,
    };
};

class PxRigidDynamic : public PxRigidActor
{
public:
    virtual void setRigidBodyFlag(PxRigidBodyFlag::Enum flag, bool value) = 0;
    virtual PxRigidBodyFlags getRigidBodyFlags() const = 0;
    virtual void setActorFlag(PxActorFlag::Enum flag, bool value) = 0;
    virtual PxActorFlags getActorFlags() const = 0;
    virtual void setMass(PxReal mass) = 0;
    virtual PxReal getMass() const = 0;
    // A zero component keeps the body from turning about that axis.
    virtual void setMassSpaceInertiaTensor(const PxVec3& inertia) = 0;
    virtual PxVec3 getMassSpaceInertiaTensor() const = 0;
    // The mass frame relative to the actor: its centre and principal axes.
    virtual void setCMassLocalPose(const PxTransform& pose) = 0;
    virtual PxTransform getCMassLocalPose() const = 0;
    virtual void setLinearDamping(PxReal damping) = 0;
    virtual PxReal getLinearDamping() const = 0;
    virtual void setAngularDamping(PxReal damping) = 0;
    virtual PxReal getAngularDamping() const = 0;
    virtual void setLinearVelocity(const PxVec3& velocity, bool autowake = true) = 0;
    virtual PxVec3 getLinearVelocity() const = 0;
    virtual void setAngularVelocity(const PxVec3& velocity, bool autowake = true) = 0;
    virtual PxVec3 getAngularVelocity() const = 0;
    // World-space force and torque, gathered until the next step; refused
    // on kinematic bodies.
    virtual void addForce(const PxVec3& force, PxForceMode::Enum mode = PxForceMode::eFORCE, bool autowake = true) = 0;
    virtual void addTorque(const PxVec3& torque, PxForceMode::Enum mode = PxForceMode::eFORCE,
                           bool autowake = true) = 0;
    // The pose a kinematic body reaches by the end of the next step.
    virtual void setKinematicTarget(const PxTransform& target) = 0;
    // False when no target is set for the next step.
    virtual bool getKinematicTarget(PxTransform& target) const = 0;
    // The mass-normalised kinetic energy under which the body may sleep.
    virtual void setSleepThreshold(PxReal threshold) = 0;
    virtual PxReal getSleepThreshold() const = 0;
    virtual void setSolverIterationCounts(PxU32 positionIterations, PxU32 velocityIterations = 1) = 0;
    virtual void getSolverIterationCounts(PxU32& positionIterations, PxU32& velocityIterations) const = 0;
    virtual void wakeUp() = 0;
    virtual bool isSleeping() const = 0;
};

// The extension library's helpers for rigid bodies.
namespace PxRigidBodyExt
{
// Sets the mass and derives the centre of mass and the inertia from the
// simulation shapes at uniform density; false (mass set, frame and inertia
// kept) when no shape simulates.
bool setMassAndUpdateInertia(PxRigidDynamic& body, PxReal mass);
// A force given in the body's frame at a point of the body's frame.
void addLocalForceAtLocalPos(PxRigidDynamic& body, const PxVec3& force, const PxVec3& position,
                             PxForceMode::Enum mode = PxForceMode::eFORCE, bool wakeup = true);
// The velocity of the body's material at a world point: the linear velocity
// plus the angular velocity crossed with the offset from the centre of mass.
PxVec3 getVelocityAtPos(const PxRigidDynamic& body, const PxVec3& point);
}  // namespace PxRigidBodyExt

template <> inline PxRigidDynamic* PxRigidActor::is<PxRigidDynamic>()
{
    return getType() == PxActorType::eRIGID_DYNAMIC ? static_cast<PxRigidDynamic*>(this) : nullptr;
}
template <> inline PxRigidStatic* PxRigidActor::is<PxRigidStatic>()
{
    return getType() == PxActorType::eRIGID_STATIC ? static_cast<PxRigidStatic*>(this) : nullptr;
}

struct PxTolerancesScale
{
    PxReal length = 1.0f;
    PxReal mass = 1000.0f;
    PxReal speed = 10.0f;
};

class PxSceneDesc;

class PxCloth;
class PxClothFabric;
struct PxClothParticle;

class PxPhysics
{
public:
    virtual void release() = 0;
    virtual const PxTolerancesScale& getTolerancesScale() const = 0;
    virtual PxScene* createScene(const PxSceneDesc& desc) = 0;
    virtual PxRigidStatic* createRigidStatic(const PxTransform& pose) = 0;
    virtual PxRigidDynamic* createRigidDynamic(const PxTransform& pose) = 0;
    // Null for frictions below 0 or a restitution outside 0 to 1.
    virtual PxMaterial* createMaterial(PxReal staticFriction, PxReal dynamicFriction, PxReal restitution) = 0;
    virtual PxU32 getNbMaterials() const = 0;
    // The materials in creation order from startIndex; the number written.
    virtual PxU32 getMaterials(PxMaterial** buffer, PxU32 bufferSize, PxU32 startIndex = 0) const = 0;
    virtual PxHeightField* createHeightField(const PxHeightFieldDesc& desc) = 0;
    // A mesh from the cooker's bytes; null, with an error reported, for
    // bytes the cooker did not write (wrong magic or version, counts past
    // the length, indices past their counts, a checksum that differs).
    virtual PxConvexMesh* createConvexMesh(PxInputData& stream) = 0;
    virtual PxTriangleMesh* createTriangleMesh(PxInputData& stream) = 0;
    // A cloth actor over the fabric with one particle per fabric particle;
    // null, reported, for an invalid pose or particles.
    virtual PxCloth* createCloth(const PxTransform& globalPose, PxClothFabric& fabric, const PxClothParticle* particles,
                                 PxU32 flags) = 0;
    // Live objects of each kind, for leak checks.
    virtual PxU32 getNbScenes() const = 0;
    virtual PxU32 getNbShapes() const = 0;
    virtual PxU32 getNbActors() const = 0;
    virtual PxU32 getNbConvexMeshes() const = 0;
    virtual PxU32 getNbTriangleMeshes() const = 0;

protected:
    virtual ~PxPhysics() = default;
};

// Null when the version is wrong, no foundation exists or a physics exists.
PxPhysics* PxCreatePhysics(PxU32 version, PxFoundation& foundation, const PxTolerancesScale& scale,
                           bool trackOutstandingAllocations = false);
bool PxInitExtensions(PxPhysics& physics);
void PxCloseExtensions();

struct PxCookingParams
{
    explicit PxCookingParams(const PxTolerancesScale& tolerances) : scale(tolerances) {}
    PxU32 targetPlatform = 0;
    PxReal skinWidth = 0.025f;
    PxReal areaTestEpsilon = 0.06f;
    bool suppressTriangleMeshRemapTable = false;
    bool buildTriangleAdjacencies = false;
    PxTolerancesScale scale;
    PxU32 meshPreprocessParams = 0;
    PxU32 meshCookingHint = 0;
    PxReal meshWeldTolerance = 0.0f;
    PxReal meshSizePerformanceTradeOff = 0.55f;
};

// Elements of a cooking description: count elements of stride bytes.
struct PxBoundedData
{
    PxU32 count = 0;
    PxU32 stride = 0;
    const void* data = nullptr;
};

struct PxMeshFlag
{
    enum Enum
    {
        eFLIPNORMALS = 1 << 0,
        e16_BIT_INDICES = 1 << 1,
    };
};

struct PxConvexFlag
{
    enum Enum
    {
        eFLIPNORMALS = 1 << 0,
        e16_BIT_INDICES = 1 << 1,
        eCOMPUTE_CONVEX = 1 << 2,
    };
};

struct PxConvexMeshDesc
{
    PxBoundedData points;
    PxBoundedData polygons;
    PxBoundedData indices;
    PxU32 flags = 0;
    // The most hull vertices cooking keeps.
    uint16_t vertexLimit = 256;
    // Points given, 12-byte or wider strides, the hull computed by the
    // cooker (eCOMPUTE_CONVEX) and a limit of 4 to 256.
    bool isValid() const;
};

struct PxTriangleMeshDesc
{
    PxBoundedData points;
    PxBoundedData triangles;
    PxU32 flags = 0;
    const void* materialIndices = nullptr;
    PxReal convexEdgeThreshold = 0.001f;
    bool isValid() const;
};

class PxCooking
{
public:
    virtual void release() = 0;
    virtual const PxCookingParams& getParams() const = 0;
    virtual void setParams(const PxCookingParams& params) = 0;
    // The hull of the points (at most the description's vertex limit of
    // them) into the stream; false, reported, for an invalid description
    // or points without volume.
    virtual bool cookConvexMesh(const PxConvexMeshDesc& desc, PxOutputStream& stream) = 0;
    // The triangles without the degenerate ones, wound the other way under
    // eFLIPNORMALS, with the table back to their source triangles unless
    // the parameters suppress it; false, reported, for an invalid
    // description (an index past the points) or no triangle left.
    virtual bool cookTriangleMesh(const PxTriangleMeshDesc& desc, PxOutputStream& stream) = 0;

protected:
    virtual ~PxCooking() = default;
};

PxCooking* PxCreateCooking(PxU32 version, PxFoundation& foundation, const PxCookingParams& params);

class PxSerializationRegistry;
bool PxInitVehicleSDK(PxPhysics& physics, PxSerializationRegistry* registry = nullptr);
void PxCloseVehicleSDK();
}  // namespace physx
