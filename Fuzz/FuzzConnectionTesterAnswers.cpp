// Fuzz target: arbitrary packets as a connection tester answers and as a
// device asks one, read by the reader the selector picks (the NAT-kind
// answer, the connect-back request). Whatever the bytes: a result is one of
// the tester's codes, and a port is taken only from a whole request.
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/NetworkKit/KitMessages.h"
#include "Runtime/Networking/ConnectionTester.h"

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    static constexpr unsigned char kIdentifiers[] = {RakNet::kKitNatTypeDetectionResult,
                                                     ConnectionTester::kConnectBackRequest};
    const size_t reader = input.selector % std::size(kIdentifiers);
    // The identifier byte the reader wants, then exactly the input's bytes,
    // so a read past them is caught.
    std::vector<unsigned char> packet{kIdentifiers[reader]};
    packet.insert(packet.end(), input.bytes, input.bytes + input.size);
    const auto length = static_cast<uint32_t>(packet.size());
    if (reader == 0)
    {
        const int32_t result = ResultOfNATKindAnswer(packet.data(), length);
        FuzzCheck(result == kConnectionTestError || result == kConnectionTestPublicIPIsConnectable ||
                  (result >= kConnectionTestPortRestrictedNAT && result <= kConnectionTestAddressRestrictedNAT));
        FuzzCheck(result == kConnectionTestError || length >= 2);
        return;
    }
    uint16_t port = 0;
    if (ReadConnectBackRequest(packet.data(), length, port))
        FuzzCheck(port != 0 && length >= 5);
}
