// General and affine 4x4 inversion.
#include "Runtime/Numerics/MatrixInversion.h"

#include <cmath>

#include "Runtime/Numerics/Matrix4x4.h"

namespace
{
// Inverts 4x4 matrices in two ways: elimination over an augmented matrix for general ones,
// cofactors plus a transformed translation for affine ones. Both reject non-finite input first,
// then build the inverse in a local matrix and pass it to Store, which checks it before writing
// the caller's result. Failures go through Fail, which zeroes the result, so a caller that ignores
// the returned false finds zeros rather than old values.
bool Fail(Matrix4x4f& result)
{
    result.SetZero();
    return false;
}

bool RowsAreFinite(const Matrix4x4f& m, int rowCount)
{
    for (int row = 0; row < rowCount; ++row)
        for (int column = 0; column < 4; ++column)
            if (!std::isfinite(m.Get(row, column)))
                return false;
    return true;
}

// Non-finite input has no usable inverse, and neither has an inverse that
// overflowed (a pivot whose reciprocal is beyond float range): both count as
// failures, not as results.
bool Store(const Matrix4x4f& inverse, Matrix4x4f& result)
{
    if (!RowsAreFinite(inverse, 4))
        return Fail(result);
    result = inverse;
    return true;
}
} // namespace

bool InvertMatrix4x4Full(const Matrix4x4f& source, Matrix4x4f& result)
{
    if (!RowsAreFinite(source, 4))
        return Fail(result);

    // Each row holds a row of the source followed by the matching identity row.
    float rows[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            rows[r][c] = source.Get(r, c);
            rows[r][4 + c] = (r == c) ? 1.0f : 0.0f;
        }

    // Rows are not swapped: pivotRow[c] records which row served column c, and used keeps that row
    // out of later searches and eliminations.
    int pivotRow[4];
    bool used[4] = {false, false, false, false};
    for (int c = 0; c < 4; ++c)
    {
        int best = -1;
        // Taking the largest remaining magnitude keeps the multipliers at most 1 in size, which
        // limits rounding growth. With 0, -4 and 2 left in the column, the row with -4 wins and
        // the multipliers are 0 and -0.5.
        for (int r = 0; r < 4; ++r)
            if (!used[r] && (best < 0 || std::fabs(rows[r][c]) > std::fabs(rows[best][c])))
                best = r;
        const float pivot = rows[best][c];
        if (pivot == 0.0f)
            return Fail(result);
        used[best] = true;
        pivotRow[c] = best;
        for (int r = 0; r < 4; ++r)
        {
            if (used[r])
                continue;
            const float multiplier = rows[r][c] / pivot;
            if (multiplier == 0.0f)
                continue;
            for (int k = c; k < 8; ++k)
                rows[r][k] -= multiplier * rows[best][k];
        }
    }

    // Back substitution: the row that pivoted column c becomes row c of the inverse.
    Matrix4x4f inverse;
    // Columns run from last to first because row c subtracts the rows of every k > c, which must
    // already be finished.
    for (int c = 3; c >= 0; --c)
    {
        float* row = rows[pivotRow[c]];
        for (int k = c + 1; k < 4; ++k)
        {
            const float factor = row[k];
            if (factor == 0.0f)
                continue;
            for (int j = 4; j < 8; ++j)
                row[j] -= factor * rows[pivotRow[k]][j];
        }
        for (int j = 4; j < 8; ++j)
        {
            row[j] /= row[c];
            inverse.Get(c, j - 4) = row[j];
        }
    }
    return Store(inverse, result);
}

bool InvertMatrix4x4Affine(const Matrix4x4f& source, Matrix4x4f& result)
{
    // Row 3 is not read below, so a NaN there does not cause a failure.
    if (!RowsAreFinite(source, 3))
        return Fail(result);

    auto m = [&source](int row, int column) { return source.Get(row, column); };

    const float positive = m(0, 0) * m(1, 1) * m(2, 2) + m(1, 0) * m(2, 1) * m(0, 2) + m(2, 0) * m(0, 1) * m(1, 2);
    const float negative = -m(2, 0) * m(1, 1) * m(0, 2) - m(1, 0) * m(0, 1) * m(2, 2) - m(0, 0) * m(2, 1) * m(1, 2);
    const float det = positive + negative;
    // Rejects |det| below about 3.2e-13. A uniform scale of 1e-4 has det 1e-12 and passes; 1e-5
    // has det 1e-15 and fails.
    if (det * det < 1e-25f)
        return Fail(result);

    const float invDet = 1.0f / det;
    Matrix4x4f inverse;
    inverse.Get(0, 0) = (m(1, 1) * m(2, 2) - m(2, 1) * m(1, 2)) * invDet;
    inverse.Get(0, 1) = -(m(0, 1) * m(2, 2) - m(2, 1) * m(0, 2)) * invDet;
    inverse.Get(0, 2) = (m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2)) * invDet;
    inverse.Get(1, 0) = -(m(1, 0) * m(2, 2) - m(2, 0) * m(1, 2)) * invDet;
    inverse.Get(1, 1) = (m(0, 0) * m(2, 2) - m(2, 0) * m(0, 2)) * invDet;
    inverse.Get(1, 2) = -(m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2)) * invDet;
    inverse.Get(2, 0) = (m(1, 0) * m(2, 1) - m(2, 0) * m(1, 1)) * invDet;
    inverse.Get(2, 1) = -(m(0, 0) * m(2, 1) - m(2, 0) * m(0, 1)) * invDet;
    inverse.Get(2, 2) = (m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1)) * invDet;
    // The translation is minus the inverted 3x3 times the source's, so the 3x3 must be complete by
    // now. Scale 2 with x translation 6 gives -(0.5 * 6) = -3.
    for (int row = 0; row < 3; ++row)
        inverse.Get(row, 3) = -(inverse.Get(row, 0) * m(0, 3) + inverse.Get(row, 1) * m(1, 3) +
                                inverse.Get(row, 2) * m(2, 3));
    inverse.Get(3, 0) = inverse.Get(3, 1) = inverse.Get(3, 2) = 0.0f;
    inverse.Get(3, 3) = 1.0f;
    // Written through a local so that source and result may be the same matrix.
    return Store(inverse, result);
}
