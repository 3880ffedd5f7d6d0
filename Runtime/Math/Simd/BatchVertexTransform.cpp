// Kernel choice and the portable forms of the batching vertex writers.
#include "Runtime/Math/Simd/BatchVertexTransform.h"

#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Math/Simd/StridedVertexTransform.h"
#include "Runtime/Math/Simd/VectorKernels.h"

namespace
{
// Size of three packed floats, used as the step for positions and normals alike and as the offset
// of w inside a tangent.
constexpr int kPositionBytes = 12;
constexpr int kTangentBytes = 16;

// Copied bytewise because a vertex stream's address need not be aligned for floats.
Vector3f LoadVector3(const uint8_t* at)
{
    Vector3f v;
    std::memcpy(&v, at, sizeof(v));
    return v;
}

void StoreVector3(uint8_t* at, const Vector3f& v) { std::memcpy(at, &v, sizeof(v)); }

void StoreTangent(uint8_t* at, const Vector3f& xyz, float w)
{
    StoreVector3(at, xyz);
    std::memcpy(at + kPositionBytes, &w, sizeof(w));
}

// The extra bytes of one vertex: the common whole-word sizes are copied
// with sizes the compiler knows, which it does inline.
void CopyExtraBytes(uint8_t* to, const uint8_t* from, int size)
{
    switch (size)
    {
    case 4: std::memcpy(to, from, 4); break;
    case 8: std::memcpy(to, from, 8); break;
    case 12: std::memcpy(to, from, 12); break;
    case 16: std::memcpy(to, from, 16); break;
    case 20: std::memcpy(to, from, 20); break;
    default: std::memcpy(to, from, static_cast<size_t>(size)); break;
    }
}

// The layouts the kernels cannot take whole.
bool NeedsPortablePath(int normalOffset, int tangentOffset, int sourceStride, const uint8_t* extraSource, int extraSize,
                       int extraStride, uint32_t flags)
{
    // The kernels are given one stride for both streams, so extra data must share the source's.
    // They receive neither the flags nor the normal's offset, so a normal has to follow the
    // position directly at byte 12, and there is no kernel set for a tangent without a normal.
    // Extra bytes must be whole words: a size of 6 goes the portable way.
    return extraSize > kStridedMaxCopyBytes || extraSize % 4 != 0 ||
           (extraSource != nullptr && extraStride != sourceStride) || flags != 0 ||
           (tangentOffset >= 0 && normalOffset < 0) || (normalOffset >= 0 && normalOffset != kPositionBytes);
}
}  // namespace

// Writes tightly packed vertices in the order position, normal, extra bytes, tangent, leaving out
// absent channels. With everything present and 12 extra bytes, a vertex takes 12 + 12 + 12 + 16 =
// 52 bytes. A negative offset means the channel is absent.
void TransformVerticesPortable(uint8_t* output, const Matrix4x4f& matrix, int count, const uint8_t* source,
                               int normalOffset, int tangentOffset, int sourceStride, const uint8_t* extraSource,
                               int extraSize, int extraStride, uint32_t flags)
{
    MOXEL_ASSERT(extraSource != nullptr || extraSize == 0);
    // Copies: the output could alias the caller's matrix as far as the
    // compiler knows, and these need not be reloaded after every store.
    const Matrix4x4f local = matrix;
    // Starts as the plain matrix, which is what normals use without the flag. The inverse
    // transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns normal (1, 1,
    // 0) into (0.5, 1, 0), still at right angles to the surface direction (1, -1, 0), now (2, -1,
    // 0).
    Matrix4x4f normalMatrix = matrix;
    if ((flags & kTransformVerticesInverseTranspose) != 0)
        InverseTranspose3x3(matrix, normalMatrix);
    uint8_t* out = output;
    for (int i = 0; i < count; ++i, source += sourceStride)
    {
        StoreVector3(out, local.MultiplyPoint3(LoadVector3(source)));
        out += kPositionBytes;
        if (normalOffset >= 0)
        {
            StoreVector3(out, normalMatrix.MultiplyVector3(LoadVector3(source + normalOffset)));
            out += kPositionBytes;
        }
        if (extraSize > 0)
        {
            // The extra stream advances by its own stride, and only when there is something to
            // copy, so a null pointer is never moved or read.
            CopyExtraBytes(out, extraSource, extraSize);
            extraSource += extraStride;
            out += extraSize;
        }
        if (tangentOffset >= 0)
        {
            // The tangent's w is carried over untouched; only xyz goes through the matrix.
            float w;
            std::memcpy(&w, source + tangentOffset + kPositionBytes, sizeof(w));
            StoreTangent(out, local.MultiplyVector3(LoadVector3(source + tangentOffset)), w);
            out += kTangentBytes;
        }
    }
}

void TransformVertices(uint8_t* output, const Matrix4x4f& matrix, int count, const uint8_t* source, int normalOffset,
                       int tangentOffset, int sourceStride, const uint8_t* extraSource, int extraSize, int extraStride,
                       uint32_t flags)
{
    MOXEL_ASSERT(extraSource != nullptr || extraSize == 0);
    if (count <= 0)
        return;
    if (NeedsPortablePath(normalOffset, tangentOffset, sourceStride, extraSource, extraSize, extraStride, flags))
    {
        TransformVerticesPortable(output, matrix, count, source, normalOffset, tangentOffset, sourceStride, extraSource,
                                  extraSize, extraStride, flags);
        return;
    }
    // The tangent is tested first because the check above has already sent tangents without
    // normals elsewhere, so here a tangent implies a normal.
    const int set = tangentOffset >= 0  ? kStridedPositionNormalTangent
                    : normalOffset >= 0 ? kStridedPositionNormal
                                        : kStridedPosition;
    // Both factors are widened before multiplying: 70 million vertices of 32 bytes are 2.24
    // billion bytes, more than a 32-bit int holds.
    const uint8_t* end = source + static_cast<size_t>(count) * static_cast<size_t>(sourceStride);
    // The kernel is picked by channel set and extra size. Without an extra stream the source
    // pointer stands in, so a null is never passed there, while an absent tangent is passed as
    // null.
    TransformVerticesStridedTable[static_cast<size_t>(TransformVerticesStridedIndex(set, extraSize))](
        source, end, extraSource != nullptr ? extraSource : source, &matrix, output, sourceStride,
        tangentOffset >= 0 ? source + tangentOffset : nullptr);
}

int SpriteVertexStride(bool withNormal, bool withTangent)
{
    // The 4 is the colour and the 8 the bytes copied after the source position. The stride is 24
    // for neither channel, 36 with a normal, 40 with a tangent and 52 with both. It has to match
    // what the writers below put out.
    return kPositionBytes + (withNormal ? kPositionBytes : 0) + 4 + 8 + (withTangent ? kTangentBytes : 0);
}

// The source length is in bytes and has to be a whole number of source vertices. One colour is
// written to every vertex.
void WriteSpriteVertices(uint8_t* output, const Matrix4x4f& matrix, int sourceBytes, const uint8_t* source,
                         uint32_t color, bool withNormal, bool withTangent)
{
    MOXEL_ASSERT(sourceBytes % kSpriteSourceStride == 0);
    if (sourceBytes <= 0)
        return;
    // Three of the four channel combinations have a kernel; a tangent alone falls through to the
    // loop below.
    if (withNormal || !withTangent)
    {
        const int channels = !withNormal   ? kSpritePosition
                             : withTangent ? kSpritePositionNormalTangent
                                           : kSpritePositionNormal;
        TransformSpriteVertices[static_cast<size_t>(channels)](source, source + sourceBytes, &matrix, output, color);
        return;
    }
    // A tangent without a normal: the pass declares the channel, so it is
    // written rather than left to whatever the buffer held.
    const Vector3f tangent(matrix.Get(0, 0), matrix.Get(1, 0), matrix.Get(2, 0));
    // The tangent is the matrix's first column, the direction local x takes, so one value serves
    // the whole run.
    const uint8_t* end = source + sourceBytes;
    for (uint8_t* out = output; source < end; source += kSpriteSourceStride)
    {
        StoreVector3(out, matrix.MultiplyPoint3(LoadVector3(source)));
        std::memcpy(out + kPositionBytes, &color, sizeof(color));
        std::memcpy(out + kPositionBytes + 4, source + kPositionBytes, 8);
        StoreTangent(out + kPositionBytes + 12, tangent, -1.0f);
        // Position 12, colour 4, copied bytes 8 and tangent 16 add up to this step of 40, so
        // vertices follow each other without gaps.
        out += SpriteVertexStride(false, true);
    }
}
