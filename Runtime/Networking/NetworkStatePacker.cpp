// The network state packer's delta and plain modes. 32-bit values travel
// most significant byte first; bytes and bits pass through the stream as
// they are. Every read checks the bits left, so a short stream only clears
// ok and leaves the rest of the values at their previous state.
#include "Runtime/Networking/NetworkStatePacker.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Networking/NetworkStateLayout.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"

namespace
{
constexpr uint32_t kWordBits = 32;
constexpr uint32_t kByteBits = 8;

// Most significant byte first, whatever the host's byte order.
void WriteWord(RakNet::BitStream& stream, uint32_t word) { stream.WriteLowBits(word, kWordBits); }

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

// A NaN difference compares false, so it counts as changed.
bool SameFloat(float current, float previous, float maxDelta) { return std::fabs(current - previous) <= maxDelta; }

void WriteBit(RakNet::BitStream& stream, bool bit)
{
    if (bit)
        stream.Write1();
    else
        stream.Write0();
}

// Change bits and changed values gathered in a register and handed to the
// stream a word at a time, so that a run of unchanged values costs a shift
// each rather than a stream append each. The last partial word goes out at
// Flush, which the user calls: a destructor doing it would keep the register
// in memory for the unwinding path.
class PendingBits
{
public:
    explicit PendingBits(RakNet::BitStream& stream) : m_Stream(stream) {}
    PendingBits(const PendingBits&) = delete;
    PendingBits& operator=(const PendingBits&) = delete;

    void PutUnchanged() { Put(0, 1); }
    void PutBit(bool bit) { Put(bit ? 1 : 0, 1); }
    void PutChanged(int32_t value) { PutChangedWord(static_cast<uint32_t>(value)); }
    void PutChanged(float value) { PutChangedWord(std::bit_cast<uint32_t>(value)); }
    void PutChanged(unsigned char value) { Put(uint64_t{1} << kByteBits | value, kByteBits + 1); }
    void PutChanged(const NetworkViewID& value)
    {
        Put(1, 1);
        Flush();
        value.Write(m_Stream);
    }

    // Hands every gathered bit to the stream.
    void Flush()
    {
        if (m_Count == 0)
            return;
        m_Stream.WriteLowBits(static_cast<uint32_t>(m_Bits), m_Count);
        m_Count = 0;
    }

private:
    void PutChangedWord(uint32_t word) { Put(uint64_t{1} << kWordBits | word, kWordBits + 1); }

    // The low count bits (at most 33) of bits; fewer than a word stay gathered.
    void Put(uint64_t bits, uint32_t count)
    {
        m_Bits = m_Bits << count | bits;
        m_Count += count;
        if (m_Count >= kWordBits)
        {
            m_Count -= kWordBits;
            WriteWord(m_Stream, static_cast<uint32_t>(m_Bits >> m_Count));
        }
    }

    RakNet::BitStream& m_Stream;
    uint64_t m_Bits = 0;
    uint32_t m_Count = 0;
};

bool ReadBit(RakNet::BitStream& stream, bool& bit)
{
    unsigned char byte = 0;
    if (!stream.ReadBits(&byte, 1, true))
        return false;
    bit = byte != 0;
    return true;
}
}  // namespace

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

template <size_t Count, class T> const uint8_t* NetworkStatePacker::ReadPrevious(T (&spare)[Count])
{
    // Values wholly inside the previous state are read in place; a short
    // state's missing values are zero.
    if (m_ReadPos <= m_PreviousStateSize && sizeof spare <= m_PreviousStateSize - m_ReadPos)
    {
        const uint8_t* inPlace = m_PreviousState + m_ReadPos;
        m_ReadPos += sizeof spare;
        return inPlace;
    }
    for (T& value : spare)
        value = ReadPrevious<T>();
    return reinterpret_cast<const uint8_t*>(spare);
}

template <size_t Count, class T> void NetworkStatePacker::AppendNew(const T* values)
{
    if (m_NewState != nullptr)
    {
        // Appended as bytes: the vector grows geometrically and nothing is
        // zeroed before it is overwritten.
        const auto* bytes = reinterpret_cast<const uint8_t*>(values);
        m_NewState->insert(m_NewState->end(), bytes, bytes + Count * sizeof(T));
    }
    m_WritePos += Count * sizeof(T);
}

template <size_t Count, class T>
void NetworkStatePacker::AppendNew(const uint8_t* previous, const T* current, uint32_t changedMask)
{
    if (m_NewState == nullptr)
    {
        m_WritePos += Count * sizeof(T);
        return;
    }
    // The previous values go in as one block and the changed ones over them,
    // each from where it lies: gathering them first in one buffer would
    // make the block's wide load wait on the narrow stores that filled it.
    const size_t start = m_NewState->size();
    m_NewState->insert(m_NewState->end(), previous, previous + Count * sizeof(T));
    m_WritePos += Count * sizeof(T);
    uint8_t* out = m_NewState->data() + start;
    for (size_t i = 0; i < Count; ++i)
    {
        if ((changedMask >> i & 1) != 0)
            std::memcpy(out + i * sizeof(T), &current[i], sizeof(T));
    }
}

template <size_t Count, class T, class Same> void NetworkStatePacker::SerializeValues(T* values, Same same)
{
    if (m_Delta && !m_Reading)
    {
        WriteDeltas<Count>(values, same);
        return;
    }
    for (size_t i = 0; i < Count; ++i)
        SerializeValue(values[i]);
}

template <size_t Count, class T, class Same> void NetworkStatePacker::WriteDeltas(const T* values, Same same)
{
    static_assert(Count <= 32, "the changed values' mask is a 32-bit word");
    T spare[Count];
    const uint8_t* previousBytes = ReadPrevious(spare);
    uint32_t changedMask = 0;
    PendingBits pending(*m_BitStream);
    for (size_t i = 0; i < Count; ++i)
    {
        T previous;
        std::memcpy(&previous, previousBytes + i * sizeof(T), sizeof(T));
        // An unchanged value keeps its previous one, so small float drifts add up until they exceed the delta.
        if (same(values[i], previous))
        {
            pending.PutUnchanged();
        }
        else
        {
            pending.PutChanged(values[i]);
            changedMask |= uint32_t{1} << i;
        }
    }
    pending.Flush();
    m_Changed = m_Changed || changedMask != 0;
    AppendNew<Count>(previousBytes, values, changedMask);
}

template <class T> void NetworkStatePacker::SerializeValue(T& value)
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

    MOXEL_ASSERT(m_Reading);
    const T previous = ReadPrevious<T>();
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
    AppendNew<1>(&result);
}

void NetworkStatePacker::Serialize(NetworkViewID& value)
{
    SerializeValues<1>(&value, [](const NetworkViewID& a, const NetworkViewID& b) { return a == b; });
}

void NetworkStatePacker::Serialize(int32_t& value)
{
    SerializeValues<1>(&value, [](int32_t a, int32_t b) { return a == b; });
}

void NetworkStatePacker::Serialize(unsigned char& value)
{
    SerializeValues<1>(&value, [](unsigned char a, unsigned char b) { return a == b; });
}

template <size_t Count> void NetworkStatePacker::SerializeFloats(float* values, float maxDelta)
{
    SerializeValues<Count>(
        values, [maxDelta](float current, float previous) { return SameFloat(current, previous, maxDelta); });
}

void NetworkStatePacker::Serialize(float& value, float maxDelta) { SerializeFloats<1>(&value, maxDelta); }

void NetworkStatePacker::Serialize(Vector3f& value, float maxDelta)
{
    // The components go as one run: one gathering of their bits, one append of their state.
    float components[3] = {value.x, value.y, value.z};
    SerializeFloats<3>(components, maxDelta);
    value = Vector3f(components[0], components[1], components[2]);
}

void NetworkStatePacker::Serialize(Quaternionf& value, float maxDelta)
{
    float components[4] = {value.x, value.y, value.z, value.w};
    SerializeFloats<4>(components, maxDelta);
    value = Quaternionf{components[0], components[1], components[2], components[3]};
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
            AppendNew<1>(&previous);
            return;
        }
        if (m_Delta)
            AppendNew<1>(&current);
        m_Changed = true;
        return;
    }

    bool read = m_Delta ? previous != 0 : value;
    if (m_Ok && !ReadBit(stream, read))
        m_Ok = false;
    value = read;
    if (m_Delta)
    {
        const uint8_t stored = value ? 1 : 0;
        AppendNew<1>(&stored);
    }
}

namespace
{
// One value of a layout through the value-at-a-time path, stored back into
// the object only when reading.
template <class T, class... MaxDelta>
void SerializeMember(NetworkStatePacker& packer, unsigned char* at, MaxDelta... maxDelta)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    packer.Serialize(value, maxDelta...);
    if (packer.IsReading())
        std::memcpy(at, &value, sizeof value);
}

template <class T> T LoadValue(const unsigned char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
}  // namespace

void NetworkStatePacker::SerializeLayoutValueByValue(const NetworkStateLayout& layout, unsigned char* object)
{
    using Kind = NetworkStateLayout::Kind;
    for (const NetworkStateLayout::Step& step : layout.GetSteps())
    {
        unsigned char* at = object + step.offset;
        switch (step.kind)
        {
        case Kind::ViewID:
            SerializeMember<NetworkViewID>(*this, at);
            break;
        case Kind::Int32:
            SerializeMember<int32_t>(*this, at);
            break;
        case Kind::Byte:
            SerializeMember<unsigned char>(*this, at);
            break;
        case Kind::Bool:
            SerializeMember<bool>(*this, at);
            break;
        case Kind::Float:
            for (uint32_t i = 0; i < step.count; ++i)
                SerializeMember<float>(*this, at + i * sizeof(float), step.maxDelta);
            break;
        }
    }
}

void NetworkStatePacker::SerializeLayout(const NetworkStateLayout& layout, unsigned char* object, size_t objectSize)
{
    MOXEL_ASSERT_MSG(layout.GetObjectExtent() <= objectSize, "a layout reaches past the object it serializes");
    const size_t stateSize = layout.GetStateSize();
    // Reading, plain mode, and a previous state too short for the layout
    // (whose missing values read as zeros one by one) go value by value.
    if (!m_Delta || m_Reading || m_ReadPos > m_PreviousStateSize || stateSize > m_PreviousStateSize - m_ReadPos)
    {
        SerializeLayoutValueByValue(layout, object);
        return;
    }

    // Delta mode, writing, with the whole layout inside the previous state:
    // one gathering of the bits, one append of the new state.
    using Kind = NetworkStateLayout::Kind;
    const uint8_t* previous = m_PreviousState + m_ReadPos;
    m_ReadPos += stateSize;
    // The new state starts as the previous one; changed values are written over it.
    uint8_t* sent = nullptr;
    if (m_NewState != nullptr)
    {
        const size_t start = m_NewState->size();
        m_NewState->insert(m_NewState->end(), previous, previous + stateSize);
        sent = m_NewState->data() + start;
    }
    m_WritePos += stateSize;

    bool changed = false;
    size_t at = 0;
    const auto send = [&](const unsigned char* current, size_t width) {
        changed = true;
        if (sent != nullptr)
            std::memcpy(sent + at, current, width);
    };
    PendingBits pending(*m_BitStream);
    // A value against its previous one: a change bit, then the value if it changed.
    const auto putDelta = [&](const auto& value, bool same, const unsigned char* current) {
        if (same)
        {
            pending.PutUnchanged();
        }
        else
        {
            pending.PutChanged(value);
            send(current, sizeof value);
        }
        at += sizeof value;
    };
    for (const NetworkStateLayout::Step& step : layout.GetSteps())
    {
        const unsigned char* current = object + step.offset;
        // Floats, the common kind, skip the dispatch.
        if (step.kind == Kind::Float)
        {
            // Held apart from the step: the stores into the new state might alias it.
            const uint32_t count = step.count;
            const float maxDelta = step.maxDelta;
            for (uint32_t i = 0; i < count; ++i, current += sizeof(float))
            {
                const float value = LoadValue<float>(current);
                putDelta(value, SameFloat(value, LoadValue<float>(previous + at), maxDelta), current);
            }
            continue;
        }
        switch (step.kind)
        {
        case Kind::Float:  // taken above
            break;
        case Kind::Int32: {
            const int32_t value = LoadValue<int32_t>(current);
            putDelta(value, value == LoadValue<int32_t>(previous + at), current);
            break;
        }
        case Kind::Byte:
            putDelta(*current, *current == previous[at], current);
            break;
        case Kind::Bool: {
            // Its one bit always; the state holds it as 0 or 1.
            const bool value = LoadValue<bool>(current);
            const uint8_t stored = value ? 1 : 0;
            pending.PutBit(value);
            if (stored != previous[at])
                send(&stored, 1);
            at += 1;
            break;
        }
        case Kind::ViewID: {
            const NetworkViewID value = LoadValue<NetworkViewID>(current);
            putDelta(value, value == LoadValue<NetworkViewID>(previous + at), current);
            break;
        }
        }
    }
    pending.Flush();
    m_Changed = m_Changed || changed;
}
