// The camera's lazily derived matrices, its pixel rectangles and the
// conversions between world, viewport and screen points over them.
#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ScreenProjection.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// How far past the near plane a perspective ray's second point lies.
constexpr float kRayReach = 1000.0f;
// Derives the camera's matrices on demand and maps points through them. Each cached matrix has a
// dirty flag, and an implicit flag tells whether it comes from the transform and lens settings or
// was set explicitly, in which case the getters leave it alone. Setters only store and raise
// flags; the work happens in the next getter. Point conversions combine these matrices with the
// pixel rectangle of the current target, so they follow a change of either. This constant is the
// smallest clip w that ViewportToCameraPoint will divide by.
constexpr float kClipWEpsilon = 1e-7f;

// Uses the full 4x4 inverse because projection and clip matrices have a bottom row other than 0,
// 0, 0, 1.
Matrix4x4f Inverse(const Matrix4x4f& matrix)
{
    Matrix4x4f inverse;
    InvertMatrix4x4Full(matrix, inverse);
    return inverse;
}

// The clip distance of the plane row 3 ± row 2 of the projection; NaN when
// its normal has no length (a degenerate matrix a script may set).
float ClipDistance(const Matrix4x4f& m, float sign, bool negate)
{
    const float x = m.Get(3, 0) + sign * m.Get(2, 0);
    const float y = m.Get(3, 1) + sign * m.Get(2, 1);
    const float z = m.Get(3, 2) + sign * m.Get(2, 2);
    const float w = m.Get(3, 3) + sign * m.Get(2, 3);
    const float length = std::sqrt(x * x + y * y + z * z);
    // Written as a negated comparison so that a NaN length is caught as well as zero.
    if (!(length > 0.0f))
        return std::nanf("");
    // With near 1 and far 3, row 2 is (0, 0, -2, -3) and row 3 is (0, 0, -1, 0). The sum has z -3
    // and w -3, giving 3 / 3 = 1 for near; the difference has z 1 and w 3, giving 3 for far.
    const float distance = (negate ? -w : w) / length;
    return std::isfinite(distance) ? distance : std::nanf("");
}

// Any off-diagonal element of the upper-left 3x3 block.
bool IsSheared(const Matrix4x4f& m)
{
    return m.Get(0, 1) != 0.0f || m.Get(0, 2) != 0.0f || m.Get(1, 0) != 0.0f || m.Get(1, 2) != 0.0f ||
           m.Get(2, 0) != 0.0f || m.Get(2, 1) != 0.0f;
}
}  // namespace

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    // An explicitly set matrix skips the rebuild even when its flag is raised, as it is after
    // RestoreMatrixState.
    if (m_Dirty[kWorldToCameraSlot] && m_ImplicitWorldToCamera)
    {
        Moxel::GameObject* gameObject = GetGameObjectPtr();
        Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
        Matrix4x4f flip;
        // Camera space looks down negative z while the transform's forward is positive z, so z is
        // mirrored after the move into local space. Without a transform the result is this flip
        // alone.
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        Matrix4x4f worldToLocal;
        if (transform != nullptr)
            worldToLocal = transform->GetWorldToLocalMatrixNoScale();
        else
            worldToLocal.SetIdentity();
        m_WorldToCamera = flip * worldToLocal;
        // The inverse is derived from the matrix just rebuilt, so it has to be recomputed on its
        // next read.
        m_Dirty[kCameraToWorldSlot] = true;
    }
    m_Dirty[kWorldToCameraSlot] = false;
    return m_WorldToCamera;
}

const Matrix4x4f& Camera::GetCameraToWorldMatrix() const
{
    // Must come before the flag test, because this call may itself raise the camera-to-world flag.
    const Matrix4x4f& worldToCamera = GetWorldToCameraMatrix();
    if (m_Dirty[kCameraToWorldSlot])
    {
        m_CameraToWorld = Inverse(worldToCamera);
        m_Dirty[kCameraToWorldSlot] = false;
    }
    return m_CameraToWorld;
}

void Camera::ComputeProjection(Matrix4x4f& outMatrix, float nearDistance, float farDistance) const
{
    // The orthographic size is half the view's height: size 5 with aspect 2 spans -5 to 5
    // vertically and -10 to 10 horizontally.
    if (GetOrthographic())
        outMatrix.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                           m_OrthographicSize, nearDistance, farDistance);
    else
        outMatrix.SetPerspective(m_FieldOfView, m_Aspect, nearDistance, farDistance);
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_Dirty[kProjectionSlot] && m_ImplicitProjection)
        ComputeProjection(m_Projection, m_NearClip, m_FarClip);
    m_Dirty[kProjectionSlot] = false;
    return m_Projection;
}

const Matrix4x4f& Camera::GetNonObliqueProjection() const
{
    // After SetProjectionMatrix stored a non-oblique matrix, this returns that one until
    // ResetProjectionMatrix makes it implicit again.
    if (m_Dirty[kNonObliqueProjectionSlot] && m_ImplicitNonObliqueProjection)
    {
        ComputeProjection(m_NonObliqueProjection, m_NearClip, m_FarClip);
        m_Dirty[kNonObliqueProjectionSlot] = false;
    }
    return m_NonObliqueProjection;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    if (m_Dirty[kWorldToClipSlot])
    {
        // The world-to-camera matrix stands on the right, so it applies to a point first. Both
        // getters refresh their own caches before the product is taken.
        m_WorldToClip = GetProjectionMatrix() * GetWorldToCameraMatrix();
        m_Dirty[kWorldToClipSlot] = false;
    }
    return m_WorldToClip;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCamera = matrix;
    // Detaches the view from the transform until ResetWorldToCameraMatrix is called.
    m_ImplicitWorldToCamera = false;
    m_Dirty[kWorldToClipSlot] = m_Dirty[kCameraToWorldSlot] = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCamera = true;
    // The camera-to-world flag need not be raised here, since GetWorldToCameraMatrix raises it
    // when it rebuilds.
    m_Dirty[kWorldToCameraSlot] = m_Dirty[kWorldToClipSlot] = true;
}

bool Camera::IsProjectionOblique() const
{
    const Matrix4x4f& projection = GetProjectionMatrix();
    // Nonzero x or y terms in the depth row make clip depth vary across the view, which means a
    // tilted near plane.
    return projection.Get(2, 0) != 0.0f || projection.Get(2, 1) != 0.0f;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    m_ImplicitProjection = false;
    m_Dirty[kWorldToClipSlot] = true;
    // An oblique matrix leaves the earlier non-oblique one in place, so GetSkyboxProjectionMatrix
    // keeps working from a projection with an untilted near plane.
    if (matrix.Get(2, 0) == 0.0f && matrix.Get(2, 1) == 0.0f)
    {
        m_NonObliqueProjection = matrix;
        m_ImplicitNonObliqueProjection = false;
    }
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjection = true;
    m_ImplicitNonObliqueProjection = true;
    m_Dirty[kNonObliqueProjectionSlot] = true;
    SetProjectionDirty();
}

void Camera::SaveMatrixState(MatrixState& state) const
{
    // Going through the getters brings lazily derived matrices up to date before they are copied.
    state.worldToCamera = GetWorldToCameraMatrix();
    state.projection = GetProjectionMatrix();
    state.nonObliqueProjection = GetNonObliqueProjection();
    state.implicitWorldToCamera = m_ImplicitWorldToCamera;
    state.implicitProjection = m_ImplicitProjection;
    state.implicitNonObliqueProjection = m_ImplicitNonObliqueProjection;
}

void Camera::RestoreMatrixState(const MatrixState& state)
{
    m_WorldToCamera = state.worldToCamera;
    m_Projection = state.projection;
    m_NonObliqueProjection = state.nonObliqueProjection;
    m_ImplicitWorldToCamera = state.implicitWorldToCamera;
    m_ImplicitProjection = state.implicitProjection;
    m_ImplicitNonObliqueProjection = state.implicitNonObliqueProjection;
    // Raising every flag drops products of the replaced matrices. Matrices restored as implicit
    // are rebuilt from the camera's present settings on their next read, while explicit ones keep
    // the restored values.
    std::fill(std::begin(m_Dirty), std::end(m_Dirty), true);
}

float Camera::GetProjectionNear() const
{
    const Matrix4x4f& m = GetProjectionMatrix();
    // The distance is read from the matrix only when it was set explicitly and has no shear or
    // off-centre terms; otherwise NaN selects the camera's own near clip.
    const float distance = m_ImplicitProjection || IsSheared(m) ? std::nanf("") : ClipDistance(m, 1.0f, true);
    return std::isnan(distance) ? m_NearClip : distance;
}

float Camera::GetProjectionFar() const
{
    const Matrix4x4f& m = GetProjectionMatrix();
    const float distance = m_ImplicitProjection || IsSheared(m) ? std::nanf("") : ClipDistance(m, -1.0f, false);
    return std::isnan(distance) ? m_FarClip : distance;
}

void Camera::GetProjectionMatrixForNearFar(Matrix4x4f& outMatrix, float nearDistance, float farDistance) const
{
    ComputeProjection(outMatrix, nearDistance, farDistance);
}

void Camera::GetSkyboxProjectionMatrix(float nearDistance, Matrix4x4f& outMatrix) const
{
    if (m_ImplicitNonObliqueProjection)
    {
        GetNonObliqueProjection();
        ComputeProjection(outMatrix, nearDistance, m_FarClip);
        return;
    }
    // Recovers the frustum's edges from an explicit matrix and rescales them to the new near
    // distance, which keeps the view angles. With near clip 1, m00 = 0.5 and m02 = 0.5, width is 4
    // and horizontal 0.75, so the edges are -1 and 3; a new near distance of 2 doubles them to -2
    // and 6.
    const Matrix4x4f& m = m_NonObliqueProjection;
    const float scale = nearDistance / m_NearClip;
    const float width = 2.0f * m_NearClip / m.Get(0, 0);
    const float height = 2.0f * m_NearClip / m.Get(1, 1);
    const float horizontal = (m.Get(0, 2) + 1.0f) * 0.5f;
    const float vertical = (m.Get(1, 2) + 1.0f) * 0.5f;
    const float left = scale * width * (horizontal - 1.0f);
    const float right = scale * width * horizontal;
    const float top = scale * height * vertical;
    const float bottom = scale * height * (vertical - 1.0f);
    outMatrix.SetFrustum(left, right, top, bottom, nearDistance, m_FarClip);
}

// The size comes from the target texture if it resolves and can be measured, then from the colour
// surface if no texture resolved, and otherwise from the window. Only the window case can have a
// nonzero origin, and zeroOrigin suppresses it.
Rectf Camera::GetCameraRect(bool zeroOrigin) const
{
    float originX = 0.0f;
    float originY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    const CameraServices& services = GetCameraServices();
    RenderTexture* texture = m_Targets.targetTexture != 0 && services.resolveRenderTexture != nullptr
                                 ? services.resolveRenderTexture(m_Targets.targetTexture)
                                 : nullptr;
    if (texture != nullptr && services.renderTextureSize != nullptr)
    {
        int w = 0, h = 0;
        services.renderTextureSize(*texture, &w, &h);
        width = static_cast<float>(w);
        height = static_cast<float>(h);
    }
    else if (texture == nullptr && m_Targets.targetColorSurface != nullptr)
    {
        // The shell keeps the window rectangle at the drawable's size, which
        // the back buffer's surface record may not carry.
        const RenderSurfaceBase& surface = *m_Targets.targetColorSurface;
        const RenderWindowRect& window = GetRenderManager().GetWindowRect();
        width = surface.backBuffer ? window.width : static_cast<float>(surface.width);
        height = surface.backBuffer ? window.height : static_cast<float>(surface.height);
    }
    else
    {
        const RenderWindowRect& window = GetRenderManager().GetWindowRect();
        width = window.width;
        height = window.height;
        if (!zeroOrigin)
        {
            originX = window.x;
            originY = window.y;
        }
    }
    // Clips the normalized rectangle to the target. On an 800 pixel width with origin 0, x = -0.25
    // and width 1 give edges 0 and 600. A rectangle wholly outside would come out negative, so its
    // size is held at 0.
    const Rectf& r = m_NormalizedViewPortRect;
    const float left = std::max(originX + r.x * width, originX);
    const float bottom = std::max(originY + r.y * height, originY);
    const float right = std::min(originX + (r.x + r.width) * width, originX + width);
    const float top = std::min(originY + (r.y + r.height) * height, originY + height);
    return Rectf{left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

RectInt Camera::GetTargetPixelRect() const { return RoundRectToRectInt(GetCameraRect(true)); }

Vector3f Camera::WorldToScreenPoint(const Vector3f& world) const
{
    Vector3f screen;
    ProjectToScreen(world, GetCameraToWorldMatrix(), GetWorldToClipMatrix(), GetTargetPixelRect(), screen);
    return screen;
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& screen) const
{
    Vector3f world;
    // The z of the screen point is a depth in world units, as the near and far clips passed by
    // other methods here show. The clip matrix is inverted anew on each call, which matters when
    // converting many points.
    UnprojectFromScreen(screen, GetCameraToWorldMatrix(), Inverse(GetWorldToClipMatrix()), GetTargetPixelRect(), world);
    return world;
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& screen) const
{
    const Rectf r = GetCameraRect(true);
    // An empty viewport has no relative position, and dividing by its size would give infinities
    // or NaN.
    if (r.width == 0.0f || r.height == 0.0f)
        return Vector3f(0.0f, 0.0f, 0.0f);
    // Depth passes through unchanged. For a rectangle at x 100 with width 400, screen x 300
    // becomes 0.5.
    return Vector3f((screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z);
}

Vector3f Camera::ViewportToScreenPoint(const Vector3f& viewport) const
{
    const Rectf r = GetCameraRect(true);
    return Vector3f(r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z);
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& world) const
{
    return ScreenToViewportPoint(WorldToScreenPoint(world));
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& viewport) const
{
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

Vector3f Camera::ViewportToCameraPoint(const Vector3f& viewport) const
{
    const Matrix4x4f inverse = Inverse(GetProjectionMatrix());
    // Maps the viewport's 0 to 1 range to clip space's -1 to 1, so x 0.25 becomes -0.5.
    const float ndc[4] = {2.0f * viewport.x - 1.0f, 2.0f * viewport.y - 1.0f,
                          2.0f * (viewport.z - m_NearClip) / m_FarClip - 1.0f, 1.0f};
    float out[4] = {};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out[row] += inverse.Get(row, column) * ndc[column];
    if (std::abs(out[3]) <= kClipWEpsilon)
        return Vector3f(0.0f, 0.0f, viewport.z);
    // Only x and y come from the unprojection; z is handed back as the caller gave it.
    return Vector3f(out[0] / out[3], out[1] / out[3], viewport.z);
}

Ray Camera::ScreenPointToRay(const Vector3f& screen) const
{
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Matrix4x4f clipToWorld = Inverse(GetWorldToClipMatrix());
    const RectInt viewport = GetTargetPixelRect();
    Ray ray;
    Vector3f nearPoint, farPoint;
    const bool nearOk =
        UnprojectFromScreen(Vector3f(screen.x, screen.y, m_NearClip), cameraToWorld, clipToWorld, viewport, nearPoint);
    // Orthographic rays are all parallel, so the near point is enough and the direction is the
    // camera's negated z axis in world space.
    if (nearOk && GetOrthographic())
    {
        ray.origin = nearPoint;
        ray.direction =
            Normalize(Vector3f(-cameraToWorld.Get(0, 2), -cameraToWorld.Get(1, 2), -cameraToWorld.Get(2, 2)));
        return ray;
    }
    // A perspective ray needs a second, deeper point under the same pixel to get its direction.
    if (nearOk && UnprojectFromScreen(Vector3f(screen.x, screen.y, m_NearClip + kRayReach), cameraToWorld, clipToWorld,
                                      viewport, farPoint))
    {
        ray.origin = nearPoint;
        ray.direction = Normalize(farPoint - nearPoint);
        return ray;
    }
    // If unprojection fails, the caller still gets a usable unit direction: world positive z from
    // the camera's position, regardless of where the camera faces.
    ray.origin = GetPosition();
    ray.direction = Vector3f(0.0f, 0.0f, 1.0f);
    return ray;
}

float Camera::CalculateFarPlaneWorldSpaceLength() const
{
    const Rectf r = GetCameraRect(true);
    // Measures between the two bottom corners of the viewport at far clip depth, so the result is
    // the far plane's width.
    const Vector3f left = ScreenToWorldPoint(Vector3f(r.x, r.y, m_FarClip));
    const Vector3f right = ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, m_FarClip));
    return Magnitude(right - left);
}

Rectf Camera::GetRenderRectangle() const
{
    const CameraServices& services = GetCameraServices();
    RenderTexture* target = services.resolveRenderTexture != nullptr && m_Targets.targetTexture != 0
                                ? services.resolveRenderTexture(m_Targets.targetTexture)
                                : nullptr;
    // A current target other than the camera's own texture is covered whole, ignoring the
    // normalized viewport. Otherwise the camera's rectangle applies, including the window's
    // origin.
    if (m_CurrentTarget != nullptr && m_CurrentTarget != target && services.renderTextureSize != nullptr)
    {
        int width = 0, height = 0;
        services.renderTextureSize(*m_CurrentTarget, &width, &height);
        return Rectf{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    }
    return GetCameraRect(false);
}
