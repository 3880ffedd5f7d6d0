// NetworkStatePacker: the one path by which a network view's state (and the
// parameters of a network instantiation) goes into a bit stream and comes
// back out, one value at a time or a whole state through its layout. In
// delta mode it compares against the state last sent or received: an
// unchanged value costs one bit, and the state of this pass is built
// alongside for the next comparison. In plain mode every value is sent whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

class NetworkStateLayout;
class NetworkViewID;
struct Quaternionf;
struct Vector3f;

namespace RakNet
{
class BitStream;
}

class NetworkStatePacker
{
public:
    // Delta mode. previousState (may be null) holds the last state; newState
    // (may be null) is emptied and receives this pass's state, and must not
    // be the previous state's buffer. Inline: a pass makes one per view.
    NetworkStatePacker(RakNet::BitStream* stream, const uint8_t* previousState, size_t previousStateSize,
                       std::vector<uint8_t>* newState, bool reading)
        : m_BitStream(stream), m_PreviousState(previousState),
          m_PreviousStateSize(previousState != nullptr ? previousStateSize : 0), m_NewState(newState), m_Delta(true),
          m_Reading(reading)
    {
        if (m_NewState != nullptr)
        {
            // A view's state keeps its layout from pass to pass: one allocation at most.
            m_NewState->clear();
            m_NewState->reserve(m_PreviousStateSize);
        }
    }
    // Plain mode: no previous or new state.
    NetworkStatePacker(RakNet::BitStream* stream, bool reading);

    // Each value is read from the argument when writing and stored into it
    // when reading. Floats count as unchanged while they stay within
    // maxDelta of the last value sent.
    void Serialize(NetworkViewID& value);
    void Serialize(int32_t& value);
    void Serialize(unsigned char& value);
    void Serialize(bool& value);
    void Serialize(float& value, float maxDelta);
    void Serialize(Vector3f& value, float maxDelta);
    void Serialize(Quaternionf& value, float maxDelta);
    // Every value of layout, in its order, from or into object: the same
    // stream, state and flags as serializing them one at a time, in one call.
    template <class Object> void Serialize(const NetworkStateLayout& layout, Object& object)
    {
        static_assert(std::is_trivially_copyable_v<Object>, "a layout's values are read and stored as bytes");
        SerializeLayout(layout, reinterpret_cast<unsigned char*>(&object), sizeof object);
    }

    bool IsReading() const { return m_Reading; }
    bool IsWriting() const { return !m_Reading; }
    // Writing: whether a value differed from the previous state (always in
    // plain mode once anything was written).
    bool HasChanged() const { return m_Changed; }
    // Reading: false once a read found too few bits; every value after that
    // keeps its previous state.
    bool IsOk() const { return m_Ok; }
    RakNet::BitStream* GetBitStream() const { return m_BitStream; }

private:
    void SerializeLayout(const NetworkStateLayout& layout, unsigned char* object, size_t objectSize);
    // Each step through its value-at-a-time Serialize.
    void SerializeLayoutValueByValue(const NetworkStateLayout& layout, unsigned char* object);
    // Count values in order, unchanged while same(current, previous).
    template <size_t Count, class T, class Same> void SerializeValues(T* values, Same same);
    // Delta mode, writing.
    template <size_t Count, class T, class Same> void WriteDeltas(const T* values, Same same);
    // Plain mode, and delta mode reading.
    template <class T> void SerializeValue(T& value);
    template <size_t Count> void SerializeFloats(float* values, float maxDelta);

    template <class T>
    T ReadPrevious();
    // Count values of the previous state: in place, or in spare when it is
    // too short to hold them all.
    template <size_t Count, class T> const uint8_t* ReadPrevious(T (&spare)[Count]);
    template <size_t Count, class T> void AppendNew(const T* values);
    // The previous values, but the current one wherever changedMask has its bit.
    template <size_t Count, class T> void AppendNew(const uint8_t* previous, const T* current, uint32_t changedMask);

    RakNet::BitStream* m_BitStream;
    const uint8_t* m_PreviousState = nullptr;
    size_t m_PreviousStateSize = 0;
    size_t m_ReadPos = 0;
    std::vector<uint8_t>* m_NewState = nullptr;
    size_t m_WritePos = 0;
    bool m_Delta;
    bool m_Changed = false;
    bool m_Reading;
    bool m_Ok = true;
};
