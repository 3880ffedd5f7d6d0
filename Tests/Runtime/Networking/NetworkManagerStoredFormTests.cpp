// The network manager's stored form: its type tree and a round trip of its
// stored fields in both byte orders, and the prefabs' reverse map.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "Runtime/Networking/NetworkManager.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The GUIDs are told apart by their first word. Compared as unsigned, 1 is lower than 0xF0000000;
// a signed comparison would make the second negative and put it first, so this pair also pins down
// the signedness of the ordering.
constexpr GUID kLowGUID{{1, 0, 0, 0}};
constexpr GUID kHighGUID{{0xF0000000u, 0, 0, 0}};
constexpr GUID kOtherGUID{{7, 7, 7, 7}};
constexpr int32_t kCratePrefab = 4242;
constexpr int32_t kSignPrefab = 4244;
}  // namespace

TEST(NetworkManagerStoredForm, StoresTheDebugLevelTheSendRateAndTheNetworkPrefabs)
{
    // Each line gives the nesting depth, type, name, byte size, flags in hex and version. A size
    // of -1 marks a node of variable length, which the map causes in itself and in the root above
    // it. The pair's 28 bytes are 16 of GUID plus 12 of PPtr, the latter being 4 for the file ID
    // and 8 for the path ID.
    const std::vector<std::string> expected = {
        "0 NetworkManager Base -1 0x0 v1",
        "1 int m_DebugLevel 4 0x0 v1",
        "1 float m_Sendrate 4 0x0 v1",
        "1 map m_AssetToPrefab -1 0x0 v1",
        "2 Array Array -1 0x0 v1 array",
        "3 int size 4 0x0 v1",
        "3 pair data 28 0x0 v1",
        "4 GUID first 16 0x0 v1",
        "5 unsigned int data[0] 4 0x0 v1",
        "5 unsigned int data[1] 4 0x0 v1",
        "5 unsigned int data[2] 4 0x0 v1",
        "5 unsigned int data[3] 4 0x0 v1",
        "4 PPtr<GameObject> second 12 0x0 v1",
        "5 int m_FileID 4 0x1 v1",
        "5 SInt64 m_PathID 8 0x1 v1",
    };
    EXPECT_EQ(expected, ManagerTreeLines<NetworkManager>());

    LocalManager<NetworkManager> written;
    EXPECT_EQ(0, written->GetDebugLevel());
    EXPECT_EQ(NetworkManager::kDefaultSendrate, written->GetSendrate());
    written->SetDebugLevel(2);
    written->SetSendrate(30.0f);
    // The one entry points at no object, so the round trip needs no second object in the file; the
    // callback checks its key alone.
    written->SetAssetToPrefab({{kOtherGUID, PPtr<Moxel::GameObject>()}});
    ReadBackInBothByteOrders(*written, NetworkManager::kClassID, [](NetworkManager& read) {
        EXPECT_EQ(2, read.GetDebugLevel());
        EXPECT_EQ(30.0f, read.GetSendrate());
        // This stops the callback on an empty map, since the next line dereferences begin().
        ASSERT_EQ(1u, read.GetAssetToPrefab().size());
        EXPECT_EQ(0, std::memcmp(&kOtherGUID, &read.GetAssetToPrefab().begin()->first, sizeof(GUID)));
    });
}

TEST(NetworkManagerStoredForm, TwoEntriesOfOnePrefabLeaveTheLowestGUIDInTheReverseMap)
{
    LocalManager<NetworkManager> manager;
    // The high GUID is listed ahead of the low one, so the expected answer can't come from taking
    // whichever entry was given first.
    manager->SetAssetToPrefab({{kHighGUID, PPtr<Moxel::GameObject>(kCratePrefab)},
                               {kLowGUID, PPtr<Moxel::GameObject>(kCratePrefab)},
                               {kOtherGUID, PPtr<Moxel::GameObject>(kSignPrefab)}});
    // The memcmp below reads through this pointer, so a null has to end the test here.
    ASSERT_NE(nullptr, manager->FindPrefabAsset(kCratePrefab));
    EXPECT_EQ(0, std::memcmp(&kLowGUID, manager->FindPrefabAsset(kCratePrefab), sizeof(GUID)));
    EXPECT_EQ(0, std::memcmp(&kOtherGUID, manager->FindPrefabAsset(kSignPrefab), sizeof(GUID)));
    // No entry maps to 1, and an unknown prefab yields null instead of some neighbouring GUID.
    EXPECT_EQ(nullptr, manager->FindPrefabAsset(1));
}

namespace
{
// The manager's first two stored fields, with any send rate.
struct StoredRate
{
    // The manager's own type name, together with its class ID at the write, lets the file be read
    // back as a manager although the prefab map is not in it.
    static const char* GetTypeString() { return "NetworkManager"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(debugLevel, "m_DebugLevel");
        transfer.Transfer(sendrate, "m_Sendrate");
    }
    int32_t debugLevel = 1;
    float sendrate = 0.0f;
};
}  // namespace

TEST(NetworkManagerStoredForm, AStoredSendRateThatIsNotARateGivesTheDefault)
{
    struct Case
    {
        float stored;
        float used;
    };
    const Case cases[] = {
        {0.0f, NetworkManager::kDefaultSendrate},
        {-4.0f, NetworkManager::kDefaultSendrate},
        {std::numeric_limits<float>::quiet_NaN(), NetworkManager::kDefaultSendrate},
        {std::numeric_limits<float>::infinity(), NetworkManager::kDefaultSendrate},
        {60.0f, 60.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        // The value goes in through the file and not through SetSendrate, so that loading is what
        // has to deal with it.
        StoredRate stored;
        stored.sendrate = c.stored;
        const DynamicArray<uint8_t> file = WriteSingleObjectFile(stored, NetworkManager::kClassID);
        LocalManager<NetworkManager> read;
        // The capture opens before the read and stays open over AwakeFromLoad, so a message from
        // either step is counted.
        LogCapture log;
        ASSERT_TRUE(ReadSingleObjectFile(file, read.manager).read);
        read->AwakeFromLoad(0);
        EXPECT_EQ(c.used, read->GetSendrate());
        // A kept rate logs nothing and a replaced one logs once. NaN equals nothing, itself
        // included, so its case also falls on the side that expects one message; 60 is the case
        // that expects none.
        EXPECT_EQ(c.used == c.stored ? 0u : 1u, log.Count("is not a rate"));
    }
}
