// Rigidbody2D: turns a game object into a simulated body of the 2D world.
// It owns the body, maps its stored settings (mass, drag, gravity scale,
// kinematic switch, sleeping, continuous collision, frozen axes,
// interpolation) onto it, follows moves of its transform, and keeps the
// interpolation record the 2D physics manager writes poses through.
// Colliders on the game object and its children put their fixtures on its
// body.
#pragma once

#include <cstdint>

#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/Component.h"

class b2Body;
class b2Joint;
namespace Moxel
{
class GameObject;
}  // namespace Moxel

// The poses the manager keeps for a body between steps and frames.
struct Rigidbody2DInterpolation
{
    Vector3f previousPosition{0.0f, 0.0f, 0.0f};
    Quaternionf previousRotation{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3f lastTransformPosition{0.0f, 0.0f, 0.0f};
    Quaternionf lastTransformRotation{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3f latestPosition{0.0f, 0.0f, 0.0f};
    Quaternionf latestRotation{0.0f, 0.0f, 0.0f, 1.0f};
    // Radians per second, kept while a rotation override runs.
    float savedAngularVelocity = 0.0f;
    bool beingWritten = false;
    bool previousPoseValid = false;
    bool rotationOverridePending = false;
};

class Rigidbody2D : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(Rigidbody2D, Moxel::Component, 50, false)
public:
    enum Interpolation : uint8_t
    {
        kInterpolateNone = 0,
        kInterpolate = 1,
        kExtrapolate = 2
    };
    enum SleepingMode : uint8_t
    {
        kNeverSleep = 0,
        kStartAwake = 1,
        kStartAsleep = 2
    };
    enum Constraints : int
    {
        kFreezePositionX = 1,
        kFreezePositionY = 2,
        kFreezeRotation = 4
    };
    enum ForceMode : int
    {
        kForce = 0,
        kImpulse = 1
    };
    // Within this of the last written position a transform write under
    // interpolation is the manager's own and moves nothing.
    static constexpr float kInterpolatedMoveTolerance = 0.0001f;

    Rigidbody2D(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
    ~Rigidbody2D() override;

    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int operation) override;
    void CleanupBeforeDestroy() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Creates the body when there is none and a world exists.
    void CreateBody();
    b2Body* GetBody() const { return m_Body; }

    float GetMass() const { return m_Mass; }
    // The setters clamp as the stored values are clamped; a value that is
    // not finite is refused with a logged error.
    void SetMass(float mass);
    float GetLinearDrag() const { return m_LinearDrag; }
    void SetLinearDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    float GetGravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    uint8_t GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(uint8_t mode);
    uint8_t GetSleepingMode() const { return m_SleepingMode; }
    void SetSleepingMode(uint8_t mode);
    uint8_t GetCollisionDetection() const { return m_CollisionDetection; }
    void SetCollisionDetection(uint8_t mode);
    int GetConstraints() const { return m_Constraints; }
    void SetConstraints(int constraints);

    // Updates fixed rotation and the freeze joints to the ground body.
    void ApplyConstraints(bool destroyOnly);
    b2Joint* GetFreezeJoint(int axis) const { return m_FreezeJoints[axis]; }

    void AddForce(const Vector2f& force, int mode);
    void AddRelativeForce(const Vector2f& force, int mode);
    void AddTorque(float torque, int mode);
    // Turns the body to the angle (radians) within one fixed step.
    void MoveRotation(float angle);
    // An animator's root motion for the frame: a kinematic body is placed,
    // a dynamic one gets the velocity that covers the delta (its local y
    // blended with its own by the gravity weight) and the turn. False (and
    // nothing done) without a body.
    bool ApplyRootMotion(const Vector3f& deltaPosition, const Quaternionf& targetRotation, float gravityWeight,
                         float inverseDeltaTime);
    void RestoreAngularOverride();

    Vector2f GetVelocity() const;
    void SetVelocity(const Vector2f& velocity);
    float GetAngularVelocityDegrees() const;
    bool IsSleeping() const;
    bool IsBodyActive() const;
    // The world goes away with the body and its joints in it.
    void ForgetBody();
    // Puts the body at the origin without velocity.
    void ResetBody();
    // Every joint on the body made again (destroy, then create), keeping
    // the joints' saved state.
    void RecreateJoints();

    Rigidbody2DInterpolation& GetInterpolationRecord() { return m_Interpolation; }
    const Rigidbody2DInterpolation& GetInterpolationRecord() const { return m_Interpolation; }
    // The number of ancestors of the transform.
    int GetDepth() const;

    void TransformChanged(int mask);

private:
    // The stored values, clamped, onto the body at awake.
    void ApplyStoredValues();
    void RecreateColliders(bool skipThis);
    // Joints on the body go first, dropping their saved state when
    // forgetJointState.
    void DestroyBody(bool forgetJointState);

    float m_Mass = 1.0f;
    float m_LinearDrag = 0.0f;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1.0f;
    bool m_IsKinematic = false;
    uint8_t m_Interpolate = kInterpolateNone;
    uint8_t m_SleepingMode = kStartAwake;
    uint8_t m_CollisionDetection = 0;
    int m_Constraints = 0;

    b2Body* m_Body = nullptr;
    b2Joint* m_FreezeJoints[2] = {nullptr, nullptr};
    Rigidbody2DInterpolation m_Interpolation;
};

// The rigid body a collider on the game object attaches to: its own (exact
// class) or the nearest ancestor's, on an active game object and not the
// excluded one; null when none.
Rigidbody2D* FindAttachedRigidbody2D(const Moxel::GameObject& gameObject, const Rigidbody2D* excluded);
