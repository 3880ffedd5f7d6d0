// The kernels written once over a four-lane type (FourLanes.h). Every output
// vector is a sum of column-times-scalar products with one matrix column per
// register; skinning blends whole bone matrices and transforms once.
// Three-float channels are stored four lanes wide where something later in
// the same destination overwrites the fourth lane, and exactly otherwise.
#pragma once

#include <cstring>
#include <type_traits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Math/Simd/FourLanes.h"
#include "Runtime/Math/Simd/VectorKernels.h"

namespace Simd
{
// Holds no state: everything is static, and L supplies the register type and its operations. Sizes
// and channel sets are template parameters, so their branches are settled at compile time and each
// instantiation is a straight loop.
template <class L> struct Kernels
{
    using Vec = typename L::Vec;

    // Goes through memcpy because the vertex data arrives as bytes, and reading it through a float
    // pointer would depend on its alignment and type.
    static float LoadFloat(const uint8_t* at)
    {
        float value;
        std::memcpy(&value, at, sizeof(value));
        return value;
    }

    static Vec LoadSplat(const uint8_t* at) { return L::Splat(LoadFloat(at)); }

    // res.cj = l.c0 * r[0][j] + l.c1 * r[1][j] + l.c2 * r[2][j] + l.c3 * r[3][j].
    static void MultiplyColumns(const Vec* l, const Vec* r, Vec* out)
    {
        // Each column of the product needs all of l but only its own column of r. `out` must
        // therefore not be the same array as `l`, whose first column would be replaced before the
        // second result column is formed.
        for (int j = 0; j < 4; ++j)
        {
            // The four products are summed in pairs, (0 + 1) + (2 + 3). Floating-point addition is
            // not associative, so regrouping could change the last bits of the results.
            const Vec low =
                L::Add(L::Mul(l[0], L::template Broadcast<0>(r[j])), L::Mul(l[1], L::template Broadcast<1>(r[j])));
            const Vec high =
                L::Add(L::Mul(l[2], L::template Broadcast<2>(r[j])), L::Mul(l[3], L::template Broadcast<3>(r[j])));
            out[j] = L::Add(low, high);
        }
    }

    static void StoreColumns(const Vec* columns, Matrix4x4f* out)
    {
        for (int c = 0; c < 4; ++c)
            L::Store4(out->m_Data + 4 * c, columns[c]);
    }

    // Both operands are loaded completely before anything is stored, so `res` may be the same
    // matrix as `lhs` or `rhs`.
    static void Multiply(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* res)
    {
        Vec l[4], r[4], out[4];
        LoadColumns<L>(lhs->m_Data, l);
        LoadColumns<L>(rhs->m_Data, r);
        MultiplyColumns(l, r, out);
        StoreColumns(out, res);
    }

    static void Transpose(const Matrix4x4f* in, Matrix4x4f* out)
    {
        Vec c[4];
        LoadColumns<L>(in->m_Data, c);
        L::Transpose(c[0], c[1], c[2], c[3]);
        StoreColumns(c, out);
    }

    // Pairs are handled in ascending order, each loaded before its result is stored. `res` may
    // equal `a` or `b` exactly, but with `res` at `a + 1` the first result would become the second
    // input.
    static void MultiplyArray(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* res, int count)
    {
        MOXEL_ASSERT(count >= 1);
        for (int i = 0; i < count; ++i)
            Multiply(a + i, b + i, res + i);
    }

    // Computes base * a[i] * b[i], with the base product formed first. The base is loaded once
    // before the loop, so a result written over it does not affect later elements.
    static void MultiplyArrayWithBase(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* res,
                                      int count)
    {
        MOXEL_ASSERT(count >= 1);
        Vec baseColumns[4];
        LoadColumns<L>(base->m_Data, baseColumns);
        for (int i = 0; i < count; ++i)
        {
            Vec ac[4], bc[4], t[4], out[4];
            LoadColumns<L>(a[i].m_Data, ac);
            LoadColumns<L>(b[i].m_Data, bc);
            MultiplyColumns(baseColumns, ac, t);
            MultiplyColumns(t, bc, out);
            StoreColumns(out, res + i);
        }
    }

    // Four lanes when the fourth is overwritten later, else exactly three.
    static void Store3Channel(uint8_t* at, const Vec& value, bool overwrittenLater)
    {
        // The wide store touches 16 bytes for a 12-byte channel. The caller must be sure that the
        // extra four bytes lie inside the destination and are written again afterwards.
        float* to = reinterpret_cast<float*>(at);
        if (overwrittenLater)
            L::Store4(to, value);
        else
            L::Store3(to, value);
    }

    // The loops run while source < end, so a partial vertex at the end would be processed as a
    // whole one: 50 bytes at stride 24 would give a third pass starting at byte 48 and reading
    // past the end. An empty range fails the first assertion.
    static void AssertWholeStrides(const uint8_t* source, const uint8_t* sourceEnd, int stride)
    {
        MOXEL_ASSERT(stride > 0 && source < sourceEnd);
        MOXEL_ASSERT((sourceEnd - source) % stride == 0);
        (void)source;
        (void)sourceEnd;
        (void)stride;
    }

    // Source position and normal are read at offsets 0 and 12, while the copied bytes and the
    // tangent have their own start pointers but advance by the same stride. The output is packed:
    // position, normal and tangent with 8 copied bytes puts the normal at 12, the copy at 24 and
    // the tangent at 32, for a stride of 48. The >= tests rely on the set constants growing with
    // the channels they include.
    template <int Set, int CopyBytes>
    static void TransformStrided(const void* sourceStart, const void* sourceEnd, const void* copySource,
                                 const Matrix4x4f* matrix, void* destination, int stride, const void* tangentSource)
    {
        constexpr int kNormalBytes = Set >= kStridedPositionNormal ? 12 : 0;
        constexpr int kCopyOffset = 12 + kNormalBytes;
        constexpr int kTangentOffset = kCopyOffset + CopyBytes;
        constexpr int kDestinationStride = kTangentOffset + (Set == kStridedPositionNormalTangent ? 16 : 0);
        const auto* source = static_cast<const uint8_t*>(sourceStart);
        const auto* end = static_cast<const uint8_t*>(sourceEnd);
        AssertWholeStrides(source, end, stride);
        const auto* copy = static_cast<const uint8_t*>(copySource);
        const auto* tangent = static_cast<const uint8_t*>(tangentSource);
        auto* out = static_cast<uint8_t*>(destination);
        Vec columns[4];
        LoadColumns<L>(matrix->m_Data, columns);
        for (; source < end; source += stride, out += kDestinationStride)
        {
            // With positions alone the output stride is 12, so the fourth lane lands on the x of
            // the next vertex, which the next pass rewrites. The last vertex has no such successor
            // and must be stored exactly, or four bytes past the output would be changed.
            const bool more = source + stride < end;
            const Vec p = TransformPoint<L>(columns, LoadSplat(source), LoadSplat(source + 4), LoadSplat(source + 8));
            Store3Channel(out, p, more || kDestinationStride > 12);
            if constexpr (Set >= kStridedPositionNormal)
            {
                const Vec n = TransformDirection<L>(columns, LoadSplat(source + 12), LoadSplat(source + 16),
                                                    LoadSplat(source + 20));
                Store3Channel(out + 12, n, more || kDestinationStride > 24);
            }
            if constexpr (CopyBytes > 0)
            {
                // Must follow the position and normal stores, whose fourth lanes may spill into
                // the first four copied bytes.
                std::memcpy(out + kCopyOffset, copy, CopyBytes);
                copy += stride;
            }
            if constexpr (Set == kStridedPositionNormalTangent)
            {
                const Vec t =
                    TransformDirection<L>(columns, LoadSplat(tangent), LoadSplat(tangent + 4), LoadSplat(tangent + 8));
                // All four lanes are real data here, so a full store stays within the vertex. The
                // w comes from the source untouched by the matrix.
                L::Store4(reinterpret_cast<float*>(out + kTangentOffset), L::WithW(t, LoadFloat(tangent + 12)));
                tangent += stride;
            }
        }
    }

    // The output strides come to 24, 36 or 52 bytes. Only the position and the 8 UV bytes at
    // offset 12 are read from each source vertex.
    template <int Channels>
    static void TransformSprite(const void* sourceStart, const void* sourceEnd, const Matrix4x4f* matrix,
                                void* destination, uint32_t color)
    {
        constexpr int kColorOffset = Channels >= kSpritePositionNormal ? 24 : 12;
        constexpr int kUVOffset = kColorOffset + 4;
        constexpr int kTangentOffset = kUVOffset + 8;
        constexpr int kDestinationStride = kTangentOffset + (Channels == kSpritePositionNormalTangent ? 16 : 0);
        const auto* source = static_cast<const uint8_t*>(sourceStart);
        const auto* end = static_cast<const uint8_t*>(sourceEnd);
        AssertWholeStrides(source, end, kSpriteSourceStride);
        auto* out = static_cast<uint8_t*>(destination);
        Vec columns[4];
        LoadColumns<L>(matrix->m_Data, columns);
        // Normal and tangent depend on the matrix alone, so they are computed once for the whole
        // run. Neither is normalised: a matrix that scales z by 2 yields normals of length 2.
        const Vec normal = L::Mul(columns[2], L::Splat(-1.0f));
        const Vec tangent = L::WithW(columns[0], -1.0f);
        for (; source < end; source += kSpriteSourceStride, out += kDestinationStride)
        {
            const Vec p = TransformPoint<L>(columns, LoadSplat(source), LoadSplat(source + 4), LoadSplat(source + 8));
            // The colour always follows, so the fourth lanes are overwritten.
            Store3Channel(out, p, true);
            if constexpr (Channels >= kSpritePositionNormal)
                Store3Channel(out + 12, normal, true);
            std::memcpy(out + kColorOffset, &color, sizeof(color));
            std::memcpy(out + kUVOffset, source + 12, 8);
            if constexpr (Channels == kSpritePositionNormalTangent)
                L::Store4(reinterpret_cast<float*>(out + kTangentOffset), tangent);
        }
    }

    // No bone count reaches this point, so only the lower bound can be asserted. Keeping the index
    // below the end of the palette is the caller's duty.
    static void LoadBone(const Matrix4x4f* bones, int32_t index, Vec* columns)
    {
        MOXEL_ASSERT(index >= 0);
        LoadColumns<L>(bones[index].m_Data, columns);
    }

    // Sums the weighted bone matrices into one. Weights are used as they stand: 0.75 and 0.25 on
    // bones translated by 4 and 8 along x give 0.75 * 4 + 0.25 * 8 = 5, and weights that do not
    // add up to 1 would scale the result. A slot with weight zero still loads its bone, so its
    // index must be valid too. The single-bone form has no weight.
    template <int Bones> static void BlendBones(const Matrix4x4f* bones, const uint8_t* influence, Vec* m)
    {
        if constexpr (Bones == 1)
        {
            int32_t index;
            std::memcpy(&index, influence, sizeof(index));
            LoadBone(bones, index, m);
        }
        else
        {
            using Record = std::conditional_t<Bones == 2, BoneInfluence2, BoneWeight>;
            Record record;
            std::memcpy(&record, influence, sizeof(record));
            for (int c = 0; c < 4; ++c)
                m[c] = L::Splat(0.0f);
            for (int b = 0; b < Bones; ++b)
            {
                Vec bone[4];
                LoadBone(bones, record.boneIndex[b], bone);
                const Vec weight = L::Splat(record.weight[b]);
                for (int c = 0; c < 4; ++c)
                    m[c] = L::Add(m[c], L::Mul(bone[c], weight));
            }
        }
    }

    // Source and destination share one tightly packed layout of 12, 24 or 40 bytes, and the
    // influences advance in step by 4, 16 or 32. The destination must not overlap the source: the
    // wide position store would damage the normal, or the next position, before it is read.
    template <int Bones, int Channels>
    static void Skin(const Matrix4x4f* bones, const void* sourceStart, const void* sourceEnd, const void* influences,
                     void* destination)
    {
        constexpr int kVertexSize = Channels == kSkinPosition ? 12 : Channels == kSkinPositionNormal ? 24 : 40;
        constexpr int kRecordSize = Bones == 1   ? 4
                                    : Bones == 2 ? static_cast<int>(sizeof(BoneInfluence2))
                                                 : static_cast<int>(sizeof(BoneWeight));
        const auto* source = static_cast<const uint8_t*>(sourceStart);
        const auto* end = static_cast<const uint8_t*>(sourceEnd);
        AssertWholeStrides(source, end, kVertexSize);
        const auto* influence = static_cast<const uint8_t*>(influences);
        auto* out = static_cast<uint8_t*>(destination);
        for (; source < end; source += kVertexSize, out += kVertexSize, influence += kRecordSize)
        {
            const bool more = source + kVertexSize < end;
            Vec m[4];
            BlendBones<Bones>(bones, influence, m);
            const Vec p = TransformPoint<L>(m, LoadSplat(source), LoadSplat(source + 4), LoadSplat(source + 8));
            Store3Channel(out, p, more || Channels != kSkinPosition);
            if constexpr (Channels >= kSkinPositionNormal)
            {
                // Normals go through the same blended matrix as the position, without its
                // translation and without renormalising, so blending or scale can change their
                // length.
                const Vec n =
                    TransformDirection<L>(m, LoadSplat(source + 12), LoadSplat(source + 16), LoadSplat(source + 20));
                Store3Channel(out + 12, n, more || Channels == kSkinPositionNormalTangent);
            }
            if constexpr (Channels == kSkinPositionNormalTangent)
            {
                const Vec t =
                    TransformDirection<L>(m, LoadSplat(source + 24), LoadSplat(source + 28), LoadSplat(source + 32));
                L::Store4(reinterpret_cast<float*>(out + 24), L::WithW(t, LoadFloat(source + 36)));
            }
        }
    }
};
}  // namespace Simd
