// Collider: the base of the 3D colliders, each a collision object in the
// physics scene's world whose pose and shape follow the game object's
// transform (a transform change marks the collider, and the scene brings
// marked colliders up to date before each query).
#pragma once

#include <memory>

#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Physics/PhysicMaterialReference.h"

class btCollisionObject;
class btCollisionShape;
class Rigidbody;

class Collider : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(Collider, Moxel::Component, 56, true)
public:
    Collider(MemLabelIdentifier label, ObjectCreationMode mode);
    ~Collider() override;

    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    // Leaves the physics scene on the main thread, since the destructor may
    // run on the deletion thread.
    void CleanupBeforeDestroy() override;

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool isTrigger) { m_IsTrigger = isTrigger; }

    // Enabled, on an active game object, with a shape: what queries may hit.
    bool TakesPartInQueries() const;
    // The rigid body on this game object or the nearest ancestor; null when none.
    Rigidbody* GetAttachedRigidbody() const;
    // The shape's box in world space, the transform's current pose applied.
    AABB GetWorldBounds();

    // Marks the pose and shape for renewal before the next query.
    void SetShapeOutOfDate() { m_OutOfDate = true; }
    // Renews the collision object's pose and shape when marked.
    void SyncWithTransform();
    btCollisionObject* GetCollisionObject() const { return m_Object.get(); }

    int32_t GetMaterialInstanceID() const { return m_Material.GetInstanceID(); }
    void SetMaterial(int32_t instanceID) { m_Material.SetInstanceID(instanceID); }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    // The shape in the collider's local frame, the transform's lossy scale
    // applied; null for colliders without a shape the queries can use.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3f& scale) const = 0;
    // The shape's centre in the collider's local space.
    virtual Vector3f GetShapeCenter() const = 0;

private:
    PPtr<PhysicMaterial> m_Material;
    std::unique_ptr<btCollisionObject> m_Object;
    std::unique_ptr<btCollisionShape> m_Shape;
    bool m_Enabled = true;
    bool m_IsTrigger = false;
    bool m_OutOfDate = true;
};
