// Strided vertex kernels: transform or copy one attribute of `count`
// interleaved vertices from a source stride to a destination stride.
// Sources and destinations never overlap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Numerics/Matrix4x4.h"

// float3 points by the full matrix.
void TransformPointsStrided(const Matrix4x4f& matrix, const uint8_t* source, size_t sourceStride, uint8_t* destination,
                            size_t destinationStride, int count);
// float3 directions by the upper 3x3 part.
void TransformVectorsStrided(const Matrix4x4f& matrix, const uint8_t* source, size_t sourceStride, uint8_t* destination,
                             size_t destinationStride, int count);
// float4 tangents: xyz by the upper 3x3 part, w (the handedness) copied.
void TransformTangentsStrided(const Matrix4x4f& matrix, const uint8_t* source, size_t sourceStride,
                              uint8_t* destination, size_t destinationStride, int count);
void CopyStrided(const uint8_t* source, size_t sourceStride, uint8_t* destination, size_t destinationStride,
                 size_t bytes, int count);
// The inverse transpose of the upper 3x3 part, in the upper 3x3 of `out`
// (the rest identity); false, with `out` the plain 3x3 part, when singular.
bool InverseTranspose3x3(const Matrix4x4f& matrix, Matrix4x4f& out);
