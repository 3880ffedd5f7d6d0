// The kit's database tables in their stream form and the database client's
// requests as a server reads them, over two real peers on loopback.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/DataTable.h"
#include "Platform/NetworkKit/LightweightDatabase.h"
#include "Tests/Platform/NetworkKit/KitPeers.h"

namespace
{
using RakNet::BitStream;
using RakNet::DataCell;
using RakNet::DataCellType;
using RakNet::DataCellUpdate;
using RakNet::DataTable;

DataTable TwoRowTable()
{
    DataTable table;
    table.columns = {
        {"NAT", DataCellType::kNumeric}, {"Game name", DataCellType::kText}, {"IP address", DataCellType::kBytes}};
    table.rows = {{1, {DataCell::Numeric(1.5), DataCell::Text("Store evening"), DataCell::Bytes({"\0\x01\xff", 3})}},
                  {7, {DataCell::Numeric(-0.0), DataCell{}, DataCell::Bytes({})}}};
    return table;
}

BitStream Serialized(const DataTable& table)
{
    BitStream stream;
    RakNet::SerializeTable(table, stream);
    return stream;
}

TEST(DataTable, ATableReadsBackAsWrittenEmptyAndValueLessCellsIncluded)
{
    for (const DataTable& table : {DataTable{}, TwoRowTable()})
    {
        BitStream stream = Serialized(table);
        DataTable read;
        ASSERT_TRUE(RakNet::DeserializeTable(stream, read));
        EXPECT_EQ(read, table);
        EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
    }
}

TEST(DataTable, ANumericCellKeepsWhatTheSenderPutEvenANaN)
{
    DataTable table;
    table.columns = {{"Port", DataCellType::kNumeric}};
    table.rows = {{1, {DataCell::Numeric(std::numeric_limits<double>::quiet_NaN())}}};
    BitStream stream = Serialized(table);
    DataTable read;
    ASSERT_TRUE(RakNet::DeserializeTable(stream, read));
    EXPECT_TRUE(std::isnan(read.rows[0].cells[0].number));
}

TEST(DataTable, EveryTruncationFailsAndLeavesTheTableEmpty)
{
    const BitStream whole = Serialized(TwoRowTable());
    for (uint32_t length = 0; length < whole.GetNumberOfBytesUsed(); ++length)
    {
        BitStream cut(whole.GetData(), length);
        DataTable read = TwoRowTable();
        EXPECT_FALSE(RakNet::DeserializeTable(cut, read)) << length;
        EXPECT_EQ(read, DataTable{}) << length;
    }
}

TEST(DataTable, CountsAndLengthsBeyondThePacketFailWithoutReservingThem)
{
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"65535 columns in 6 bytes", {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},
        {"4 billion rows of no columns", {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
        // One bytes column, one row: its cell claims far more than follows.
        {"a cell longer than the packet",
         {0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x82, 0xFF, 0xFF, 0xFF, 0xF0,
          0x41}},
        {"an unknown column type", {0x00, 0x01, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"an unknown cell type",
         {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x05, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        BitStream stream(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        DataTable read;
        EXPECT_FALSE(RakNet::DeserializeTable(stream, read)) << c.what;
    }
}

struct DatabaseLink : ::testing::Test
{
    std::unique_ptr<RakNet::RakPeer> server = KitPeers::StartPeer(4);
    std::unique_ptr<RakNet::RakPeer> client = KitPeers::StartPeer(1);
    RakNet::LightweightDatabaseClient database;
    RakNet::SystemAddress serverAddress = KitPeers::LoopbackAddressOf(*server);
    static constexpr RakNet::DatabaseProtocolVersion kVersion{2, 0, 0};

    void SetUp() override { ASSERT_TRUE(KitPeers::ConnectPeers(*client, *server)); }

    std::vector<unsigned char> NextAtServer(unsigned char id)
    {
        const auto got = KitPeers::PumpUntil(*server, {client.get()}, KitPeers::HasMessage(id));
        for (const KitPeers::Received& r : got)
            if (r.id == id)
                return r.bytes;
        ADD_FAILURE() << "no message " << int(id);
        return {};
    }
};

TEST_F(DatabaseLink, AnUnattachedClientSendsNothing)
{
    EXPECT_FALSE(database.QueryTable(kVersion, "Pellmora", "", serverAddress, false));
    client->AttachPlugin(&database);
    client->DetachPlugin(&database);
    EXPECT_EQ(database.GetPeer(), nullptr);
    EXPECT_FALSE(database.RemoveRow("Pellmora", "", 1, serverAddress, false));
}

TEST_F(DatabaseLink, EachRequestReachesTheServerAsTheClientMadeIt)
{
    client->AttachPlugin(&database);
    ASSERT_TRUE(database.QueryTable(kVersion, "Pellmora", "pw", serverAddress, false));
    RakNet::DatabaseQueryRequest query;
    std::vector<unsigned char> bytes = NextAtServer(RakNet::kKitDatabaseQueryRequest);
    ASSERT_TRUE(RakNet::ReadDatabaseQueryRequest(bytes.data(), static_cast<uint32_t>(bytes.size()), query));
    EXPECT_EQ(query.protocolVersion, kVersion);
    EXPECT_EQ(query.tableName, "Pellmora");
    EXPECT_EQ(query.password, "pw");

    const DataCellUpdate cells[] = {{"Game name", DataCell::Text("Store evening")},
                                    {"Port", DataCell::Numeric(25000)},
                                    {"Comment", DataCell::Text("")}};
    for (bool hasRowId : {false, true})
    {
        ASSERT_TRUE(database.UpdateRow(kVersion, "Pellmora", "", RakNet::DatabaseUpdateMode::kAddOrReplace, hasRowId, 7,
                                       cells, 3, serverAddress, false));
        RakNet::DatabaseUpdateRequest update;
        bytes = NextAtServer(RakNet::kKitDatabaseUpdateRow);
        ASSERT_TRUE(RakNet::ReadDatabaseUpdateRequest(bytes.data(), static_cast<uint32_t>(bytes.size()), update));
        EXPECT_EQ(update.hasRowId, hasRowId);
        EXPECT_EQ(update.rowId, hasRowId ? 7u : 0u);
        EXPECT_EQ(update.cells, std::vector<DataCellUpdate>(std::begin(cells), std::end(cells)));
    }

    ASSERT_TRUE(database.RemoveRow("Pellmora", "", 7, serverAddress, false));
    RakNet::DatabaseRemoveRequest removal;
    bytes = NextAtServer(RakNet::kKitDatabaseRemoveRow);
    ASSERT_TRUE(RakNet::ReadDatabaseRemoveRequest(bytes.data(), static_cast<uint32_t>(bytes.size()), removal));
    EXPECT_EQ(removal.tableName, "Pellmora");
    EXPECT_EQ(removal.rowId, 7u);
}

TEST_F(DatabaseLink, APluginLeavesAPeerThatEnds)
{
    {
        RakNet::RakPeer shortLived;
        shortLived.AttachPlugin(&database);
        client->AttachPlugin(&database);
        EXPECT_EQ(database.GetPeer(), client.get());
        shortLived.AttachPlugin(&database);
    }
    EXPECT_EQ(database.GetPeer(), nullptr);
}

TEST(DatabaseRequests, ATruncatedOrMisnamedRequestIsRefused)
{
    BitStream request;
    request.WriteBigEndian(static_cast<uint8_t>(RakNet::kKitDatabaseRemoveRow));
    RakNet::WriteShortText(request, "Pellmora");
    RakNet::WriteShortText(request, "");
    request.WriteBigEndian(uint32_t{7});
    RakNet::DatabaseRemoveRequest removal;
    EXPECT_TRUE(RakNet::ReadDatabaseRemoveRequest(request.GetData(), request.GetNumberOfBytesUsed(), removal));
    for (uint32_t length = 0; length < request.GetNumberOfBytesUsed(); ++length)
        EXPECT_FALSE(RakNet::ReadDatabaseRemoveRequest(request.GetData(), length, removal)) << length;
    RakNet::DatabaseQueryRequest query;
    EXPECT_FALSE(RakNet::ReadDatabaseQueryRequest(request.GetData(), request.GetNumberOfBytesUsed(), query));
}
}  // namespace
