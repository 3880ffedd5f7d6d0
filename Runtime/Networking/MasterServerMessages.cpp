/*
 * Decodes the packets a master server sends: a host-list reply, a host identifier, a redirect and
 * a text. Each reader first matches the packet's leading identifier byte, then parses the rest
 * from a bit stream and reports failure through its return value. A host-list reply passes through
 * one more stage, in which each table row is checked and turned into a HostEntry, with its address
 * cell split into separate strings. Nothing is kept between calls; results leave through the
 * reference parameters.
 */
#include "Runtime/Networking/MasterServerMessages.h"

#include <cmath>
#include <string_view>

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/DataTable.h"
#include "Platform/NetworkKit/KitMessages.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
constexpr const char* kMalformedHostRow = "Received malformed data in the host list from the master server\n";

// A stream over the packet after its identifier, when the identifier is id.
bool OpenMasterServerMessage(const unsigned char* data, uint32_t length, unsigned char id, RakNet::BitStream& stream)
{
    // The zero-length test must precede both data[0] and the length - 1 below, which would wrap
    // around for an unsigned 0.
    if (data == nullptr || length == 0 || data[0] != id)
        return false;
    stream = RakNet::BitStream(data + 1, length - 1);
    return true;
}

bool HoldsText(const RakNet::DataCell& cell) { return cell.hasValue && cell.type == RakNet::DataCellType::kText; }

// The cell's number without its fraction; false for a cell that holds no
// number, or one that is not finite or lies outside int32.
bool WholeNumber(const RakNet::DataCell& cell, int32_t& value)
{
    if (!cell.hasValue || cell.type != RakNet::DataCellType::kNumeric)
        return false;
    // Truncation comes before the range test, so 3.9 gives 3 and 2147483647.5 is still accepted as
    // 2147483647. NaN stays NaN and is refused as not finite; casting it or an out-of-range value
    // would be undefined.
    const double truncated = std::trunc(cell.number);
    if (!std::isfinite(truncated) || truncated < INT32_MIN || truncated > INT32_MAX)
        return false;
    value = static_cast<int32_t>(truncated);
    return true;
}

bool ReadHostRow(const RakNet::DataRow& row, const std::string& gameType, HostEntry& entry)
{
    // Extra columns are tolerated; too few would make the fixed column indexes below run past the
    // end.
    if (row.cells.size() < kHostListColumnCount)
        return false;
    const auto& cells = row.cells;
    const RakNet::DataCell& addressCell = cells[kHostListAddressColumn];
    int32_t password = 0;
    // Every column here is mandatory, and WholeNumber writes straight into entry, so a refused row
    // leaves it half filled and the caller must discard it. The address cell needs only be
    // non-empty, whatever its type.
    if (!HoldsText(cells[kHostListGameNameColumn]) || !addressCell.hasValue || addressCell.data.empty() ||
        !HoldsText(cells[kHostListServerTagColumn]) || !WholeNumber(cells[kHostListPortColumn], entry.port) ||
        entry.port == 0 || !WholeNumber(cells[kHostListNATColumn], entry.natAssisted) ||
        !WholeNumber(cells[kHostListConnectedPlayersColumn], entry.connectedPlayers) ||
        !WholeNumber(cells[kHostListPlayerLimitColumn], entry.playerLimit) ||
        !WholeNumber(cells[kHostListPasswordColumn], password))
        return false;
    entry.gameType = gameType;
    entry.gameName = cells[kHostListGameNameColumn].data;
    entry.passwordProtected = password != 0;
    // The comment is optional: a missing or non-text cell becomes an empty string and the row
    // stays.
    entry.comment = HoldsText(cells[kHostListCommentColumn]) ? cells[kHostListCommentColumn].data : std::string();
    entry.serverTag = cells[kHostListServerTagColumn].data;
    // A badly sized address cell is logged but does not reject the row; the host is listed with no
    // addresses.
    if (!SplitHostAddresses(addressCell.data, entry.ipAddresses))
        LogError(FormatString("Malformed data inside IP information packet. Size was %f",
                              static_cast<double>(addressCell.data.size()))
                     .c_str());
    return true;
}
}  // namespace

bool SplitHostAddresses(const std::string& cell, std::vector<std::string>& addresses)
{
    addresses.clear();
    if (cell.size() % kHostAddressSlotBytes != 0)
        return false;
    // The first slot that starts with a NUL ends the list, so three slots with an empty second one
    // yield a single address.
    for (size_t slot = 0; slot < cell.size() && cell[slot] != '\0'; slot += kHostAddressSlotBytes)
    {
        const std::string_view bytes(cell.data() + slot, kHostAddressSlotBytes);
        // An address that fills its slot has no NUL; find then returns npos and substr takes the
        // whole slot, never reading into the next one.
        addresses.emplace_back(bytes.substr(0, bytes.find('\0')));
    }
    return true;
}

bool ReadHostListReply(const unsigned char* data, uint32_t length, const std::string& gameType,
                       std::vector<HostEntry>& hostList)
{
    // Cleared before parsing, so a refused packet leaves an empty list, not the previous hosts.
    hostList.clear();
    RakNet::BitStream stream;
    RakNet::DataTable table;
    if (!OpenMasterServerMessage(data, length, RakNet::kKitDatabaseQueryReply, stream) ||
        !RakNet::DeserializeTable(stream, table))
        return false;
    for (const RakNet::DataRow& row : table.rows)
    {
        HostEntry entry;
        // One bad row costs only itself. The result is still true, even when no row survives.
        if (ReadHostRow(row, gameType, entry))
            hostList.push_back(std::move(entry));
        else
            LogError(kMalformedHostRow);
    }
    return true;
}

bool ReadMasterServerIdentifier(const unsigned char* data, uint32_t length, int32_t& identifier)
{
    RakNet::BitStream stream;
    uint32_t read = 0;
    // Values above INT32_MAX are refused because the cast would turn them negative: 0xFFFFFFFF
    // would become -1, which the interface uses as kNoHostIdentifier.
    if (!OpenMasterServerMessage(data, length, kMasterServerIdentifier, stream) || !stream.ReadBigEndian(read) ||
        read > INT32_MAX)
        return false;
    identifier = static_cast<int32_t>(read);
    return true;
}

bool ReadMasterServerRedirect(const unsigned char* data, uint32_t length, RakNet::SystemAddress& masterServer,
                              RakNet::SystemAddress& facilitator)
{
    RakNet::BitStream stream;
    RakNet::SystemAddress readMaster;
    RakNet::SystemAddress readFacilitator;
    // Both addresses are read into locals first, so a packet cut off after the first one changes
    // neither output.
    if (!OpenMasterServerMessage(data, length, kMasterServerRedirect, stream) ||
        !RakNet::ReadInvertedAddress(stream, readMaster) || !RakNet::ReadInvertedAddress(stream, readFacilitator))
        return false;
    masterServer = readMaster;
    facilitator = readFacilitator;
    return true;
}

MasterServerTextResult ReadMasterServerText(const unsigned char* data, uint32_t length, std::string& text)
{
    RakNet::BitStream stream;
    int32_t n = 0;
    if (!OpenMasterServerMessage(data, length, kMasterServerText, stream) || !stream.ReadBigEndian(n))
        return MasterServerTextResult::kMalformed;
    if (n <= 0)
        return MasterServerTextResult::kEmpty;
    // Checked before the resize, so a false length cannot cause a huge allocation or a read past
    // the packet: n = 10 with 72 unread bits fails, as only 9 whole bytes remain. The cast is
    // sound because n is positive here.
    if (static_cast<uint32_t>(n) > stream.GetNumberOfUnreadBits() / 8)
        return MasterServerTextResult::kMalformed;
    text.resize(static_cast<size_t>(n));
    stream.ReadBits(reinterpret_cast<unsigned char*>(text.data()), static_cast<uint32_t>(n) * 8);
    return MasterServerTextResult::kText;
}
