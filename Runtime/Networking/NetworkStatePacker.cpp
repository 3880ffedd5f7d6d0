// The network state packer's delta and plain modes. 32-bit values travel
// most significant byte first; bytes and bits pass through the stream as
// they are. Every read checks the bits left, so a short stream only clears
// ok and leaves the rest of the values at their previous state.
#include "Runtime/Networking/NetworkStatePacker.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"

namespace
{
constexpr uint32_t kWordBits = 32;
constexpr uint32_t kByteBits = 8;

// Most significant byte first, whatever the host's byte order.
void WriteWord(RakNet::BitStream& stream, uint32_t word)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(word >> 24), static_cast<unsigned char>(word >> 16),
                                    static_cast<unsigned char>(word >> 8), static_cast<unsigned char>(word)};
    stream.WriteBits(bytes, kWordBits, true);
}

bool ReadWord(RakNet::BitStream& stream, uint32_t& word)
{
    unsigned char bytes[4];
    if (!stream.ReadBits(bytes, kWordBits, true))
        return false;
    word = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
    return true;
}

void WriteStreamValue(RakNet::BitStream& stream, const int32_t& value)
{
    WriteWord(stream, static_cast<uint32_t>(value));
}
void WriteStreamValue(RakNet::BitStream& stream, const float& value)
{
    WriteWord(stream, std::bit_cast<uint32_t>(value));
}
void WriteStreamValue(RakNet::BitStream& stream, const unsigned char& value)
{
    stream.WriteBits(&value, kByteBits, true);
}
void WriteStreamValue(RakNet::BitStream& stream, const NetworkViewID& value) { value.Write(stream); }

bool ReadStreamValue(RakNet::BitStream& stream, int32_t& value)
{
    uint32_t word = 0;
    if (!ReadWord(stream, word))
        return false;
    value = static_cast<int32_t>(word);
    return true;
}
bool ReadStreamValue(RakNet::BitStream& stream, float& value)
{
    uint32_t word = 0;
    if (!ReadWord(stream, word))
        return false;
    value = std::bit_cast<float>(word);
    return true;
}
bool ReadStreamValue(RakNet::BitStream& stream, unsigned char& value)
{
    return stream.ReadBits(&value, kByteBits, true);
}
bool ReadStreamValue(RakNet::BitStream& stream, NetworkViewID& value) { return value.Read(stream); }

void WriteBit(RakNet::BitStream& stream, bool bit)
{
    if (bit)
        stream.Write1();
    else
        stream.Write0();
}

bool ReadBit(RakNet::BitStream& stream, bool& bit)
{
    unsigned char byte = 0;
    if (!stream.ReadBits(&byte, 1, true))
        return false;
    bit = byte != 0;
    return true;
}
}  // namespace

NetworkStatePacker::NetworkStatePacker(RakNet::BitStream* stream, const uint8_t* previousState,
                                       size_t previousStateSize, std::vector<uint8_t>* newState, bool reading)
    : m_BitStream(stream),
      m_PreviousState(previousState),
      m_PreviousStateSize(previousState != nullptr ? previousStateSize : 0),
      m_NewState(newState),
      m_Delta(true),
      m_Reading(reading)
{
    if (m_NewState != nullptr)
        m_NewState->clear();
}

NetworkStatePacker::NetworkStatePacker(RakNet::BitStream* stream, bool reading)
    : m_BitStream(stream), m_Delta(false), m_Reading(reading)
{
}

template <class T>
T NetworkStatePacker::ReadPrevious()
{
    // Past the end of a short previous state the value is zero.
    T value{};
    if (m_ReadPos <= m_PreviousStateSize && sizeof(T) <= m_PreviousStateSize - m_ReadPos)
        std::memcpy(&value, m_PreviousState + m_ReadPos, sizeof(T));
    m_ReadPos += sizeof(T);
    return value;
}

template <class T>
void NetworkStatePacker::AppendNew(const T& value)
{
    if (m_NewState != nullptr)
    {
        // Appended as bytes: the vector grows geometrically and nothing is
        // zeroed before it is overwritten.
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        m_NewState->insert(m_NewState->end(), bytes, bytes + sizeof(T));
    }
    m_WritePos += sizeof(T);
}

template <class T, class Same>
void NetworkStatePacker::SerializeValue(T& value, Same same)
{
    RakNet::BitStream& stream = *m_BitStream;
    if (!m_Delta)
    {
        if (!m_Reading)
        {
            WriteStreamValue(stream, value);
            m_Changed = true;
        }
        else if (m_Ok)
        {
            T read = value;
            if (ReadStreamValue(stream, read))
                value = read;
            else
                m_Ok = false;
        }
        return;
    }

    const T previous = ReadPrevious<T>();
    if (!m_Reading)
    {
        if (same(value, previous))
        {
            // The previous value goes on, so small float drifts add up until they exceed the delta.
            stream.Write0();
            AppendNew(previous);
        }
        else
        {
            stream.Write1();
            WriteStreamValue(stream, value);
            AppendNew(value);
            m_Changed = true;
        }
        return;
    }

    T result = previous;
    bool changedBit = false;
    if (m_Ok && !ReadBit(stream, changedBit))
        m_Ok = false;
    if (m_Ok && changedBit)
    {
        T read = previous;
        if (ReadStreamValue(stream, read))
            result = read;
        else
            m_Ok = false;
    }
    value = result;
    AppendNew(result);
}

void NetworkStatePacker::Serialize(NetworkViewID& value)
{
    SerializeValue(value, [](const NetworkViewID& a, const NetworkViewID& b) { return a == b; });
}

void NetworkStatePacker::Serialize(int32_t& value)
{
    SerializeValue(value, [](int32_t a, int32_t b) { return a == b; });
}

void NetworkStatePacker::Serialize(unsigned char& value)
{
    SerializeValue(value, [](unsigned char a, unsigned char b) { return a == b; });
}

void NetworkStatePacker::Serialize(float& value, float maxDelta)
{
    // A NaN difference compares false, so it counts as changed.
    SerializeValue(value, [maxDelta](float current, float previous) { return std::fabs(current - previous) <= maxDelta; });
}

void NetworkStatePacker::Serialize(Vector3f& value, float maxDelta)
{
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
}

void NetworkStatePacker::Serialize(Quaternionf& value, float maxDelta)
{
    Serialize(value.x, maxDelta);
    Serialize(value.y, maxDelta);
    Serialize(value.z, maxDelta);
    Serialize(value.w, maxDelta);
}

void NetworkStatePacker::Serialize(bool& value)
{
    // A bool is always its own one bit: a change bit would cost as much.
    RakNet::BitStream& stream = *m_BitStream;
    const uint8_t previous = m_Delta ? ReadPrevious<uint8_t>() : 0;
    if (!m_Reading)
    {
        WriteBit(stream, value);
        const uint8_t current = value ? 1 : 0;
        if (m_Delta && current == previous)
        {
            AppendNew(previous);
            return;
        }
        if (m_Delta)
            AppendNew(current);
        m_Changed = true;
        return;
    }

    bool read = m_Delta ? previous != 0 : value;
    if (m_Ok && !ReadBit(stream, read))
        m_Ok = false;
    value = read;
    if (m_Delta)
        AppendNew(static_cast<uint8_t>(value ? 1 : 0));
}
