// The agent's tuning, its clamps, its registration and stored form.
#include "Runtime/Navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Renderers/RendererLocalBounds.h"

namespace
{
constexpr float kMinimumSize = 0.00001f;
constexpr float kMaximumSpeed = 1e15f;
constexpr float kDefaultRadius = 0.5f;
constexpr float kDefaultHeight = 2.0f;
constexpr float kDefaultSpeed = 3.5f;
constexpr float kDefaultAcceleration = 8.0f;
constexpr float kDefaultAngularSpeed = 120.0f;
constexpr float kDefaultStoppingDistance = 0.0f;

// A stored value that is not finite takes its reset value: the crowd turns
// sizes and speeds into grid cells.
float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }
}  // namespace

NavMeshAgent::NavMeshAgent(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) { Reset(); }

void NavMeshAgent::Reset()
{
    Super::Reset();
    m_Radius = kDefaultRadius;
    m_Speed = kDefaultSpeed;
    m_Acceleration = kDefaultAcceleration;
    avoidancePriority = 50;
    m_AngularSpeed = kDefaultAngularSpeed;
    m_StoppingDistance = kDefaultStoppingDistance;
    m_AutoTraverseOffMeshLink = true;
    m_AutoBraking = true;
    m_AutoRepath = true;
    m_Height = kDefaultHeight;
    m_BaseOffset = 0.0f;
    m_WalkableMask = 0xFFFFFFFFu;
    m_ObstacleAvoidanceType = kMaxObstacleAvoidanceType;
    m_CachedHeading = std::numeric_limits<float>::infinity();
    m_SyncFlags = kSyncPosition | kSyncRotation;
}

void NavMeshAgent::CheckConsistency()
{
    Super::CheckConsistency();
    avoidancePriority = std::clamp(avoidancePriority, 0, kMaxAvoidancePriority);
    m_ObstacleAvoidanceType = std::clamp(m_ObstacleAvoidanceType, 0, kMaxObstacleAvoidanceType);
    m_Speed = std::clamp(FiniteOr(m_Speed, kDefaultSpeed), 0.0f, kMaximumSpeed);
    m_StoppingDistance = std::max(FiniteOr(m_StoppingDistance, kDefaultStoppingDistance), 0.0f);
    m_Acceleration = std::max(FiniteOr(m_Acceleration, kDefaultAcceleration), 0.0f);
    m_AngularSpeed = std::max(FiniteOr(m_AngularSpeed, kDefaultAngularSpeed), 0.0f);
    m_Height = std::max(FiniteOr(m_Height, kDefaultHeight), kMinimumSize);
    m_Radius = std::max(FiniteOr(m_Radius, kDefaultRadius), kMinimumSize);
}

void NavMeshAgent::SmartReset()
{
    Super::SmartReset();
    AABB bounds;
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && CalculateRendererLocalBounds(*gameObject, bounds))
    {
        const Vector3f top = bounds.center + bounds.extents;
        m_Radius = std::max(top.x, top.z);
        m_Height = 2.0f * top.y;
        SetBaseOffset(top.y);
    }
    else
    {
        m_Radius = kDefaultRadius;
        m_Height = kDefaultHeight;
        SetBaseOffset(0.0f);
    }
    CheckConsistency();
}

void NavMeshAgent::AddToManager()
{
    if (NavigationManager* manager = GetNavigationManager())
        manager->RegisterAgent(*this, m_RegistryHandle);
}

void NavMeshAgent::RemoveFromManager()
{
    if (NavigationManager* manager = GetNavigationManager())
        manager->UnregisterAgent(m_RegistryHandle);
}

void NavMeshAgent::SetUpdateRotation(bool updateRotation)
{
    if (updateRotation == GetUpdateRotation())
        return;
    m_SyncFlags = updateRotation ? (m_SyncFlags | kSyncRotation) : (m_SyncFlags & ~kSyncRotation);
    if (updateRotation)
        m_CachedHeading = std::numeric_limits<float>::infinity();
}

template <class TransferFunction> void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    TRANSFER(m_Radius);
    TRANSFER(m_Speed);
    TRANSFER(m_Acceleration);
    TRANSFER(avoidancePriority);
    TRANSFER(m_AngularSpeed);
    TRANSFER(m_StoppingDistance);
    TRANSFER_WITH_FLAGS(m_AutoTraverseOffMeshLink, kMetaBoolean);
    TRANSFER_WITH_FLAGS(m_AutoBraking, kMetaBoolean);
    TRANSFER_WITH_FLAGS(m_AutoRepath, kMetaBoolean);
    transfer.Align();
    TRANSFER(m_Height);
    TRANSFER(m_BaseOffset);
    TRANSFER(m_WalkableMask);
    TRANSFER(m_ObstacleAvoidanceType);
}

IMPLEMENT_OBJECT_TRANSFERS(NavMeshAgent)
