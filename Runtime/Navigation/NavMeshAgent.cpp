// The agent's tuning, its clamps, its registration and stored form, its
// crowd member and the write-back of the member into the transform.
#include "Runtime/Navigation/NavMeshAgent.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Navigation/Crowd/NavCrowd.h"
#include "Runtime/Navigation/NavMeshAreas.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Numerics/EulerAngles.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Renderers/RendererLocalBounds.h"

namespace
{
// Keeps an agent's tuning and mirrors it into a member of the navigation crowd, named by
// m_CrowdHandle, where -1 means no member. Settings flow outward: CheckConsistency clamps them and
// BuildCrowdParams scales them by the transform before the crowd receives them. Motion flows back
// through UpdateTransform, which writes the member's position and a smoothed heading into the
// transform. Changes made to the transform elsewhere arrive in OnTransformChanged and warp or
// retune the member. An infinite m_CachedHeading means the heading must be read from the transform
// again.
constexpr float kMinimumSize = 0.00001f;
constexpr float kMaximumSpeed = 1e15f;
constexpr float kDefaultRadius = 0.5f;
constexpr float kDefaultHeight = 2.0f;
constexpr float kDefaultSpeed = 3.5f;
constexpr float kDefaultAcceleration = 8.0f;
constexpr float kDefaultAngularSpeed = 120.0f;
constexpr float kDefaultStoppingDistance = 0.0f;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;
// A squared speed, about 0.03 units per second; below it the direction of the velocity is too
// unsteady to turn towards.
constexpr float kTurningSpeedSq = 0.001f;
// Bits of UpdateTransform's result, telling its caller which parts of the transform were written.
constexpr uint32_t kWrotePosition = 1;
constexpr uint32_t kWroteRotation = 2;

// One switch shared by all agents: while it is set, transform messages are dropped before they
// reach any of them.
std::atomic<bool> g_IgnoreTransformChanges{false};

// A stored value that is not finite takes its reset value: the crowd turns
// sizes and speeds into grid cells.
float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Null without a manager or without a loaded mesh, so callers have a single pointer to test before
// touching a member.
NavCrowd* LiveCrowd()
{
    NavigationManager* manager = GetNavigationManager();
    return manager != nullptr && manager->GetInternalNavMesh() != nullptr ? manager->GetCrowd() : nullptr;
}

void OnAgentTransformChanged(Object* receiver, int, MessageData& data)
{
    if (!g_IgnoreTransformChanges.load(std::memory_order_relaxed))
        static_cast<NavMeshAgent*>(receiver)->OnTransformChanged(static_cast<uint32_t>(data.GetInt()));
}
}  // namespace

NavMeshAgent::NavMeshAgent(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) { Reset(); }

void NavMeshAgent::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &OnAgentTransformChanged,
                                              kMessageIntParameter);
}

void NavMeshAgent::SetIgnoreTransformChanges(bool ignore) { g_IgnoreTransformChanges.store(ignore); }

// Loaded values may be out of range; this clamps them and passes them on if a member already
// exists.
void NavMeshAgent::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    UpdateCrowdParams();
}

// Changes the fields alone. The crowd sees the new values at the next UpdateCrowdParams, and an
// existing member stays in place.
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

// Non-finite values are replaced before clamping, because a NaN compares false with both limits
// and would slip through. A speed of -2 becomes 0, while a NaN speed becomes 3.5. Height and
// radius keep a tiny positive minimum so that they never reach zero.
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
        // The upper corner of the local bounds supplies all three sizes. Bounds centred on the
        // origin with extents (0.5, 1, 0.5) give radius 0.5, height 2 and base offset 1.
        const Vector3f top = bounds.center + bounds.extents;
        m_Radius = std::max(top.x, top.z);
        UpdateCrowdParams();
        m_Height = 2.0f * top.y;
        UpdateCrowdParams();
        SetBaseOffset(top.y);
    }
    else
    {
        m_Radius = kDefaultRadius;
        UpdateCrowdParams();
        m_Height = kDefaultHeight;
        UpdateCrowdParams();
        SetBaseOffset(0.0f);
    }
}

// Registration comes first and does not depend on the crowd: the agent stays registered even if
// AddToCrowd gives up, and EnsureInCrowd can try again later.
void NavMeshAgent::AddToManager()
{
    NavigationManager* manager = GetNavigationManager();
    if (manager == nullptr)
        return;
    manager->RegisterAgent(*this, m_RegistryHandle);
    AddToCrowd();
}

// Undoes AddToManager in reverse order, so the member is gone before the agent is unregistered.
void NavMeshAgent::RemoveFromManager()
{
    RemoveFromCrowd();
    if (NavigationManager* manager = GetNavigationManager())
        manager->UnregisterAgent(m_RegistryHandle);
}

// The point that stands on the mesh, m_BaseOffset below the pivot in local space. With no rotation
// or scale, a pivot at height 5 and an offset of 1 give height 4. This is the position handed to
// the crowd, and UpdateTransform applies the inverse.
Vector3f NavMeshAgent::GetAgentBasePoint() const
{
    const Moxel::GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    const Vector3f local(0.0f, -m_BaseOffset, 0.0f);
    return transform != nullptr ? transform->TransformPoint(local) : local;
}

CrowdMemberParams NavMeshAgent::BuildCrowdParams() const
{
    const Moxel::GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
    // The member has one radius, so the larger horizontal scale decides; the absolute value
    // handles mirrored objects. A radius of 0.5 under scale (2, 1, -3) becomes 1.5.
    const float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.z));
    const float heightScale = std::fabs(scale.y);
    CrowdMemberParams params = {};
    params.radius = std::max(m_Radius * radiusScale, kMinimumSize);
    params.height = std::max(m_Height * heightScale, kMinimumSize);
    params.maxAcceleration = m_Acceleration;
    params.maxSpeed = m_Speed;
    params.stoppingDistance = m_StoppingDistance;
    params.walkableMask = m_WalkableMask;
    // The order is turned round: priority 0 yields the highest rank and kMaxAvoidancePriority
    // yields 0. Clamping again keeps the value in range for callers that did not run
    // CheckConsistency first.
    params.avoidanceRank =
        static_cast<uint8_t>(kMaxAvoidancePriority - std::clamp(avoidancePriority, 0, kMaxAvoidancePriority));
    params.avoidanceQuality = static_cast<uint8_t>(std::clamp(m_ObstacleAvoidanceType, 0, kMaxObstacleAvoidanceType));
    uint8_t flags = 0;
    if (m_ObstacleAvoidanceType != 0)
        flags |= CrowdMemberParams::kAvoidance;
    if (m_AutoTraverseOffMeshLink)
        flags |= CrowdMemberParams::kAutoTraverseLinks;
    if (m_AutoBraking)
        flags |= CrowdMemberParams::kAutoBraking;
    if (m_AutoRepath)
        flags |= CrowdMemberParams::kAutoRepath;
    params.behaviourFlags = flags;
    return params;
}

// Does not test for an existing member; EnsureInCrowd is the entry that does. A disabled agent
// returns without a warning, while a missing mesh or a start point too far from it is logged.
void NavMeshAgent::AddToCrowd()
{
    if (!GetEnabled())
        return;
    NavCrowd* crowd = LiveCrowd();
    if (crowd == nullptr)
    {
        LogWarning("Failed to create agent because there is no valid NavMesh");
        return;
    }
    if (!crowd->AddMember(GetAgentBasePoint(), BuildCrowdParams(), m_CrowdHandle))
    {
        LogWarning("Failed to create agent because it is not close enough to the NavMesh", 0, GetInstanceID());
        return;
    }
    // The transform may have turned while the agent was out of the crowd, so the old heading
    // cannot be reused.
    m_CachedHeading = std::numeric_limits<float>::infinity();
    float costs[NavMeshAreas::kAreaCount];
    const NavMeshAreas* areas = GetNavMeshAreas();
    // Area costs are held per member, so a new one needs the full table. Without area settings
    // every area costs 1.
    for (int area = 0; area < NavMeshAreas::kAreaCount; ++area)
        costs[area] = areas != nullptr ? areas->GetAreaCost(area) : 1.0f;
    crowd->SetMemberAreaCosts(m_CrowdHandle, costs, NavMeshAreas::kAreaCount);
}

void NavMeshAgent::RemoveFromCrowd()
{
    if (m_CrowdHandle == -1)
        return;
    NavigationManager* manager = GetNavigationManager();
    // Asks the manager directly instead of using LiveCrowd, so the member is removed even when the
    // mesh is already gone.
    if (manager != nullptr && manager->GetCrowd() != nullptr)
        manager->GetCrowd()->RemoveMember(m_CrowdHandle);
    // Cleared even when no crowd was found, so that a stale handle cannot be used with a later
    // one.
    m_CrowdHandle = -1;
}

void NavMeshAgent::EnsureInCrowd()
{
    if (m_CrowdHandle == -1)
        AddToCrowd();
}

// Every change to the tuning should end here: the fields are clamped even without a member, and
// the crowd is told when there is one.
void NavMeshAgent::UpdateCrowdParams()
{
    CheckConsistency();
    NavCrowd* crowd = LiveCrowd();
    if (m_CrowdHandle != -1 && crowd != nullptr)
        crowd->UpdateMemberParams(m_CrowdHandle, BuildCrowdParams());
}

void NavMeshAgent::SetBaseOffset(float offset)
{
    m_BaseOffset = offset;
    NavCrowd* crowd = LiveCrowd();
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (m_CrowdHandle == -1 || crowd == nullptr || transform == nullptr || (m_SyncFlags & kSyncPosition) == 0)
        return;
    // The member stays where it is and the object moves instead, so that its new base point rests
    // on the member's position. If position syncing is off, just the stored offset changes.
    transform->MoveLocalPointTo(crowd->GetMember(m_CrowdHandle).position, Vector3f(0.0f, -offset, 0.0f));
}

// Reacts to the kinds of change named in the mask. A move counts as a teleport and warps the
// member, a turn drops the cached heading, and a new scale matters because BuildCrowdParams
// multiplies the sizes by it.
void NavMeshAgent::OnTransformChanged(uint32_t mask)
{
    NavCrowd* crowd = LiveCrowd();
    if (m_CrowdHandle == -1 || crowd == nullptr)
        return;
    if ((m_SyncFlags & kSyncPosition) != 0 && (mask & kPositionChanged) != 0)
        crowd->WarpMember(m_CrowdHandle, GetAgentBasePoint());
    if ((m_SyncFlags & kSyncRotation) != 0 && (mask & kRotationChanged) != 0)
        m_CachedHeading = std::numeric_limits<float>::infinity();
    if ((mask & kScaleChanged) != 0)
        UpdateCrowdParams();
}

// The result and the out parameter tell the caller what was written, as the setters used here send
// no notification. The transform can be non-null with a result of 0 when both kinds of syncing are
// off.
uint32_t NavMeshAgent::UpdateTransform(float deltaTime, Transform*& transform)
{
    transform = nullptr;
    NavCrowd* crowd = LiveCrowd();
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    if (m_CrowdHandle == -1 || crowd == nullptr || gameObject == nullptr)
        return 0;
    transform = gameObject->QueryTransform();
    if (transform == nullptr)
        return 0;
    uint32_t mask = 0;
    if ((m_SyncFlags & kSyncPosition) != 0)
    {
        const Vector3f& position = crowd->GetMember(m_CrowdHandle).position;
        // Solves for the pivot position that puts the local base point on the member, which keeps
        // the base offset right under rotation and scale.
        transform->SetPositionWithoutNotification(
            transform->PositionForLocalPointAt(position, Vector3f(0.0f, -m_BaseOffset, 0.0f)));
        mask |= kWrotePosition;
    }
    if ((m_SyncFlags & kSyncRotation) != 0)
    {
        UpdateRotation(*transform, deltaTime);
        mask |= kWroteRotation;
    }
    return mask;
}

// Relies on UpdateTransform having checked the crowd and the handle, and so uses both without a
// test.
void NavMeshAgent::UpdateRotation(Transform& transform, float deltaTime)
{
    if (std::isinf(m_CachedHeading))
        m_CachedHeading = QuaternionToEuler(transform.GetRotation()).y;
    const Vector3f& v = LiveCrowd()->GetMember(m_CrowdHandle).velocity;
    const float speedSq = v.x * v.x + v.z * v.z;
    if (speedSq > kTurningSpeedSq)
    {
        float d = std::atan2(v.x, v.z) - m_CachedHeading;
        // Wraps the difference into 0 to 2 pi, and the next test moves it to the shorter way
        // round. From heading 3.0 to -3.0 the difference -6.0 becomes about 0.28, a small turn
        // instead of almost a full one.
        d = d - std::floor(d / kTwoPi) * kTwoPi;
        if (d > kPi)
            d -= kTwoPi;
        // The turning rate grows with the remaining angle and the speed, up to m_AngularSpeed
        // converted from degrees to radians. With 0.5 left at speed 3 the rate is 2.0, just under
        // the 2.09 that 120 degrees allow; over 0.02 seconds that turns 0.04.
        const float step =
            std::min(std::fabs(d) * (std::sqrt(speedSq) + 1.0f), m_AngularSpeed / 360.0f * kTwoPi) * deltaTime;
        // Limiting the step to the remaining angle prevents overshoot when deltaTime is long.
        m_CachedHeading += (d < 0.0f ? -1.0f : 1.0f) * std::min(std::fabs(d), step);
    }
    const float half = m_CachedHeading * 0.5f;
    // A rotation about the vertical axis alone, so any pitch or roll of the object is replaced. It
    // is written even when the agent is too slow to turn.
    transform.SetRotationWithoutNotification(Quaternionf(0.0f, std::sin(half), 0.0f, std::cos(half)));
}

// Returns 0, the reference that names nothing, when there is no member to ask.
MoxelNav::NavPolyRef NavMeshAgent::GetOffMeshLinkRef() const
{
    NavCrowd* crowd = LiveCrowd();
    return m_CrowdHandle != -1 && crowd != nullptr ? crowd->GetMemberLinkRef(m_CrowdHandle) : 0;
}

void NavMeshAgent::SetOffMeshLinkRef(MoxelNav::NavPolyRef reference)
{
    NavCrowd* crowd = LiveCrowd();
    if (m_CrowdHandle != -1 && crowd != nullptr)
        crowd->SetMemberLinkRef(m_CrowdHandle, reference);
}

void NavMeshAgent::SetUpdateRotation(bool updateRotation)
{
    if (updateRotation == GetUpdateRotation())
        return;
    m_SyncFlags = updateRotation ? (m_SyncFlags | kSyncRotation) : (m_SyncFlags & ~kSyncRotation);
    // While rotation syncing is off, OnTransformChanged leaves the cached heading alone, so it may
    // be outdated by the time syncing is turned on again.
    if (updateRotation)
        m_CachedHeading = std::numeric_limits<float>::infinity();
}

// The order of these calls is the order of the stored data, so moving one changes the format. The
// sync flags, the cached heading and the crowd handle are runtime state and are not stored.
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
    // Three single-byte booleans come before this; aligning puts the next float back on its
    // boundary.
    transfer.Align();
    TRANSFER(m_Height);
    TRANSFER(m_BaseOffset);
    TRANSFER(m_WalkableMask);
    TRANSFER(m_ObstacleAvoidanceType);
}

IMPLEMENT_OBJECT_TRANSFERS(NavMeshAgent)
