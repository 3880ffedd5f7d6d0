// The NAT-kind detection: the client asks a detection server what kind of
// NAT lies in front of its peer; the server answers with one byte of the
// classic classification (RFC 3489). The answer reaches the client's peer
// owner as a kKitNatTypeDetectionResult message.
#pragma once

#include <cstdint>

#include "Platform/NetworkKit/RakPeer.h"

namespace RakNet
{
enum class NATTypeDetectionResult : uint8_t
{
    kNone = 0,
    kFullCone = 1,
    kAddressRestricted = 2,
    kPortRestricted = 3,
    kSymmetric = 4,
};

class NatTypeDetectionClient : public PluginInterface
{
public:
    // False, with nothing sent, when the client is attached to no peer or
    // the peer cannot send to the server.
    bool DetectNATType(SystemAddress server);
};

// The answer's bytes: the identifier and the kind.
void WriteNatTypeDetectionResult(NATTypeDetectionResult kind, BitStream& stream);
}  // namespace RakNet
