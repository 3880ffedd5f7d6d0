// NavMeshObstacle: a box or capsule on a game object that agents must not
// walk through. Each frame the navigation manager has it decide whether it
// moved; a moving obstacle is steered around by the crowd, one at rest may
// be cut out of the navmesh, and its version tells carving when to look
// again.
#pragma once

#include <cstdint>

#include "Runtime/Objects/AABB.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"

// What an obstacle hands to carving: the world shape and its bounds.
struct CarveShape
{
    int32_t shape;
    Vector3f center;
    Vector3f extents;
    Vector3f axisX;
    Vector3f axisY;
    Vector3f axisZ;
    MinMaxAABB bounds;
};

class NavMeshObstacle : public Behaviour
{
    DECLARE_OBJECT_CLASS(NavMeshObstacle, Behaviour, 208, false)
public:
    enum Shape : int32_t
    {
        kShapeCapsule = 0,
        kShapeBox = 1,
    };
    // Change flags; the first three follow the transform's messages.
    enum : uint32_t
    {
        kChangedPosition = 1,
        kChangedRotation = 2,
        kChangedScale = 4,
        kChangedEverything = 8,
    };

    NavMeshObstacle(MemLabelIdentifier label, ObjectCreationMode mode);

    void Reset() override;
    void CheckConsistency() override;
    void SmartReset() override;
    void AwakeFromLoad(int awakeMode) override;
    uint32_t GetSupportedMessages() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    static void InitializeClass();

    // Once a frame, before the manager chooses between crowd and carving.
    void UpdateMoveState(float deltaTime);
    Vector3f GetScaledExtents() const;
    void GetWorldCenterAndAxes(Vector3f& center, Vector3f& axisX, Vector3f& axisY, Vector3f& axisZ) const;
    void FillCarveShape(CarveShape& shape) const;

    void TransformChanged(uint32_t transformMask);
    void SetVelocity(const Vector3f& velocity) { m_Velocity = velocity; }

    int32_t GetShape() const { return m_Shape; }
    void SetShape(int32_t shape) { m_Shape = shape; }
    const Vector3f& GetExtents() const { return m_Extents; }
    void SetExtents(const Vector3f& extents) { m_Extents = extents; }
    const Vector3f& GetCenter() const { return m_Center; }
    float GetMoveThreshold() const { return m_MoveThreshold; }
    void SetMoveThreshold(float threshold) { m_MoveThreshold = threshold; }
    float GetTimeToStationary() const { return m_TimeToStationary; }
    void SetTimeToStationary(float seconds) { m_TimeToStationary = seconds; }
    bool GetCarving() const { return m_Carve; }
    void SetCarving(bool carve) { m_Carve = carve; }
    bool GetCarveOnlyStationary() const { return m_CarveOnlyStationary; }
    void SetCarveOnlyStationary(bool onlyStationary) { m_CarveOnlyStationary = onlyStationary; }
    bool IsMoving() const { return m_Moving != 0; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    int32_t GetVersion() const { return m_Version; }
    int32_t GetRegistryHandle() const { return m_RegistryHandle; }
    int32_t& RegistryHandle() { return m_RegistryHandle; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    bool HasMoved(float distance) const;
    void TakeSnapshot();
    void ReadWorldPose(Vector3f& position, Quaternionf& rotation, Vector3f& scale) const;

    int32_t m_Shape = kShapeBox;
    Vector3f m_Extents{0.5f, 1.0f, 0.5f};
    float m_MoveThreshold = 0.1f;
    bool m_Carve = false;
    bool m_CarveOnlyStationary = true;
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
    float m_TimeToStationary = 0.5f;

    int32_t m_RegistryHandle = -1;
    Vector3f m_Velocity{0.0f, 0.0f, 0.0f};
    Vector3f m_SnapshotPosition{0.0f, 0.0f, 0.0f};
    Quaternionf m_SnapshotRotation = Quaternionf::Identity();
    Vector3f m_SnapshotScale{1.0f, 1.0f, 1.0f};
    float m_SnapshotExtentsLengthSq = 0.0f;
    uint32_t m_ChangeFlags = kChangedEverything;
    int32_t m_Moving = 0;
    float m_RestTimer = 0.0f;
    int32_t m_Version = 0;
};
