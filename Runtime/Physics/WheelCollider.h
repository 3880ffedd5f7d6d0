// WheelCollider: one suspended wheel of the vehicle that the kit builds on
// the wheel's rigid body. It has no shape of its own; every body with wheels
// carries one kit vehicle with a slot per wheel, kept in step with the
// wheels' stored fields and transforms. The physics manager casts the
// suspension rays and steps the vehicles; the tire forces come from the
// wheel's two friction curves through ComputeWheelTireForce.
#pragma once

#include "Platform/PhysicsKit/PxVehicle.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/JointValueTypes.h"

struct WheelFrictionCurve
{
    DECLARE_SERIALIZE(WheelFrictionCurve)
    float m_ExtremumSlip = 0.0f;
    float m_ExtremumValue = 0.0f;
    float m_AsymptoteSlip = 0.0f;
    float m_AsymptoteValue = 0.0f;
    float m_Stiffness = 0.0f;

    // The curve's value at slip magnitude x (at least 0).
    float Evaluate(float x) const;
};

template <class TransferFunction> void WheelFrictionCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ExtremumSlip, "m_ExtremumSlip", kMetaScriptVisible);
    transfer.Transfer(m_ExtremumValue, "m_ExtremumValue", kMetaScriptVisible);
    transfer.Transfer(m_AsymptoteSlip, "m_AsymptoteSlip", kMetaScriptVisible);
    transfer.Transfer(m_AsymptoteValue, "m_AsymptoteValue", kMetaScriptVisible);
    transfer.Transfer(m_Stiffness, "m_Stiffness", kMetaScriptVisible);
}

// The two curves the tire function reads, side by side.
struct WheelFrictionCurvePair
{
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
};

class WheelCollider : public Collider
{
    DECLARE_OBJECT_CLASS(WheelCollider, Collider, 146, false)
public:
    static constexpr int kMaximumWheelsPerActor = 20;
    static constexpr float kMinimumMass = 1e-5f;
    static constexpr float kMinimumDampingRate = 0.001f;
    static constexpr float kMinimumScaledLength = 1e-5f;

    WheelCollider(MemLabelIdentifier label, ObjectCreationMode mode);

    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void SmartReset() override;

    bool SupportsMaterial() const override { return false; }
    Rigidbody* GetRigidbody() const override { return m_AttachedRigidbody; }
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override {}
    void Cleanup() override;
    void CreateIfActive() override;
    void TransformChanged(uint32_t mask) override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    void SetSuspensionSpring(const JointSpring& spring);
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionDistance(float distance);
    float GetForceAppPointDistance() const { return m_ForceAppPointDistance; }
    void SetForceAppPointDistance(float distance);
    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    float GetWheelDampingRate() const { return m_WheelDampingRate; }
    void SetWheelDampingRate(float rate);
    const WheelFrictionCurve& GetForwardFriction() const { return m_Friction.m_ForwardFriction; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_Friction.m_SidewaysFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);

    // The slot in the vehicle, -1 while detached.
    int GetWheelIndex() const { return m_WheelIndex; }
    // Values with the transform's y scale, never below kMinimumScaledLength.
    float GetScaledRadius() const;
    float GetScaledSuspensionDistance() const;
    float GetScaledForceAppPointDistance() const;

    // The first rigid body other than ignore on the game object or its
    // parents, active or not.
    Rigidbody* FindRigidbody(Rigidbody* ignore) const;
    void AttachToRigidbody(Rigidbody* ignore);
    void SetupWheel(Rigidbody& body, physx::PxVehicleNoDrive& vehicle, int slot);
    void GrowVehicle(Rigidbody& body);
    // The wheel centre and the force point relative to the body's centre of
    // mass, in the body's space.
    void ComputeWheelOffsets(const Rigidbody& body, const physx::PxVec3& direction, float target, float distance,
                             float forcePointDistance, float radius, physx::PxVec3& centre,
                             physx::PxVec3& forcePoint) const;
    // Every enabled slot's offsets again and their sprung masses for the
    // body's total mass.
    static void UpdateSprungMasses(Rigidbody& body, physx::PxVehicleNoDrive& vehicle, float totalMass);
    void UpdateLayer();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    bool IsAttached() const;
    // The attached body's vehicle when the wheel holds a slot in it.
    physx::PxVehicleNoDrive* AttachedVehicle() const;
    void SetOffsets(physx::PxVehicleNoDrive& vehicle, const Rigidbody& body);
    void SetForcePoints(physx::PxVehicleNoDrive& vehicle);
    void ApplyTravel(physx::PxVehicleNoDrive& vehicle, bool withSpring);
    void ApplyWheelRecord(physx::PxVehicleNoDrive& vehicle, bool withRadius);
    void WakeVehicle() const;

    Vector3f m_Center{0.0f, 0.0f, 0.0f};
    float m_Radius = 0.5f;
    JointSpring m_SuspensionSpring;
    float m_SuspensionDistance = 0.3f;
    float m_ForceAppPointDistance = 0.0f;
    float m_Mass = 20.0f;
    float m_WheelDampingRate = 0.25f;
    WheelFrictionCurvePair m_Friction;
    Rigidbody* m_AttachedRigidbody = nullptr;
    int m_WheelIndex = -1;
    // The last attachment failed and said why: a further awake does not try
    // again (adding a component wakes it twice); a release or a new creation does.
    bool m_AttachFailed = false;
};

// The vehicle library's tire function for every wheel: forward and sideways
// forces from the curves at shaderData (a WheelFrictionCurvePair) within
// the friction ellipse, scaled by each curve's stiffness.
void ComputeWheelTireForce(const void* shaderData, physx::PxF32 tireFriction, physx::PxF32 longSlip,
                           physx::PxF32 latSlip, physx::PxF32 camber, physx::PxF32 wheelOmega, physx::PxF32 wheelRadius,
                           physx::PxF32 recipWheelRadius, physx::PxF32 restTireLoad, physx::PxF32 normalisedTireLoad,
                           physx::PxF32 tireLoad, physx::PxF32 gravity, physx::PxF32 recipGravity,
                           physx::PxF32& wheelTorque, physx::PxF32& tireLongForceMag, physx::PxF32& tireLatForceMag,
                           physx::PxF32& tireAlignMoment);
