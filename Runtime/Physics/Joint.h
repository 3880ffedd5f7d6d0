// Joint: the abstract component under the five joint kinds. It ties the
// rigid body on its game object to a connected body, or to the world, by
// one kit joint whose two local frames it builds from its anchor and axes
// at creation; it hands the kit its break thresholds and constraint flags
// and releases the kit joint on deactivation and destruction. A joint
// whose game object has no rigid body makes no kit joint: its setters only
// store. Main thread only.
#pragma once

#include <limits>

#include "Platform/PhysicsKit/PxJoint.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Physics/JointValueTypes.h"
#include "Runtime/Serialize/PPtr.h"

class Rigidbody;

class Joint : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(Joint, Moxel::Component, 57, true)
public:
    // Frame masks of RefreshFrames and ApplyLocalFrames.
    static constexpr int kFrameRotations = 1;
    static constexpr int kFramePositions = 2;
    static constexpr int kFrameAll = kFrameRotations | kFramePositions;
    // The hinge's and the twist's limits stop short of half a turn.
    static constexpr float kLargestLimitDegrees = 177.0f;
    static constexpr float kSmallestSwingDegrees = 3.0f;

    Joint(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
    ~Joint() override;

    void AwakeFromLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int operation) override;

    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    virtual void SetAutoConfigureConnectedAnchor(bool value);
    virtual void SetEnableCollision(bool value);
    // The world anchor, the world joint axis and the world secondary axis.
    virtual void GetWorldAnchorAndAxes(Vector3f& anchor, Vector3f& axis, Vector3f& secondary) const;
    // Builds or rebuilds the kind's kit joint; ends in ApplyCommonSettings.
    virtual void Create() = 0;
    virtual void RefreshFrames(int mask);

    void SetEnablePreprocessing(bool value);
    void SetBreakForce(float force);
    void SetBreakTorque(float torque);
    void SetConnectedBody(PPtr<Rigidbody> body);

    const Vector3f& GetAxis() const { return m_Axis; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    bool GetEnableCollision() const { return m_EnableCollision; }
    bool GetEnablePreprocessing() const { return m_EnablePreprocessing; }
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }
    PPtr<Rigidbody> GetConnectedBody() const { return m_ConnectedBody; }
    physx::PxJoint* GetKitJoint() const { return m_KitJoint; }

    // The force and torque the kit joint applied in the last step; only
    // while a kit joint exists.
    void GetConstraintForce(Vector3f& linear, Vector3f& angular) const;
    void ReleaseKitJoint();

    // The connected world point; with autoConfigure m_ConnectedAnchor is
    // first recomputed from the anchor.
    Vector3f CalculateConnectedAnchor(bool autoConfigure);
    void ApplyLocalFrames(int mask);
    // The shared tail of every kind's creation; ownActorIndex is the kit
    // slot of the own body (1 for a configurable joint with swapped bodies).
    void ApplyCommonSettings(int ownActorIndex);

    // The own game object's rigid body (exact class), and the connected
    // body resolved whether or not its game object is active.
    Rigidbody* GetOwnBody() const;
    Rigidbody* ResolveConnectedBody() const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    // Which head fields a kind stores.
    enum class Head
    {
        kBodyOnly,
        kWithoutAxis,
        kFull,
    };
    template <class TransferFunction> void TransferHead(TransferFunction& transfer, Head head);
    template <class TransferFunction> void TransferTail(TransferFunction& transfer);
    // The base form with the given local secondary axis; null takes the
    // axis × anchor of the base form.
    void WorldAnchorAndAxes(const Vector3f* localSecondary, bool worldSpaceAxes, Vector3f& anchor, Vector3f& axis,
                            Vector3f& secondary) const;
    bool IsActiveWithKitJoint() const { return m_KitJoint != nullptr && IsActive(); }
    // The actors a kind creates its kit joint between: the own body's (made
    // in the scene when missing) and the connected body's, null for none.
    // False without a running kit.
    bool KitActorsForCreation(physx::PxRigidActor*& own, physx::PxRigidActor*& connected) const;
    // Creates the kit joint by the kit's creation function with identity
    // frames; null when the kit refuses (the world and the world).
    template <class KitJoint, class Create> KitJoint* CreateKitJointWith(Create create)
    {
        physx::PxRigidActor* own = nullptr;
        physx::PxRigidActor* connected = nullptr;
        if (!KitActorsForCreation(own, connected))
            return nullptr;
        KitJoint* joint = create(*KitPhysics(), own, physx::PxTransform(), connected, physx::PxTransform());
        m_KitJoint = joint;
        return joint;
    }
    static physx::PxPhysics* KitPhysics();

    physx::PxJoint* m_KitJoint = nullptr;
    bool m_AutoConfigureConnectedAnchor = true;
    Vector3f m_Anchor{0.0f, 0.0f, 0.0f};
    Vector3f m_ConnectedAnchor{0.0f, 0.0f, 0.0f};
    Vector3f m_Axis{1.0f, 0.0f, 0.0f};
    bool m_FramesInitialized = false;
    float m_BreakForce = std::numeric_limits<float>::infinity();
    float m_BreakTorque = std::numeric_limits<float>::infinity();
    bool m_EnableCollision = false;
    bool m_EnablePreprocessing = true;
    PPtr<Rigidbody> m_ConnectedBody;
};

// Wakes each dynamic, non-kinematic actor of the kit joint.
void WakeKitJointActors(physx::PxJoint& joint);
// Degrees as the kit receives them: degrees / 360 × 2 × π in single
// precision.
float JointRadians(float degrees);
// A stored infinity as the kit receives it.
float KitThreshold(float value);
// The kit's contact distance of a soft limit (d in degrees for angular
// limits, metres for the linear one, b its bounciness); extent is the
// limit's range; clampToExtent keeps radians(d) within [0, extent] (an
// empty range gives 0).
float LimitContactDistance(float d, float b, float extent, bool angular, bool clampToExtent);
// The kit's frame rotation from two orthonormal axes: columns x, y, x × y.
Quaternionf FrameRotation(const Vector3f& x, const Vector3f& y);

template <class TransferFunction> void Joint::Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

template <class TransferFunction> void Joint::TransferHead(TransferFunction& transfer, Head head)
{
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", kMetaScriptVisible);
    if (head == Head::kBodyOnly)
        return;
    transfer.Transfer(m_Anchor, "m_Anchor", kMetaScriptVisible);
    if (head == Head::kFull)
        transfer.Transfer(m_Axis, "m_Axis", kMetaScriptVisible);
    transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor", kMetaScriptVisible);
    transfer.Align();
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", kMetaScriptVisible);
}

template <class TransferFunction> void Joint::TransferTail(TransferFunction& transfer)
{
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    transfer.Transfer(m_EnableCollision, "m_EnableCollision");
    transfer.Transfer(m_EnablePreprocessing, "m_EnablePreprocessing");
}
