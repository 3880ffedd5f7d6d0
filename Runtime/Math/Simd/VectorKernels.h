// The four-lane kernels of the engine's hottest matrix and vertex loops:
// 4x4 products and the transpose, the matrix-array products that build
// skinning matrices, the vertex transforms of draw-call batching (meshes and
// sprites) and CPU skinning with one, two or four bones per vertex.
//
// The kernels keep no state, allocate nothing and may run on any thread.
// They trust their arguments: at least one element, a source end a whole
// number of strides after the source, bone indices inside the bone array,
// every pointer 4-byte aligned. Destinations never overlap sources (except
// where a product says so), and no kernel writes a byte past the last
// destination element.
#pragma once

#include "Runtime/Math/Simd/BoneInfluences.h"
#include <array>
#include <cstdint>

#include "Runtime/Numerics/Matrix4x4.h"

// res = lhs * rhs; res may be lhs or rhs.
void MultiplyMatrices4x4(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* res);
// out = transpose of in; out may be in.
void TransposeMatrix4x4(const Matrix4x4f* in, Matrix4x4f* out);
// res[i] = a[i] * b[i].
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* res, int count);
// res[i] = base * a[i] * b[i]; res may be a.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* res,
                                    int count);

// One member of TransformVerticesStridedTable: per vertex of the source
// stream (stride bytes apart, the position first and, for sets 1 and 2, the
// normal right after it) it writes the transformed position, the normal
// (sets 1 and 2), the copied bytes taken verbatim from the copy source, and
// the tangent from the tangent source (set 2, w kept), packed in that order.
using TransformVerticesStridedFunction = void (*)(const void* source, const void* sourceEnd, const void* copySource,
                                                  const Matrix4x4f* matrix, void* destination, int stride,
                                                  const void* tangentSource);

enum StridedVertexSet : int
{
    kStridedPosition = 0,
    kStridedPositionNormal = 1,
    kStridedPositionNormalTangent = 2,
};
constexpr int kStridedCopySizes = 6;
constexpr int kStridedMaxCopyBytes = 20;
constexpr int kTransformVerticesStridedCount = 3 * kStridedCopySizes;

// Index set * 6 + copied bytes / 4.
extern const std::array<TransformVerticesStridedFunction, kTransformVerticesStridedCount> TransformVerticesStridedTable;
inline int TransformVerticesStridedIndex(int set, int copiedBytes) { return set * kStridedCopySizes + copiedBytes / 4; }
// The destination bytes per vertex of a member.
int TransformVerticesStridedDestinationStride(int set, int copiedBytes);

// Sprite vertices (position, then two uv floats; 20 bytes) to the batch
// layout: position, [normal -c2,] the colour's raw bits, uv[, tangent (c0, -1)].
using TransformSpriteVerticesFunction = void (*)(const void* source, const void* sourceEnd, const Matrix4x4f* matrix,
                                                 void* destination, uint32_t color);
enum SpriteVertexChannels : int
{
    kSpritePosition = 0,
    kSpritePositionNormal = 1,
    kSpritePositionNormalTangent = 2,
};
constexpr int kSpriteSourceStride = 20;
extern const std::array<TransformSpriteVerticesFunction, 3> TransformSpriteVertices;
int TransformSpriteVerticesDestinationStride(int channels);


// Skins packed vertices (position; + normal; + normal + tangent: 12, 24 or
// 40 bytes) by the weighted sum of their bones' matrices, into the same layout.
using SkinVerticesFunction = void (*)(const Matrix4x4f* bones, const void* source, const void* sourceEnd,
                                      const void* influences, void* destination);
enum SkinVertexChannels : int
{
    kSkinPosition = 0,
    kSkinPositionNormal = 1,
    kSkinPositionNormalTangent = 2,
};
// Index bone row (1, 2, 4 bones: 0, 1, 2) * 3 + channels.
extern const std::array<SkinVerticesFunction, 9> SkinVertices;
// bonesPerVertex is 1, 2 or 4.
SkinVerticesFunction GetSkinVerticesFunction(int bonesPerVertex, int channels);
int SkinVertexSize(int channels);
