// Rigidbody: makes its game object a simulated body. Its one kit actor
// carries the shapes of the colliders below it; the body keeps the actor's
// mass, damping, gravity, kinematic state, continuous collision detection
// and constraints in step with its stored fields, follows the transform,
// and takes forces. Every change of scene membership builds a new actor
// and carries the state over. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxVehicle.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Component.h"

struct AnimatorMoveRecord;
class Collider;

class Rigidbody : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(Rigidbody, Moxel::Component, 54, false)
public:
    static constexpr float kMinimumMass = 1e-7f;
    static constexpr float kMaximumMass = 1e9f;
    static constexpr float kDefaultAngularDrag = 0.05f;
    static constexpr int kFreezePositionX = 0x02;
    static constexpr int kFreezePositionY = 0x04;
    static constexpr int kFreezePositionZ = 0x08;
    static constexpr int kFreezeRotationX = 0x10;
    static constexpr int kFreezeRotationY = 0x20;
    static constexpr int kFreezeRotationZ = 0x40;
    static constexpr int kFreezeRotation = 0x70;
    // State bit: a kinematic target came from the transform in this step.
    static constexpr uint32_t kTargetFromTransform = 1u;

    Rigidbody(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
    ~Rigidbody() override;

    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;
    void CheckConsistency() override;
    void Reset() override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(int operation) override;

    // Makes sure an actor exists whose scene membership equals addToScene;
    // false without a kit.
    bool Create(bool addToScene);
    physx::PxRigidDynamic* GetActor() const { return m_Actor; }
    bool IsInScene() const { return m_Actor != nullptr && m_InScene; }
    // Releases the actor; with recreateColliders its active colliders find
    // the next body up or a static actor of their own.
    void ReleaseActor(bool recreateColliders);

    void UpdateMassDistribution();
    void ApplyConstraints();

    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    float GetDrag() const { return m_Drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool useGravity);
    int GetConstraints() const { return m_Constraints; }
    void SetConstraints(int constraints);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(int mode);
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetDetectCollisions(bool detect);
    int GetInterpolation() const { return m_Interpolate; }
    // 1 interpolates between steps, 2 extrapolates, 0 shows the steps.
    void SetInterpolation(int mode);
    uint32_t GetStateBits() const { return m_StateBits; }
    void ClearStateBits() { m_StateBits = 0; }
    bool HasAutomaticMassProperties() const { return m_AutomaticMassProperties; }

    void SetCenterOfMass(const Vector3f& center);
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    void SetInertiaTensor(const Vector3f& inertia);
    Vector3f GetCenterOfMass() const;
    Vector3f GetInertiaTensor() const;

    void SetVelocity(const Vector3f& velocity);
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetVelocity() const;
    Vector3f GetAngularVelocity() const;
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    bool IsSleeping() const;
    void WakeUp();

    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void MoveRotation(const Quaternionf& rotation);
    void SetPoseFromTransform();
    void TransformChanged(uint32_t mask);

    // Force modes as scripts give them: 1 impulse, 2 velocity change,
    // 5 acceleration, any other value force.
    void AddForce(const Vector3f& force, int mode);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);
    static physx::PxForceMode::Enum ToKitForceMode(int mode);

    // The animator's root motion, applied once; inverseDeltaTime turns the
    // frame's delta position into a velocity.
    void ApplyRootMotion(AnimatorMoveRecord& motion, float inverseDeltaTime);

    // The wheel colliders' vehicle on this body (null without wheels), its
    // wheel results (one per slot, handed to the physics manager with the
    // vehicle) and its place in the manager's vehicle list (-1 for none).
    // Written by the wheel colliders and the physics manager.
    physx::PxVehicleNoDrive* GetVehicle() const { return m_Vehicle; }
    void SetVehicle(physx::PxVehicleNoDrive* vehicle) { m_Vehicle = vehicle; }
    physx::PxWheelQueryResult* GetWheelResults() const { return m_WheelResults; }
    // Takes the array (from AllocateWheelResults) and frees the one held.
    void SetWheelResults(physx::PxWheelQueryResult* results);
    int GetVehicleIndex() const { return m_VehicleIndex; }
    void SetVehicleIndex(int index) { m_VehicleIndex = index; }
    static physx::PxWheelQueryResult* AllocateWheelResults(int count);
    static void FreeWheelResults(physx::PxWheelQueryResult* results);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // Makes the joints that hold this body again on its current actor.
    void ReattachJoints();
    // The wheels' sprung masses follow the body's mass and centre of mass.
    void UpdateVehicleMass();
    // The wheel colliders holding slots of the vehicle.
    std::vector<Collider*> WheelsOnVehicle() const;

    bool AcceptsPush(const Vector3f& push) const;
    void ApplyFields();
    void SendForceRecreateCollider();
    void RecreateCarriedColliders();
    void SetKinematicTargetPart(const Vector3f* position, const Quaternionf* rotation);
    bool CheckUnitRotation(const Quaternionf& rotation) const;
    // False, with a logged error naming the value, for a drag that is not
    // finite or is below zero.
    bool IsValidDrag(float drag, const char* name) const;
    void CarryStateFrom(physx::PxRigidDynamic& old);

    physx::PxRigidDynamic* m_Actor = nullptr;
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = kDefaultAngularDrag;
    bool m_InScene = false;
    bool m_AutomaticMassProperties = true;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    int m_Constraints = 0;
    int m_CollisionDetection = 0;
    int m_AppliedCollisionDetection = 0;
    bool m_DetectCollisions = true;
    bool m_AppliedDetectCollisions = true;
    uint8_t m_Interpolate = 0;
    uint32_t m_StateBits = 0;
    physx::PxVehicleNoDrive* m_Vehicle = nullptr;
    physx::PxWheelQueryResult* m_WheelResults = nullptr;
    int m_VehicleIndex = -1;
};

// Engine and kit forms of poses and vectors.
inline Vector3f FromKitVector(const physx::PxVec3& v) { return Vector3f(v.x, v.y, v.z); }
inline Quaternionf FromKitRotation(const physx::PxQuat& q) { return Quaternionf(q.x, q.y, q.z, q.w); }
inline physx::PxQuat ToKitRotation(const Quaternionf& q) { return physx::PxQuat(q.x, q.y, q.z, q.w); }
