// Text forms of the kit's addresses and peer identifiers.
#include "Platform/NetworkKit/SystemAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cinttypes>
#include <cstdio>

#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Core/LogMessage.h"

namespace RakNet
{
std::string SystemAddress::ToString(bool withPort) const
{
    char text[32];
    const uint32_t a = binaryAddress;
    if (withPort)
        std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", a >> 24, a >> 16 & 0xFF, a >> 8 & 0xFF, a & 0xFF, port);
    else
        std::snprintf(text, sizeof text, "%u.%u.%u.%u", a >> 24, a >> 16 & 0xFF, a >> 8 & 0xFF, a & 0xFF);
    return text;
}

std::string RakNetGUID::ToString() const
{
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, g);
    return text;
}
bool ResolveAddress(SystemAddress& address, const char* defaultHost, const char* errorText)
{
    // Only 0 asks for a lookup. A default-constructed address holds 0xFFFFFFFF, so it counts as
    // set and is kept.
    if (address.binaryAddress != 0)
        return true;
    addrinfo hints{};
    // Limiting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (defaultHost == nullptr || getaddrinfo(defaultHost, nullptr, &hints, &found) != 0 || found == nullptr)
    {
        LogMessage(errorText, 0, "", 0, kLogModeError);
        return false;
    }
    // The resolver answers in network byte order, while ToString shifts a host-order number apart.
    address.binaryAddress = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return true;
}
bool ReadInvertedAddress(BitStream& stream, SystemAddress& address)
{
    uint32_t inverted = 0;
    uint16_t port = 0;
    // Kept so that a stream holding the four address bytes but no whole port is rewound to where
    // it stood.
    const uint32_t start = stream.GetReadOffset();
    if (!stream.ReadBigEndian(inverted) || !stream.ReadBigEndian(port))
    {
        stream.SetReadOffset(start);
        return false;
    }
    // Only the address is inverted: 0x80FFFFFE is read as 127.0.0.1. The slot index returns to
    // kNoSystemIndex.
    address = SystemAddress{~inverted, port};
    return true;
}

void WriteInvertedAddress(BitStream& stream, const SystemAddress& address)
{
    stream.WriteBigEndian(~address.binaryAddress);
    stream.WriteBigEndian(address.port);
}
}  // namespace RakNet
