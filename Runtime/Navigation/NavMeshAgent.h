// NavMeshAgent: the component of a character on the navigation mesh. It
// stores the agent's tuning (size, speeds, stopping, walkable areas and
// avoidance) and whether it drives its transform's position and rotation.
#pragma once

#include <cstdint>
#include <limits>

#include "Runtime/Objects/Behaviour.h"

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

    void Reset() override;
    void CheckConsistency() override;
    // Sizes the agent to its renderer's local bounds.
    void SmartReset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    int32_t GetRegistryHandle() const { return m_RegistryHandle; }
    int32_t& RegistryHandle() { return m_RegistryHandle; }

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
    void SetBaseOffset(float offset) { m_BaseOffset = offset; }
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
    float m_CachedHeading = std::numeric_limits<float>::infinity();
    uint32_t m_SyncFlags = kSyncPosition | kSyncRotation;
};
