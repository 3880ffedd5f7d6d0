// NetworkViewID: how every peer names one network view. Scene IDs were given
// in the editor and carry the level prefix they were loaded with; allocated
// IDs come from the batches the server hands out. On the wire an ID takes a
// compact packed form of 16 or 32 bits.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace RakNet
{
class BitStream;
}

class NetworkViewID
{
public:
    // m_Type's values.
    static constexpr uint32_t kAllocatedViewID = 0;
    static constexpr uint32_t kSceneViewID = 1;

    // The unassigned ID: all zero.
    NetworkViewID() = default;
    constexpr NetworkViewID(uint32_t levelPrefix, uint32_t id, uint32_t type)
        : m_LevelPrefix(levelPrefix), m_ID(id), m_Type(type)
    {
    }

    uint32_t GetLevelPrefix() const { return m_LevelPrefix; }
    uint32_t GetIDNumber() const { return m_ID; }
    uint32_t GetType() const { return m_Type; }
    bool IsSceneID() const { return m_Type == kSceneViewID; }

    // Appends the packed form. An ID the form cannot hold (type other than
    // scene or allocated, a scene ID of 16384 or more or a prefix of 32768
    // or more, an allocated ID of 2^29 or more) is logged and written as the
    // unassigned ID, so the reader stays in step; false then.
    bool Write(RakNet::BitStream& stream) const;
    // Reads a packed form. False when the stream holds too few bits for it
    // or announces the undefined 64-bit form; this ID and the stream's read
    // cursor are then left as they were.
    bool Read(RakNet::BitStream& stream);
    // "SceneID: <number> Level Prefix: <prefix>" or "AllocatedID: <number>".
    std::string ToString() const;

    // The stored form: the number and the type; the prefix is given at load.
    static const char* GetTypeString() { return "NetworkViewID"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_Type, "m_Type");
    }
    void SetLevelPrefix(uint32_t levelPrefix) { m_LevelPrefix = levelPrefix; }

    friend bool operator==(const NetworkViewID& a, const NetworkViewID& b)
    {
        return a.m_LevelPrefix == b.m_LevelPrefix && a.m_ID == b.m_ID && a.m_Type == b.m_Type;
    }
    friend bool operator!=(const NetworkViewID& a, const NetworkViewID& b) { return !(a == b); }

private:
    uint32_t m_LevelPrefix = 0;
    uint32_t m_ID = 0;
    uint32_t m_Type = kAllocatedViewID;
};

// The state records of network views hold an ID as its 12 bytes.
static_assert(sizeof(NetworkViewID) == 12 && std::is_trivially_copyable_v<NetworkViewID>,
              "NetworkViewID is three 32-bit fields");
