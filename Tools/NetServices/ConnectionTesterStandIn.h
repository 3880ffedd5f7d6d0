// ConnectionTesterStandIn: the project's own connection tester for loopback
// runs and tests. A request to connect back (253 and a port) is answered by
// connecting this tester's peer to the asking device's address on that
// port, or with 254 when the scenario says the port is blocked; a NAT-kind
// request is answered with the kind the scenario names (no NAT by default:
// the classification needs a server with two public addresses, which a
// loopback run does not have).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/NetworkKit/NatTypeDetection.h"
#include "Platform/NetworkKit/RakPeer.h"

struct ConnectionTesterScenario
{
    RakNet::NATTypeDetectionResult natKind = RakNet::NATTypeDetectionResult::kNone;
    bool portBlocked = false;
};

// Reads "nat: <kind 0-4>" and "port: open" or "port: blocked" lines; '#'
// starts a comment. False, with error set, for another line.
bool ReadConnectionTesterScenario(const std::string& text, ConnectionTesterScenario& scenario, std::string& error);

class ConnectionTesterStandIn
{
public:
    static constexpr uint16_t kMaxConnections = 64;

    explicit ConnectionTesterStandIn(ConnectionTesterScenario scenario = {});
    // port 0: any free port.
    bool Start(uint16_t port);
    uint16_t GetPort() const;
    // Handles every pending request.
    void Service();

private:
    void OnConnectBackRequest(const RakNet::Packet& packet);

    ConnectionTesterScenario m_Scenario;
    std::unique_ptr<RakNet::RakPeer> m_Peer;
};
