/*
 * Keeps the host lists of a loopback run in memory, one table per game type, and answers requests
 * about them. Service takes packets from the peer and picks a handler by the first byte; the
 * handlers share m_Tables and answer through Reply. The first update for a game type creates its
 * table and fixes the columns, and later updates fill rows by column name. Row identifiers come
 * from one counter for all tables, so no two game types share one. A row stays until a removal
 * request names it.
 */
#include "Tools/NetServices/MasterServerStandIn.h"

#include <algorithm>

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitMessages.h"
#include "Platform/NetworkKit/LightweightDatabase.h"
#include "Runtime/Networking/MasterServerMessages.h"
#include "Tools/NetServices/ScenarioText.h"

namespace
{
// The master server's own columns before the registration's eight, and its
// tag after them.
constexpr const char* kOwnColumns[] = {"Row ID", "Last update", "Sender", "Reserved"};
// Has to stay the last column: OnUpdate writes the tag through cells.back().
constexpr const char* kServerTagColumn = "Server tag";
}  // namespace

bool ReadMasterServerScenario(const std::string& text, MasterServerScenario& scenario, std::string& error)
{
    return ReadScenarioLines(text, error, [&](const std::string& key, const std::string& value) {
        const size_t comma = value.find(',');
        // Parsed into a local first, so a redirect is set only once both endpoints are valid. A
        // blank after the comma is trimmed, but one before it ends up in the first endpoint's port
        // and the line is refused.
        RakNet::SystemAddress master;
        if (key == "message")
            scenario.message = value;
        else if (key == "redirect" && comma != std::string::npos &&
                 ParseScenarioEndpoint(value.substr(0, comma), master) &&
                 ParseScenarioEndpoint(TrimmedScenarioText(value.substr(comma + 1)), scenario.redirectFacilitator))
            scenario.redirectMasterServer = master;
        else
            return false;
        return true;
    });
}

MasterServerStandIn::MasterServerStandIn(MasterServerScenario scenario)
    : m_Scenario(std::move(scenario)), m_Peer(std::make_unique<RakNet::RakPeer>())
{}

bool MasterServerStandIn::Start(uint16_t port) { return m_Peer->Startup(kMaxConnections, port); }

uint16_t MasterServerStandIn::GetPort() const { return m_Peer->GetInternalID().port; }

void MasterServerStandIn::Service()
{
    while (RakNet::Packet* packet = m_Peer->Receive())
    {
        switch (packet->length > 0 ? packet->data[0] : 0)
        {
            case RakNet::kKitNewIncomingConnection:
                OnNewConnection(*packet);
                break;
            case RakNet::kKitDatabaseUpdateRow:
                OnUpdate(*packet);
                break;
            case RakNet::kKitDatabaseQueryRequest:
                OnQuery(*packet);
                break;
            case RakNet::kKitDatabaseRemoveRow:
                OnRemove(*packet);
                break;
            default:
                break;
        }
        // The handlers read the packet's data and address, so it goes back to the peer only after
        // they return.
        m_Peer->DeallocatePacket(packet);
    }
}

// All answers use one ordered channel, so a client receives them in the order sent: the text
// before the redirect, and a new row's identifier before the reply to a later query.
void MasterServerStandIn::Reply(const unsigned char* data, uint32_t length, const RakNet::SystemAddress& target)
{
    m_Peer->Send(data, length, RakNet::kMediumPriority, RakNet::kReliableOrdered, 0, target, false);
}

void MasterServerStandIn::OnNewConnection(const RakNet::Packet& packet)
{
    if (m_Scenario.message)
    {
        RakNet::BitStream text;
        text.WriteBigEndian(static_cast<uint8_t>(kMasterServerText));
        // The length goes first because the characters follow without a terminator. WriteBits
        // counts bits, hence the factor 8: "abc" is sent as length 3 and 24 bits. An empty message
        // is still sent, with length 0.
        text.WriteBigEndian(static_cast<int32_t>(m_Scenario.message->size()));
        text.WriteBits(reinterpret_cast<const unsigned char*>(m_Scenario.message->data()),
                       static_cast<uint32_t>(m_Scenario.message->size()) * 8);
        Reply(text.GetData(), text.GetNumberOfBytesUsed(), packet.systemAddress);
    }
    if (m_Scenario.redirectMasterServer)
    {
        RakNet::BitStream redirect;
        redirect.WriteBigEndian(static_cast<uint8_t>(kMasterServerRedirect));
        // The order is fixed by the message: first the master server, then the facilitator.
        RakNet::WriteInvertedAddress(redirect, *m_Scenario.redirectMasterServer);
        RakNet::WriteInvertedAddress(redirect, m_Scenario.redirectFacilitator);
        Reply(redirect.GetData(), redirect.GetNumberOfBytesUsed(), packet.systemAddress);
    }
}

// Adds a row or changes an existing one. Only a new row is answered, with its identifier; a change
// gets no reply.
void MasterServerStandIn::OnUpdate(const RakNet::Packet& packet)
{
    RakNet::DatabaseUpdateRequest request;
    // An empty name must be turned away before the lookup below, which creates a table for a name
    // it does not find.
    if (!ReadDatabaseUpdateRequest(packet.data, packet.length, request) || request.tableName.empty())
        return;
    RakNet::DataTable& table = m_Tables[request.tableName];
    // The columns are laid down once, from the first request's cells, with names and types as
    // sent. Eight cells give 4 + 8 + 1 = 13 columns. A column that only a later request names is
    // not added, and its value is dropped.
    if (table.columns.empty())
    {
        for (const char* name : kOwnColumns)
            table.columns.push_back({name, RakNet::DataCellType::kNumeric});
        for (const RakNet::DataCellUpdate& update : request.cells)
            table.columns.push_back({update.columnName, update.cell.type});
        table.columns.push_back({kServerTagColumn, RakNet::DataCellType::kText});
    }
    // A request without an identifier, or with one this table no longer holds, matches nothing and
    // becomes a new row. That row gets a fresh identifier, not the one asked for.
    auto row = std::find_if(table.rows.begin(), table.rows.end(),
                            [&](const RakNet::DataRow& r) { return request.hasRowId && r.rowId == request.rowId; });
    if (row == table.rows.end())
    {
        // Identifiers stay below 2^31, which the engine's signed one holds.
        if (m_NextRowId > INT32_MAX)
            return;
        // The row starts with one cell per column, because cells are addressed by column index
        // from here on.
        table.rows.push_back({m_NextRowId++, std::vector<RakNet::DataCell>(table.columns.size())});
        // Adding a row may move the vector's storage, so the iterator has to be taken again.
        row = table.rows.end() - 1;
        RakNet::BitStream identifier;
        identifier.WriteBigEndian(static_cast<uint8_t>(kMasterServerIdentifier));
        identifier.WriteBigEndian(row->rowId);
        Reply(identifier.GetData(), identifier.GetNumberOfBytesUsed(), packet.systemAddress);
    }
    // Indices 0 and 2 are "Row ID" and "Sender" in kOwnColumns; changing that order means changing
    // these too. "Last update" and "Reserved" are not filled here.
    row->cells[0] = RakNet::DataCell::Numeric(row->rowId);
    row->cells[2] = RakNet::DataCell::Text(packet.systemAddress.ToString());
    // Cells are matched by name, so a request may list them in any order or send only the changed
    // ones; the others keep their values.
    for (const RakNet::DataCellUpdate& update : request.cells)
        for (size_t column = 0; column < table.columns.size(); ++column)
            if (table.columns[column].name == update.columnName)
                row->cells[column] = update.cell;
    // Written after the request's cells, so a cell named like the tag column cannot replace it.
    // Unlike the sender cell, it leaves out the port.
    row->cells.back() = RakNet::DataCell::Text(packet.systemAddress.ToString(false));
}

void MasterServerStandIn::OnQuery(const RakNet::Packet& packet)
{
    RakNet::DatabaseQueryRequest request;
    if (!ReadDatabaseQueryRequest(packet.data, packet.length, request))
        return;
    // find and not operator[], so asking for an unknown game type does not create a table for it.
    const auto table = m_Tables.find(request.tableName);
    if (table == m_Tables.end())
    {
        const unsigned char unknown = RakNet::kKitDatabaseUnknownTable;
        Reply(&unknown, 1, packet.systemAddress);
        return;
    }
    RakNet::BitStream reply;
    // The whole table is sent; only the table name is used from the request. After its last row is
    // removed a table still exists, so the answer is then a table without rows, not the
    // unknown-table message.
    RakNet::WriteDatabaseQueryReply(table->second, reply);
    Reply(reply.GetData(), reply.GetNumberOfBytesUsed(), packet.systemAddress);
}

// An unknown table or identifier changes nothing, and no case is answered. The table itself stays
// with its columns, so the next host of that game type gets the same layout.
void MasterServerStandIn::OnRemove(const RakNet::Packet& packet)
{
    RakNet::DatabaseRemoveRequest request;
    if (!ReadDatabaseRemoveRequest(packet.data, packet.length, request))
        return;
    const auto table = m_Tables.find(request.tableName);
    if (table != m_Tables.end())
        std::erase_if(table->second.rows, [&](const RakNet::DataRow& row) { return row.rowId == request.rowId; });
}
