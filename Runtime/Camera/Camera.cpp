// The camera's settings, its render-manager membership and its point
// conversions. Camera space here has +z along the view; the viewport spans
// the view's half extents at the point's depth.
#include "Runtime/Camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Numerics/MathConstants.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// How far past the near plane a perspective ray's second point lies.
constexpr float kRayReach = 1000.0f;

float Clamp01(float value) { return std::min(1.0f, std::max(0.0f, value)); }

struct CameraPose
{
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf rotation = Quaternionf::Identity();
};

CameraPose PoseOf(const Camera& camera)
{
    CameraPose pose;
    Moxel::GameObject* gameObject = camera.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform != nullptr)
        transform->GetPositionAndRotation(pose.position, pose.rotation);
    return pose;
}
}  // namespace

Camera::Camera(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode) { m_Targets.camera = this; }

template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_ClearFlags);
    TRANSFER(m_BackGroundColor);
    TRANSFER(m_NormalizedViewPortRect);
    TRANSFER_AS(m_NearClip, "near clip plane");
    TRANSFER_AS(m_FarClip, "far clip plane");
    TRANSFER_AS(m_FieldOfView, "field of view");
    transfer.Transfer(m_Orthographic, "orthographic", kMetaBoolean);
    transfer.Align();
    TRANSFER_AS(m_OrthographicSize, "orthographic size");
    TRANSFER(m_Depth);
    TRANSFER(m_CullingMask);
    TRANSFER(m_EventMask);
    TRANSFER_AS(m_Targets.targetDisplay, "m_TargetDisplay");
}

IMPLEMENT_OBJECT_TRANSFERS(Camera)

void Camera::AddToManager() { GetRenderManager().AddCamera(&m_Targets, m_Targets.targetTexture != 0); }

void Camera::RemoveFromManager() { GetRenderManager().RemoveCamera(&m_Targets); }

void Camera::CleanupBeforeDestroy()
{
    DynamicArray<LODGroupManager*> managers(kMemRendererId);
    CollectLODGroupManagers(this, managers, 0);
    for (LODGroupManager* manager : managers)
    {
        if (manager != nullptr)
            manager->RemoveCamera(this);
    }
    Super::CleanupBeforeDestroy();
}

CameraLODParameters Camera::GetLODParameters() const
{
    CameraLODParameters parameters;
    parameters.orthographic = GetOrthographic();
    parameters.cameraPosition = PoseOf(*this).position;
    parameters.fieldOfView = m_FieldOfView;
    parameters.orthographicSize = m_OrthographicSize;
    return parameters;
}

void Camera::SetTargetTexture(int32_t texture)
{
    m_Targets.SetTargetTexture(texture);
    if (IsAddedToManager())
        AddToManager();
}

float Camera::GetAspect() const
{
    if (!m_ImplicitAspect)
        return m_Aspect;
    const Rectf pixels = GetCameraRect(true);
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    m_ImplicitAspect = false;
}

Matrix4x4f Camera::GetWorldToCameraMatrix() const
{
    const CameraPose pose = PoseOf(*this);
    Matrix4x4f matrix;
    matrix.SetTRInverse(pose.position, pose.rotation);
    // The third row negated: camera space is right-handed.
    for (int column = 0; column < 4; ++column)
        matrix.m_Data[4 * column + 2] = -matrix.m_Data[4 * column + 2];
    return matrix;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    const CameraPose pose = PoseOf(*this);
    Matrix4x4f matrix;
    matrix.SetTR(pose.position, pose.rotation);
    for (int row = 0; row < 3; ++row)
        matrix.m_Data[8 + row] = -matrix.m_Data[8 + row];
    return matrix;
}

Rectf Camera::GetCameraRect(bool zeroOrigin) const
{
    const RenderWindowRect& window = GetRenderManager().GetWindowRect();
    const Rectf& r = m_NormalizedViewPortRect;
    const float left = Clamp01(r.x);
    const float bottom = Clamp01(r.y);
    const float right = Clamp01(r.x + r.width);
    const float top = Clamp01(r.y + r.height);
    Rectf pixels;
    pixels.x = zeroOrigin ? 0.0f : window.x + left * window.width;
    pixels.y = zeroOrigin ? 0.0f : window.y + bottom * window.height;
    pixels.width = std::max(0.0f, right - left) * window.width;
    pixels.height = std::max(0.0f, top - bottom) * window.height;
    return pixels;
}

Rectf Camera::GetTargetPixelRect() const
{
    const RenderWindowRect& window = GetRenderManager().GetWindowRect();
    const Rectf& r = m_NormalizedViewPortRect;
    const float left = std::round(Clamp01(r.x) * window.width);
    const float bottom = std::round(Clamp01(r.y) * window.height);
    const float right = std::round(Clamp01(r.x + r.width) * window.width);
    const float top = std::round(Clamp01(r.y + r.height) * window.height);
    return Rectf{left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

void Camera::GetHalfExtents(float& halfWidth, float& halfHeight) const
{
    halfHeight = GetOrthographic() ? m_OrthographicSize : std::tan(m_FieldOfView * (kPI / 180.0f) * 0.5f);
    halfWidth = halfHeight * GetAspect();
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& world) const
{
    const CameraPose pose = PoseOf(*this);
    const Vector3f local = RotateVectorByQuat(Conjugate(pose.rotation), world - pose.position);
    float halfWidth, halfHeight;
    GetHalfExtents(halfWidth, halfHeight);
    // A perspective view widens with depth; a point in the camera's own
    // plane has no place on the screen and maps to the viewport's corner.
    const float scale = GetOrthographic() ? 1.0f : local.z;
    if (halfWidth * scale == 0.0f || halfHeight * scale == 0.0f)
        return Vector3f(0.0f, 0.0f, local.z);
    return Vector3f(0.5f + 0.5f * local.x / (halfWidth * scale), 0.5f + 0.5f * local.y / (halfHeight * scale), local.z);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& viewport) const
{
    const CameraPose pose = PoseOf(*this);
    float halfWidth, halfHeight;
    GetHalfExtents(halfWidth, halfHeight);
    const float scale = GetOrthographic() ? 1.0f : viewport.z;
    const Vector3f local((viewport.x * 2.0f - 1.0f) * halfWidth * scale,
                         (viewport.y * 2.0f - 1.0f) * halfHeight * scale, viewport.z);
    return pose.position + RotateVectorByQuat(pose.rotation, local);
}

Vector3f Camera::ViewportToScreenPoint(const Vector3f& viewport) const
{
    const Rectf pixels = GetCameraRect(false);
    return Vector3f(pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z);
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& screen) const
{
    const Rectf pixels = GetCameraRect(false);
    const float x = pixels.width != 0.0f ? (screen.x - pixels.x) / pixels.width : 0.0f;
    const float y = pixels.height != 0.0f ? (screen.y - pixels.y) / pixels.height : 0.0f;
    return Vector3f(x, y, screen.z);
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(const Vector3f& screen) const
{
    Vector3f viewport = ScreenToViewportPoint(screen);
    viewport.z = m_NearClip;
    Ray ray;
    ray.origin = ViewportToWorldPoint(viewport);
    if (GetOrthographic())
    {
        ray.direction = RotateVectorByQuat(PoseOf(*this).rotation, Vector3f(0.0f, 0.0f, 1.0f));
        return ray;
    }
    viewport.z = m_NearClip + kRayReach;
    ray.direction = Normalize(ViewportToWorldPoint(viewport) - ray.origin);
    return ray;
}
