/*
 * Builds the client's database requests and takes them apart again on the server's side. Each
 * request starts with its identifier byte, then its fields in a fixed order; the three client
 * calls differ only in what they write, and all of them hand the finished stream to SendRequest.
 * The readers check the identifier through OpenDatabaseRequest and then read the fields in the
 * order the writers put them, so a change to one side's order or widths must be made on the other
 * as well.
 */
#include "Platform/NetworkKit/LightweightDatabase.h"

#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Core/Assert.h"

namespace RakNet
{
namespace
{
// The version goes out as 24 bits, the whole of its three-byte array, and the readers take back
// the same 24.
void WriteDatabaseVersion(BitStream& stream, const DatabaseProtocolVersion& version)
{
    stream.WriteBits(version.data(), 24);
}

// A stream over the request after its identifier, when the identifier is id.
bool OpenDatabaseRequest(const unsigned char* data, uint32_t length, KitMessageID id, BitStream& stream)
{
    // The length test comes before data[0] is read, so an empty packet is refused without touching
    // its bytes.
    if (data == nullptr || length == 0 || data[0] != id)
        return false;
    // The identifier is skipped here, so a packet of 10 bytes leaves 9 to read and the readers
    // begin at their first field.
    stream = BitStream(data + 1, length - 1);
    return true;
}
}  // namespace

// The && chain reads the fields in wire order and stops at the first that fails. After a false the
// request may be partly filled and is not to be used.
bool ReadDatabaseQueryRequest(const unsigned char* data, uint32_t length, DatabaseQueryRequest& request)
{
    BitStream stream;
    return OpenDatabaseRequest(data, length, kKitDatabaseQueryRequest, stream) &&
           stream.ReadBits(request.protocolVersion.data(), 24) && ReadShortText(stream, request.tableName) &&
           ReadShortText(stream, request.password);
}

bool ReadDatabaseUpdateRequest(const unsigned char* data, uint32_t length, DatabaseUpdateRequest& request)
{
    BitStream stream;
    // Mode and row flag are read into plain bytes first, so a value outside the enum or a flag
    // other than 0 or 1 is turned down before it reaches the request.
    uint8_t mode = 0;
    uint8_t hasRowId = 0;
    uint16_t cellCount = 0;
    if (!OpenDatabaseRequest(data, length, kKitDatabaseUpdateRow, stream) ||
        !stream.ReadBits(request.protocolVersion.data(), 24) || !ReadShortText(stream, request.tableName) ||
        !ReadShortText(stream, request.password) || !stream.ReadBigEndian(mode) ||
        mode != static_cast<uint8_t>(DatabaseUpdateMode::kAddOrReplace) || !stream.ReadBigEndian(hasRowId) ||
        hasRowId > 1 || !stream.ReadBigEndian(request.rowId) || !stream.ReadBigEndian(cellCount))
        return false;
    request.mode = static_cast<DatabaseUpdateMode>(mode);
    request.hasRowId = hasRowId != 0;
    // A record used for an earlier request would otherwise keep its old cells in front of the new
    // ones.
    request.cells.clear();
    // The count comes from the packet, so nothing is reserved for it: the list grows only by cells
    // that were really read, and a count larger than the packet holds ends in false.
    for (uint16_t i = 0; i < cellCount; ++i)
    {
        DataCellUpdate update;
        if (!ReadShortText(stream, update.columnName) || !ReadDataCell(stream, update.cell))
            return false;
        request.cells.push_back(std::move(update));
    }
    return true;
}

// Unlike the other two requests this one carries no protocol version; the table name follows the
// identifier directly.
bool ReadDatabaseRemoveRequest(const unsigned char* data, uint32_t length, DatabaseRemoveRequest& request)
{
    BitStream stream;
    return OpenDatabaseRequest(data, length, kKitDatabaseRemoveRow, stream) &&
           ReadShortText(stream, request.tableName) && ReadShortText(stream, request.password) &&
           stream.ReadBigEndian(request.rowId);
}

void WriteDatabaseQueryReply(const DataTable& table, BitStream& stream)
{
    // The identifier has to be the packet's first byte, so the stream should be empty when it is
    // passed in.
    stream.WriteBigEndian(static_cast<uint8_t>(kKitDatabaseQueryReply));
    SerializeTable(table, stream);
}

bool LightweightDatabaseClient::QueryTable(const DatabaseProtocolVersion& protocolVersion, const std::string& tableName,
                                           const std::string& password, SystemAddress target, bool broadcast)
{
    BitStream request;
    request.WriteBigEndian(static_cast<uint8_t>(kKitDatabaseQueryRequest));
    WriteDatabaseVersion(request, protocolVersion);
    WriteShortText(request, tableName);
    WriteShortText(request, password);
    return SendRequest(request, target, broadcast);
}

bool LightweightDatabaseClient::UpdateRow(const DatabaseProtocolVersion& protocolVersion, const std::string& tableName,
                                          const std::string& password, DatabaseUpdateMode mode, bool hasRowId,
                                          uint32_t rowId, const DataCellUpdate* cells, size_t cellCount,
                                          SystemAddress target, bool broadcast)
{
    // The count travels in 16 bits: 65535 cells still fit, while 65536 would be written as 0.
    MOXEL_ASSERT(cellCount <= UINT16_MAX && (cells != nullptr || cellCount == 0));
    BitStream request;
    request.WriteBigEndian(static_cast<uint8_t>(kKitDatabaseUpdateRow));
    WriteDatabaseVersion(request, protocolVersion);
    WriteShortText(request, tableName);
    WriteShortText(request, password);
    request.WriteBigEndian(static_cast<uint8_t>(mode));
    request.WriteBigEndian(static_cast<uint8_t>(hasRowId ? 1 : 0));
    // The row number is written even when there is none, as 0, so the cell count stays at the same
    // place for the reader.
    request.WriteBigEndian(hasRowId ? rowId : 0u);
    request.WriteBigEndian(static_cast<uint16_t>(cellCount));
    for (size_t i = 0; i < cellCount; ++i)
    {
        WriteShortText(request, cells[i].columnName);
        WriteDataCell(request, cells[i].cell);
    }
    return SendRequest(request, target, broadcast);
}

bool LightweightDatabaseClient::RemoveRow(const std::string& tableName, const std::string& password, uint32_t rowId,
                                          SystemAddress target, bool broadcast)
{
    BitStream request;
    request.WriteBigEndian(static_cast<uint8_t>(kKitDatabaseRemoveRow));
    WriteShortText(request, tableName);
    WriteShortText(request, password);
    request.WriteBigEndian(rowId);
    return SendRequest(request, target, broadcast);
}

// All requests use ordering channel 0 at one priority, so a server gets an update and a later
// query from the same client in the order they were made. With broadcast set, target is the one
// peer left out.
bool LightweightDatabaseClient::SendRequest(const BitStream& request, SystemAddress target, bool broadcast)
{
    RakPeer* peer = GetPeer();
    return peer != nullptr && peer->Send(&request, kMediumPriority, kReliableOrdered, 0, target, broadcast);
}
}  // namespace RakNet
