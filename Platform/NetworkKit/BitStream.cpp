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
    // The buffer is kept for the next pass, cleared: appends count on every
    // bit past the written ones being zero.
    if (m_BitsUsed > 0)
        std::memset(m_Data.data(), 0, GetNumberOfBytesUsed());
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

bool BitStream::GrowFor(uint32_t count)
{
    if (!HasRoomFor(count))
        return false;
    const size_t bytesNeeded =
        (static_cast<size_t>(m_BitsUsed) + count + kBitsPerByte - 1) / kBitsPerByte + kStoreBytes;
    if (m_Data.size() < bytesNeeded)
        m_Data.resize(std::max(bytesNeeded, m_Data.size() * 2));
    return true;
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

void BitStream::WriteManyBits(const unsigned char* input, uint32_t numberOfBitsToWrite, bool rightAlignedBits)
{
    if (numberOfBitsToWrite == 0 || input == nullptr)
        return;
    if (!GrowFor(numberOfBitsToWrite))
        return;
    if (m_BitsUsed % kBitsPerByte == 0 && numberOfBitsToWrite % kBitsPerByte == 0)
    {
        std::memcpy(m_Data.data() + m_BitsUsed / kBitsPerByte, input, numberOfBitsToWrite / kBitsPerByte);
        m_BitsUsed += numberOfBitsToWrite;
        return;
    }
    // A word at a time; only the last piece can end in a partial byte.
    for (uint32_t offset = 0; numberOfBitsToWrite > 0; offset += kWordBits / kBitsPerByte)
    {
        const uint32_t count = std::min(numberOfBitsToWrite, kWordBits);
        AppendBits(GatherBits(input + offset, count, rightAlignedBits), count);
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

void BitStream::WriteUnreadBitsOf(BitStream& source)
{
    const uint32_t unread = source.GetNumberOfUnreadBits();
    if (unread == 0)
        return;
    if (source.m_ReadOffset % kBitsPerByte == 0)
    {
        // Whole bytes from the cursor; the last partial byte sits in the high bits.
        WriteBits(source.m_Data.data() + source.m_ReadOffset / kBitsPerByte, unread, false);
        source.m_ReadOffset = source.m_BitsUsed;
        return;
    }
    unsigned char piece[kWordBits / kBitsPerByte];
    for (uint32_t left = unread; left > 0;)
    {
        const uint32_t count = std::min(left, kWordBits);
        source.ReadBits(piece, count, true);
        WriteBits(piece, count, true);
        left -= count;
    }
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
