// NavMeshAgent: the component of a character on the navigation mesh. It
// stores the agent's tuning (size, speeds, stopping, walkable areas and
// avoidance), owns one crowd member while it is enabled and a navmesh is
// loaded, writes the member's position and heading back into its transform
// after each crowd step, and teleports the member when something else
// moves the transform.
#pragma once

#include <cstdint>
#include <limits>

#include "Runtime/Navigation/Crowd/CrowdTypes.h"
#include "Runtime/Navigation/NavMesh/NavMeshTypes.h"
#include "Runtime/Objects/Behaviour.h"

class Transform;

class NavMeshAgent : public Behaviour
{
    DECLARE_OBJECT_CLASS(NavMeshAgent, Behaviour, 195, false)
public:
    // Sync flags.
    enum : uint32_t
    {
        kSyncPosition = 1,
        kSyncRotation = 2,
    };
    static constexpr int kMaxAvoidancePriority = 99;
    static constexpr int kMaxObstacleAvoidanceType = 4;

    NavMeshAgent(MemLabelIdentifier label, ObjectCreationMode mode);

    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void CheckConsistency() override;
    // Sizes the agent to its renderer's local bounds.
    void SmartReset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    int32_t GetRegistryHandle() const { return m_RegistryHandle; }
    int32_t& RegistryHandle() { return m_RegistryHandle; }

    // Registers the transform-changed handler of the class.
    static void InitializeClass();
    // While set, agents ignore transform changes: the crowd's own moves.
    static void SetIgnoreTransformChanges(bool ignore);

    void AddToCrowd();
    void RemoveFromCrowd();
    void EnsureInCrowd();
    void UpdateCrowdParams();
    CrowdMemberParams BuildCrowdParams() const;
    CrowdMemberHandle GetCrowdHandle() const { return m_CrowdHandle; }
    // The world point the member stands on: local (0, -baseOffset, 0).
    Vector3f GetAgentBasePoint() const;
    void OnTransformChanged(uint32_t mask);
    // Writes the member's position and heading into the transform without
    // notification; the change mask says what was written (bit 0 position,
    // bit 1 rotation). Runs in the write-back jobs.
    uint32_t UpdateTransform(float deltaTime, Transform*& transform);
    MoxelNav::NavPolyRef GetOffMeshLinkRef() const;
    void SetOffMeshLinkRef(MoxelNav::NavPolyRef reference);

    bool GetUpdateRotation() const { return (m_SyncFlags & kSyncRotation) != 0; }
    // Switching it on forgets the cached heading, so the next step reads
    // the heading from the transform again.
    void SetUpdateRotation(bool updateRotation);
    // Radians about y; infinite while it is to be read from the transform.
    float GetCachedHeading() const { return m_CachedHeading; }
    uint32_t GetSyncFlags() const { return m_SyncFlags; }

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    float GetHeight() const { return m_Height; }
    void SetHeight(float height) { m_Height = height; }
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    float GetAcceleration() const { return m_Acceleration; }
    void SetAcceleration(float acceleration) { m_Acceleration = acceleration; }
    float GetAngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { m_AngularSpeed = degreesPerSecond; }
    float GetStoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float distance) { m_StoppingDistance = distance; }
    float GetBaseOffset() const { return m_BaseOffset; }
    void SetBaseOffset(float offset);
    int GetAvoidancePriority() const { return avoidancePriority; }
    void SetAvoidancePriority(int priority) { avoidancePriority = priority; }
    int GetObstacleAvoidanceType() const { return m_ObstacleAvoidanceType; }
    void SetObstacleAvoidanceType(int type) { m_ObstacleAvoidanceType = type; }
    uint32_t GetWalkableMask() const { return m_WalkableMask; }
    void SetWalkableMask(uint32_t mask) { m_WalkableMask = mask; }
    bool GetAutoTraverseOffMeshLink() const { return m_AutoTraverseOffMeshLink; }
    bool GetAutoBraking() const { return m_AutoBraking; }
    bool GetAutoRepath() const { return m_AutoRepath; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void UpdateRotation(Transform& transform, float deltaTime);

    float m_Radius = 0.5f;
    float m_Speed = 3.5f;
    float m_Acceleration = 8.0f;
    int avoidancePriority = 50;
    float m_AngularSpeed = 120.0f;
    float m_StoppingDistance = 0.0f;
    bool m_AutoTraverseOffMeshLink = true;
    bool m_AutoBraking = true;
    bool m_AutoRepath = true;
    float m_Height = 2.0f;
    float m_BaseOffset = 0.0f;
    uint32_t m_WalkableMask = 0xFFFFFFFFu;
    int m_ObstacleAvoidanceType = kMaxObstacleAvoidanceType;

    int32_t m_RegistryHandle = -1;
    CrowdMemberHandle m_CrowdHandle = -1;
    float m_CachedHeading = std::numeric_limits<float>::infinity();
    uint32_t m_SyncFlags = kSyncPosition | kSyncRotation;
};
