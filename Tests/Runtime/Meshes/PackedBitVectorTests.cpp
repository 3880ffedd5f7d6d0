// Bit packing of floats, integers and quaternions, and the refusal of
// stored vectors whose counts their data cannot hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Runtime/Meshes/PackedBitVector.h"

namespace
{
// Checks the packing of small arrays against exact bit sizes and bytes as well as decoded values,
// so a change to the stored form shows even where packing and unpacking still agree with each
// other. The float tests with one value per chunk decode through a shared helper; strided floats,
// integers and quaternions call their own unpacking methods. The last tests fill the count, bit
// size and data by hand, bypassing the packer, to reach states that packing would not produce.
std::vector<float> UnpackAll(const PackedBitVector& vector)
{
    std::vector<float> values(vector.numItems);
    // A chunk count of -1 takes all chunks from the start item on. The call is given no buffer
    // length, so the buffer must already hold numItems floats.
    EXPECT_TRUE(vector.UnpackFloats(values.data(), 1, sizeof(float), 0, -1));
    return values;
}
}  // namespace

TEST(PackedBitVector, EqualFloatsTakeNoBitsAndDecodeAsTheStart)
{
    const float values[] = {2.5f, 2.5f, 2.5f};
    PackedBitVector vector;
    vector.PackFloats(values, 1, sizeof(float), 3, 16, false);
    // The range is zero, so the start value alone carries all three items, and decoding has to
    // succeed with no data at all.
    EXPECT_EQ(0, vector.bitSize);
    EXPECT_TRUE(vector.data.empty());
    EXPECT_EQ(std::vector<float>(3, 2.5f), UnpackAll(vector));
}

TEST(PackedBitVector, SixteenBitsKeepTheEndsOfTheRangeExactly)
{
    const float values[] = {0.0f, 1.0f};
    PackedBitVector vector;
    vector.PackFloats(values, 1, sizeof(float), 2, 16, false);
    // Two items of 16 bits fill four bytes: the minimum is stored as 0 and the maximum as 65535.
    // The size is asserted first because the next lines index the bytes.
    ASSERT_EQ(4u, vector.data.size());
    EXPECT_EQ(0, vector.data[0] | vector.data[1]);
    EXPECT_EQ(0xFF, vector.data[2]);
    EXPECT_EQ(0xFF, vector.data[3]);
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f}), UnpackAll(vector));
}

TEST(PackedBitVector, AdjustedBitSizeGrowsWithTheRange)
{
    const float values[] = {0.0f, 3.0f};
    PackedBitVector vector;
    vector.PackFloats(values, 1, sizeof(float), 2, 16, true);
    // The range of 3 adds two bits to the 16 asked for.
    EXPECT_EQ(18, vector.bitSize);
}

TEST(PackedBitVector, ThirtyTwoBitFloatsRoundTripWithoutOverflow)
{
    const float values[] = {-1.0f, 0.25f, 1.0f};
    PackedBitVector vector;
    vector.PackFloats(values, 1, sizeof(float), 3, 32, false);
    EXPECT_EQ(32, vector.bitSize);
    EXPECT_EQ(12u, vector.data.size());
    const std::vector<float> decoded = UnpackAll(vector);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(values[i], decoded[i], 1e-6f);
    // The last item is the maximum and must be stored as 0xFFFFFFFF. As a float, 2^32 - 1 rounds
    // up to 2^32, which no longer fits an unsigned 32-bit integer, so scaling in floats could
    // spoil this value.
    EXPECT_EQ(0xFF, vector.data[8] & vector.data[9] & vector.data[10] & vector.data[11]);
}

TEST(PackedBitVector, StridedChunksPackAndUnpackInPlace)
{
    struct Vertex
    {
        float position[3];
        float pad;
    };
    // The padding of 99 must stay out of the range. Over 0 to 5, 20 bits give steps of about
    // 0.000005, within the tolerance below; a range up to 99 would give steps of about 0.00009.
    const Vertex vertices[] = {{{0, 1, 2}, 99}, {{3, 4, 5}, 99}};
    PackedBitVector vector;
    vector.PackFloats(vertices[0].position, 3, sizeof(Vertex), 2, 20, false);
    EXPECT_EQ(6u, vector.numItems);
    Vertex out[2] = {{{0, 0, 0}, -1}, {{0, 0, 0}, -1}};
    ASSERT_TRUE(vector.UnpackFloats(out[0].position, 3, sizeof(Vertex), 0, -1));
    for (int v = 0; v < 2; ++v)
    {
        // The -1 set beforehand shows that unpacking skips the bytes between chunks.
        EXPECT_EQ(-1.0f, out[v].pad);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(vertices[v].position[c], out[v].position[c], 1e-5f);
    }
    // From the fourth item on, one chunk.
    float tail[3] = {};
    ASSERT_TRUE(vector.UnpackFloats(tail, 3, 12, 3, 1));
    EXPECT_NEAR(3.0f, tail[0], 1e-5f);
    // Three items from item 4 would end at 7, past the 6 stored.
    EXPECT_FALSE(vector.UnpackFloats(tail, 3, 12, 4, 1));
}

TEST(PackedBitVector, IntsPackIntoTheirBitLength)
{
    const uint32_t values[] = {0, 5, 2};
    PackedBitVector vector;
    vector.PackInts(values, 3);
    EXPECT_EQ(3, vector.bitSize);
    ASSERT_EQ(2u, vector.data.size());
    // The largest value, 5, needs three bits, and items are laid down from the lowest bit: 0, then
    // 5 << 3 = 0x28, then 2 << 6 = 0x80, together 0xA8. The third item's top bit falls in the
    // second byte.
    EXPECT_EQ(0xA8, vector.data[0]);
    EXPECT_EQ(0x00, vector.data[1]);
    uint32_t out[3] = {};
    ASSERT_TRUE(vector.UnpackInts(out));
    EXPECT_EQ(5u, out[1]);
    EXPECT_EQ(2u, out[2]);

    const uint16_t shorts[] = {65535, 1};
    // Packing again into the same vector must replace its earlier count, bit size and data.
    vector.PackInts16(shorts, 2);
    EXPECT_EQ(16, vector.bitSize);
    uint16_t shortOut[2] = {};
    ASSERT_TRUE(vector.UnpackInts16(shortOut));
    EXPECT_EQ(65535, shortOut[0]);
    EXPECT_EQ(1, shortOut[1]);
}

TEST(PackedBitVector, QuaternionWithWLargest)
{
    for (float w : {1.0f, -1.0f})
    {
        SCOPED_TRACE(w);
        const Quaternionf q(0, 0, 0, w);
        PackedBitVector vector;
        vector.PackQuaternions(&q, 1);
        ASSERT_EQ(4u, vector.data.size());
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(vector.data[static_cast<size_t>(i)]) << (8 * i);
        // The low two bits name the dropped component, 3 for w, and the third bit holds its sign:
        // 3 for a positive w, 3 + 4 = 7 for a negative one. Then x takes 9 bits, and y and z take
        // 10 each.
        EXPECT_EQ(w > 0 ? 3u : 7u, bits & 7);
        EXPECT_EQ(255u, (bits >> 3) & 0x1FF);
        EXPECT_EQ(511u, (bits >> 12) & 0x3FF);
        EXPECT_EQ(511u, (bits >> 22) & 0x3FF);
        Quaternionf out;
        ASSERT_TRUE(vector.UnpackQuaternions(&out));
        // Zero lies between two steps, so it does not come back exactly: 255 / 511 * 2 - 1 is
        // about -0.002, and 511 / 1023 * 2 - 1 about -0.001.
        EXPECT_NEAR(-0.002f, out.x, 0.0005f);
        EXPECT_NEAR(-0.001f, out.y, 0.0005f);
        EXPECT_NEAR(-0.001f, out.z, 0.0005f);
        EXPECT_NEAR(w, out.w, 1e-4f);
    }
}

TEST(PackedBitVector, TiesGoToTheEarlierComponent)
{
    const float half = std::sqrt(0.5f);
    const Quaternionf q(half, half, 0, 0);
    PackedBitVector vector;
    vector.PackQuaternions(&q, 1);
    // Index 0 with a clear sign bit: x is dropped, though y is just as large.
    EXPECT_EQ(0, vector.data[0] & 7);
}

TEST(PackedBitVector, DamagedQuaternionStaysANumber)
{
    PackedBitVector vector;
    vector.numItems = 1;
    // Flags 3 (w dropped), then x, y, z all at their largest.
    vector.data.resize_initialized(4, 0xFF);
    vector.data[0] = 0xFB;
    Quaternionf out;
    ASSERT_TRUE(vector.UnpackQuaternions(&out));
    // With x, y and z all 1, the square left for w is 1 - 3 = -2, whose root would be NaN; w has
    // to come out as 0 instead.
    EXPECT_FALSE(std::isnan(out.w));
    EXPECT_EQ(0.0f, out.w);
}

TEST(PackedBitVector, StoredCountsTheDataCannotHoldAreRefused)
{
    struct Case
    {
        const char* name;
        uint32_t numItems;
        uint8_t bitSize;
        size_t bytes;
    };
    // Each case isolates one check. 33 bits would fit in the 8 bytes, so only the bit size is
    // wrong; three 8-bit items need 3 bytes, not 2; and 0x80000000 * 16 is 2^35, which wraps to 0
    // in 32 bits and would seem to fit.
    const Case cases[] = {
        {"bit size above 32", 1, 33, 8},
        {"data one byte short", 3, 8, 2},
        {"count overflowing 32 bits of bits", 0x80000000u, 16, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PackedBitVector vector;
        vector.numItems = c.numItems;
        vector.bitSize = c.bitSize;
        vector.data.resize_initialized(c.bytes, 0);
        EXPECT_FALSE(vector.HasValidData());
        std::vector<uint32_t> ints(4);
        // UnpackInts writes numItems values with no limit from the caller, so the huge count is
        // kept away from this four-item buffer.
        if (c.numItems <= ints.size())
        {
            EXPECT_FALSE(vector.UnpackInts(ints.data()));
        }
        float floats[4] = {};
        // One chunk is asked for, yet the whole stored count must fit: a single 8-bit item would
        // lie within the two bytes of the second case.
        EXPECT_FALSE(vector.UnpackFloats(floats, 1, 4, 0, 1));
    }
    PackedBitVector quaternions;
    quaternions.numItems = 2;
    // Two quaternions of 32 bits need 8 bytes.
    quaternions.data.resize_initialized(7, 0);
    Quaternionf out[2];
    EXPECT_FALSE(quaternions.UnpackQuaternions(out));
}
