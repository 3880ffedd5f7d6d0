/*
 * Converts points between world space and a viewport's screen space, and takes the frustum planes
 * out of a projection matrix. Screen z is the distance along the camera's forward axis, not clip
 * depth, in both directions, so a projected point can be fed back with the inverse matrix. Both
 * conversions return false with a zero point when they have no usable answer.
 */
#include "Runtime/Camera/ScreenProjection.h"

#include <cmath>

#include "Runtime/Numerics/Vector4.h"

namespace
{
constexpr float kClipWEpsilon = 1e-7f;
constexpr float kPlaneDistanceEpsilon = 1e-6f;
// The depth in clip space at which screen points are unprojected.
constexpr float kUnprojectDepth = 0.95f;

Vector4f MultiplyPoint4(const Matrix4x4f& m, const Vector4f& v)
{
    Vector4f out;
    out.x = m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z + m.Get(0, 3) * v.w;
    out.y = m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z + m.Get(1, 3) * v.w;
    out.z = m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z + m.Get(2, 3) * v.w;
    out.w = m.Get(3, 0) * v.x + m.Get(3, 1) * v.y + m.Get(3, 2) * v.z + m.Get(3, 3) * v.w;
    return out;
}

// The camera's world forward: the negated -Z axis of camera space.
Vector3f Forward(const Matrix4x4f& cameraToWorld)
{
    return Vector3f(-cameraToWorld.Get(0, 2), -cameraToWorld.Get(1, 2), -cameraToWorld.Get(2, 2));
}

Vector3f Position(const Matrix4x4f& cameraToWorld)
{
    return Vector3f(cameraToWorld.Get(0, 3), cameraToWorld.Get(1, 3), cameraToWorld.Get(2, 3));
}
}  // namespace

bool ProjectToScreen(const Vector3f& world, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                     const RectInt& viewport, Vector3f& outScreen)
{
    const Vector4f clip = MultiplyPoint4(worldToClip, Vector4f(world.x, world.y, world.z, 1.0f));
    // Guards the divisions by w. A negative w passes, so a point behind a perspective camera still
    // returns true, with a negative z.
    if (std::abs(clip.w) <= kClipWEpsilon || viewport.width == 0 || viewport.height == 0)
    {
        outScreen = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    // With viewport x 100, width 800, clip.x 2 and clip.w 4, this gives 100 + 1.5 * 800 * 0.5 =
    // 700.
    outScreen.x = viewport.x + (clip.x / clip.w + 1.0f) * viewport.width * 0.5f;
    outScreen.y = viewport.y + (clip.y / clip.w + 1.0f) * viewport.height * 0.5f;
    outScreen.z = Dot(Forward(cameraToWorld), world - Position(cameraToWorld));
    return true;
}

bool UnprojectFromScreen(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                         const RectInt& viewport, Vector3f& outWorld)
{
    outWorld = Vector3f(0.0f, 0.0f, 0.0f);
    if (viewport.width == 0 || viewport.height == 0)
        return false;
    const float ndcX = (screen.x - viewport.x) * 2.0f / viewport.width - 1.0f;
    const float ndcY = (screen.y - viewport.y) * 2.0f / viewport.height - 1.0f;
    // The depth only picks some point on the pixel's line; screen.z sets the final distance below.
    const Vector4f unprojected = MultiplyPoint4(clipToWorld, Vector4f(ndcX, ndcY, kUnprojectDepth, 1.0f));
    if (std::abs(unprojected.w) <= kClipWEpsilon)
        return false;
    const Vector3f point(unprojected.x / unprojected.w, unprojected.y / unprojected.w, unprojected.z / unprojected.w);
    const Vector3f position = Position(cameraToWorld);
    const Vector3f forward = Forward(cameraToWorld);
    const Vector3f toPoint = point - position;
    const float w = Dot(toPoint, forward);
    if (std::abs(w) < kPlaneDistanceEpsilon)
        return false;
    // A bottom row of 0, 0, 0, 1 leaves w at 1, so there is no perspective divide.
    const bool orthographic = clipToWorld.Get(3, 0) == 0.0f && clipToWorld.Get(3, 1) == 0.0f &&
                              clipToWorld.Get(3, 2) == 0.0f && clipToWorld.Get(3, 3) == 1.0f;
    // With w 20 and screen.z 5, the orthographic point steps back 15 along forward, while the
    // perspective one keeps a quarter of its offset from the camera.
    outWorld = orthographic ? point - forward * (w - screen.z) : position + toPoint * (screen.z / w);
    return true;
}

void ExtractProjectionPlanes(const Matrix4x4f& m, Plane outPlanes[kFrustumPlaneCount])
{
    const Vector4f row3(m.Get(3, 0), m.Get(3, 1), m.Get(3, 2), m.Get(3, 3));
    for (int axis = 0; axis < 3; ++axis)
    {
        const Vector4f row(m.Get(axis, 0), m.Get(axis, 1), m.Get(axis, 2), m.Get(axis, 3));
        // A point is inside when -w <= x <= w, so the sum gives the lower plane and the difference
        // the upper, both normals pointing inward.
        const Vector4f planes[2] = {row3 + row, row3 - row};
        for (int side = 0; side < 2; ++side)
        {
            const Vector4f& p = planes[side];
            const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            // A zero normal gives a zero plane instead of a division by zero.
            const float scale = length > 0.0f ? 1.0f / length : 0.0f;
            outPlanes[axis * 2 + side] = Plane{Vector3f(p.x * scale, p.y * scale, p.z * scale), p.w * scale};
        }
    }
}
