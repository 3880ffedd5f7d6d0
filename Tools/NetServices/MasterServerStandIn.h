// MasterServerStandIn: the project's own master server for loopback runs
// and tests. It keeps one table of host rows per game type over the kit's
// database requests: a row added hands out the next identifier (from 1) in
// message 200, a query answers with the table (78) or an unknown game type
// (79), a removal drops the row. A new connection hears the configured text
// (202) and, when configured, a redirect (201).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/NetworkKit/DataTable.h"
#include "Platform/NetworkKit/RakPeer.h"

struct MasterServerScenario
{
    // Sent to every new connection when set.
    std::optional<std::string> message;
    // The master server and facilitator a new connection is sent on to.
    std::optional<RakNet::SystemAddress> redirectMasterServer;
    RakNet::SystemAddress redirectFacilitator{0, 0};
};

// Reads "message: <text>" and "redirect: <a.b.c.d:port>,<a.b.c.d:port>"
// lines; '#' starts a comment. False, with error set, for another line.
bool ReadMasterServerScenario(const std::string& text, MasterServerScenario& scenario, std::string& error);

class MasterServerStandIn
{
public:
    static constexpr uint16_t kMaxConnections = 64;

    explicit MasterServerStandIn(MasterServerScenario scenario = {});
    // port 0: any free port.
    bool Start(uint16_t port);
    uint16_t GetPort() const;
    // Handles every pending request.
    void Service();
    const std::map<std::string, RakNet::DataTable>& GetTables() const { return m_Tables; }

private:
    void OnNewConnection(const RakNet::Packet& packet);
    void OnUpdate(const RakNet::Packet& packet);
    void OnQuery(const RakNet::Packet& packet);
    void OnRemove(const RakNet::Packet& packet);
    void Reply(const unsigned char* data, uint32_t length, const RakNet::SystemAddress& target);

    MasterServerScenario m_Scenario;
    std::unique_ptr<RakNet::RakPeer> m_Peer;
    std::map<std::string, RakNet::DataTable> m_Tables;
    uint32_t m_NextRowId = 1;
};
