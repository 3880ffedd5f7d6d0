// Fuzz target: arbitrary bytes as what a raw ICMP socket receives (an IPv4
// header, then ICMP) checked as the echo reply to the request of an
// identifier and sequence the selector picks. Whatever the bytes: the check
// reads only inside them, and a packet it takes holds a whole IPv4 header
// and an echo reply header naming that identifier and sequence.
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/NetworkKit/IcmpEcho.h"

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    // A copy of exactly the input's bytes, so a read past them is caught.
    const std::vector<unsigned char> packet(input.bytes, input.bytes + input.size);
    const uint16_t identifier = static_cast<uint16_t>(input.selector * 257u);
    const uint16_t sequence = static_cast<uint16_t>(input.selector & 1u);
    if (!RakNet::IsEchoReplyTo(packet.data(), packet.size(), identifier, sequence))
        return;
    const size_t header = static_cast<size_t>(packet[0] & 0x0F) * 4;
    FuzzCheck(packet[0] >> 4 == 4 && header >= 20 && packet.size() >= header + 8);
    FuzzCheck(packet[header] == 0 && (packet[header + 4] << 8 | packet[header + 5]) == identifier &&
              (packet[header + 6] << 8 | packet[header + 7]) == sequence);
}
