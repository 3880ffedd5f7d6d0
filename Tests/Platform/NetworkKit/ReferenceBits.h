// A plain bit list that the stream's and the packer's tests build the
// expected bytes with: one bit at a time, most significant first in each
// byte, the unused bits of a last partial byte zero.
#pragma once

#include <cstdint>
#include <vector>

class ReferenceBits
{
public:
    void Bit(bool bit) { m_Bits.push_back(bit); }

    // The low count bits of value, the most significant first.
    void Field(uint64_t value, uint32_t count)
    {
        for (uint32_t i = count; i > 0; --i)
            Bit(((value >> (i - 1)) & 1) != 0);
    }

    // The first count bits of bytes as the stream's WriteBits takes them.
    void Bytes(const unsigned char* bytes, uint32_t count, bool rightAligned)
    {
        for (uint32_t offset = 0; count > 0; ++offset)
        {
            const uint32_t taken = count < 8 ? count : 8;
            const unsigned char byte = bytes[offset];
            Field(taken == 8 || rightAligned ? byte : byte >> (8 - taken), taken);
            count -= taken;
        }
    }

    uint32_t Count() const { return static_cast<uint32_t>(m_Bits.size()); }

    std::vector<unsigned char> Packed() const
    {
        std::vector<unsigned char> bytes((m_Bits.size() + 7) / 8, 0);
        for (size_t i = 0; i < m_Bits.size(); ++i)
        {
            if (m_Bits[i])
                bytes[i / 8] |= static_cast<unsigned char>(0x80u >> (i % 8));
        }
        return bytes;
    }

private:
    std::vector<bool> m_Bits;
};
