// CharacterController: an upright capsule moved by displacement through the
// kit's controller library. It builds the kit controller from its stored
// shape (scaled by the transform, never turned), adopts the controller's
// capsule as its collider shape, places the transform after every move,
// turns the kit's hits into "OnControllerColliderHit" and applies the
// animator's root motion with gravity. Main thread only.
#pragma once

#include <vector>

#include "Platform/PhysicsKit/PxCharacterController.h"
#include "Runtime/Physics/Collider.h"

struct AnimatorMoveRecord;

// The query pre-filter of a controller's moves: its own shape, ignored
// layers and the character's own hierarchy let it through.
class ControllerContactFilter final : public physx::PxQueryFilterCallback
{
public:
    physx::PxQueryHitType::Enum preFilter(const physx::PxFilterData& filterData, const physx::PxShape* shape,
                                          const physx::PxRigidActor* actor, physx::PxHitFlags& queryFlags) override;
    physx::PxQueryHitType::Enum postFilter(const physx::PxFilterData& filterData,
                                           const physx::PxQueryHit& hit) override;
    physx::PxShape* m_OwnShape = nullptr;
};

struct ControllerHitRecord
{
    Collider* collider;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength;
};

// Gathers the hits of the move in progress for characters that listen.
class ControllerHitReport final : public physx::PxUserControllerHitReport
{
public:
    void onShapeHit(const physx::PxControllerShapeHit& hit) override;
    void onControllerHit(const physx::PxControllersHit& hit) override;
    void onObstacleHit(const physx::PxControllerObstacleHit&) override {}
    // The records so far, leaving none.
    std::vector<ControllerHitRecord> Take();
    size_t GetRecordCount() const { return m_Records.size(); }

private:
    void Record(const physx::PxControllerHit& hit, Collider* other);
    std::vector<ControllerHitRecord> m_Records;
};

// Whether two characters block each other: by the layer matrix, then by
// their shapes' layers and hierarchies.
class ControllerFilterCallback final : public physx::PxControllerFilterCallback
{
public:
    bool filter(const physx::PxController& a, const physx::PxController& b) override;
};

extern ControllerHitReport gControllerHitReport;
extern ControllerFilterCallback gControllerFilterCallback;
extern physx::PxControllerManager* gControllerManager;

// The physics manager's calls: at start-up after the scene, after a scene
// rebuild (nothing when no manager exists) and at shutdown.
void CreateControllerManager();
void RecreateControllerManager();
void ReleaseControllerManager();

class CharacterController : public Collider
{
    DECLARE_OBJECT_CLASS(CharacterController, Collider, 143, false)
public:
    static constexpr float kDefaultMinMoveDistance = 0.001f;
    static constexpr float kDefaultSkinWidth = 0.08f;
    static constexpr float kDefaultSlopeLimit = 45.0f;
    static constexpr float kDefaultStepOffset = 0.3f;
    static constexpr float kDefaultHeight = 2.0f;
    static constexpr float kDefaultRadius = 0.3f;
    static constexpr float kSmallestDimension = 1e-5f;

    CharacterController(MemLabelIdentifier label, ObjectCreationMode mode) : Collider(label, mode) {}
    ~CharacterController() override;

    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void SmartReset() override;
    void SetIsTrigger(bool isTrigger) override;
    AABB GetBounds() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(uint32_t mask) override;

    // The collision flags of the move: 1 sides, 2 above, 4 below.
    int Move(const Vector3f& displacement);
    void ApplyRootMotion(AnimatorMoveRecord& motion);
    void SetRadius(float radius);
    void SetHeight(float height);
    // The kit's radius and the kit's height (the cylinder between the caps).
    void GetScaledDimensions(float& radius, float& height) const;
    // True when the engine-side checks pass; each failure is logged.
    bool CheckValidity() const;
    // The kit controller is gone with its manager.
    void ForgetController();

    physx::PxCapsuleController* GetController() const { return m_Controller; }
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float degrees) { m_SlopeLimit = degrees; }
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset) { m_StepOffset = offset; }
    float GetSkinWidth() const { return m_SkinWidth; }
    void SetSkinWidth(float width) { m_SkinWidth = width; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    float GetVerticalSpeed() const { return m_VerticalSpeed; }
    void SetVerticalSpeed(float speed) { m_VerticalSpeed = speed; }
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetDetectCollisions(bool detect);
    // The elapsed time the last move handed the kit.
    float GetLastElapsedTime() const { return m_LastElapsedTime; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void Resize();
    // Hands out the hits of the last move; false when a handler took the
    // controller away.
    bool DeliverHits();

    physx::PxCapsuleController* m_Controller = nullptr;
    ControllerContactFilter m_ContactFilter;
    float m_MinMoveDistance = kDefaultMinMoveDistance;
    float m_SkinWidth = kDefaultSkinWidth;
    float m_SlopeLimit = kDefaultSlopeLimit;
    float m_StepOffset = kDefaultStepOffset;
    float m_Height = kDefaultHeight;
    float m_Radius = kDefaultRadius;
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
    bool m_DetectCollisions = true;
    float m_VerticalSpeed = 0.0f;
    double m_LastMoveTime = 0.0;
    float m_LastElapsedTime = 0.0f;
    // Set while a move places the transform, whose change must not teleport
    // the controller back.
    bool m_PlacingTransform = false;
};
