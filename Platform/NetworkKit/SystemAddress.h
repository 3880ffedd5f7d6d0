// SystemAddress and RakNetGUID: how the networking kit names the other end of
// a connection. An address is an IPv4 endpoint with the index of the kit's
// connection slot it arrived on; a GUID is the 64 random bits a peer draws
// at start-up, which stay its name whatever address it is reached by.
#pragma once

#include <cstdint>
#include <string>

namespace RakNet
{
class BitStream;

struct SystemAddress
{
    static constexpr uint16_t kNoSystemIndex = 0xFFFF;

    // The IPv4 address as a number (127.0.0.1 is 0x7F000001).
    uint32_t binaryAddress = 0xFFFFFFFF;
    uint16_t port = 0xFFFF;
    uint16_t systemIndex = kNoSystemIndex;

    // "a.b.c.d" or "a.b.c.d:port".
    std::string ToString(bool withPort = true) const;

    // The slot index says where the kit keeps the connection, not who it is.
    friend bool operator==(const SystemAddress& a, const SystemAddress& b)
    {
        return a.binaryAddress == b.binaryAddress && a.port == b.port;
    }
    friend bool operator!=(const SystemAddress& a, const SystemAddress& b) { return !(a == b); }
};

inline constexpr SystemAddress UNASSIGNED_SYSTEM_ADDRESS{};

// An address whose IPv4 part is not 0 stays as it is; otherwise the default
// host, a name or a dotted text, gives its first IPv4 address (the port is
// kept). False, with errorText logged, when the host does not resolve.
bool ResolveAddress(SystemAddress& address, const char* defaultHost, const char* errorText);

// An address in the bit-inverted form the master server and the relay
// carry: the four IPv4 bytes with every bit inverted, then the port. False,
// with address unchanged, when the stream holds less.
bool ReadInvertedAddress(BitStream& stream, SystemAddress& address);
void WriteInvertedAddress(BitStream& stream, const SystemAddress& address);

struct RakNetGUID
{
    static constexpr uint64_t kUnassignedValue = UINT64_MAX;

    uint64_t g = kUnassignedValue;
    uint16_t systemIndex = SystemAddress::kNoSystemIndex;

    // Sixteen lower-case hexadecimal digits.
    std::string ToString() const;

    friend bool operator==(const RakNetGUID& a, const RakNetGUID& b) { return a.g == b.g; }
    friend bool operator!=(const RakNetGUID& a, const RakNetGUID& b) { return !(a == b); }
};

inline constexpr RakNetGUID UNASSIGNED_RAKNET_GUID{};
}  // namespace RakNet
