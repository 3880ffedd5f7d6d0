// The network view on its own: finding it by ID while enabled, its scope and
// initial-state sets, the observed reference, what a disconnect clears, and
// its stored form.
#include <gtest/gtest.h>

#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Tests/Runtime/Networking/ManagedPeers.h"
#include "Tests/Runtime/Networking/ViewObject.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr NetworkViewID kCrateViewID{0, 1, NetworkViewID::kSceneViewID};

class NetworkViewTest : public testing::Test
{
protected:
    ManagerUnderTest m_Peer;
    ViewObject m_Crate{m_Peer.manager, kCrateViewID};
};
}  // namespace

TEST_F(NetworkViewTest, OnlyAnEnabledViewIsFoundByItsID)
{
    EXPECT_EQ(&m_Crate.View(), m_Peer.manager.FindView(kCrateViewID));

    LogCapture log;
    m_Crate.View().SetEnabled(false);
    EXPECT_EQ(nullptr, m_Peer.manager.FindView(kCrateViewID));
    EXPECT_TRUE(
        log.Contains("View ID SceneID: 1 Level Prefix: 0 not found during lookup. Strange behaviour may occur"));

    m_Crate.View().SetEnabled(true);
    EXPECT_EQ(&m_Crate.View(), m_Peer.manager.FindView(kCrateViewID));
}

TEST_F(NetworkViewTest, AViewWithoutSynchronizationIsFoundInTheUnsyncedList)
{
    ViewObject quiet(m_Peer.manager, NetworkViewID(0, 2, NetworkViewID::kSceneViewID), NetworkView::kSyncOff);
    EXPECT_EQ(&quiet.View(), m_Peer.manager.FindView(NetworkViewID(0, 2, NetworkViewID::kSceneViewID)));
}

TEST_F(NetworkViewTest, TheLookupFollowsListOrderAndIDChanges)
{
    // A synchronised view comes before an unsynchronised one of the same ID,
    // whichever was enabled first.
    ViewObject quiet(m_Peer.manager, kCrateViewID, NetworkView::kSyncOff);
    ViewObject second(m_Peer.manager, kCrateViewID);
    EXPECT_EQ(&m_Crate.View(), m_Peer.manager.FindView(kCrateViewID));
    m_Crate.View().SetEnabled(false);
    EXPECT_EQ(&second.View(), m_Peer.manager.FindView(kCrateViewID));
    second.View().SetEnabled(false);
    EXPECT_EQ(&quiet.View(), m_Peer.manager.FindView(kCrateViewID));

    const NetworkViewID moved(0, 9, NetworkViewID::kSceneViewID);
    quiet.View().SetViewID(moved);
    EXPECT_EQ(&quiet.View(), m_Peer.manager.FindView(moved));
    LogCapture log;
    EXPECT_EQ(nullptr, m_Peer.manager.FindView(kCrateViewID));
}

TEST_F(NetworkViewTest, AScopeAskedBeyondTheSetIsInScopeAndRemembered)
{
    NetworkView& view = m_Crate.View();
    EXPECT_TRUE(view.IsInScope(3));
    view.SetScope(3, false);
    EXPECT_FALSE(view.IsInScope(3));
    // The slots the set grew over start out of scope.
    EXPECT_FALSE(view.IsInScope(1));
    view.SetScope(6, false);
    EXPECT_FALSE(view.IsInScope(6));
    EXPECT_TRUE(view.IsInScope(7));
}

TEST_F(NetworkViewTest, TheInitialStateSetGrowsOnlyWhenSent)
{
    NetworkView& view = m_Crate.View();
    view.SetInitialStateSent(4, false);
    EXPECT_FALSE(view.HasInitialStateBeenSent(4));
    view.SetInitialStateSent(4, true);
    EXPECT_TRUE(view.HasInitialStateBeenSent(4));
    EXPECT_FALSE(view.HasInitialStateBeenSent(3));
    view.SetInitialStateSent(4, false);
    EXPECT_FALSE(view.HasInitialStateBeenSent(4));
}

TEST_F(NetworkViewTest, ADestroyedObservedComponentIsKeptUntilReset)
{
    NetworkView& view = m_Crate.View();
    EXPECT_EQ(&m_Crate.GetTransform(), view.GetObserved());

    Moxel::GameObject& other = CreateGameObject("Other", "Transform", nullptr);
    view.SetObserved(other.QueryTransform());
    view.Reset();
    EXPECT_EQ(other.QueryTransform(), view.GetObserved());

    DestroyObjectWithChecks(&other, false);
    EXPECT_EQ(nullptr, view.GetObserved());
    RakNet::BitStream stream;
    std::vector<uint8_t> state;
    EXPECT_FALSE(view.PackState(stream, nullptr, kStateUpdate, state));

    view.Reset();
    EXPECT_EQ(&m_Crate.GetTransform(), view.GetObserved());
}

TEST_F(NetworkViewTest, AfterADisconnectNoPlayerHasHadTheInitialState)
{
    NetworkView& view = m_Crate.View();
    view.SetInitialStateSent(0, true);
    view.SetInitialStateSent(2, true);
    m_Peer.manager.Disconnect(0, false);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(view.HasInitialStateBeenSent(slot)) << slot;
    EXPECT_EQ(0u, view.GetOwnerAddress().binaryAddress);
}

TEST_F(NetworkViewTest, AGroupOrModeOutsideItsRangeIsRefused)
{
    LogCapture log;
    NetworkView& view = m_Crate.View();
    view.SetGroup(NetworkView::kGroupCount);
    view.SetGroup(-1);
    view.SetStateSynchronization(3);
    EXPECT_EQ(0, view.GetGroup());
    EXPECT_EQ(NetworkView::kSyncReliableDelta, view.GetStateSynchronization());
    EXPECT_TRUE(log.Contains("A network view's group must lie in 0-31; 32 was refused"));
    EXPECT_TRUE(log.Contains("3 is not a state synchronization mode of a network view"));
}

TEST_F(NetworkViewTest, ASceneIDLoadedFromDiskTakesTheLevelPrefix)
{
    constexpr int kAwakeLoadedFromDisk = 1;
    constexpr int kAwakeCreated = 4;
    m_Peer.manager.SetLevelPrefix(3);
    m_Crate.View().AwakeFromLoad(kAwakeCreated);
    EXPECT_EQ(0u, m_Crate.View().GetViewID().GetLevelPrefix());
    m_Crate.View().AwakeFromLoad(kAwakeLoadedFromDisk);
    EXPECT_EQ(NetworkViewID(3, 1, NetworkViewID::kSceneViewID), m_Crate.View().GetViewID());
}

TEST(NetworkViewStoredForm, StoresTheModeTheObservedComponentAndTheViewIDWithoutItsPrefix)
{
    const std::vector<std::string> expected = {
        "0 NetworkView Base 37 0x8000 v1",
        "1 PPtr<GameObject> m_GameObject 12 0x10041 v1",
        "2 int m_FileID 4 0x10041 v1",
        "2 SInt64 m_PathID 8 0x10041 v1",
        "1 UInt8 m_Enabled 1 0x4101 v1",
        "1 int m_StateSynchronization 4 0x0 v1",
        "1 PPtr<Component> m_Observed 12 0x0 v1",
        "2 int m_FileID 4 0x1 v1",
        "2 SInt64 m_PathID 8 0x1 v1",
        "1 NetworkViewID m_ViewID 8 0x10 v1",
        "2 unsigned int m_ID 4 0x10 v1",
        "2 unsigned int m_Type 4 0x10 v1",
    };
    EXPECT_EQ(expected, ManagerTreeLines<NetworkView>());

    ManagerUnderTest peer;
    NetworkView written(kMemBaseObjectId, kCreateAndRegister);
    written.SetManager(&peer.manager);
    written.SetStateSynchronization(NetworkView::kSyncUnreliable);
    written.SetViewID(NetworkViewID(7, 1023, NetworkViewID::kSceneViewID));
    ReadBackInBothByteOrders(written, NetworkView::kClassID, [](NetworkView& read) {
        EXPECT_EQ(NetworkView::kSyncUnreliable, read.GetStateSynchronization());
        EXPECT_EQ(NetworkViewID(0, 1023, NetworkViewID::kSceneViewID), read.GetViewID());
    });
    written.SetManager(nullptr);
}
