// The kit's lightweight database: a server keeps tables by name and a
// client asks for one (the reply is the table), adds or updates a row of
// cells, or removes a row. LightweightDatabaseClient is the client side,
// attached to a peer as a plugin; the request records and their readers
// are what a database server takes the requests apart with. Readers check
// every length against what the packet holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/NetworkKit/DataTable.h"
#include "Platform/NetworkKit/RakPeer.h"

namespace RakNet
{
using DatabaseProtocolVersion = std::array<unsigned char, 3>;

enum class DatabaseUpdateMode : uint8_t
{
    // Adds the row when it names none (or one the table lacks), else
    // replaces the named row's cells.
    kAddOrReplace = 1,
};

struct DatabaseQueryRequest
{
    DatabaseProtocolVersion protocolVersion{};
    std::string tableName;
    std::string password;
};

struct DatabaseUpdateRequest
{
    DatabaseProtocolVersion protocolVersion{};
    std::string tableName;
    std::string password;
    DatabaseUpdateMode mode = DatabaseUpdateMode::kAddOrReplace;
    bool hasRowId = false;
    uint32_t rowId = 0;
    std::vector<DataCellUpdate> cells;
};

struct DatabaseRemoveRequest
{
    std::string tableName;
    std::string password;
    uint32_t rowId = 0;
};

// Each reads a whole request packet, its identifier byte included; false
// for another identifier or a malformed request.
bool ReadDatabaseQueryRequest(const unsigned char* data, uint32_t length, DatabaseQueryRequest& request);
bool ReadDatabaseUpdateRequest(const unsigned char* data, uint32_t length, DatabaseUpdateRequest& request);
bool ReadDatabaseRemoveRequest(const unsigned char* data, uint32_t length, DatabaseRemoveRequest& request);
// The reply to a query: kKitDatabaseQueryReply, then the table.
void WriteDatabaseQueryReply(const DataTable& table, BitStream& stream);

class LightweightDatabaseClient : public PluginInterface
{
public:
    // Each false, with nothing sent, when the client is attached to no
    // peer or the peer cannot send to target.
    bool QueryTable(const DatabaseProtocolVersion& protocolVersion, const std::string& tableName,
                    const std::string& password, SystemAddress target, bool broadcast);
    // rowId is used only with hasRowId.
    bool UpdateRow(const DatabaseProtocolVersion& protocolVersion, const std::string& tableName,
                   const std::string& password, DatabaseUpdateMode mode, bool hasRowId, uint32_t rowId,
                   const DataCellUpdate* cells, size_t cellCount, SystemAddress target, bool broadcast);
    bool RemoveRow(const std::string& tableName, const std::string& password, uint32_t rowId, SystemAddress target,
                   bool broadcast);

private:
    bool SendRequest(const BitStream& request, SystemAddress target, bool broadcast);
};
}  // namespace RakNet
