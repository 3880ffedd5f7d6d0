// Collider: the base of the 3D colliders. Each owns at most one kit shape,
// on the kit actor of the nearest active Rigidbody of its game object or
// its parents, or else on a static actor of its own; the base places the
// shape with its material, flags, filter data and offsets, keeps its pose
// and filter data in step with the transform, the layer and the scripts'
// message interest, and releases it. Subclasses give the geometry.
#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Physics/PhysicMaterialReference.h"

class Rigidbody;
class Transform;

// A shape's world pose without scale.
struct ShapePose
{
    Vector3f position;
    Quaternionf rotation;
};

class Collider : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(Collider, Moxel::Component, 56, true)
public:
    // word0's contact-report bits for OnCollisionStay and for enter or exit.
    static constexpr uint32_t kReportStayBits = 0x21C00;
    static constexpr uint32_t kReportEnterExitBits = 0x21400;
    static constexpr uint32_t kLayerBits = 0xFF;
    static constexpr uint32_t kCollisionsDisabledCode = 16;
    // The colliders' own change bit, sent by their setters with position and rotation.
    static constexpr uint32_t kGeometryChanged = 0x80000000u;

    Collider(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Collider() override;

    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    // Leaves the scene on the main thread, since the destructor may run on
    // the deletion thread.
    void CleanupBeforeDestroy() override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(int operation) override;

    virtual void SetEnabled(bool enabled);
    virtual bool SupportsMaterial() const { return true; }
    virtual bool SupportsTrigger() const { return true; }
    virtual void SetIsTrigger(bool isTrigger);
    virtual bool GetIsTrigger() const { return m_IsTrigger; }
    // The rigid body carrying the shape, or null.
    virtual Rigidbody* GetRigidbody() const;
    // The world box as center and extents.
    virtual AABB GetBounds();
    // Builds the geometry and places the shape with CreateActor.
    virtual void Create(Rigidbody* ignore) = 0;
    // Rebuilds the shape's geometry from the current scale.
    virtual void ScaleChanged() = 0;
    virtual void Cleanup();
    virtual void ReCreate();
    virtual void CreateIfActive();
    virtual ShapePose CalculateShapeMatrix(const Transform& transform) const;
    virtual void TransformChanged(uint32_t mask);
    virtual void UpdateStaticActorPose();

    bool GetEnabled() const { return m_Enabled; }
    physx::PxShape* GetShape() const { return m_Shape; }
    float GetContactOffset() const { return m_ContactOffset; }

    void CreateActor(const physx::PxGeometry& geometry, Rigidbody* ignore);
    void CreateShape(const physx::PxGeometry& geometry, physx::PxRigidActor& actor, int collisionDetectionMode,
                     bool collisionsDisabled);
    Rigidbody* FindAttachedRigidbody(Rigidbody* ignore) const;
    // The shape's pose relative to the body; false (logged) when not finite.
    bool GetRelativeBodyMatrix(const Transform& bodyTransform, ShapePose& relative) const;
    static void SetLocalPoseAndWake(physx::PxShape& shape, physx::PxRigidActor& actor, const ShapePose& relative);
    void SetMaterial(PPtr<PhysicMaterial> material);
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    physx::PxMaterial* GetKitMaterial() const;
    void RefreshRigidbodyMass();
    void SetShapeCollisionsDisabled(bool disabled);
    void UpdateLayer();

    // The kit's pair filter shader over the layer collision matrix.
    static physx::PxFilterFlags FilterShapePair(physx::PxFilterObjectAttributes attributes0,
                                                physx::PxFilterData filterData0,
                                                physx::PxFilterObjectAttributes attributes1,
                                                physx::PxFilterData filterData1, physx::PxPairFlags& pairFlags,
                                                const void* constantBlock, physx::PxU32 constantBlockSize);
    // word0's contact-report bits for a game object's message mask.
    static uint32_t ContactReportBitsFor(uint32_t supportedMessages);
    // The collider whose address words 1 and 3 hold.
    static Collider* FromFilterWords(const physx::PxFilterData& data);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    // The enabled flag's stored form, which every collider ends with.
    template <class TransferFunction> void TransferEnabled(TransferFunction& transfer);
    // The step that box, sphere and capsule colliders (and mesh colliders
    // with massRefreshMask 0x08) run on a transform change.
    void FollowTransform(uint32_t mask, uint32_t massRefreshMask);
    Transform* GetTransformPtr() const;
    // The transform's world scale, or (1, 1, 1) without a transform.
    Vector3f GetWorldScale() const;
    physx::PxMaterial* ChooseKitMaterial() const;

    physx::PxShape* m_Shape = nullptr;

private:
    bool HasActiveGameObject() const;
    uint32_t ShapeFlagsFor(physx::PxShapeFlags current, const physx::PxRigidActor& actor) const;
    uint32_t ContactReportBits(const physx::PxRigidActor& actor) const;

    PPtr<PhysicMaterial> m_Material;
    bool m_IsTrigger = false;
    bool m_Enabled = true;
    float m_ContactOffset = 0.0f;
};

// The kit forms of engine vectors and poses.
inline physx::PxVec3 ToKitVector(const Vector3f& v) { return physx::PxVec3(v.x, v.y, v.z); }
physx::PxTransform ToKitPose(const ShapePose& pose);
