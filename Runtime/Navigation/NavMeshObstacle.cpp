// The obstacle's stored form, its fit to the renderer, its movement and
// rest detection and the carve shape it hands on.
#include "Runtime/Navigation/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Navigation/ObstacleShapes.h"
#include "Runtime/Numerics/Matrix3x3.h"
#include "Runtime/Numerics/QuaternionMatrix.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/RendererLocalBounds.h"

namespace
{
constexpr int kObstacleStoredVersion = 3;
constexpr Vector3f kDefaultExtents(0.5f, 1.0f, 0.5f);
constexpr float kMinimumExtent = 0.00001f;
constexpr float kMinimumThreshold = 0.00001f;
constexpr float kRestThresholdScale = 0.1f;
constexpr float kMillimetre = 0.001f;
// The message-interest bit of "OnDidVelocityChange".
constexpr uint32_t kVelocityChangeInterest = 0x20;
// Transform change-mask bits the obstacle follows.
constexpr uint32_t kTransformPositionBit = 0x01;
constexpr uint32_t kTransformRotationBit = 0x02;
constexpr uint32_t kTransformScaleBit = 0x08;

float Snap(float value) { return std::floor(value / kMillimetre + 0.5f) * kMillimetre; }
Vector3f Snap(const Vector3f& v) { return Vector3f(Snap(v.x), Snap(v.y), Snap(v.z)); }

// Below 0 or not a number: 0.
float NonNegative(float value) { return value >= 0.0f ? value : 0.0f; }

void OnTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<NavMeshObstacle*>(receiver)->TransformChanged(static_cast<uint32_t>(data.GetInt()));
}

void OnDidVelocityChange(Object* receiver, int, MessageData& data)
{
    static_cast<NavMeshObstacle*>(receiver)->SetVelocity(*static_cast<const Vector3f*>(data.GetPointer()));
}
}  // namespace

NavMeshObstacle::NavMeshObstacle(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    Reset();
}

void NavMeshObstacle::Reset()
{
    Super::Reset();
    m_Shape = kShapeBox;
    m_Extents = kDefaultExtents;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_TimeToStationary = 0.5f;
    m_MoveThreshold = 0.1f;
    m_Carve = false;
    m_CarveOnlyStationary = true;
}

void NavMeshObstacle::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_Shape != kShapeBox)
        m_Shape = kShapeCapsule;
    // The comparison also replaces a stored NaN.
    for (float* extent : {&m_Extents.x, &m_Extents.y, &m_Extents.z})
        if (!(*extent > kMinimumExtent))
            *extent = kMinimumExtent;
    m_MoveThreshold = NonNegative(m_MoveThreshold);
    m_TimeToStationary = NonNegative(m_TimeToStationary);
}

void NavMeshObstacle::SmartReset()
{
    Super::SmartReset();
    if (m_Shape != kShapeBox && m_Shape != kShapeCapsule)
    {
        LogError("Unknown NavMeshObstacle shape", 0, GetInstanceID());
        return;
    }
    AABB bounds;
    Moxel::GameObject* gameObject = GetGameObjectPtr();
    const bool found = gameObject != nullptr && CalculateRendererLocalBounds(*gameObject, bounds);
    m_Center = found ? Snap(bounds.center) : Vector3f(0.0f, 0.0f, 0.0f);
    if (m_Shape == kShapeBox)
    {
        m_Extents = found ? Snap(bounds.extents) : Vector3f(0.5f, 0.5f, 0.5f);
    }
    else if (found)
    {
        const float radius = Snap(std::max(Snap(bounds.extents.x), Snap(bounds.extents.z)));
        m_Extents = Vector3f(radius, Snap(bounds.extents.y), radius);
    }
    else
    {
        m_Extents = kDefaultExtents;
    }
    m_ChangeFlags |= kChangedEverything;
}

void NavMeshObstacle::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    m_ChangeFlags |= kChangedEverything;
}

uint32_t NavMeshObstacle::GetSupportedMessages() { return kVelocityChangeInterest; }

void NavMeshObstacle::AddToManager()
{
    if (NavigationManager* manager = GetNavigationManager())
        manager->RegisterObstacle(*this, m_RegistryHandle);
    m_ChangeFlags |= kChangedEverything;
}

void NavMeshObstacle::RemoveFromManager()
{
    if (NavigationManager* manager = GetNavigationManager())
        manager->UnregisterObstacle(m_RegistryHandle);
}

void NavMeshObstacle::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTransformChanged, &OnTransformChanged, kMessageIntParameter);
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnDidVelocityChange, &OnDidVelocityChange,
                                              kMessageVelocityParameter);
}

void NavMeshObstacle::TransformChanged(uint32_t transformMask)
{
    if (transformMask & kTransformPositionBit)
        m_ChangeFlags |= kChangedPosition;
    if (transformMask & kTransformRotationBit)
        m_ChangeFlags |= kChangedRotation;
    if (transformMask & kTransformScaleBit)
        m_ChangeFlags |= kChangedScale;
}

void NavMeshObstacle::ReadWorldPose(Vector3f& position, Quaternionf& rotation, Vector3f& scale) const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->QueryTransform() : nullptr;
    if (transform == nullptr)
    {
        position = Vector3f(0.0f, 0.0f, 0.0f);
        rotation = Quaternionf::Identity();
        scale = Vector3f(1.0f, 1.0f, 1.0f);
        return;
    }
    transform->GetPositionAndRotation(position, rotation);
    scale = transform->GetWorldScaleLossy();
}

Vector3f NavMeshObstacle::GetScaledExtents() const
{
    Vector3f position, scale;
    Quaternionf rotation;
    ReadWorldPose(position, rotation, scale);
    const Vector3f s(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
    if (m_Shape == kShapeBox)
        return Vector3f(m_Extents.x * s.x, m_Extents.y * s.y, m_Extents.z * s.z);
    const float radius = m_Extents.x * std::max(s.x, s.z);
    return Vector3f(radius, m_Extents.y * s.y, radius);
}

void NavMeshObstacle::GetWorldCenterAndAxes(Vector3f& center, Vector3f& axisX, Vector3f& axisY, Vector3f& axisZ) const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->QueryTransform() : nullptr;
    center = transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
    Matrix3x3f rotation;
    QuaternionToMatrix3x3(transform != nullptr ? transform->GetRotation() : Quaternionf::Identity(), rotation);
    axisX = Vector3f(rotation.Get(0, 0), rotation.Get(1, 0), rotation.Get(2, 0));
    axisY = Vector3f(rotation.Get(0, 1), rotation.Get(1, 1), rotation.Get(2, 1));
    axisZ = Vector3f(rotation.Get(0, 2), rotation.Get(1, 2), rotation.Get(2, 2));
}

void NavMeshObstacle::FillCarveShape(CarveShape& shape) const
{
    shape.shape = m_Shape;
    shape.extents = GetScaledExtents();
    GetWorldCenterAndAxes(shape.center, shape.axisX, shape.axisY, shape.axisZ);
    const Vector3f half = m_Shape == kShapeCapsule
                              ? CapsuleWorldHalfExtents(shape.extents, shape.axisX, shape.axisY, shape.axisZ)
                              : BoxWorldHalfExtents(shape.extents, shape.axisX, shape.axisY, shape.axisZ);
    shape.bounds.min = shape.center - half;
    shape.bounds.max = shape.center + half;
}

void NavMeshObstacle::TakeSnapshot()
{
    ReadWorldPose(m_SnapshotPosition, m_SnapshotRotation, m_SnapshotScale);
    const Vector3f extents = GetScaledExtents();
    m_SnapshotExtentsLengthSq = Dot(extents, extents);
    m_ChangeFlags = 0;
}

bool NavMeshObstacle::HasMoved(float distance) const
{
    if (m_ChangeFlags == 0)
        return false;
    if (m_ChangeFlags & kChangedEverything)
        return true;
    Vector3f position, scale;
    Quaternionf rotation;
    ReadWorldPose(position, rotation, scale);
    const float distanceSq = distance * distance;
    if (m_ChangeFlags & kChangedPosition)
    {
        const Vector3f d = position - m_SnapshotPosition;
        if (Dot(d, d) > distanceSq)
            return true;
    }
    if (m_ChangeFlags & kChangedRotation)
    {
        const float angle = 2.0f * std::acos(std::min(std::fabs(Dot(rotation, m_SnapshotRotation)), 1.0f));
        if (angle * angle * m_SnapshotExtentsLengthSq * Dot(m_SnapshotScale, m_SnapshotScale) > distanceSq)
            return true;
    }
    if (m_ChangeFlags & kChangedScale)
    {
        const Vector3f d = m_SnapshotScale - scale;
        if (m_SnapshotExtentsLengthSq * Dot(d, d) > distanceSq)
            return true;
    }
    return false;
}

void NavMeshObstacle::UpdateMoveState(float deltaTime)
{
    const float threshold = std::max(m_MoveThreshold, kMinimumThreshold);
    const float restThreshold = std::max(kRestThresholdScale * m_MoveThreshold, kMinimumThreshold);
    if (m_ChangeFlags & kChangedEverything)
    {
        ++m_Version;
        TakeSnapshot();
    }
    if (!m_CarveOnlyStationary)
    {
        if (HasMoved(threshold))
        {
            ++m_Version;
            TakeSnapshot();
        }
        m_Moving = 0;
        m_RestTimer = 0.0f;
        return;
    }
    if (m_Moving != 0)
    {
        if (HasMoved(restThreshold))
        {
            m_RestTimer = 0.0f;
            TakeSnapshot();
            return;
        }
        m_RestTimer += deltaTime;
        if (m_RestTimer > m_TimeToStationary)
        {
            m_Moving = 0;
            ++m_Version;
        }
    }
    else if (HasMoved(threshold))
    {
        m_Moving = 1;
        m_RestTimer = 0.0f;
        ++m_Version;
        TakeSnapshot();
    }
}

template <class TransferFunction> void NavMeshObstacle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kObstacleStoredVersion);
    TRANSFER(m_Shape);
    TRANSFER(m_Extents);
    TRANSFER(m_MoveThreshold);
    TRANSFER_WITH_FLAGS(m_Carve, kMetaBoolean);
    TRANSFER_WITH_FLAGS(m_CarveOnlyStationary, kMetaBoolean);
    transfer.Align();
    TRANSFER(m_Center);
    TRANSFER(m_TimeToStationary);
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        if (transfer.IsStoredVersion(1))
        {
            // Absent fields keep the defaults the old form had.
            float radius = kDefaultExtents.x;
            float height = kDefaultExtents.y * 2.0f;
            transfer.Transfer(radius, "m_Radius");
            transfer.Transfer(height, "m_Height");
            m_Extents = Vector3f(radius, height * 0.5f, radius);
            m_Center.y = height * 0.5f;
            m_Shape = kShapeCapsule;
            m_CarveOnlyStationary = false;
        }
        else if (transfer.IsStoredVersion(2))
        {
            Vector3f size = kDefaultExtents * 2.0f;
            transfer.Transfer(size, "m_Size");
            if (m_Shape == kShapeBox)
            {
                m_Extents = size * 0.5f;
            }
            else
            {
                m_Extents = Vector3f(size.x, size.y * 0.5f, size.z);
                m_Center.y = size.y * 0.5f;
            }
            m_CarveOnlyStationary = false;
        }
    }
}

IMPLEMENT_OBJECT_TRANSFERS(NavMeshObstacle)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(NavMeshObstacle);
