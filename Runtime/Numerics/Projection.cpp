// Perspective, frustum and orthographic projection matrices.
#include <cmath>

#include "Runtime/Numerics/MathConstants.h"
#include "Runtime/Numerics/Matrix4x4.h"

// Fills a matrix with a projection that looks down negative z and maps the near plane to depth -1
// and the far plane to 1. Each setter clears the matrix and then writes its non-zero entries, so
// earlier contents do not matter. The perspective forms put -1 in row 3, which makes w equal to -z
// for the later divide.
Matrix4x4f& Matrix4x4f::SetPerspective(float fovY, float aspect, float zNear, float zFar)
{
    // The cotangent of half the vertical field of view.
    const float cotangent = static_cast<float>(1.0 / std::tan(static_cast<double>(fovY) * kPI / 360.0));
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // Must follow SetPerspectiveCotan, which puts the plain cotangent here. A fovY of 90 degrees
    // with aspect 2 gives 0.5 here and 1 in (1, 1).
    Get(0, 0) = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    SetZero();
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    // With zNear 1 and zFar 3 the two depth entries are -2 and -3: z = -1 gives -1 / 1 = -1, and z
    // = -3 gives 3 / 3 = 1.
    Get(2, 2) = (zNear + zFar) / (zNear - zFar);
    Get(2, 3) = 2.0f * zNear * zFar / (zNear - zFar);
    Get(3, 2) = -1.0f;
    return *this;
}

// Takes top before bottom, while SetOrtho takes bottom before top.
Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    SetZero();
    Get(0, 0) = 2.0f * zNear / (right - left);
    Get(0, 2) = (right + left) / (right - left);
    Get(1, 1) = 2.0f * zNear / (top - bottom);
    Get(1, 2) = (top + bottom) / (top - bottom);
    Get(2, 2) = -(zFar + zNear) / (zFar - zNear);
    Get(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero();
    Get(0, 0) = 2.0f / (right - left);
    Get(0, 3) = -(left + right) / (right - left);
    Get(1, 1) = 2.0f / (top - bottom);
    Get(1, 3) = -(bottom + top) / (top - bottom);
    Get(2, 2) = -2.0f / (zFar - zNear);
    Get(2, 3) = -(zNear + zFar) / (zFar - zNear);
    // Keeps w at 1, so the divide changes nothing.
    Get(3, 3) = 1.0f;
    return *this;
}
