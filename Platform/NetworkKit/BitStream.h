// BitStream: the networking kit's stream of bits. Values go in one after the
// other with no alignment and come out in the same order; inside a byte the
// first bit is the most significant one. Reading checks what is left, so a
// stream from the network that ends early fails the read and changes nothing.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace RakNet
{
class BitStream
{
public:
    BitStream() = default;
    // A stream to read: a copy of the bytes, every bit of them unread.
    BitStream(const unsigned char* data, uint32_t lengthInBytes);

    // Empties the stream and puts the read cursor back to its start.
    void Reset();

    // Appends the first numberOfBitsToWrite bits of input, byte by byte, each
    // byte from its most significant bit. Of a last partial byte the low
    // (right-aligned) bits are taken, else the high ones. input must not
    // point into this stream.
    void WriteBits(const unsigned char* input, uint32_t numberOfBitsToWrite, bool rightAlignedBits = true)
    {
        // Fields of up to a word, the common case, go in as one value.
        if (numberOfBitsToWrite - 1 < kWordBits && input != nullptr)
            AppendBits(GatherBits(input, numberOfBitsToWrite, rightAlignedBits), numberOfBitsToWrite);
        else
            WriteManyBits(input, numberOfBitsToWrite, rightAlignedBits);
    }
    // The reverse of WriteBits: fills ceil(n / 8) bytes of output, the bits of
    // a last partial byte in its low bits (right-aligned) or its high ones,
    // the rest of that byte zero. False, with the cursor and output left as
    // they were, when fewer bits remain unread.
    bool ReadBits(unsigned char* output, uint32_t numberOfBitsToRead, bool alignBitsToRight = true);
    void Write0()
    {
        // The bit past the written ones is zero already.
        if (HasBufferFor(1))
            ++m_BitsUsed;
    }
    void Write1() { AppendBits(1, 1); }
    // Appends the low count bits (1..32) of bits, the most significant first.
    void WriteLowBits(uint32_t bits, uint32_t count) { AppendBits(bits, count); }

    // A whole integer or float in network byte order (big-endian), as every
    // multi-byte value of the engine's messages goes.
    template <typename T>
    void WriteBigEndian(T value)
    {
        unsigned char bytes[sizeof(T)];
        ToBigEndian(value, bytes);
        WriteBits(bytes, sizeof(T) * kBitsPerByte, true);
    }
    // False, with value and the cursor left as they were, when fewer bits
    // than the value's remain unread.
    template <typename T>
    bool ReadBigEndian(T& value)
    {
        unsigned char bytes[sizeof(T)];
        if (!ReadBits(bytes, sizeof(T) * kBitsPerByte, true))
            return false;
        value = FromBigEndian<T>(bytes);
        return true;
    }
    // Copies every unread bit of source to the end of this stream and moves
    // source's cursor to its end.
    void WriteUnreadBitsOf(BitStream& source);

    // output[i] = input[length - 1 - i]; input and output may be one buffer.
    static void ReverseBytes(const unsigned char* input, unsigned char* output, uint32_t length);

    // The read cursor, in bits from the start.
    uint32_t GetReadOffset() const { return m_ReadOffset; }
    // Moves the cursor; a position past the written bits becomes the end.
    void SetReadOffset(uint32_t offset) { m_ReadOffset = offset < m_BitsUsed ? offset : m_BitsUsed; }
    void ResetReadPointer() { m_ReadOffset = 0; }

    uint32_t GetNumberOfBitsUsed() const { return m_BitsUsed; }
    uint32_t GetNumberOfBytesUsed() const { return (m_BitsUsed + 7) / 8; }
    uint32_t GetNumberOfUnreadBits() const { return m_BitsUsed - m_ReadOffset; }
    // The written bytes; the unused low bits of a last partial byte are zero.
    const unsigned char* GetData() const { return m_Data.data(); }

private:
    static constexpr uint32_t kWordBits = 32;
    static constexpr uint32_t kBitsPerByte = 8;
    // An append stores the 8 bytes from the one holding the write position,
    // so the buffer keeps that many past it.
    static constexpr size_t kStoreBytes = 8;

    template <typename T>
    using UnsignedOfSize = std::conditional_t<
        sizeof(T) == 1, uint8_t,
        std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    template <typename T>
    static void ToBigEndian(T value, unsigned char* bytes)
    {
        static_assert(std::is_arithmetic_v<T> && sizeof(T) <= 8, "a whole integer or float");
        auto bits = std::bit_cast<UnsignedOfSize<T>>(value);
        for (size_t i = sizeof(T); i-- > 0; bits = static_cast<UnsignedOfSize<T>>(bits >> kBitsPerByte))
            bytes[i] = static_cast<unsigned char>(bits);
    }
    template <typename T>
    static T FromBigEndian(const unsigned char* bytes)
    {
        UnsignedOfSize<T> bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits = static_cast<UnsignedOfSize<T>>(static_cast<uint64_t>(bits) << kBitsPerByte | bytes[i]);
        return std::bit_cast<T>(bits);
    }

    // The first count bits (1..32) of input as WriteBits takes them, in the
    // low bits of the result.
    static uint32_t GatherBits(const unsigned char* input, uint32_t count, bool rightAligned)
    {
        uint32_t bits = 0;
        const uint32_t wholeBytes = count / kBitsPerByte;
        for (uint32_t i = 0; i < wholeBytes; ++i)
            bits = bits << kBitsPerByte | input[i];
        const uint32_t partial = count % kBitsPerByte;
        if (partial != 0)
        {
            const unsigned char last = input[wholeBytes];
            const uint32_t taken = rightAligned ? last & ((1u << partial) - 1) : last >> (kBitsPerByte - partial);
            bits = bits << partial | taken;
        }
        return bits;
    }

    // Appends the low count bits (1..32) of bits, the most significant first.
    void AppendBits(uint32_t bits, uint32_t count)
    {
        if (!HasBufferFor(count))
            return;
        // Every bit past the written ones is zero, so the byte holding the
        // write position and the new bits after it go in as one big-endian
        // store (a byte load that the last store forwards, where a wider one
        // overlapping it would wait for it).
        unsigned char* at = m_Data.data() + m_BitsUsed / kBitsPerByte;
        const uint32_t shift = m_BitsUsed % kBitsPerByte;
        const uint64_t added = static_cast<uint64_t>(bits & (UINT32_MAX >> (kWordBits - count)))
                               << (64 - shift - count);
        uint64_t word = static_cast<uint64_t>(at[0]) << 56 | added;
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap64(word);
        std::memcpy(at, &word, sizeof word);
        m_BitsUsed += count;
    }

    // Whether the buffer holds count (1..32) more bits and the store after
    // them, grown if not; false when the bit count cannot hold them.
    bool HasBufferFor(uint32_t count)
    {
        if (count <= UINT32_MAX - m_BitsUsed && m_Data.size() - m_BitsUsed / kBitsPerByte >= kStoreBytes)
            return true;
        return GrowFor(count);
    }

    // WriteBits past a word, or of nothing.
    void WriteManyBits(const unsigned char* input, uint32_t numberOfBitsToWrite, bool rightAlignedBits);
    // False, logged, when count more bits would overflow the bit count.
    bool HasRoomFor(uint32_t count) const;
    // Grows the buffer to hold count more bits and the store after them;
    // false, with nothing changed, when the bit count cannot hold them.
    bool GrowFor(uint32_t count);
    // The next count unread bits (1..8), in the top bits of the result.
    unsigned char TakeHighBits(uint32_t count);

    std::vector<unsigned char> m_Data;
    uint32_t m_BitsUsed = 0;
    uint32_t m_ReadOffset = 0;
};
}  // namespace RakNet
