// The mesh collider: preparing its kit mesh (shared or private), the
// creation rules of concave colliders, scale changes, release, setters and
// the stored form.
#include "Runtime/Physics/MeshCollider.h"

#include <cmath>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/ColliderTransfer.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Renderers/MeshFilter.h"

namespace
{
// An off-diagonal element of the scale matrix above this asks for a
// private copy.
constexpr float kSkewTolerance = 0.01f;
// Shared by SetConvex and SetIsTrigger, which refuse the change and log this at once; the two
// warnings below go through QueueWarning instead.
constexpr const char* kConcaveTrigger = "Triggers on concave MeshColliders are not supported";
constexpr const char* kNonKinematicWarning =
    "Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Moxel 5.\nIf you want to use a "
    "non-convex mesh either make the Rigidbody kinematic or remove the Rigidbody component.";
constexpr const char* kTriggerWarning =
    "Non-convex MeshCollider cannot be used as a trigger in Moxel 5.\nIf you want to use this mesh as a trigger you "
    "have to make the MeshCollider convex.";
constexpr const char* kScaleFailed =
    "Setting scale failed, ignoring request. Please check all scaling axes are non-zero.";

// Cleanup takes the collider off the mesh's user list and drops its shape, so no shape goes on
// using a deleted mesh.
void OnMeshDeleted(Object* receiver, int, MessageData&) { static_cast<MeshCollider*>(receiver)->Cleanup(); }

// A scale a diagonal mesh scale cannot express: mirrored or skewed.
bool NeedsPrivateCopy(const Matrix4x4f& scale)
{
    // Only the upper 3×3 part is examined. A scale of (2, -1, 1) puts -1 on the diagonal and
    // returns true; an off-diagonal 0.005 is within the tolerance and passes, while -0.02 does
    // not.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const float value = scale.Get(row, column);
            if (row == column ? value < 0.0f : std::fabs(value) > kSkewTolerance)
                return true;
        }
    return false;
}

// These casts check nothing, so the caller has to know which kind of mesh the handle stands for:
// from m_Convex for a newly prepared mesh, from the shape's geometry for one already in use.
physx::PxConvexMesh* AsConvex(PhysicsKitMesh* mesh) { return reinterpret_cast<physx::PxConvexMesh*>(mesh); }
physx::PxTriangleMesh* AsTriangles(PhysicsKitMesh* mesh) { return reinterpret_cast<physx::PxTriangleMesh*>(mesh); }

// The kit mesh the shape's geometry holds.
PhysicsKitMesh* KitMeshOf(const physx::PxShape& shape)
{
    // Each getter fails when the shape holds another kind of geometry, so at most one branch
    // applies; a shape that is neither kind gives null.
    physx::PxConvexMeshGeometry convex;
    if (shape.getConvexMeshGeometry(convex))
        return reinterpret_cast<PhysicsKitMesh*>(convex.convexMesh);
    physx::PxTriangleMeshGeometry triangles;
    if (shape.getTriangleMeshGeometry(triangles))
        return reinterpret_cast<PhysicsKitMesh*>(triangles.triangleMesh);
    return nullptr;
}
}  // namespace

MeshCollider::MeshCollider(MemLabelIdentifier label, ObjectCreationMode mode)
    : Collider(label, mode), m_MeshUserNode(this)
{}

void MeshCollider::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnDidModifyMeshDelete, &OnMeshDeleted,
                                              kOnDidModifyMeshDelete.parameterType);
}

void MeshCollider::CleanupBeforeDestroy()
{
    // Leaving the user list and cancelling queued text keep both the mesh and the physics manager
    // from reaching this collider once it is destroyed.
    m_MeshUserNode.RemoveFromList();
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->CancelDeferredMessage(*this);
    Super::CleanupBeforeDestroy();
}

Mesh* MeshCollider::ResolveMesh() const { return DynamicObjectCast<Mesh>(InstanceIDToObject(m_Mesh.GetInstanceID())); }

// Besides returning the mesh this overwrites m_UsesSharedMesh, which until then describes the mesh
// the current shape holds. Callers must release that mesh or remember the flag first. A missing or
// empty mesh returns early and leaves the flag as it was.
PhysicsKitMesh* MeshCollider::PrepareKitMesh(physx::PxMeshScale& scale)
{
    Mesh* mesh = ResolveMesh();
    if (mesh == nullptr || mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0)
        return nullptr;
    Matrix4x4f scaleMatrix;
    scaleMatrix.SetIdentity();
    Transform* transform = GetTransformPtr();
    // Without a transform the type is 0 and the matrix stays identity, so an unchanged mesh is
    // shared at scale 1.
    const uint8_t type = transform != nullptr ? transform->GetWorldScale(scaleMatrix) : 0;
    const bool skewed = (type & kNonUniformScaleTransform) != 0 && NeedsPrivateCopy(scaleMatrix);
    if (skewed || mesh->GetCollisionShapes().IsChanged())
    {
        m_UsesSharedMesh = false;
        // The copy is built from scaleMatrix and already contains the scale, so the kit gets an
        // identity mesh scale; passing the real one as well would scale the shape twice.
        scale = physx::PxMeshScale();
        IPhysics* physics = GetIPhysics();
        return physics != nullptr ? physics->CreateKitMesh(*mesh, m_Convex, scaleMatrix, type) : nullptr;
    }
    // Only the diagonal is passed on: a scale of (2, 1, 3) becomes exactly that mesh scale, and
    // off-diagonal parts within the tolerance are dropped.
    scale = physx::PxMeshScale(physx::PxVec3(scaleMatrix.Get(0, 0), scaleMatrix.Get(1, 1), scaleMatrix.Get(2, 2)));
    m_UsesSharedMesh = true;
    return m_Convex ? mesh->GetConvexCollisionMesh() : mesh->GetTriangleCollisionMesh();
}

void MeshCollider::QueueWarning(const char* text)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->QueueDeferredMessage(*this, text);
}

void MeshCollider::ReleasePrivateMesh(PhysicsKitMesh* kitMesh, bool convex) const
{
    // m_UsesSharedMesh must still describe kitMesh here, so call this before another
    // PrepareKitMesh. A shared mesh belongs to the Mesh and is left alone; convex must match the
    // real kind because the cast is unchecked.
    if (kitMesh == nullptr || m_UsesSharedMesh)
        return;
    if (convex)
        AsConvex(kitMesh)->release();
    else
        AsTriangles(kitMesh)->release();
}

void MeshCollider::Create(Rigidbody* ignore)
{
    // The old shape goes first because Cleanup decides by m_UsesSharedMesh whether to release its
    // mesh, and PrepareKitMesh below overwrites that flag.
    if (m_Shape != nullptr)
        Cleanup();
    // Recorded even when no shape results, so SetSharedMesh can tell which mesh the last creation
    // attempt used.
    m_AppliedMesh = m_Mesh;
    physx::PxMeshScale scale;
    PhysicsKitMesh* kitMesh = PrepareKitMesh(scale);
    if (kitMesh == nullptr)
        return;
    // The node sits in one mesh's list at a time, so it leaves the old one before joining the new.
    // It joins even if the shape is refused below. ResolveMesh cannot be null here, since a kit
    // mesh was made from it.
    m_MeshUserNode.RemoveFromList();
    ResolveMesh()->AddUser(m_MeshUserNode);
    // Drops a warning left by an earlier attempt, so a set-up corrected before it was logged stays
    // silent.
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->CancelDeferredMessage(*this);
    // A convex mesh has no restrictions here. For a concave one the first failing rule decides the
    // message: a concave trigger on a non-kinematic body gets only the body warning.
    if (m_Convex)
        CreateActor(physx::PxConvexMeshGeometry(AsConvex(kitMesh), scale), ignore);
    else if (Rigidbody* body = FindAttachedRigidbody(ignore); body != nullptr && !body->GetIsKinematic())
        QueueWarning(kNonKinematicWarning);
    else if (GetIsTrigger())
        QueueWarning(kTriggerWarning);
    else
        CreateActor(physx::PxTriangleMeshGeometry(AsTriangles(kitMesh), scale), ignore);
    // A private copy no shape took is not kept.
    if (m_Shape == nullptr)
        ReleasePrivateMesh(kitMesh, m_Convex);
}

void MeshCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    // PrepareKitMesh overwrites the flag while the shape still holds the old mesh, so its former
    // value is needed both for the failure path and for the release at the end.
    const bool wasShared = m_UsesSharedMesh;
    physx::PxMeshScale scale;
    PhysicsKitMesh* kitMesh = PrepareKitMesh(scale);
    if (kitMesh == nullptr)
    {
        // The shape keeps its old mesh, so the flag must describe that mesh again; otherwise a
        // later Cleanup would misjudge whether to release it.
        m_UsesSharedMesh = wasShared;
        LogWarning(kScaleFailed, 0, GetInstanceID());
        return;
    }
    PhysicsKitMesh* previous = KitMeshOf(*m_Shape);
    physx::PxConvexMeshGeometry convex;
    physx::PxTriangleMeshGeometry triangles;
    // The kind comes from the shape, while PrepareKitMesh chose the new mesh by m_Convex; the two
    // must agree for the casts below to be right.
    const bool isConvex = m_Shape->getConvexMeshGeometry(convex);
    if (isConvex)
    {
        convex.convexMesh = AsConvex(kitMesh);
        convex.scale = scale;
        m_Shape->setGeometry(convex);
    }
    else if (m_Shape->getTriangleMeshGeometry(triangles))
    {
        triangles.triangleMesh = AsTriangles(kitMesh);
        triangles.scale = scale;
        m_Shape->setGeometry(triangles);
    }
    // The copy cooked for the old scale is let go once the shape holds the new mesh.
    if (!wasShared && previous != kitMesh && previous != nullptr)
    {
        // ReleasePrivateMesh does not fit here because m_UsesSharedMesh now describes the new
        // mesh: going from a skewed to a plain scale sets it to true, and the old copy would be
        // kept.
        if (isConvex)
            AsConvex(previous)->release();
        else
            AsTriangles(previous)->release();
    }
}

void MeshCollider::Cleanup()
{
    // Done before the shape test, because a collider whose shape was refused is still in the
    // mesh's user list and may have a warning queued.
    m_MeshUserNode.RemoveFromList();
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->CancelDeferredMessage(*this);
    if (m_Shape == nullptr)
        return;
    // Kind and mesh are read while the shape still exists; the private copy is released only after
    // the base cleanup has let go of the shape.
    const bool convex = m_Shape->getGeometryType() == physx::PxGeometryType::eCONVEXMESH;
    PhysicsKitMesh* kitMesh = KitMeshOf(*m_Shape);
    Collider::Cleanup();
    ReleasePrivateMesh(kitMesh, convex);
}

void MeshCollider::SetConvex(bool convex)
{
    if (GetIsTrigger() && !convex)
    {
        LogError(kConcaveTrigger, 0, GetInstanceID());
        return;
    }
    // There is no early exit for an unchanged value: AwakeFromLoad passes m_Convex itself and
    // relies on the rebuild.
    m_Convex = convex;
    if (const Moxel::GameObject* gameObject = GetGameObjectPtr(); gameObject != nullptr && gameObject->IsActive())
        Create(nullptr);
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    // Compares with the mesh last used for creation, not with m_Mesh: AwakeFromLoad passes m_Mesh
    // itself, which would always look unchanged.
    if (mesh == m_AppliedMesh)
        return;
    m_Mesh = mesh;
    if (const Moxel::GameObject* gameObject = GetGameObjectPtr(); gameObject != nullptr && gameObject->IsActive())
        Create(nullptr);
}

void MeshCollider::SetIsTrigger(bool isTrigger)
{
    if (isTrigger && !m_Convex)
    {
        LogError(kConcaveTrigger, 0, GetInstanceID());
        return;
    }
    Collider::SetIsTrigger(isTrigger);
}

void MeshCollider::AwakeFromLoad(int awakeMode)
{
    // Loading can change m_Convex under an existing shape; a concave setting with a convex shape,
    // for instance, leads to a rebuild.
    if (m_Shape != nullptr && m_Convex != (m_Shape->getGeometryType() == physx::PxGeometryType::eCONVEXMESH))
        SetConvex(m_Convex);
    // Tested again because the rebuild above may have left no shape. If it ran, m_AppliedMesh
    // already equals m_Mesh and this does not build a second time.
    if (m_Shape != nullptr)
        SetSharedMesh(m_Mesh);
    Collider::AwakeFromLoad(awakeMode);
}

void MeshCollider::Reset()
{
    Super::Reset();
    const Moxel::GameObject* gameObject = GetGameObjectPtr();
    // Only a collider with no mesh reference takes the mesh of the game object's mesh filter; one
    // already chosen is kept.
    if (gameObject != nullptr && m_Mesh.GetInstanceID() == 0)
    {
        if (const auto* filter =
                static_cast<const MeshFilter*>(gameObject->QueryComponentDerivedFrom(MeshFilter::kClassID)))
        {
            const PPtr<Mesh> mesh(filter->GetSharedMesh());
            if (mesh != m_Mesh)
            {
                m_Mesh = mesh;
                if (gameObject->IsActive())
                    Create(nullptr);
            }
        }
    }
    m_Convex = false;
}

void MeshCollider::TransformChanged(uint32_t mask)
{
    if (m_Shape == nullptr)
    {
        Collider::TransformChanged(mask);
        if (const Moxel::GameObject* gameObject = GetGameObjectPtr();
            gameObject != nullptr && gameObject->IsActive() && GetEnabled())
        {
            // With no shape, each transform change retries the creation, so a collider refused for
            // its moving body gets its shape at the next change after the body became kinematic. A
            // manager with transform messages switched off holds the retry back.
            if (PhysicsManager* manager = GetPhysicsManagerPtr();
                manager == nullptr || manager->GetTransformMessagesEnabled())
                Create(nullptr);
        }
        return;
    }
    FollowTransform(mask, kScaleChanged);
}

template <class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The order of these fields is the stored layout, and Align pads after the single bool.
    // m_AppliedMesh is not stored, which lets AwakeFromLoad notice a newly loaded mesh.
    transfer.SetVersion(kStoredVersion);
    TRANSFER(m_Convex);
    transfer.Align();
    TRANSFER(m_Mesh);
}

IMPLEMENT_OBJECT_TRANSFERS(MeshCollider)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(MeshCollider);
