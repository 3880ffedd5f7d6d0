// The host-list reply and the master server's own messages as the engine
// reads them: valid rows in order, malformed ones left out with their
// errors, and every short or oversized message refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/LightweightDatabase.h"
#include "Runtime/Networking/MasterServerMessages.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using RakNet::DataCell;
using RakNet::DataCellType;
using RakNet::DataRow;
using RakNet::DataTable;

constexpr const char* kMalformedRow = "Received malformed data in the host list from the master server";

// Slots of 16 bytes, each text padded with zero bytes.
std::string AddressSlots(std::initializer_list<const char*> addresses)
{
    std::string cell;
    for (const char* address : addresses)
    {
        std::string slot(address);
        // Pads a short text with zero bytes up to the slot size. A text of 16 characters fills its
        // slot and has no terminator.
        slot.resize(kHostAddressSlotBytes, '\0');
        cell += slot;
    }
    return cell;
}

// Builds a row that the reader accepts when name, port and addresses are sound. Tests for
// malformed rows then spoil one cell each.
DataRow HostRow(uint32_t rowId, const std::string& name, double port, std::string addresses)
{
    DataRow row{rowId, std::vector<DataCell>(kHostListColumnCount)};
    row.cells[kHostListNATColumn] = DataCell::Numeric(0);
    row.cells[kHostListGameNameColumn] = DataCell::Text(name);
    // A fraction on purpose: the entry must show 1, so the reader cuts the fraction off and does
    // not round to 2.
    row.cells[kHostListConnectedPlayersColumn] = DataCell::Numeric(1.9);
    row.cells[kHostListPlayerLimitColumn] = DataCell::Numeric(9);
    row.cells[kHostListPasswordColumn] = DataCell::Numeric(1);
    row.cells[kHostListAddressColumn] = DataCell::Bytes(std::move(addresses));
    row.cells[kHostListPortColumn] = DataCell::Numeric(port);
    row.cells[kHostListCommentColumn] = DataCell::Text("Open till late");
    row.cells[kHostListServerTagColumn] = DataCell::Text("tag");
    return row;
}

std::vector<unsigned char> Reply(const std::vector<DataRow>& rows)
{
    DataTable table;
    // The columns get no names or types; the count alone is set, and the cells are found by their
    // index.
    table.columns.resize(kHostListColumnCount);
    table.rows = rows;
    RakNet::BitStream stream;
    RakNet::WriteDatabaseQueryReply(table, stream);
    return {stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed()};
}

std::vector<HostEntry> Read(const std::vector<unsigned char>& reply, bool expectTable = true)
{
    // Starts with one leftover entry, so every caller also checks that the reader empties the
    // list, even when it fails.
    std::vector<HostEntry> hosts(1);
    EXPECT_EQ(ReadHostListReply(reply.data(), static_cast<uint32_t>(reply.size()), "Pellmora", hosts), expectTable);
    return hosts;
}

TEST(HostListReply, AValidRowBecomesAnEntryWithEveryField)
{
    LogCapture log;
    // The empty third slot ends the address list, so two addresses are expected from three slots.
    const auto hosts =
        Read(Reply({HostRow(1, "Store evening", 25000, AddressSlots({"10.0.0.2", "192.168.1.20", ""}))}));
    ASSERT_EQ(hosts.size(), 1u);
    const HostEntry& host = hosts[0];
    EXPECT_EQ(host.gameType, "Pellmora");
    EXPECT_EQ(host.gameName, "Store evening");
    EXPECT_EQ(host.connectedPlayers, 1);
    EXPECT_EQ(host.playerLimit, 9);
    EXPECT_TRUE(host.passwordProtected);
    EXPECT_EQ(host.ipAddresses, (std::vector<std::string>{"10.0.0.2", "192.168.1.20"}));
    EXPECT_EQ(host.port, 25000);
    EXPECT_EQ(host.comment, "Open till late");
    EXPECT_EQ(host.serverTag, "tag");
    EXPECT_FALSE(log.Contains(kMalformedRow));
}

TEST(HostListReply, AnAddressCellThatIsNotWholeSlotsKeepsTheRowWithoutAddresses)
{
    LogCapture log;
    // 20 bytes are one slot of 16 and 4 left over, so the cell cannot be split. The host is still
    // listed, unlike one whose address cell is empty.
    const auto hosts = Read(Reply({HostRow(1, "Store evening", 25000, std::string(20, '1'))}));
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_TRUE(hosts[0].ipAddresses.empty());
    EXPECT_TRUE(log.Contains("Malformed data inside IP information packet. Size was 20.000000"));
}

TEST(HostListReply, MalformedRowsAreLeftOutAndTheOthersKeptInOrder)
{
    DataRow noName = HostRow(4, "", 1, AddressSlots({"10.0.0.4"}));
    // A default cell has no value, which differs from an empty text.
    noName.cells[kHostListGameNameColumn] = DataCell{};
    DataRow noTag = HostRow(5, "No tag", 1, AddressSlots({"10.0.0.5"}));
    // A number where the column needs text.
    noTag.cells[kHostListServerTagColumn] = DataCell::Numeric(3);
    DataRow nanPlayers = HostRow(6, "NaN players", 1, AddressSlots({"10.0.0.6"}));
    // Converting NaN to an integer is undefined in C++, so the reader has to reject it before the
    // conversion.
    nanPlayers.cells[kHostListConnectedPlayersColumn] = DataCell::Numeric(std::numeric_limits<double>::quiet_NaN());
    DataRow noComment = HostRow(9, "No comment", 25003, AddressSlots({"10.0.0.9"}));
    // The comment is the exception: a row without one is kept, and the entry's comment is empty.
    noComment.cells[kHostListCommentColumn] = DataCell{};
    // Rows 1, 8 and 9 are valid and 2 to 7 each have one fault, so three entries and six errors
    // are expected. Valid rows stand on both sides of the bad ones to show that reading goes on
    // after a fault. The port 1e12 lies far above the int32 limit of 2147483647.
    const std::vector<DataRow> rows = {
        HostRow(1, "First", 25001, AddressSlots({"10.0.0.1"})),
        HostRow(2, "Port zero", 0, AddressSlots({"10.0.0.2"})),
        HostRow(3, "No addresses", 25000, ""),
        noName,
        noTag,
        nanPlayers,
        HostRow(7, "Port beyond int32", 1e12, AddressSlots({"10.0.0.7"})),
        HostRow(8, "Second", 25002, AddressSlots({"10.0.0.8"})),
        noComment,
    };
    LogCapture log;
    const auto hosts = Read(Reply(rows));
    ASSERT_EQ(hosts.size(), 3u);
    EXPECT_EQ(hosts[0].gameName, "First");
    EXPECT_EQ(hosts[1].gameName, "Second");
    EXPECT_EQ(hosts[2].gameName, "No comment");
    EXPECT_EQ(hosts[2].comment, "");
    EXPECT_EQ(log.Count(kMalformedRow), 6u);
}

TEST(HostListReply, AnUnreadableTableOrARowShortOfColumnsGivesNoEntries)
{
    std::vector<unsigned char> reply = Reply({HostRow(1, "Store evening", 25000, AddressSlots({"10.0.0.2"}))});
    // One missing byte makes the whole table unreadable: the reader returns false and hands out no
    // partial rows.
    reply.resize(reply.size() - 1);
    EXPECT_TRUE(Read(reply, false).empty());

    DataTable narrow;
    // This table can be read, so the result is true, but its rows end before the later columns.
    // The reader must check the cell count before it indexes by column.
    narrow.columns.resize(3);
    narrow.rows = {{1, std::vector<DataCell>(3, DataCell::Text("x"))}};
    RakNet::BitStream stream;
    RakNet::WriteDatabaseQueryReply(narrow, stream);
    LogCapture log;
    EXPECT_TRUE(Read({stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed()}).empty());
    EXPECT_EQ(log.Count(kMalformedRow), 1u);
}

TEST(HostAddresses, SlotsAreReadUpToTheFirstEmptyOne)
{
    struct Case
    {
        std::string cell;
        bool whole;
        std::vector<std::string> addresses;
    };
    // The second case stops at the empty first slot although an address follows. The third fills
    // its slot without a terminator, so it must be read by length. An empty cell counts as whole,
    // with no addresses.
    const Case cases[] = {
        {AddressSlots({"10.0.0.1", "10.0.0.2", ""}), true, {"10.0.0.1", "10.0.0.2"}},
        {AddressSlots({"", "10.0.0.2"}), true, {}},
        {std::string(16, '7'), true, {std::string(16, '7')}},
        {std::string(20, '1'), false, {}},
        {"", true, {}},
    };
    for (const Case& c : cases)
    {
        // The leftover text must be gone afterwards, also when the cell is refused.
        std::vector<std::string> addresses{"stale"};
        EXPECT_EQ(SplitHostAddresses(c.cell, addresses), c.whole) << c.cell.size();
        EXPECT_EQ(addresses, c.addresses) << c.cell.size();
    }
}

// Puts a message together as it arrives in a packet: the identifying byte first, then the payload
// with no gap.
std::vector<unsigned char> Message(unsigned char id, const RakNet::BitStream& payload)
{
    std::vector<unsigned char> bytes{id};
    bytes.insert(bytes.end(), payload.GetData(), payload.GetData() + payload.GetNumberOfBytesUsed());
    return bytes;
}

TEST(MasterServerMessages, AnIdentifierIsReadOnlyWhenWholeAndBelowTwoToThe31)
{
    struct Case
    {
        uint32_t sent;
        bool taken;
    };
    // 0x7FFFFFFF is the largest value a signed 32-bit integer holds and 0x80000000 the first
    // beyond it.
    for (const Case c : {Case{7, true}, Case{0x7FFFFFFF, true}, Case{0x80000000u, false}, Case{0xFFFFFFFFu, false}})
    {
        RakNet::BitStream payload;
        payload.WriteBigEndian(c.sent);
        const auto bytes = Message(kMasterServerIdentifier, payload);
        int32_t identifier = -1;
        EXPECT_EQ(ReadMasterServerIdentifier(bytes.data(), static_cast<uint32_t>(bytes.size()), identifier), c.taken);
        // A refused identifier leaves the caller's variable as it was, here -1.
        EXPECT_EQ(identifier, c.taken ? static_cast<int32_t>(c.sent) : -1);
        // One byte short is refused too, even where the value itself would be taken.
        EXPECT_FALSE(ReadMasterServerIdentifier(bytes.data(), static_cast<uint32_t>(bytes.size()) - 1, identifier));
    }
}

TEST(MasterServerMessages, ARedirectCarriesTwoBitInvertedAddresses)
{
    const RakNet::SystemAddress master{0x7F000001, 23467};
    const RakNet::SystemAddress facilitator{0x0A000102, 50006};
    RakNet::BitStream payload;
    RakNet::WriteInvertedAddress(payload, master);
    RakNet::WriteInvertedAddress(payload, facilitator);
    const auto bytes = Message(kMasterServerRedirect, payload);
    EXPECT_EQ(bytes[1], 0x80);
    EXPECT_EQ(bytes[4], 0xFE);
    RakNet::SystemAddress readMaster;
    RakNet::SystemAddress readFacilitator;
    ASSERT_TRUE(
        ReadMasterServerRedirect(bytes.data(), static_cast<uint32_t>(bytes.size()), readMaster, readFacilitator));
    EXPECT_EQ(readMaster, master);
    EXPECT_EQ(readFacilitator, facilitator);
    // Tries every shorter length from zero up. One that ends after the first address must not hand
    // that address out alone, so both outputs stay unassigned.
    for (uint32_t length = 0; length < bytes.size(); ++length)
    {
        RakNet::SystemAddress untouched;
        EXPECT_FALSE(ReadMasterServerRedirect(bytes.data(), length, untouched, untouched)) << length;
        EXPECT_EQ(untouched, RakNet::UNASSIGNED_SYSTEM_ADDRESS);
    }
}

TEST(MasterServerMessages, ATextIsExactlyItsBytesAndALengthPastThePacketIsMalformed)
{
    struct Case
    {
        int32_t n;
        std::string bytes;
        MasterServerTextResult result;
        std::string text;
    };
    // The announced length decides: 3 of 5 bytes gives "hel" and the rest is ignored, while 6 of 5
    // is malformed. INT32_MAX would overflow 32 bits if a check turned it into bits first. Zero
    // and negative lengths count as empty, not as malformed.
    const Case cases[] = {
        {5, "hello", MasterServerTextResult::kText, "hello"},
        {3, "hello", MasterServerTextResult::kText, "hel"},
        {6, "hello", MasterServerTextResult::kMalformed, ""},
        {INT32_MAX, "hello", MasterServerTextResult::kMalformed, ""},
        {0, "hello", MasterServerTextResult::kEmpty, ""},
        {-4, "", MasterServerTextResult::kEmpty, ""},
    };
    for (const Case& c : cases)
    {
        RakNet::BitStream payload;
        payload.WriteBigEndian(c.n);
        // `WriteBits` counts in bits, hence the factor of 8. No terminator is written.
        payload.WriteBits(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                          static_cast<uint32_t>(c.bytes.size()) * 8);
        const auto bytes = Message(kMasterServerText, payload);
        std::string text;
        EXPECT_EQ(ReadMasterServerText(bytes.data(), static_cast<uint32_t>(bytes.size()), text), c.result) << c.n;
        EXPECT_EQ(text, c.text) << c.n;
    }
    // Two bytes follow the first, too few for the four-byte length.
    const unsigned char shortMessage[] = {kMasterServerText, 0, 0};
    std::string text;
    EXPECT_EQ(ReadMasterServerText(shortMessage, sizeof shortMessage, text), MasterServerTextResult::kMalformed);
}
}  // namespace
