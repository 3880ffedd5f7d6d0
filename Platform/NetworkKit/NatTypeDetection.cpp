// The NAT-kind detection request and its answer.
#include "Platform/NetworkKit/NatTypeDetection.h"

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitMessages.h"

namespace RakNet
{
// The peer is tested only at the send, so an unattached client builds its one-byte request and
// drops it.
bool NatTypeDetectionClient::DetectNATType(SystemAddress server)
{
    RakPeer* peer = GetPeer();
    BitStream request;
    request.WriteBigEndian(static_cast<uint8_t>(kKitNatTypeDetectionRequest));
    return peer != nullptr && peer->Send(&request, kHighPriority, kReliable, 0, server, false);
}

// The answer is two bytes; for kSymmetric they are 108 and 4.
void WriteNatTypeDetectionResult(NATTypeDetectionResult kind, BitStream& stream)
{
    stream.WriteBigEndian(static_cast<uint8_t>(kKitNatTypeDetectionResult));
    stream.WriteBigEndian(static_cast<uint8_t>(kind));
}
}  // namespace RakNet
