// The network manager's stored form: its type tree and a round trip of its
// stored fields in both byte orders.
#include <gtest/gtest.h>

#include "Runtime/Networking/NetworkManager.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

TEST(NetworkManagerStoredForm, StoresTheDebugLevelAndTheSendRate)
{
    const std::vector<std::string> expected = {
        "0 NetworkManager Base 8 0x0 v1",
        "1 int m_DebugLevel 4 0x0 v1",
        "1 float m_Sendrate 4 0x0 v1",
    };
    EXPECT_EQ(expected, ManagerTreeLines<NetworkManager>());

    LocalManager<NetworkManager> written;
    EXPECT_EQ(0, written->GetDebugLevel());
    EXPECT_EQ(NetworkManager::kDefaultSendrate, written->GetSendrate());
    written->SetDebugLevel(2);
    written->SetSendrate(30.0f);
    ReadBackInBothByteOrders(*written, NetworkManager::kClassID, [](NetworkManager& read) {
        EXPECT_EQ(2, read.GetDebugLevel());
        EXPECT_EQ(30.0f, read.GetSendrate());
    });
}
