// The kit layer's own parts over Bullet: object allocation through the
// foundation's allocator, error reports with the layer's file and line,
// conversions to Bullet's math, and the shape, actor and scene records the
// public objects are. Only the layer's sources include this header.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "Platform/PhysicsKit/PxScene.h"

namespace physx::kit
{
// Reports through the foundation's error callback; nothing without one.
void ReportError(PxErrorCode::Enum code, const char* file, int line, const char* message);
#define PX_KIT_INVALID_PARAMETER(message)                                                                              \
    ::physx::kit::ReportError(::physx::PxErrorCode::eINVALID_PARAMETER, __FILE__, __LINE__, message)

void* Allocate(size_t size, const char* typeName);
void Deallocate(void* memory);

template <class T, class... Args> T* New(Args&&... args)
{
    void* memory = Allocate(sizeof(T), "kit object");
    return memory != nullptr ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

template <class T> void Delete(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    Deallocate(object);
}

inline btVector3 ToBullet(const PxVec3& v) { return btVector3(v.x, v.y, v.z); }
inline PxVec3 FromBullet(const btVector3& v) { return PxVec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBullet(const PxQuat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform ToBullet(const PxTransform& t) { return btTransform(ToBullet(t.q), ToBullet(t.p)); }

bool IsFinite(PxReal value);

class SceneImpl;
class ShapeImpl;

// What the rigid actors share: pose, exclusive shapes and scene.
class ActorCore
{
public:
    ActorCore(PxRigidActor& owner, const PxTransform& pose);
    ~ActorCore();
    PxRigidActor& Owner() const { return m_Owner; }
    const PxTransform& Pose() const { return m_Pose; }
    void SetPose(const PxTransform& pose);
    PxShape* CreateShape(const PxGeometry& geometry, PxMaterial* const* materials, uint16_t count, PxShapeFlags flags);
    void DetachShape(PxShape& shape);
    const std::vector<ShapeImpl*>& Shapes() const { return m_Shapes; }
    SceneImpl* Scene() const { return m_Scene; }
    void SetScene(SceneImpl* scene);
    // Set whenever a shape is added, removed, reshaped, moved or reflagged.
    void MarkShapesChanged() { m_ShapesChanged = true; }
    bool TakeShapesChanged() { return std::exchange(m_ShapesChanged, false); }

private:
    PxRigidActor& m_Owner;
    PxTransform m_Pose;
    std::vector<ShapeImpl*> m_Shapes;
    SceneImpl* m_Scene = nullptr;
    bool m_ShapesChanged = true;
};

ActorCore& CoreOf(const PxRigidActor& actor);

inline PxQuat FromBullet(const btQuaternion& q) { return PxQuat(q.x(), q.y(), q.z(), q.w()); }
inline PxTransform FromBullet(const btTransform& t)
{
    return PxTransform(FromBullet(t.getOrigin()), FromBullet(t.getRotation()));
}

// A dynamic body's simulation state: its mass frame and inertia, damping,
// velocities, the pushes gathered for the next step and a kinematic target.
struct BodyState
{
    PxRigidBodyFlags flags = 0;
    PxActorFlags actorFlags = 0;
    PxReal mass = 1.0f;
    PxVec3 inertia{1.0f, 1.0f, 1.0f};
    PxTransform massFrame;
    PxReal linearDamping = 0.0f;
    PxReal angularDamping = 0.05f;
    PxVec3 linearVelocity;
    PxVec3 angularVelocity;
    // World-space forces and torques, and accelerations, for the next step.
    PxVec3 force;
    PxVec3 torque;
    PxVec3 linearAcceleration;
    PxVec3 angularAcceleration;
    PxTransform target;
    bool hasTarget = false;
    PxReal sleepThreshold = 0.005f;
    PxU32 positionIterations = 4;
    PxU32 velocityIterations = 1;
    bool sleeping = false;
    // The Bullet body that simulates the actor while it is in a scene. Its
    // collision shape is the one simulation shape itself when that shape
    // sits at the mass frame, else the compound holding the simulation
    // shapes in the mass frame (a compound costs Bullet a level of
    // dispatch for every contact).
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> simulation;
    // The simulation shapes, by compound child index.
    std::vector<ShapeImpl*> compoundShapes;

    void AddLinear(const PxVec3& push, PxForceMode::Enum mode, bool autowake);
    void AddAngular(const PxQuat& actorRotation, const PxVec3& push, PxForceMode::Enum mode, bool autowake);
    // The inverse inertia applied to a world vector; zero components of the
    // inertia block their axes.
    btVector3 ApplyInverseInertia(const PxQuat& actorRotation, const btVector3& world) const;
    void ClearPushes();
};

BodyState& BodyOf(PxRigidDynamic& body);
const BodyState& BodyOf(const PxRigidDynamic& body);

// Marks the Bullet bodies of dynamic actors among the world's objects.
constexpr int kKitBodyMarker = 0x50784264;
// The actor a Bullet body simulates, or null for other objects.
PxRigidDynamic* KitBodyOf(const btCollisionObject* object);
// Makes the actor's body, which joins the world at its first step, and
// takes it out again.
void AttachBody(PxRigidDynamic& actor);
void DetachBody(btDiscreteDynamicsWorld& world, PxRigidDynamic& actor);
// Hands the actor's state to its body before a step of dt, and takes the
// simulated pose and velocities back after it. wakeCounter is how long a
// body rests below its sleep threshold before it falls asleep.
void PrepareBody(btDiscreteDynamicsWorld& world, PxRigidDynamic& actor, const PxVec3& gravity, PxReal dt,
                 PxReal wakeCounter);
void CollectBody(PxRigidDynamic& actor, PxReal dt);

// A shape: its geometry, Bullet shape and collision object (whose world
// transform is the actor's pose times the local pose), flags, filter data
// and material.
class ShapeImpl final : public PxShape
{
public:
    ShapeImpl(ActorCore& actor, const PxGeometry& geometry, PxMaterial* material, PxShapeFlags flags);
    ~ShapeImpl() override;

    PxGeometryType::Enum getGeometryType() const override { return m_Geometry.getType(); }
    PxGeometryHolder getGeometry() const override { return m_Geometry; }
    bool getBoxGeometry(PxBoxGeometry& geometry) const override;
    bool getSphereGeometry(PxSphereGeometry& geometry) const override;
    bool getCapsuleGeometry(PxCapsuleGeometry& geometry) const override;
    bool getConvexMeshGeometry(PxConvexMeshGeometry& geometry) const override;
    bool getTriangleMeshGeometry(PxTriangleMeshGeometry& geometry) const override;
    void setGeometry(const PxGeometry& geometry) override;
    PxRigidActor* getActor() const override { return &m_Actor.Owner(); }
    void setLocalPose(const PxTransform& pose) override;
    PxTransform getLocalPose() const override { return m_LocalPose; }
    void setFlags(PxShapeFlags flags) override;
    PxShapeFlags getFlags() const override { return m_Flags; }
    void setSimulationFilterData(const PxFilterData& data) override;
    PxFilterData getSimulationFilterData() const override { return m_SimulationFilter; }
    void setQueryFilterData(const PxFilterData& data) override { m_QueryFilter = data; }
    PxFilterData getQueryFilterData() const override { return m_QueryFilter; }
    void setMaterials(PxMaterial* const* materials, uint16_t count) override;
    PxU32 getMaterials(PxMaterial** buffer, PxU32 bufferSize) const override;
    void setContactOffset(PxReal offset) override;
    PxReal getContactOffset() const override { return m_ContactOffset; }
    void setRestOffset(PxReal offset) override;
    PxReal getRestOffset() const override { return m_RestOffset; }

    PxMaterial* Material() const { return m_Material; }
    btCollisionShape* BulletShape() const { return m_BulletShape.get(); }
    const PxGeometryHolder& Geometry() const { return m_Geometry; }
    ActorCore& Actor() const { return m_Actor; }
    btCollisionObject& Object() { return m_Object; }
    PxTransform WorldPose() const { return m_Actor.Pose().transform(m_LocalPose); }
    // Renews the collision object's transform and its broadphase box (a
    // moving shape's box when the query world is next read).
    void UpdateWorldPose();
    PxFilterObjectAttributes FilterAttributes() const;
    // Whether the scene holds the shape's query object for a box renewal;
    // marking answers whether it was not held yet.
    bool MarkQueryBoundsStale() { return !std::exchange(m_QueryBoundsStale, true); }
    void ClearQueryBoundsStale() { m_QueryBoundsStale = false; }

private:
    void RebuildBulletShape();

    ActorCore& m_Actor;
    PxGeometryHolder m_Geometry;
    PxMaterial* m_Material;
    PxShapeFlags m_Flags;
    PxTransform m_LocalPose;
    PxFilterData m_SimulationFilter;
    PxFilterData m_QueryFilter;
    PxReal m_ContactOffset = 0.02f;
    PxReal m_RestOffset = 0.0f;
    std::unique_ptr<btCollisionShape> m_BulletShape;
    std::unique_ptr<btCollisionShape> m_BulletChild;
    btCollisionObject m_Object;
    bool m_QueryBoundsStale = false;
};

// The shape a Bullet collision object stands for, or null for other
// objects (bodies, probes).
const ShapeImpl* KitShapeOf(const btCollisionObject* object);

// The Bullet shape for a valid geometry (a compound holding child when the
// geometry's origin differs from Bullet's).
std::unique_ptr<btCollisionShape> MakeBulletShape(const PxGeometry& geometry, std::unique_ptr<btCollisionShape>& child);
bool IsValidGeometry(const PxGeometry& geometry);
PxHeightField* CreateHeightField(const PxHeightFieldDesc& desc);

// The owner's reference and one per shape: a released mesh lives on until
// its last shape goes.
template <class Mesh> class SharedByShapes
{
public:
    void AddReference() { ++m_References; }
    void RemoveReference()
    {
        if (--m_References == 0)
            Delete(static_cast<Mesh*>(this));
    }

private:
    int m_References = 1;
};

// A convex hull as the kit keeps it.
class ConvexMeshImpl final : public PxConvexMesh, public SharedByShapes<ConvexMeshImpl>
{
public:
    ConvexMeshImpl(std::vector<PxVec3> vertices, std::vector<PxU32> triangles);
    ~ConvexMeshImpl() override;
    void release() override { RemoveReference(); }
    PxU32 getNbVertices() const override { return static_cast<PxU32>(m_Vertices.size()); }
    const PxVec3* getVertices() const override { return m_Vertices.data(); }
    PxU32 getNbTriangles() const override { return static_cast<PxU32>(m_Triangles.size() / 3); }
    const PxU32* getTriangles() const override { return m_Triangles.data(); }
    PxBounds3 getLocalBounds() const override { return m_Bounds; }

private:
    std::vector<PxVec3> m_Vertices;
    std::vector<PxU32> m_Triangles;
    PxBounds3 m_Bounds;
};

// A triangle mesh with Bullet's bounding-volume tree over its triangles,
// shared by every shape that uses the mesh.
class TriangleMeshImpl final : public PxTriangleMesh, public SharedByShapes<TriangleMeshImpl>
{
public:
    TriangleMeshImpl(std::vector<PxVec3> vertices, std::vector<PxU32> triangles, std::vector<PxU32> remap);
    ~TriangleMeshImpl() override;
    void release() override { RemoveReference(); }
    PxU32 getNbVertices() const override { return static_cast<PxU32>(m_Vertices.size()); }
    const PxVec3* getVertices() const override { return m_Vertices.data(); }
    PxU32 getNbTriangles() const override { return static_cast<PxU32>(m_Triangles.size() / 3); }
    const PxU32* getTriangles() const override { return m_Triangles.data(); }
    const PxU32* getTrianglesRemap() const override { return m_Remap.empty() ? nullptr : m_Remap.data(); }
    PxBounds3 getLocalBounds() const override { return m_Bounds; }
    btBvhTriangleMeshShape& BulletMesh() const { return *m_BulletMesh; }

private:
    std::vector<PxVec3> m_Vertices;
    std::vector<PxU32> m_Triangles;
    std::vector<PxU32> m_Remap;
    PxBounds3 m_Bounds;
    std::unique_ptr<btTriangleIndexVertexArray> m_BulletArray;
    std::unique_ptr<btBvhTriangleMeshShape> m_BulletMesh;
};

// The mesh a geometry holds gains or loses a shape's reference.
void AddMeshReference(const PxGeometryHolder& geometry);
void RemoveMeshReference(const PxGeometryHolder& geometry);
// The hull's volume, centre and inertia tensor per unit mass about that
// centre, at the scale; false for a hull without volume.
bool ConvexUnitMassProperties(const PxConvexMeshGeometry& geometry, btScalar& volume, btVector3& centre,
                              btMatrix3x3& tensor);

// The cooked bytes: what the cooker writes and mesh creation reads back.
bool WriteCookedConvex(const std::vector<PxVec3>& vertices, const std::vector<PxU32>& triangles,
                       PxOutputStream& stream);
bool WriteCookedTriangles(const std::vector<PxVec3>& vertices, const std::vector<PxU32>& triangles,
                          const std::vector<PxU32>& remap, bool flipped, PxOutputStream& stream);
// Null, with an error reported, for bytes the cooker did not write.
PxConvexMesh* ReadCookedConvex(PxInputData& stream);
PxTriangleMesh* ReadCookedTriangles(PxInputData& stream);
PxCooking* CreateCooking(const PxCookingParams& params);
// The ray against one geometry at a pose, the hit's distance 0 when the
// origin lies inside; false when it misses within maxDist. A geometry
// without an exact test (height fields, meshes) is cast against the
// collision object built for it when given, so a scene query builds none
// per ray.
bool RaycastGeometry(const PxVec3& origin, const PxVec3& unitDir, const PxGeometry& geometry, const PxTransform& pose,
                     PxReal maxDist, PxRaycastHit& hit, btCollisionObject* built = nullptr);

class PhysicsImpl;
PhysicsImpl* GetPhysics();
void RegisterMaterial(PxMaterial& material);
void UnregisterMaterial(PxMaterial& material);
void CountShape(int delta);
void CountConvexMesh(int delta);
void CountTriangleMesh(int delta);
void CountScene(int delta);
}  // namespace physx::kit
