// The batching vertex writers: the kernel and portable paths of mesh vertex
// transformation giving the same bytes, the inverse-transpose normals, the
// tangent handedness, extra attributes copied whole whatever their size,
// and the sprite writer's forms.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Math/Simd/BatchVertexTransform.h"

namespace
{
// Meshes and sprites are pushed through the batching writers into byte buffers, which are then
// read back at hand-computed offsets. Mesh tests build interleaved source vertices and run them
// through the dispatching writer, and in one test through the portable one as well, comparing raw
// bytes. The main matrix maps (x, y, z) to (5 − y, 2x − 3, z + 1), so its unequal axis lengths
// expose any unwanted normalisation. Buffers that carry spare bytes filled with 0xCD reveal writes
// past the last vertex.
Matrix4x4f MakeTransform()
{
    Matrix4x4f m;
    m.SetIdentity();
    // A rotation of 90 degrees about z, scale (2, 1, 1), then a translation.
    m.Get(0, 0) = 0;
    m.Get(1, 0) = 2;
    m.Get(0, 1) = -1;
    m.Get(1, 1) = 0;
    m.Get(0, 3) = 5;
    m.Get(1, 3) = -3;
    m.Get(2, 3) = 1;
    return m;
}

// Interleaved vertices: position, normal, `extraBytes` of counting bytes, tangent.
struct Source
{
    // Bytes from one vertex to the next: 40 plus the extra bytes, with no padding, so 22 extra
    // bytes give 62 and leave later floats unaligned.
    int stride;
    std::vector<uint8_t> bytes;
};

// Fills every vertex with different positions, while the extra bytes start at 1 for vertex 0, 32
// for vertex 1 and so on, so a copy taken from a neighbouring vertex is detected. The tangent w
// alternates, -1 on even and 1 on odd vertices, which catches a writer that uses one handedness
// for the whole mesh.
Source MakeSource(int count, int extraBytes)
{
    Source source{12 + 12 + extraBytes + 16, {}};
    source.bytes.resize(static_cast<size_t>(count * source.stride));
    for (int i = 0; i < count; ++i)
    {
        uint8_t* v = source.bytes.data() + i * source.stride;
        const float position[3] = {1.0f + i, 2.0f - i, 0.5f * i};
        const float normal[3] = {0.0f, 1.0f, 0.0f};
        const float tangent[4] = {1.0f, 0.0f, 0.0f, i % 2 == 0 ? -1.0f : 1.0f};
        std::memcpy(v, position, 12);
        std::memcpy(v + 12, normal, 12);
        for (int b = 0; b < extraBytes; ++b)
            v[24 + b] = static_cast<uint8_t>(i * 31 + b + 1);
        std::memcpy(v + 24 + extraBytes, tangent, 16);
    }
    return source;
}

// Writes with the source's own layout and stride, so an offset in the source is also the offset in
// the result. The extra bytes are handed over as a separate stream that happens to start at byte
// 24 of the same buffer. The 16 bytes added at the end keep the value 0xCD unless a writer
// overruns.
std::vector<uint8_t> Transform(bool portable, const Source& source, int count, int extraBytes, uint32_t flags = 0)
{
    std::vector<uint8_t> out(static_cast<size_t>(count * source.stride) + 16, 0xCD);
    const auto run = portable ? &TransformVerticesPortable : &TransformVertices;
    run(out.data(), MakeTransform(), count, source.bytes.data(), 12, 24 + extraBytes, source.stride,
        source.bytes.data() + 24, extraBytes, source.stride, flags);
    return out;
}

// Copies the bytes out instead of casting the pointer, because with 22 extra bytes a vertex can
// start at an address that is not a multiple of 4.
Vector3f Float3At(const std::vector<uint8_t>& bytes, size_t offset)
{
    Vector3f v;
    std::memcpy(&v, bytes.data() + offset, sizeof(v));
    return v;
}

float FloatAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    float f;
    std::memcpy(&f, bytes.data() + offset, sizeof(f));
    return f;
}

TEST(TransformVertices, KernelAndPortablePathsWriteTheSameBytesForEveryExtraSize)
{
    // 20 bytes (colour and two UV sets) take a kernel; 28 (a third UV set)
    // and 22 (not whole words) take the portable path and copy every byte.
    constexpr int kCount = 7;
    for (int extraBytes : {0, 4, 12, 20, 22, 28})
    {
        const Source source = MakeSource(kCount, extraBytes);
        const std::vector<uint8_t> chosen = Transform(false, source, kCount, extraBytes);
        const std::vector<uint8_t> portable = Transform(true, source, kCount, extraBytes);
        ASSERT_EQ(portable.size(), chosen.size());
        // The comparison covers the 16 spare bytes too, and being bytewise it also tells 0 from
        // -0, which a float comparison would not.
        for (size_t i = 0; i < portable.size(); ++i)
            ASSERT_EQ(portable[i], chosen[i]) << "extra " << extraBytes << " byte " << i;
        for (int v = 0; v < kCount; ++v)
        {
            const size_t at = static_cast<size_t>(v * source.stride);
            EXPECT_EQ(
                0, std::memcmp(chosen.data() + at + 24, source.bytes.data() + at + 24, static_cast<size_t>(extraBytes)))
                << "extra " << extraBytes << " vertex " << v;
            // The tangent begins after the extra bytes and its w is 12 bytes further on. It must
            // arrive with the source's sign, as a matrix product has no meaning for it.
            EXPECT_EQ(v % 2 == 0 ? -1.0f : 1.0f, FloatAt(chosen, at + 24 + extraBytes + 12))
                << "tangent w, extra " << extraBytes;
        }
        // Nothing past the last vertex.
        EXPECT_EQ(0xCD, chosen[static_cast<size_t>(kCount * source.stride)]) << extraBytes;
        // Vertex 0 lies at (1, 2, 0), so x is 5 − 2 = 3 and y is −3 + 2 × 1 = −1.
        const Vector3f first = Float3At(chosen, 0);
        EXPECT_FLOAT_EQ(5.0f - 2.0f, first.x) << extraBytes;
        EXPECT_FLOAT_EQ(-3.0f + 2.0f, first.y) << extraBytes;
    }
}

TEST(TransformVertices, TheInverseTransposeScalesNormalsByTheInverseScaleWithoutRenormalising)
{
    Matrix4x4f scale;
    scale.SetIdentity();
    scale.Get(0, 0) = 2.0f;
    const float vertex[6] = {1, 1, 1, 1, 0, 0};
    struct Case
    {
        uint32_t flags;
        Vector3f normal;
    };
    // The same normal (1, 0, 0) under an x scale of 2: the inverse transpose gives 1 / 2 = 0.5,
    // the plain matrix gives 2. The position is (2, 1, 1) either way, so the flag must affect the
    // normal only.
    for (const Case& c : {Case{kTransformVerticesInverseTranspose, Vector3f(0.5f, 0, 0)}, Case{0, Vector3f(2, 0, 0)}})
    {
        std::vector<uint8_t> out(24);
        // An offset of -1 says the vertex has no tangent, and a null extra pointer goes with an
        // extra size of 0.
        TransformVertices(out.data(), scale, 1, reinterpret_cast<const uint8_t*>(vertex), 12, -1, 24, nullptr, 0, 24,
                          c.flags);
        EXPECT_EQ(Vector3f(2, 1, 1), Float3At(out, 0)) << c.flags;
        EXPECT_EQ(c.normal, Float3At(out, 12)) << c.flags;
    }
}

TEST(TransformVertices, ATangentWithoutANormalTakesThePortablePath)
{
    const float vertex[7] = {1, 0, 0, 0, 1, 0, 0.25f};
    std::vector<uint8_t> out(28);
    // The normal offset is -1 here, so the tangent follows the position directly at byte 12.
    TransformVertices(out.data(), MakeTransform(), 1, reinterpret_cast<const uint8_t*>(vertex), -1, 12, 28, nullptr, 0,
                      28, 0);
    EXPECT_EQ(Vector3f(5, -1, 1), Float3At(out, 0));
    EXPECT_EQ(Vector3f(-1, 0, 0), Float3At(out, 12));
    // A w of 0.25 is neither 1 nor -1, so this fails if the writer reduces handedness to a sign.
    EXPECT_EQ(0.25f, FloatAt(out, 24));
}

TEST(WriteSpriteVertices, WritesEachFormWithTheColourAndTheMatrixAxes)
{
    const float sprite[10] = {1, 2, 0, 0.25f, 0.75f, -1, 0, 0, 1, 0};
    const uint32_t color = 0x80402010u;
    const Matrix4x4f m = MakeTransform();
    struct Case
    {
        bool withNormal;
        bool withTangent;
        int stride;
        int colorOffset;
        int tangentOffset;
    };
    const Case cases[] = {
        {false, false, 24, 12, -1}, {true, false, 36, 24, -1}, {true, true, 52, 24, 36}, {false, true, 40, 12, 24}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "normal " << c.withNormal << " tangent " << c.withTangent);
        // The stride is the sum of the parts: 12 for position, 4 for colour and 8 for the UV pair
        // make 24, a normal adds 12 and a tangent 16.
        ASSERT_EQ(c.stride, SpriteVertexStride(c.withNormal, c.withTangent));
        std::vector<uint8_t> out(static_cast<size_t>(2 * c.stride) + 4, 0xCD);
        // The 40 is the source size in bytes, not a vertex count: two vertices of five floats,
        // position then UV.
        WriteSpriteVertices(out.data(), m, 40, reinterpret_cast<const uint8_t*>(sprite), color, c.withNormal,
                            c.withTangent);
        for (int v = 0; v < 2; ++v)
        {
            const size_t at = static_cast<size_t>(v * c.stride);
            const Vector3f position = Float3At(out, at);
            EXPECT_FLOAT_EQ(m.MultiplyPoint3(Vector3f(sprite[v * 5], sprite[v * 5 + 1], 0)).x, position.x);
            EXPECT_FLOAT_EQ(m.MultiplyPoint3(Vector3f(sprite[v * 5], sprite[v * 5 + 1], 0)).y, position.y);
            uint32_t written;
            std::memcpy(&written, out.data() + at + static_cast<size_t>(c.colorOffset), 4);
            EXPECT_EQ(color, written);
            EXPECT_EQ(sprite[v * 5 + 3], FloatAt(out, at + static_cast<size_t>(c.colorOffset) + 4));
            EXPECT_EQ(sprite[v * 5 + 4], FloatAt(out, at + static_cast<size_t>(c.colorOffset) + 8));
            if (c.withNormal)
            {
                // Sprites carry no normal of their own; this is the matrix's z axis negated.
                EXPECT_EQ(Vector3f(0, 0, -1), Float3At(out, at + 12));
            }
            if (c.tangentOffset >= 0)
            {
                // The tangent is the matrix's x axis with its length of 2 kept, followed by a w of
                // -1.
                EXPECT_EQ(Vector3f(0, 2, 0), Float3At(out, at + static_cast<size_t>(c.tangentOffset)));
                EXPECT_EQ(-1.0f, FloatAt(out, at + static_cast<size_t>(c.tangentOffset) + 12));
            }
        }
        EXPECT_EQ(0xCD, out[static_cast<size_t>(2 * c.stride)]);
    }
}
}  // namespace
