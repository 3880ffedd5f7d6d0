// Scale classification of matrices.
#include "Runtime/Numerics/TransformType.h"

#include <algorithm>

#include "Runtime/Numerics/Matrix4x4.h"

// Judges a matrix by its three column lengths alone, so translation plays no part: with a
// tolerance of 0.001, lengths 2, 2, 2 give 1 and lengths 1, 1, 2 give 2.
int ComputeTransformType(const Matrix4x4f& matrix, float tolerance)
{
    const float lengths[3] = {
        Magnitude(Vector3f(matrix.Get(0, 0), matrix.Get(1, 0), matrix.Get(2, 0))),
        Magnitude(Vector3f(matrix.Get(0, 1), matrix.Get(1, 1), matrix.Get(2, 1))),
        Magnitude(Vector3f(matrix.Get(0, 2), matrix.Get(1, 2), matrix.Get(2, 2))),
    };
    const double smallest = *std::min_element(lengths, lengths + 3);
    const double largest = *std::max_element(lengths, lengths + 3);
    const double t = tolerance;
    if (smallest >= 1.0 - t && largest <= 1.0 + t)
        return 0;
    // A zero length skips the division and ends as 2.
    if (smallest != 0.0 && largest / smallest < 1.0 + t)
        return 1;
    return 2;
}
