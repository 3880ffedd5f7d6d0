// Inverses of 4x4 matrices: general and affine.
#pragma once

struct Matrix4x4f;

// Gauss-Jordan elimination with partial pivoting. False, with an all-zero
// result, when a pivot is exactly 0 or the source or its inverse is not
// finite. source and result may be the same matrix.
bool InvertMatrix4x4Full(const Matrix4x4f& source, Matrix4x4f& result);

// The inverse of the 3x4 part; row 3 is taken as (0, 0, 0, 1). False, with an
// all-zero result, when det² < 1e-25 or the 3x4 part or its inverse is not
// finite. source and result may be the same matrix.
bool InvertMatrix4x4Affine(const Matrix4x4f& source, Matrix4x4f& result);
