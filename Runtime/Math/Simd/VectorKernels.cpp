// The kernel tables of each implementation, and the entry points that use
// the widest one the target has.
#include "Runtime/Math/Simd/VectorKernels.h"

#include <array>
#include <utility>

#include "Runtime/Math/Simd/VectorKernelTemplates.h"
#include "Runtime/Math/Simd/VectorKernelVariants.h"

namespace
{
// Instantiates each kernel for one lane type and gathers the function pointers at compile time.
// The position in a table is the only link between a pointer and its parameters, so the order must
// match the way callers compute their index.
template <class L> struct VariantTables
{
    using K = Simd::Kernels<L>;

    template <int... Index>
    static constexpr std::array<TransformVerticesStridedFunction, sizeof...(Index)> MakeStrided(
        std::integer_sequence<int, Index...>)
    {
        // An index is set * kStridedCopySizes + copied bytes / 4. Index kStridedCopySizes + 2 thus
        // decodes to set 1 with 8 copied bytes.
        return {&K::template TransformStrided<Index / kStridedCopySizes, (Index % kStridedCopySizes) * 4>...};
    }

    static constexpr std::array<TransformVerticesStridedFunction, kTransformVerticesStridedCount> kStrided =
        MakeStrided(std::make_integer_sequence<int, kTransformVerticesStridedCount>());
    static constexpr std::array<TransformSpriteVerticesFunction, 3> kSprite = {
        &K::template TransformSprite<kSpritePosition>, &K::template TransformSprite<kSpritePositionNormal>,
        &K::template TransformSprite<kSpritePositionNormalTangent>};
    // Three channel sets for each bone count, with the bone counts 1, 2 and 4 as rows.
    // GetSkinVerticesFunction indexes by this layout.
    static constexpr std::array<SkinVerticesFunction, 9> kSkin = {&K::template Skin<1, kSkinPosition>,
                                                                  &K::template Skin<1, kSkinPositionNormal>,
                                                                  &K::template Skin<1, kSkinPositionNormalTangent>,
                                                                  &K::template Skin<2, kSkinPosition>,
                                                                  &K::template Skin<2, kSkinPositionNormal>,
                                                                  &K::template Skin<2, kSkinPositionNormalTangent>,
                                                                  &K::template Skin<4, kSkinPosition>,
                                                                  &K::template Skin<4, kSkinPositionNormal>,
                                                                  &K::template Skin<4, kSkinPositionNormalTangent>};

    // Initialised by position, so the order must follow the fields of VectorKernelVariant. The
    // table pointers refer to static arrays and stay valid for the whole program.
    static constexpr VectorKernelVariant kVariant = {
        L::kName,        &K::Multiply,   &K::Transpose, &K::MultiplyArray, &K::MultiplyArrayWithBase,
        kStrided.data(), kSprite.data(), kSkin.data()};
};

// Widest first. The scalar entry is present on every target, so the list is never empty.
const VectorKernelVariant kVariants[] = {
#if defined(MOXEL_HAS_SSE2_LANES)
    VariantTables<Simd::Sse2Lanes>::kVariant,
#endif
    VariantTables<Simd::ScalarLanes>::kVariant,
};

#if defined(MOXEL_HAS_SSE2_LANES)
using Widest = VariantTables<Simd::Sse2Lanes>;
#else
using Widest = VariantTables<Simd::ScalarLanes>;
#endif
}  // namespace

// The span views the static array, so callers own nothing and may keep it.
std::span<const VectorKernelVariant> GetVectorKernelVariants() { return kVariants; }

void MultiplyMatrices4x4(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* res)
{
    Widest::K::Multiply(lhs, rhs, res);
}

void TransposeMatrix4x4(const Matrix4x4f* in, Matrix4x4f* out) { Widest::K::Transpose(in, out); }

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* res, int count)
{
    Widest::K::MultiplyArray(a, b, res, count);
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* res,
                                    int count)
{
    Widest::K::MultiplyArrayWithBase(base, a, b, res, count);
}

// These public tables are copies of the arrays in the widest variant, holding the same function
// pointers in the same order.
const std::array<TransformVerticesStridedFunction, kTransformVerticesStridedCount> TransformVerticesStridedTable =
    Widest::kStrided;
const std::array<TransformSpriteVerticesFunction, 3> TransformSpriteVertices = Widest::kSprite;
const std::array<SkinVerticesFunction, 9> SkinVertices = Widest::kSkin;

// Has to agree with the stride TransformStrided derives from its template parameters, since
// callers size their output by it. Positions with 8 copied bytes give 12 + 8 = 20; position,
// normal and tangent with the same copy give 48.
int TransformVerticesStridedDestinationStride(int set, int copiedBytes)
{
    const int channels = set == kStridedPosition ? 12 : set == kStridedPositionNormal ? 24 : 40;
    return channels + copiedBytes;
}

// Each figure includes the 12 bytes of colour and UV: 12 + 12, 24 + 12 and 40 + 12.
int TransformSpriteVerticesDestinationStride(int channels)
{
    return channels == kSpritePosition ? 24 : channels == kSpritePositionNormal ? 36 : 52;
}

SkinVerticesFunction GetSkinVerticesFunction(int bonesPerVertex, int channels)
{
    MOXEL_ASSERT(bonesPerVertex == 1 || bonesPerVertex == 2 || bonesPerVertex == 4);
    // Maps 1, 2 and 4 bones to rows 0, 1 and 2. Four bones with channel value 1 select entry 2 * 3
    // + 1 = 7. `channels` is not checked here and must lie between 0 and 2, or the lookup would
    // reach another row or leave the table.
    const int row = bonesPerVertex == 1 ? 0 : bonesPerVertex == 2 ? 1 : 2;
    return SkinVertices[row * 3 + channels];
}

// Applies to source and destination alike, and must match the vertex size that Skin steps by.
int SkinVertexSize(int channels) { return channels == kSkinPosition ? 12 : channels == kSkinPositionNormal ? 24 : 40; }
