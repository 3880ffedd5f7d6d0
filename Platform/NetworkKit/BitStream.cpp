// The networking kit's bit stream: bits packed from the most significant bit
// of each byte down, the buffer grown as bits are appended.
#include "Platform/NetworkKit/BitStream.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/LogMessage.h"

namespace RakNet
{
namespace
{
// The bit count is 32 bits wide, so a stream holds at most this many whole bytes.
constexpr uint32_t kMaxStreamBytes = UINT32_MAX / 8;
constexpr uint32_t kBitsPerByte = 8;

unsigned char HighBitsMask(uint32_t count) { return static_cast<unsigned char>(0xFF00u >> count); }
}  // namespace

BitStream::BitStream(const unsigned char* data, uint32_t lengthInBytes)
{
    if (lengthInBytes > kMaxStreamBytes)
    {
        LogError("BitStream: the data is longer than a stream can count in bits; only its start is kept");
        lengthInBytes = kMaxStreamBytes;
    }
    if (data == nullptr)
        lengthInBytes = 0;
    m_Data.assign(data, data + lengthInBytes);
    m_BitsUsed = lengthInBytes * kBitsPerByte;
}

void BitStream::Reset()
{
    // The buffer is kept for the next pass: every byte is assigned before it is added to.
    m_BitsUsed = 0;
    m_ReadOffset = 0;
}

bool BitStream::HasRoomFor(uint32_t count) const
{
    if (count <= UINT32_MAX - m_BitsUsed)
        return true;
    LogError("BitStream: a write would take the stream past the bits it can count; nothing written");
    return false;
}

void BitStream::ReserveBits(uint32_t count)
{
    const size_t bytesNeeded = (static_cast<size_t>(m_BitsUsed) + count + kBitsPerByte - 1) / kBitsPerByte;
    if (m_Data.size() < bytesNeeded)
        m_Data.resize(std::max(bytesNeeded, m_Data.size() * 2));
}

void BitStream::AppendHighBits(unsigned char byte, uint32_t count)
{
    byte &= HighBitsMask(count);
    const uint32_t index = m_BitsUsed / kBitsPerByte;
    const uint32_t shift = m_BitsUsed % kBitsPerByte;
    if (shift == 0)
    {
        m_Data[index] = byte;
    }
    else
    {
        // The free low bits of a partial last byte are always zero: the byte
        // was assigned when the write position reached it.
        m_Data[index] |= static_cast<unsigned char>(byte >> shift);
        if (shift + count > kBitsPerByte)
            m_Data[index + 1] = static_cast<unsigned char>(byte << (kBitsPerByte - shift));
    }
    m_BitsUsed += count;
}

unsigned char BitStream::TakeHighBits(uint32_t count)
{
    const uint32_t index = m_ReadOffset / kBitsPerByte;
    const uint32_t shift = m_ReadOffset % kBitsPerByte;
    unsigned int bits = static_cast<unsigned int>(m_Data[index]) << shift;
    if (shift + count > kBitsPerByte)
        bits |= m_Data[index + 1] >> (kBitsPerByte - shift);
    m_ReadOffset += count;
    return static_cast<unsigned char>(bits) & HighBitsMask(count);
}

void BitStream::WriteBits(const unsigned char* input, uint32_t numberOfBitsToWrite, bool rightAlignedBits)
{
    if (numberOfBitsToWrite == 0 || input == nullptr)
        return;
    if (!HasRoomFor(numberOfBitsToWrite))
        return;
    ReserveBits(numberOfBitsToWrite);
    if (m_BitsUsed % kBitsPerByte == 0 && numberOfBitsToWrite % kBitsPerByte == 0)
    {
        std::memcpy(m_Data.data() + m_BitsUsed / kBitsPerByte, input, numberOfBitsToWrite / kBitsPerByte);
        m_BitsUsed += numberOfBitsToWrite;
        return;
    }
    for (uint32_t offset = 0; numberOfBitsToWrite > 0; ++offset)
    {
        const uint32_t count = std::min(numberOfBitsToWrite, kBitsPerByte);
        unsigned char byte = input[offset];
        if (count < kBitsPerByte && rightAlignedBits)
            byte = static_cast<unsigned char>(byte << (kBitsPerByte - count));
        AppendHighBits(byte, count);
        numberOfBitsToWrite -= count;
    }
}

bool BitStream::ReadBits(unsigned char* output, uint32_t numberOfBitsToRead, bool alignBitsToRight)
{
    if (numberOfBitsToRead == 0)
        return true;
    if (output == nullptr || numberOfBitsToRead > GetNumberOfUnreadBits())
        return false;
    if (m_ReadOffset % kBitsPerByte == 0 && numberOfBitsToRead % kBitsPerByte == 0)
    {
        std::memcpy(output, m_Data.data() + m_ReadOffset / kBitsPerByte, numberOfBitsToRead / kBitsPerByte);
        m_ReadOffset += numberOfBitsToRead;
        return true;
    }
    for (uint32_t offset = 0; numberOfBitsToRead > 0; ++offset)
    {
        const uint32_t count = std::min(numberOfBitsToRead, kBitsPerByte);
        unsigned char byte = TakeHighBits(count);
        if (count < kBitsPerByte && alignBitsToRight)
            byte = static_cast<unsigned char>(byte >> (kBitsPerByte - count));
        output[offset] = byte;
        numberOfBitsToRead -= count;
    }
    return true;
}

void BitStream::Write0()
{
    if (!HasRoomFor(1))
        return;
    ReserveBits(1);
    AppendHighBits(0x00, 1);
}

void BitStream::Write1()
{
    if (!HasRoomFor(1))
        return;
    ReserveBits(1);
    AppendHighBits(0x80, 1);
}

void BitStream::ReverseBytes(const unsigned char* input, unsigned char* output, uint32_t length)
{
    if (length == 0)
        return;
    if (input == output)
    {
        std::reverse(output, output + length);
        return;
    }
    for (uint32_t i = 0; i < length; ++i)
        output[i] = input[length - 1 - i];
}
}  // namespace RakNet
