// BitStream: the networking kit's stream of bits. Values go in one after the
// other with no alignment and come out in the same order; inside a byte the
// first bit is the most significant one. Reading checks what is left, so a
// stream from the network that ends early fails the read and changes nothing.
#pragma once

#include <cstdint>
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
    void WriteBits(const unsigned char* input, uint32_t numberOfBitsToWrite, bool rightAlignedBits = true);
    // The reverse of WriteBits: fills ceil(n / 8) bytes of output, the bits of
    // a last partial byte in its low bits (right-aligned) or its high ones,
    // the rest of that byte zero. False, with the cursor and output left as
    // they were, when fewer bits remain unread.
    bool ReadBits(unsigned char* output, uint32_t numberOfBitsToRead, bool alignBitsToRight = true);
    void Write0();
    void Write1();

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
    // False, logged, when count more bits would overflow the bit count.
    bool HasRoomFor(uint32_t count) const;
    // Grows the buffer to hold count more bits.
    void ReserveBits(uint32_t count);
    // The top count bits of byte (1..8), appended after the last written bit;
    // the buffer already holds them.
    void AppendHighBits(unsigned char byte, uint32_t count);
    // The next count unread bits (1..8), in the top bits of the result.
    unsigned char TakeHighBits(uint32_t count);

    std::vector<unsigned char> m_Data;
    uint32_t m_BitsUsed = 0;
    uint32_t m_ReadOffset = 0;
};
}  // namespace RakNet
