// The four-lane kernels, every implementation held to the same expected
// results: products and the transpose (also in place), every vertex kernel
// writing exactly its destination and nothing after it, copied bytes kept
// bit for bit, tangent handedness, bone blending and unnormalised normals.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Math/Simd/VectorKernelVariants.h"

// Every vector kernel implementation is run through the same parameterized tests, with expected
// values small enough to be exact in floats, so results are compared for equality instead of
// closeness. Kernels are called through the function tables of a variant, indexed by vertex
// layout, and most write into a heap block of exactly the needed size so that an overlong store is
// caught. The final plain test ties the public entry points to the first variant in the list. The
// printer sits outside the unnamed namespace because GoogleTest finds it by argument-dependent
// lookup, in the namespace of the variant type.
void PrintTo(const VectorKernelVariant& variant, std::ostream* out) { *out << variant.name; }

namespace
{
// Exact in floats: scale (2, 3, 4), then translation (1, 2, 3).
Matrix4x4f ScaleAndTranslate()
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = 2.0f;
    m.Get(1, 1) = 3.0f;
    m.Get(2, 2) = 4.0f;
    m.Get(0, 3) = 1.0f;
    m.Get(1, 3) = 2.0f;
    m.Get(2, 3) = 3.0f;
    return m;
}

// Sixteen consecutive values make every element distinct, so a swapped row and column shows.
// Starting points that are whole numbers or halves keep the sums of products exact in floats,
// whatever order a kernel adds them in.
Matrix4x4f Numbered(float start)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = start + static_cast<float>(i);
    return m;
}

// Uses the non-fatal check, so one failure lists all wrong elements, and the text in `what` tells
// the several comparisons of one test apart.
void ExpectMatrixEq(const Matrix4x4f& expected, const Matrix4x4f& actual, const char* what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected.m_Data[i], actual.m_Data[i]) << what << " element " << i;
}

// A destination that ends exactly where its heap block ends, so one byte
// too many is an overflow the address sanitizer reports.
class ExactDestination
{
public:
    explicit ExactDestination(size_t size) : m_Bytes(new uint8_t[size]), m_Size(size)
    {
        // The fill makes skipped bytes recognisable: read as a float, four 0xAB bytes are a tiny
        // negative number, about -1.2e-12, which matches none of the expected values.
        std::memset(m_Bytes.get(), 0xAB, size);
    }
    uint8_t* Data() { return m_Bytes.get(); }
    // The offset is in bytes and is not checked against the size, so a caller must leave room for
    // four bytes after it.
    float Float(size_t offset) const
    {
        float value;
        std::memcpy(&value, m_Bytes.get() + offset, sizeof(value));
        return value;
    }
    size_t Size() const { return m_Size; }

private:
    std::unique_ptr<uint8_t[]> m_Bytes;
    size_t m_Size;
};

// The parameter is a whole table of kernels, so each TEST_P below runs once per implementation.
class VectorKernels : public testing::TestWithParam<VectorKernelVariant>
{
};

TEST_P(VectorKernels, ProductsAndTransposeAllowTheirOperandsAsResult)
{
    const VectorKernelVariant& kernels = GetParam();
    const Matrix4x4f a = Numbered(1.0f);
    const Matrix4x4f b = Numbered(-7.0f);
    const Matrix4x4f expected = a * b;

    Matrix4x4f separate;
    kernels.multiply(&a, &b, &separate);
    ExpectMatrixEq(expected, separate, "separate");
    // The result overwrites an operand here and below. A kernel that stored its first row or
    // column before it had loaded everything it still needs would give a wrong product.
    Matrix4x4f intoLeft = a;
    kernels.multiply(&intoLeft, &b, &intoLeft);
    ExpectMatrixEq(expected, intoLeft, "into lhs");
    Matrix4x4f intoRight = b;
    kernels.multiply(&a, &intoRight, &intoRight);
    ExpectMatrixEq(expected, intoRight, "into rhs");

    // Transposing onto itself fails if an element is written before its mirror image has been
    // read.
    Matrix4x4f transposed = a;
    kernels.transpose(&transposed, &transposed);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(a.Get(c, r), transposed.Get(r, c)) << r << "," << c;

    const Matrix4x4f base = ScaleAndTranslate();
    Matrix4x4f bones[3] = {Numbered(0.0f), Numbered(2.0f), Numbered(-3.0f)};
    const Matrix4x4f bindPoses[3] = {Numbered(1.0f), ScaleAndTranslate(), Numbered(0.5f)};
    Matrix4x4f products[3];
    // This call has to come before the next one, which overwrites `bones` with its own results.
    kernels.multiplyArray(bones, bindPoses, products, 3);
    kernels.multiplyArrayWithBase(&base, bones, bindPoses, bones, 3);
    // The inputs are built again because `bones` no longer holds them.
    const Matrix4x4f original[3] = {Numbered(0.0f), Numbered(2.0f), Numbered(-3.0f)};
    for (int i = 0; i < 3; ++i)
    {
        ExpectMatrixEq(original[i] * bindPoses[i], products[i], "array");
        // The base is applied on the left of the bone and the bind pose on the right. Matrix
        // products do not commute, so an exchanged order gives different elements.
        ExpectMatrixEq((base * original[i]) * bindPoses[i], bones[i], "with base, in place");
    }
}

// A source vertex: position (1, 2, 3), normal (1, 1, 1), then eight bytes.
struct StridedSource
{
    float position[3] = {1.0f, 2.0f, 3.0f};
    float normal[3] = {1.0f, 1.0f, 1.0f};
    // These words are awkward as floats: two NaN patterns, the smallest denormal and negative
    // zero. A kernel that passed them through arithmetic could change their bits, so they have to
    // be moved unaltered.
    uint32_t extra[5] = {0x7FC00001u, 0xFFFFFFFFu, 0x00000001u, 0x80000000u, 0x12345678u};
    float tangent[4] = {1.0f, 0.0f, 0.0f, -1.0f};
};

TEST_P(VectorKernels, EveryStridedMemberWritesItsStrideAndNothingMore)
{
    const VectorKernelVariant& kernels = GetParam();
    const Matrix4x4f m = ScaleAndTranslate();
    // One vertex is the strictest case for overruns. With position only and nothing copied the
    // block is 12 bytes, and a full four-lane store of 16 bytes would run 4 past its end.
    for (int vertices : {1, 3})
    {
        std::vector<StridedSource> source(static_cast<size_t>(vertices));
        const int stride = sizeof(StridedSource);
        for (int set = 0; set < 3; ++set)
        {
            // Copy sizes advance in whole 4-byte words, and each pair of layout and size has a
            // kernel of its own in the table.
            for (int copied = 0; copied <= kStridedMaxCopyBytes; copied += 4)
            {
                SCOPED_TRACE(testing::Message() << "set " << set << " copied " << copied << " vertices " << vertices);
                const int destinationStride = TransformVerticesStridedDestinationStride(set, copied);
                ExactDestination destination(static_cast<size_t>(destinationStride * vertices));
                // The kernel takes the first vertex and a pointer one past the last, plus separate
                // pointers to the first vertex's extra bytes and tangent. All of these streams
                // advance by the one source stride.
                kernels.strided[TransformVerticesStridedIndex(set, copied)](source.data(), source.data() + vertices,
                                                                            source[0].extra, &m, destination.Data(),
                                                                            stride, source[0].tangent);
                for (int v = 0; v < vertices; ++v)
                {
                    const size_t at = static_cast<size_t>(v * destinationStride);
                    // Position (1, 2, 3) scaled by (2, 3, 4) and moved by (1, 2, 3) gives (3, 8,
                    // 15).
                    EXPECT_EQ(3.0f, destination.Float(at));
                    EXPECT_EQ(8.0f, destination.Float(at + 4));
                    EXPECT_EQ(15.0f, destination.Float(at + 8));
                    size_t offset = at + 12;
                    if (set >= kStridedPositionNormal)
                    {
                        // Scaled, not normalised.
                        EXPECT_EQ(2.0f, destination.Float(offset));
                        EXPECT_EQ(3.0f, destination.Float(offset + 4));
                        EXPECT_EQ(4.0f, destination.Float(offset + 8));
                        offset += 12;
                    }
                    // Compared as bytes because a NaN never equals itself as a float. Comparing
                    // with vertex 0 serves for every vertex, as all source vertices hold the same
                    // data.
                    EXPECT_EQ(0,
                              std::memcmp(source[0].extra, destination.Data() + offset, static_cast<size_t>(copied)));
                    offset += static_cast<size_t>(copied);
                    if (set == kStridedPositionNormalTangent)
                    {
                        // The tangent comes after the copied bytes. Its x is scaled from 1 to 2,
                        // while w passes through as -1.
                        EXPECT_EQ(2.0f, destination.Float(offset));
                        EXPECT_EQ(0.0f, destination.Float(offset + 4));
                        EXPECT_EQ(-1.0f, destination.Float(offset + 12));
                    }
                }
            }
        }
    }
}

TEST_P(VectorKernels, SpriteVerticesTakeTheConstantChannelsOfTheMatrix)
{
    const VectorKernelVariant& kernels = GetParam();
    const Matrix4x4f m = ScaleAndTranslate();
    const float source[2][5] = {{1.0f, 2.0f, 3.0f, 0.25f, 0.75f}, {0.0f, 0.0f, 0.0f, 1.0f, 0.0f}};
    const uint32_t color = 0x80FF4020u;
    for (int channels = 0; channels < 3; ++channels)
    {
        SCOPED_TRACE(channels);
        const int stride = TransformSpriteVerticesDestinationStride(channels);
        ExactDestination destination(static_cast<size_t>(stride * 2));
        // The source range is given by its first row and the row after its last, and a row is five
        // floats: position, then UV.
        kernels.sprite[channels](source, source + 2, &m, destination.Data(), color);
        EXPECT_EQ(15.0f, destination.Float(8));
        // The second vertex is at the origin, so its x is the translation alone, which also shows
        // that the writer advanced by the right stride.
        EXPECT_EQ(1.0f, destination.Float(static_cast<size_t>(stride)));
        size_t offset = 12;
        if (channels >= kSpritePositionNormal)
        {
            // The normal is the negated z column, (0, 0, -4). Float equality treats -0 and 0 as
            // the same, so either sign of zero passes here.
            EXPECT_EQ(-0.0f, destination.Float(offset));
            EXPECT_EQ(-4.0f, destination.Float(offset + 8));
            offset += 12;
        }
        uint32_t written;
        // Read as an integer so the colour is compared bit for bit.
        std::memcpy(&written, destination.Data() + offset, sizeof(written));
        EXPECT_EQ(color, written);
        EXPECT_EQ(0.75f, destination.Float(offset + 8));
        if (channels == kSpritePositionNormalTangent)
        {
            // After the colour (4 bytes) and the UV pair (8 bytes) comes the matrix's x column,
            // unnormalised, with w 12 bytes further on. The next check repeats w for the second
            // vertex.
            EXPECT_EQ(2.0f, destination.Float(offset + 12));
            EXPECT_EQ(-1.0f, destination.Float(offset + 24));
            EXPECT_EQ(-1.0f, destination.Float(static_cast<size_t>(stride) + offset + 24));
        }
    }
}

TEST_P(VectorKernels, SkinningBlendsWholeMatricesWithTheStoredWeights)
{
    const VectorKernelVariant& kernels = GetParam();
    Matrix4x4f bones[2];
    bones[0].SetIdentity();
    bones[1] = ScaleAndTranslate();
    // Position (1, 2, 3), normal (1, 1, 1), tangent (1, 0, 0, -1).
    const float vertex[10] = {1.0f, 2.0f, 3.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, -1.0f};
    const int32_t oneBone = 1;
    // Both weights point at bone 1 and add up to 0.5, not 1. The expected x is therefore 3 × 0.5 =
    // 1.5, and a kernel that renormalised the weights would return 3.
    const BoneInfluence2 halfAndHalf = {{0.25f, 0.25f}, {1, 1}};
    // The second influence names the identity bone with weight 0, so it must contribute nothing.
    const BoneInfluence2 firstOnly = {{1.0f, 0.0f}, {1, 0}};
    const BoneWeight fourBones = {{0.25f, 0.25f, 0.0f, 0.0f}, {1, 1, 0, 0}};
    struct Case
    {
        int bones;
        // Untyped because the layout depends on the bone count: a bare index for one bone, and a
        // weight and index struct for two or four.
        const void* influence;
        float scale;  // of bones[1], translation included
    };
    const Case cases[] = {{1, &oneBone, 1.0f}, {2, &halfAndHalf, 0.5f}, {2, &firstOnly, 1.0f}, {4, &fourBones, 0.5f}};
    for (const Case& c : cases)
    {
        for (int channels = 0; channels < 3; ++channels)
        {
            SCOPED_TRACE(testing::Message() << c.bones << " bones, channels " << channels << ", scale " << c.scale);
            const int size = SkinVertexSize(channels);
            ExactDestination destination(static_cast<size_t>(size));
            // The table holds three layouts for each bone count, so 1, 2 and 4 bones select rows
            // 0, 1 and 2. Four bones with a tangent is entry 2 × 3 + 2 = 8.
            const int row = c.bones == 1 ? 0 : c.bones == 2 ? 1 : 2;
            // The end pointer lies one vertex after the start. Since the size depends on the
            // layout, the same ten floats serve as a vertex of each layout.
            kernels.skin[row * 3 + channels](bones, vertex, reinterpret_cast<const uint8_t*>(vertex) + size,
                                             c.influence, destination.Data());
            EXPECT_EQ(3.0f * c.scale, destination.Float(0));
            EXPECT_EQ(15.0f * c.scale, destination.Float(8));
            if (channels >= kSkinPositionNormal)
            {
                // The y of the normal, at byte 12 + 4. It shrinks with the weights like the
                // position does, as nothing normalises it afterwards.
                EXPECT_EQ(3.0f * c.scale, destination.Float(16));
            }
            if (channels == kSkinPositionNormalTangent)
            {
                EXPECT_EQ(2.0f * c.scale, destination.Float(24));
                // Unlike the xyz part, w is not blended: it stays -1 even when the weights add up
                // to 0.5.
                EXPECT_EQ(-1.0f, destination.Float(36));
            }
        }
    }
}

TEST(VectorKernelEntryPoints, UseTheWidestImplementation)
{
    // This relies on the list being ordered with the widest implementation first. The function
    // pointers themselves are compared, so a kernel with equal results from another variant would
    // not pass.
    const VectorKernelVariant& widest = GetVectorKernelVariants()[0];
    EXPECT_EQ(widest.strided[7], TransformVerticesStridedTable[7]);
    EXPECT_EQ(widest.skin[8], GetSkinVerticesFunction(4, kSkinPositionNormalTangent));
    EXPECT_EQ(widest.sprite[2], TransformSpriteVertices[2]);
    // The index agrees with six copy sizes per layout, 0 to 20 bytes: 1 × 6 + 8 / 4 = 8.
    EXPECT_EQ(8, TransformVerticesStridedIndex(kStridedPositionNormal, 8));
    // Position 12, normal 12, copied bytes 20 and tangent 16 add up to 60.
    EXPECT_EQ(60, TransformVerticesStridedDestinationStride(kStridedPositionNormalTangent, 20));
}

// The begin and end iterators come from two separate calls, so both calls must refer to the same
// container.
INSTANTIATE_TEST_SUITE_P(EachImplementation, VectorKernels,
                         testing::ValuesIn(GetVectorKernelVariants().begin(), GetVectorKernelVariants().end()),
                         [](const testing::TestParamInfo<VectorKernelVariant>& info) {
                             // The name becomes part of the test name, so GoogleTest requires it
                             // to be unique among the variants and made only of letters, digits
                             // and underscores.
                             return std::string(info.param.name);
                         });
}  // namespace
