// The networking kit's bit stream: bit order inside bytes, unaligned writes
// and reads, right alignment of partial bytes, short reads, byte reversal.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Platform/NetworkKit/BitStream.h"
#include "Tests/Platform/NetworkKit/ReferenceBits.h"

namespace
{
// The last byte is copied whole even when only partly used, so comparisons also require its unused
// low bits to be zero.
std::vector<unsigned char> Bytes(const RakNet::BitStream& stream)
{
    return std::vector<unsigned char>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}
}  // namespace

TEST(BitStream, PacksBitsFromTheMostSignificantBitOfEachByte)
{
    RakNet::BitStream stream;
    stream.Write1();
    stream.Write0();
    stream.Write1();
    const unsigned char byte = 0xC3;
    stream.WriteBits(&byte, 8, true);
    EXPECT_EQ(11u, stream.GetNumberOfBitsUsed());
    // The byte count is rounded up: 11 bits occupy two bytes.
    EXPECT_EQ(2u, stream.GetNumberOfBytesUsed());
    // 101 11000011, then zero padding.
    EXPECT_EQ((std::vector<unsigned char>{0xB8, 0x60}), Bytes(stream));
}

TEST(BitStream, TakesTheLowBitsOfAPartialByteWhenRightAligned)
{
    const unsigned char value = 0x05;  // 101 in the low bits
    RakNet::BitStream right;
    // The low three bits 101 are taken and placed at the top of the first byte: 101 00000 is 0xA0.
    // The left-aligned write below takes them from the top of its byte and must give the same
    // stream.
    right.WriteBits(&value, 3, true);
    EXPECT_EQ((std::vector<unsigned char>{0xA0}), Bytes(right));

    const unsigned char high = 0xA0;  // 101 in the high bits
    RakNet::BitStream left;
    left.WriteBits(&high, 3, false);
    EXPECT_EQ((std::vector<unsigned char>{0xA0}), Bytes(left));

    // Starting from 0xFF shows that a partial read sets the whole byte: leftover high bits would
    // give 0xFD instead of 0x05.
    unsigned char out = 0xFF;
    ASSERT_TRUE(right.ReadBits(&out, 3, true));
    EXPECT_EQ(0x05, out);
    unsigned char outHigh = 0xFF;
    ASSERT_TRUE(left.ReadBits(&outHigh, 3, false));
    EXPECT_EQ(0xA0, outHigh);
}

TEST(BitStream, WritesAndReadsEveryWidthAtEveryBitOffset)
{
    const uint32_t value = 0xDEADBEEF;
    // Leads of 0 to 7 bits put the field at each possible position within a byte.
    for (uint32_t lead = 0; lead < 8; ++lead)
    {
        for (uint32_t bits = 1; bits <= 32; ++bits)
        {
            for (const bool rightAligned : {true, false})
            {
                SCOPED_TRACE(testing::Message() << "lead " << lead << " bits " << bits << " right " << rightAligned);
                // The field's bytes, least significant first; a partial last byte is
                // held in its low bits when right-aligned, else in its high bits.
                unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                          static_cast<unsigned char>(value >> 16),
                                          static_cast<unsigned char>(value >> 24)};
                const uint32_t partial = bits % 8;
                // For 11 bits the second byte, 0xBE, holds the 3 bits left over. Left-aligned it
                // becomes 0xC0 (110 at the top), right-aligned 0x06. Clearing the unused bits here
                // lets the same array serve as the expected result of the read.
                if (partial != 0 && !rightAligned)
                    bytes[bits / 8] = static_cast<unsigned char>(bytes[bits / 8] << (8 - partial));
                if (partial != 0 && rightAligned)
                    bytes[bits / 8] &= static_cast<unsigned char>((1u << partial) - 1);

                RakNet::BitStream stream;
                for (uint32_t i = 0; i < lead; ++i)
                    (i % 2 == 0) ? stream.Write1() : stream.Write0();
                stream.WriteBits(bytes, bits, rightAligned);
                // This marker must follow the field directly; a write that was too long or too
                // short would move or overwrite it.
                stream.Write1();
                ASSERT_EQ(lead + bits + 1, stream.GetNumberOfBitsUsed());

                stream.SetReadOffset(lead);
                unsigned char out[4] = {};
                ASSERT_TRUE(stream.ReadBits(out, bits, rightAligned));
                for (uint32_t i = 0; i < (bits + 7) / 8; ++i)
                    EXPECT_EQ(bytes[i], out[i]) << "byte " << i;
                unsigned char tail = 0;
                ASSERT_TRUE(stream.ReadBits(&tail, 1, true));
                EXPECT_EQ(1, tail);
                EXPECT_EQ(0u, stream.GetNumberOfUnreadBits());
            }
        }
    }
}

TEST(BitStream, AppendsOnlyTheLowBitsOfAWordAtEveryOffset)
{
    // Every bit above the count is set, so any that leaked in would show.
    const uint32_t value = 0xFFFF5A5Au;
    for (uint32_t lead = 0; lead < 8; ++lead)
    {
        for (uint32_t bits = 1; bits <= 32; ++bits)
        {
            SCOPED_TRACE(testing::Message() << "lead " << lead << " bits " << bits);
            RakNet::BitStream stream;
            ReferenceBits reference;
            for (uint32_t i = 0; i < lead; ++i)
            {
                (i % 2 == 0) ? stream.Write1() : stream.Write0();
                reference.Bit(i % 2 == 0);
            }
            stream.WriteLowBits(value, bits);
            // The mask is not built for 32 bits, because shifting a 32-bit value by its full width
            // is undefined in C++.
            reference.Field(bits == 32 ? value : value & ((1u << bits) - 1), bits);
            // The 0 right behind the field would show a bit spilled past its end, and the 1 after
            // it that writing goes on at the right place.
            stream.Write0();
            stream.Write1();
            reference.Bit(false);
            reference.Bit(true);
            ASSERT_EQ(reference.Count(), stream.GetNumberOfBitsUsed());
            EXPECT_EQ(reference.Packed(), Bytes(stream));
        }
    }
}

TEST(BitStream, ReadingMoreThanRemainsFailsAndChangesNothing)
{
    const unsigned char data[2] = {0xAB, 0xCD};
    // A stream made from data treats all of it as written, and reading starts at bit 0.
    RakNet::BitStream stream(data, 2);
    EXPECT_EQ(16u, stream.GetNumberOfBitsUsed());
    unsigned char first = 0;
    ASSERT_TRUE(stream.ReadBits(&first, 4, true));
    EXPECT_EQ(0x0A, first);
    EXPECT_EQ(4u, stream.GetReadOffset());
    EXPECT_EQ(12u, stream.GetNumberOfUnreadBits());

    unsigned char out[2] = {0x11, 0x22};
    // Only 12 bits remain, so asking for 13 fails as a whole: neither the cursor nor the output
    // changes, and no partial result is delivered.
    EXPECT_FALSE(stream.ReadBits(out, 13, true));
    EXPECT_EQ(4u, stream.GetReadOffset());
    EXPECT_EQ(0x11, out[0]);
    EXPECT_EQ(0x22, out[1]);

    ASSERT_TRUE(stream.ReadBits(out, 12, true));
    // The remaining bits are 1011 1100 1101. The first eight make 0xBC and the last four,
    // right-aligned, 0x0D.
    EXPECT_EQ(0xBC, out[0]);
    EXPECT_EQ(0x0D, out[1]);
    unsigned char bit = 0x7F;
    EXPECT_FALSE(stream.ReadBits(&bit, 1, true));
    EXPECT_EQ(0x7F, bit);
    EXPECT_TRUE(stream.ReadBits(&bit, 0, true));  // nothing asked, nothing needed
}

TEST(BitStream, KeepsItsReadCursorWithinTheWrittenBitsAndResets)
{
    RakNet::BitStream stream;
    const unsigned char ones[2] = {0xFF, 0xFF};
    stream.WriteBits(ones, 2, true);
    stream.SetReadOffset(40);
    // An offset past the end is pulled back to the number of bits written, here 2, so the count of
    // unread bits cannot wrap below zero.
    EXPECT_EQ(2u, stream.GetReadOffset());
    EXPECT_EQ(0u, stream.GetNumberOfUnreadBits());
    stream.ResetReadPointer();
    EXPECT_EQ(2u, stream.GetNumberOfUnreadBits());

    stream.Reset();
    EXPECT_EQ(0u, stream.GetNumberOfBitsUsed());
    EXPECT_EQ(0u, stream.GetReadOffset());
    // These sixteen ones fill the two bytes that are written again after the reset. The new bits
    // 0, 1 and 10000001 give 01100000 01 and then padding; old ones left behind would show in that
    // padding.
    stream.WriteBits(ones, 16, true);
    stream.Reset();
    stream.Write0();
    stream.Write1();
    const unsigned char byte = 0x81;
    stream.WriteBits(&byte, 8, true);
    // No bit of the old contents is left.
    EXPECT_EQ((std::vector<unsigned char>{0x60, 0x40}), Bytes(stream));
}

TEST(BitStream, ReversesBytesIntoAnotherBufferOrInPlace)
{
    struct Case
    {
        std::vector<unsigned char> input;
        std::vector<unsigned char> reversed;
    };
    // The odd length has a middle byte that must stay where it is, and the empty input must be
    // accepted with a length of 0.
    const Case cases[] = {
        {{}, {}},
        {{1}, {1}},
        {{1, 2}, {2, 1}},
        {{1, 2, 3, 4}, {4, 3, 2, 1}},
        {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> out(c.input.size());
        RakNet::BitStream::ReverseBytes(c.input.data(), out.data(), static_cast<uint32_t>(c.input.size()));
        EXPECT_EQ(c.reversed, out);
        std::vector<unsigned char> inPlace = c.input;
        // Source and destination are the same buffer here, so a plain copy from back to front
        // would overwrite bytes it still has to read.
        RakNet::BitStream::ReverseBytes(inPlace.data(), inPlace.data(), static_cast<uint32_t>(inPlace.size()));
        EXPECT_EQ(c.reversed, inPlace);
    }
}

TEST(BitStream, PacksLikeABitByBitReferenceThroughResetsAndGrowth)
{
    // Writes of every width from none to past two words, at every offset,
    // into one stream reset between rounds: each round is longer than the
    // last, so it runs over the bytes the round before left and past the
    // buffer's end. The same writes go onto a stream made from data.
    std::mt19937 random(72);
    // Sixteen bytes are more than the widest write below takes, which is 80 bits or ten bytes.
    std::vector<unsigned char> source(16);
    RakNet::BitStream stream;
    const unsigned char data[3] = {0xFF, 0x00, 0xA5};
    RakNet::BitStream fromData(data, 3);
    ReferenceBits fromDataReference;
    // The reference gets the same 24 bits first, so both continue from the same position.
    fromDataReference.Bytes(data, 24, true);
    for (int round = 1; round <= 6; ++round)
    {
        SCOPED_TRACE(round);
        stream.Reset();
        // A new reference each round matches the stream that was just reset.
        ReferenceBits reference;
        for (int write = 0; write < round * 40; ++write)
        {
            // A quarter of the writes are single zeros and a quarter single ones, which keep
            // shifting the bit offset; the remaining half are fields of 0 to 80 bits.
            const uint32_t kind = random() % 4;
            if (kind == 0)
            {
                stream.Write0();
                reference.Bit(false);
                continue;
            }
            if (kind == 1)
            {
                stream.Write1();
                reference.Bit(true);
                continue;
            }
            for (unsigned char& byte : source)
                byte = static_cast<unsigned char>(random());
            const uint32_t bits = random() % 81;
            const bool rightAligned = random() % 2 == 0;
            stream.WriteBits(source.data(), bits, rightAligned);
            reference.Bytes(source.data(), bits, rightAligned);
            // The stream made from data is never reset, so it takes only the first round's fields,
            // and its reference follows the same writes.
            if (round == 1)
            {
                fromData.WriteBits(source.data(), bits, rightAligned);
                fromDataReference.Bytes(source.data(), bits, rightAligned);
            }
        }
        ASSERT_EQ(reference.Count(), stream.GetNumberOfBitsUsed());
        EXPECT_EQ(reference.Packed(), Bytes(stream));
    }
    ASSERT_EQ(fromDataReference.Count(), fromData.GetNumberOfBitsUsed());
    EXPECT_EQ(fromDataReference.Packed(), Bytes(fromData));
}

TEST(BitStream, WholeValuesGoInBigEndianAtAnyBitOffset)
{
    RakNet::BitStream stream;
    stream.Write1();
    stream.WriteBigEndian<int32_t>(-2);
    stream.WriteBigEndian<uint16_t>(0x1234);
    stream.WriteBigEndian<float>(1.0f);
    stream.WriteBigEndian<uint64_t>(0x0102030405060708ull);
    EXPECT_EQ(1u + 32 + 16 + 32 + 64, stream.GetNumberOfBitsUsed());
    // 1, then 0xFFFFFFFE from the second bit on.
    EXPECT_EQ(0xFF, stream.GetData()[0]);
    EXPECT_EQ(0xFF, stream.GetData()[3]);
    // The leading bit moves everything by one: the last bit of -2, its only 0, lands at stream bit
    // 32, the top bit of byte 4.
    EXPECT_EQ(0x00, stream.GetData()[4] & 0x80);

    unsigned char bit = 0;
    ASSERT_TRUE(stream.ReadBits(&bit, 1));
    int32_t i = 0;
    uint16_t s = 0;
    float f = 0;
    uint64_t l = 0;
    // The stream stores neither types nor lengths, so the values must be read in the order and
    // with the types they were written.
    ASSERT_TRUE(stream.ReadBigEndian(i));
    ASSERT_TRUE(stream.ReadBigEndian(s));
    ASSERT_TRUE(stream.ReadBigEndian(f));
    ASSERT_TRUE(stream.ReadBigEndian(l));
    EXPECT_EQ(-2, i);
    EXPECT_EQ(0x1234, s);
    // Exact comparison is right because the float's bit pattern travels unchanged.
    EXPECT_EQ(1.0f, f);
    EXPECT_EQ(0x0102030405060708ull, l);
    EXPECT_FALSE(stream.ReadBigEndian(s)) << "nothing is left";
}

TEST(BitStream, UnreadBitsCopyOverFromAnyCursor)
{
    // The skips place the source cursor at the start, inside the first byte, on a byte boundary
    // and inside the second byte.
    for (uint32_t skipped : {0u, 3u, 8u, 13u})
    {
        SCOPED_TRACE(skipped);
        RakNet::BitStream source;
        for (uint32_t i = 0; i < 9; ++i)
            source.WriteLowBits(0xA5C3u + i, 16);
        unsigned char discard[4] = {};
        ASSERT_TRUE(source.ReadBits(discard, skipped));
        RakNet::BitStream copy;
        // One bit ahead of the copied ones puts the destination at a bit offset different from the
        // source's in all four cases.
        copy.Write1();
        copy.WriteUnreadBitsOf(source);
        // Copying consumes the source, leaving its cursor at the end; it is therefore set back to
        // skipped before the comparison.
        EXPECT_EQ(0u, source.GetNumberOfUnreadBits());
        // Nine words of 16 bits make 144; with 13 skipped the copy holds 1 + 131 = 132 bits.
        ASSERT_EQ(1 + 9 * 16 - skipped, copy.GetNumberOfBitsUsed());
        source.SetReadOffset(skipped);
        unsigned char bit = 0;
        copy.ReadBits(&bit, 1);
        for (uint32_t at = skipped; at < 9 * 16; ++at)
        {
            unsigned char expected = 0, got = 0;
            source.ReadBits(&expected, 1);
            copy.ReadBits(&got, 1);
            ASSERT_EQ(expected, got) << "bit " << at;
        }
    }
}
