// Transforming arrays of points and directions by one matrix.
#pragma once

#include <cstddef>

struct Matrix4x4f;
struct Vector3f;

// out[i] = upper-left 3x3 · in[i]. in and out may be the same array.
void TransformDirections3x3(const Matrix4x4f& matrix, const Vector3f* in, Vector3f* out, int count);
// The same over Vector3f values `inStride` and `outStride` bytes apart (any
// alignment); in-place when both arrays and strides are the same.
void TransformDirectionsStrided(const Matrix4x4f& matrix, const void* in, size_t inStride, void* out,
                                size_t outStride, int count);
// out = 3x3 · in + translation, with byte strides as above.
void TransformPointsStrided(const Matrix4x4f& matrix, const void* in, size_t inStride, void* out, size_t outStride,
                            int count);
// Points by the matrix's upper 3×4 part (rotation and scale, then
// translation), in place when both arrays and strides are the same.
inline void TransformPoints3x4(const Matrix4x4f& matrix, const void* in, size_t inStride, void* out, size_t outStride,
                               int count)
{
    TransformPointsStrided(matrix, in, inStride, out, outStride, count);
}
