// Array transforms of points and directions.
#include "Runtime/Numerics/BulkTransform.h"

#include <cstring>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Numerics/Matrix4x4.h"

namespace
{
// Applies one matrix to an array of vectors through a single strided loop. The public functions
// differ only in the strides they pass and in the matrix operation they hand over as a lambda,
// with or without translation. A missing array is logged and nothing is written, while a count of
// zero or less accepts null arrays and does nothing.
bool HasArrays(const void* in, const void* out, int count)
{
    if (count > 0 && (in == nullptr || out == nullptr))
    {
        LogError("Cannot transform vectors: the input or output array is missing");
        return false;
    }
    return true;
}

// Strided vertex data need not be float-aligned, so values are copied bytewise.
template <class Transform>
void TransformStrided(const void* in, size_t inStride, void* out, size_t outStride, int count, Transform transform)
{
    if (!HasArrays(in, out, count))
        return;
    const unsigned char* source = static_cast<const unsigned char*>(in);
    unsigned char* destination = static_cast<unsigned char*>(out);
    for (int i = 0; i < count; ++i, source += inStride, destination += outStride)
    {
        Vector3f value;
        // The whole vector is read into a local before anything is written, which is what lets
        // input and output be the same array.
        std::memcpy(&value, source, sizeof(value));
        value = transform(value);
        // Writes only the vector's own bytes, so other data lying between strided elements is
        // kept.
        std::memcpy(destination, &value, sizeof(value));
    }
}
} // namespace

void TransformDirections3x3(const Matrix4x4f& matrix, const Vector3f* in, Vector3f* out, int count)
{
    TransformDirectionsStrided(matrix, in, sizeof(Vector3f), out, sizeof(Vector3f), count);
}

void TransformDirectionsStrided(const Matrix4x4f& matrix, const void* in, size_t inStride, void* out,
                                size_t outStride, int count)
{
    TransformStrided(in, inStride, out, outStride, count,
                     [&matrix](const Vector3f& v) { return matrix.MultiplyVector3(v); });
}

void TransformPointsStrided(const Matrix4x4f& matrix, const void* in, size_t inStride, void* out, size_t outStride,
                            int count)
{
    TransformStrided(in, inStride, out, outStride, count,
                     [&matrix](const Vector3f& p) { return matrix.MultiplyPoint3(p); });
}
