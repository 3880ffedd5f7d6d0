// The stand-in connection tester's answers.
#include "Tools/NetServices/ConnectionTesterStandIn.h"

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitMessages.h"
#include "Runtime/Networking/ConnectionTester.h"
#include "Tools/NetServices/ScenarioText.h"

// Values go straight into scenario: a repeated key takes the last one, and lines before a refused
// line stay applied.
bool ReadConnectionTesterScenario(const std::string& text, ConnectionTesterScenario& scenario, std::string& error)
{
    return ReadScenarioLines(text, error, [&](const std::string& key, const std::string& value) {
        // The one-character test keeps the cast within the kinds 0 to 4: "3" gives '3' - '0' = 3,
        // while "12" and "5" are refused.
        if (key == "nat" && value.size() == 1 && value[0] >= '0' && value[0] <= '4')
            scenario.natKind = static_cast<RakNet::NATTypeDetectionResult>(value[0] - '0');
        else if (key == "port" && (value == "open" || value == "blocked"))
            scenario.portBlocked = value == "blocked";
        else
            return false;
        return true;
    });
}

ConnectionTesterStandIn::ConnectionTesterStandIn(ConnectionTesterScenario scenario)
    : m_Scenario(scenario), m_Peer(std::make_unique<RakNet::RakPeer>())
{}

bool ConnectionTesterStandIn::Start(uint16_t port) { return m_Peer->Startup(kMaxConnections, port); }

uint16_t ConnectionTesterStandIn::GetPort() const { return m_Peer->GetInternalID().port; }

// Returns as soon as no packet is waiting, so the caller has to keep calling it for the peer's
// requests to be answered.
void ConnectionTesterStandIn::Service()
{
    while (RakNet::Packet* packet = m_Peer->Receive())
    {
        // -1 equals no byte value, so an empty packet matches neither request and is just
        // released.
        const int identifier = packet->length > 0 ? packet->data[0] : -1;
        if (identifier == RakNet::kKitNatTypeDetectionRequest)
        {
            RakNet::BitStream answer;
            RakNet::WriteNatTypeDetectionResult(m_Scenario.natKind, answer);
            m_Peer->Send(&answer, RakNet::kHighPriority, RakNet::kReliable, 0, packet->systemAddress, false);
        }
        else if (identifier == ConnectionTester::kConnectBackRequest)
            OnConnectBackRequest(*packet);
        // Released only after the handlers are done, since they read the packet's data and sender
        // address.
        m_Peer->DeallocatePacket(packet);
    }
}

void ConnectionTesterStandIn::OnConnectBackRequest(const RakNet::Packet& packet)
{
    uint16_t port = 0;
    // A request that cannot be read gets the same answer as a blocked port, so the asking device
    // is not left waiting.
    if (!ReadConnectBackRequest(packet.data, packet.length, port) || m_Scenario.portBlocked)
    {
        const unsigned char blocked = ConnectionTester::kPortBlocked;
        m_Peer->Send(&blocked, 1, RakNet::kHighPriority, RakNet::kReliable, 0, packet.systemAddress, false);
        return;
    }
    // The address comes without its port, because the port to try is the one named in the request,
    // not the one the request was sent from. No message is sent on this path.
    const std::string host = packet.systemAddress.ToString(false);
    m_Peer->Connect(host.c_str(), port, nullptr, 0);
}
