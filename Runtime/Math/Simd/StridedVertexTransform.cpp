/*
 * Transforms or copies one vertex attribute at a time through plain float code. Each strided loop
 * reads at the source pointer, writes at the destination pointer, then advances the two by their
 * own strides, so an attribute can move between differently packed vertices. The position, normal
 * and tangent loops share one 3x3 product and add what their attribute needs: a translation,
 * nothing, or a copied w. The inverse transpose is built separately, as a matrix whose 3x3 part
 * can be handed to the direction loops.
 */
#include "Runtime/Math/Simd/StridedVertexTransform.h"

#include <cmath>
#include <cstring>

namespace
{
struct Float3
{
    float x, y, z;
};

Float3 Load3(const uint8_t* at)
{
    Float3 value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

void Store3(uint8_t* at, const Float3& value) { std::memcpy(at, &value, sizeof(value)); }

// The matrix is stored by columns: elements 0 to 2 are the first column, 4 to 6 the second, 8 to
// 10 the third. A v of (1, 0, 0) therefore returns elements 0, 1 and 2. The result is not
// normalised, so scale in the matrix changes the length.
Float3 Rotate(const Matrix4x4f& m, const Float3& v)
{
    return {m.m_Data[0] * v.x + m.m_Data[4] * v.y + m.m_Data[8] * v.z,
            m.m_Data[1] * v.x + m.m_Data[5] * v.y + m.m_Data[9] * v.z,
            m.m_Data[2] * v.x + m.m_Data[6] * v.y + m.m_Data[10] * v.z};
}
}  // namespace

void TransformPointsStrided(const Matrix4x4f& matrix, const uint8_t* source, size_t sourceStride, uint8_t* destination,
                            size_t destinationStride, int count)
{
    for (int i = 0; i < count; ++i, source += sourceStride, destination += destinationStride)
    {
        Float3 p = Rotate(matrix, Load3(source));
        // The translation is the fourth column. The bottom row is not read and there is no divide
        // by w, so a projection would not be applied.
        p.x += matrix.m_Data[12];
        p.y += matrix.m_Data[13];
        p.z += matrix.m_Data[14];
        Store3(destination, p);
    }
}

void TransformVectorsStrided(const Matrix4x4f& matrix, const uint8_t* source, size_t sourceStride, uint8_t* destination,
                             size_t destinationStride, int count)
{
    for (int i = 0; i < count; ++i, source += sourceStride, destination += destinationStride)
        Store3(destination, Rotate(matrix, Load3(source)));
}

void TransformTangentsStrided(const Matrix4x4f& matrix, const uint8_t* source, size_t sourceStride,
                              uint8_t* destination, size_t destinationStride, int count)
{
    for (int i = 0; i < count; ++i, source += sourceStride, destination += destinationStride)
    {
        Store3(destination, Rotate(matrix, Load3(source)));
        std::memcpy(destination + sizeof(Float3), source + sizeof(Float3), sizeof(float));
    }
}

void CopyStrided(const uint8_t* source, size_t sourceStride, uint8_t* destination, size_t destinationStride,
                 size_t bytes, int count)
{
    for (int i = 0; i < count; ++i, source += sourceStride, destination += destinationStride)
        std::memcpy(destination, source, bytes);
}

// `out` must be a different object from `matrix`, because it is reset to identity while elements
// of `matrix` are still to be read.
bool InverseTranspose3x3(const Matrix4x4f& matrix, Matrix4x4f& out)
{
    auto at = [&matrix](int row, int column) {
        return matrix.Get(row, column);
    };
    const float c00 = at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1);
    const float c01 = at(1, 2) * at(2, 0) - at(1, 0) * at(2, 2);
    const float c02 = at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0);
    const float determinant = at(0, 0) * c00 + at(0, 1) * c01 + at(0, 2) * c02;
    out.SetIdentity();
    // The determinant scales with the cube of a uniform scale: 1e-7 gives about 1e-21 and takes
    // this branch, while 1e-6 gives about 1e-18 and is inverted.
    if (std::fabs(determinant) <= 1e-20f)
    {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                out.Get(row, column) = at(row, column);
        return false;
    }
    const float inverse = 1.0f / determinant;
    // The cofactor matrix over the determinant is the inverse transpose.
    out.Get(0, 0) = c00 * inverse;
    out.Get(0, 1) = c01 * inverse;
    out.Get(0, 2) = c02 * inverse;
    out.Get(1, 0) = (at(0, 2) * at(2, 1) - at(0, 1) * at(2, 2)) * inverse;
    out.Get(1, 1) = (at(0, 0) * at(2, 2) - at(0, 2) * at(2, 0)) * inverse;
    out.Get(1, 2) = (at(0, 1) * at(2, 0) - at(0, 0) * at(2, 1)) * inverse;
    out.Get(2, 0) = (at(0, 1) * at(1, 2) - at(0, 2) * at(1, 1)) * inverse;
    out.Get(2, 1) = (at(0, 2) * at(1, 0) - at(0, 0) * at(1, 2)) * inverse;
    out.Get(2, 2) = (at(0, 0) * at(1, 1) - at(0, 1) * at(1, 0)) * inverse;
    return true;
}
