// Classifying the scale of a matrix: 0 no scale, 1 uniform, 2 non-uniform.
#pragma once

struct Matrix4x4f;

// From the lengths of the first three columns: 0 when all lie within the
// tolerance of 1, 1 when the largest over the (non-zero) smallest is below
// 1 + tolerance, else 2. Mirroring is not detected.
int ComputeTransformType(const Matrix4x4f& matrix, float tolerance);
