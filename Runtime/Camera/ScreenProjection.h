// Screen helpers of cameras: whole-pixel rectangles, world points to screen points and back through a camera's
// matrices, and the frustum planes of a projection.
#pragma once

#include "Runtime/Camera/ScreenRects.h"
#include "Runtime/Geometry/PlaneBounds.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Rect.h"
#include "Runtime/Numerics/Vector3.h"


// The screen point of a world point (x, y in viewport pixels, z the distance
// in front of the camera); false, with (0, 0, 0), when clip w is within 1e-7
// of 0 or the viewport is empty.
bool ProjectToScreen(const Vector3f& world, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                     const RectInt& viewport, Vector3f& outScreen);
// The world point at distance screen.z in front of the camera under the
// screen point; false, with (0, 0, 0), when the viewport is empty or the
// point lies in the camera plane.
bool UnprojectFromScreen(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                         const RectInt& viewport, Vector3f& outWorld);

// The planes in the order ExtractProjectionPlanes writes them.
enum FrustumPlane
{
    kFrustumPlaneLeft,
    kFrustumPlaneRight,
    kFrustumPlaneBottom,
    kFrustumPlaneTop,
    kFrustumPlaneNear,
    kFrustumPlaneFar,
};
static_assert(kFrustumPlaneFar + 1 == kFrustumPlaneCount, "six frustum planes");
// The six planes of a projection (or world-to-clip) matrix, normals pointing
// inwards and of unit length.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane outPlanes[kFrustumPlaneCount]);
