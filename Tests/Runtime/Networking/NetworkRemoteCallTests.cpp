// Remote procedure calls over real kit peers on 127.0.0.1: the server relays
// calls to the other players, keeps buffered ones for later players, forwards
// a call meant for one player, and removes buffered calls by player, view and
// group; its buffer is bounded. Clients record the calls that reach them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitClock.h"
#include "Runtime/Networking/NetworkView.h"
#include "Tests/Runtime/Networking/ManagedPeers.h"
#include "Tests/Runtime/Networking/ViewObject.h"
#include "Tests/Support/LogCapture.h"

namespace
{
constexpr const char* kCallName = "RingTheBell";
// Level prefix 0 and scene ID 1, the numbers that the log text for a missing view repeats below.
constexpr NetworkViewID kBellViewID{0, 1, NetworkViewID::kSceneViewID};
constexpr uint32_t kArgument = 0xB0111u;

struct ReceivedCall
{
    // A copy of the call's bytes, the last of which may be partly filled; bits tells how much of
    // it counts.
    std::vector<unsigned char> payload;
    uint32_t bits = 0;
    bool hasTimestamp = false;
    uint64_t timestamp = 0;
};

// A client whose kit takes the call itself, recording each.
struct RecordingClient
{
    ManagerUnderTest peer;
    std::vector<ReceivedCall> calls;

    RecordingClient()
    {
        // The callback captures this, so a client has to stay at the address where it was
        // constructed.
        peer.manager.GetPeer().RegisterAsRemoteProcedureCall(kCallName, [this](const RakNet::RPCParameters& call) {
            // Rounds the bit count up to whole bytes: 51 bits give (51 + 7) / 8 = 7 bytes, where
            // plain division would lose the last three bits.
            calls.push_back({std::vector<unsigned char>(call.input, call.input + (call.numberOfBitsOfData + 7) / 8),
                             call.numberOfBitsOfData, call.hasTimestamp, call.remoteTimestamp});
        });
    }
};

// Builds the body of a call in its wire order: view ID, mode, for a one-player call the target bit
// and perhaps the player, then the argument. The tests compare whole payloads with it, so a change
// of order here changes what they expect of the server.
RakNet::BitStream CallPayload(uint8_t mode, std::optional<int32_t> targetPlayer = std::nullopt)
{
    RakNet::BitStream payload;
    kBellViewID.Write(payload);
    payload.WriteBits(&mode, kRPCModeBits, true);
    // The mode may carry kRPCBuffered as well, so the target is compared after masking.
    if ((mode & kRPCTargetMask) == kRPCToPlayer)
    {
        // A named player costs 33 bits, a set bit and the index; without one a single clear bit
        // stands there, which is the form a client receives.
        if (targetPlayer)
        {
            payload.Write1();
            payload.WriteBigEndian<int32_t>(*targetPlayer);
        }
        else
            payload.Write0();
    }
    payload.WriteBigEndian<uint32_t>(kArgument);
    return payload;
}

// Includes the unused bits of a partly filled last byte, so the tests compare the bit count beside
// the bytes where the exact length matters.
std::vector<unsigned char> BytesOf(const RakNet::BitStream& stream)
{
    return std::vector<unsigned char>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

class NetworkRemoteCallTest : public ServingManagerTest
{
protected:
    void SetUp() override
    {
        ServingManagerTest::SetUp();
        m_Server.manager.RegisterRPCName(kCallName);
        m_ServerBell = std::make_unique<ViewObject>(m_Server.manager, kBellViewID);
        ASSERT_TRUE(Join(m_First.peer));
        ASSERT_TRUE(Join(m_Second.peer));
    }
    // The view was made on the server's manager, so it is destroyed here, before the fixture and
    // its managers go.
    void TearDown() override { m_ServerBell.reset(); }

    bool Call(RecordingClient& caller, const RakNet::BitStream& payload)
    {
        // The call carries its time of sending, which gives the replay test a timestamp to compare
        // a later one with.
        const uint64_t now = RakNet::GetTime();
        return caller.peer.manager.GetPeer().RPC(kCallName, &payload, RakNet::kHighPriority, RakNet::kReliableOrdered,
                                                 0, caller.peer.manager.GetServerAddress(), false, &now);
    }

    bool Frames(const std::function<bool()>& until) { return RunFrames(Everyone(), {}, until); }
    std::vector<ManagerUnderTest*> Everyone() { return {&m_Server, &m_First.peer, &m_Second.peer}; }
    // Keeps all three peers running for a fixed time, so that a call sent by mistake has a chance
    // to arrive before a test asserts that none did.
    void Quiet()
    {
        const auto end = std::chrono::steady_clock::now() + KitPeers::kQuietWait;
        while (std::chrono::steady_clock::now() < end)
        {
            for (ManagerUnderTest* peer : Everyone())
                peer->manager.NetworkUpdate();
            RakSleep(1);
        }
    }

    std::unique_ptr<ViewObject> m_ServerBell;
    RecordingClient m_First;
    RecordingClient m_Second;
};
}  // namespace

TEST_F(NetworkRemoteCallTest, ABufferedCallToAllReachesTheOthersAndIsReplayedToTheNextPlayer)
{
    const RakNet::BitStream payload = CallPayload(kRPCToAll | kRPCBuffered);
    ASSERT_TRUE(Call(m_First, payload));
    ASSERT_TRUE(Frames([&] { return !m_Second.calls.empty(); }));
    Quiet();
    EXPECT_TRUE(m_First.calls.empty()) << "the caller is skipped";
    ASSERT_EQ(1u, m_Second.calls.size());
    EXPECT_EQ(BytesOf(payload), m_Second.calls[0].payload);
    EXPECT_EQ(payload.GetNumberOfBitsUsed(), m_Second.calls[0].bits);

    ASSERT_EQ(1u, m_Server.manager.GetRPCBuffer().size());
    const BufferedRPC& kept = m_Server.manager.GetRPCBuffer().front();
    EXPECT_EQ(kCallName, kept.name);
    EXPECT_EQ(kBellViewID, kept.viewID);
    EXPECT_EQ(m_First.peer.manager.GetPlayerIndex(), kept.sender);

    // Lets the millisecond clock move on, since the replay's timestamp must be strictly greater
    // than the first one.
    RakSleep(5);
    RecordingClient late;
    ASSERT_TRUE(Join(late.peer));
    ASSERT_TRUE(RunFrames({&m_Server, &late.peer}, {}, [&] { return !late.calls.empty(); }));
    EXPECT_EQ(BytesOf(payload), late.calls[0].payload);
    ASSERT_TRUE(late.calls[0].hasTimestamp);
    EXPECT_GT(late.calls[0].timestamp, m_Second.calls[0].timestamp) << "replayed with the time of the replay";
    // Replaying a call doesn't use it up; it stays for players who join later still.
    EXPECT_EQ(1u, m_Server.manager.GetRPCBuffer().size());
}

TEST_F(NetworkRemoteCallTest, ACallForOnePlayerLeavesTheServerWithTheTargetBitClear)
{
    ASSERT_TRUE(Call(m_First, CallPayload(kRPCToPlayer, m_Second.peer.manager.GetPlayerIndex())));
    ASSERT_TRUE(Frames([&] { return !m_Second.calls.empty(); }));
    // The expected payload is 32 bits shorter than the one sent: the server takes out the player's
    // index and clears the bit before it.
    const RakNet::BitStream forwarded = CallPayload(kRPCToPlayer);
    EXPECT_EQ(BytesOf(forwarded), m_Second.calls[0].payload);
    EXPECT_EQ(forwarded.GetNumberOfBitsUsed(), m_Second.calls[0].bits);
    EXPECT_TRUE(m_Server.manager.GetRPCBuffer().empty());
}

TEST_F(NetworkRemoteCallTest, ACallForAPlayerWhoIsNotThereIsReported)
{
    LogCapture log;
    ASSERT_TRUE(Call(m_First, CallPayload(kRPCToPlayer, 77)));
    ASSERT_TRUE(Frames(
        [&] { return log.Contains("Couldn't relay RPC call 'RingTheBell' because the player 77 is not connected"); }));
}

TEST_F(NetworkRemoteCallTest, ACallForAMissingViewOrADisabledGroupIsDropped)
{
    LogCapture log;
    m_ServerBell->View().SetEnabled(false);
    ASSERT_TRUE(Call(m_First, CallPayload(kRPCToAll | kRPCBuffered)));
    ASSERT_TRUE(Frames([&] {
        return log.Contains("Could't invoke RPC function 'RingTheBell' because the networkView 'SceneID: 1 Level "
                            "Prefix: 0' doesn't exist");
    }));
    m_ServerBell->View().SetEnabled(true);

    m_Server.manager.SetDebugLevel(1);
    // Stops the server from taking the first player's calls in group 0, the bell view's group,
    // while the view itself is enabled again.
    ASSERT_TRUE(m_Server.manager.SetReceivingEnabled(m_First.peer.manager.GetPlayerIndex(), 0, false));
    ASSERT_TRUE(Call(m_First, CallPayload(kRPCToAll | kRPCBuffered)));
    ASSERT_TRUE(Frames(
        [&] { return log.Contains("RPC RingTheBell is ignored since the group of the network view is disabled."); }));
    // Both calls asked for relaying and buffering, so an empty record and an empty buffer show
    // that each was dropped before either step.
    Quiet();
    EXPECT_TRUE(m_Second.calls.empty());
    EXPECT_TRUE(m_Server.manager.GetRPCBuffer().empty());
}

TEST_F(NetworkRemoteCallTest, ABroadcastSkipsTheCallerAndPlayersWhoseSendingGroupsExcludeIt)
{
    constexpr int kQuietGroup = 1;
    // Groups are set per player: the second player is cut off from group 1 alone, and the third
    // player, who joins afterwards, still receives it and proves that the broadcast went out.
    ASSERT_TRUE(m_Server.manager.SetSendingEnabled(m_Second.peer.manager.GetPlayerIndex(), kQuietGroup, false));
    RecordingClient third;
    ASSERT_TRUE(Join(third.peer));
    const RakNet::BitStream payload = CallPayload(kRPCToOthers);
    // The first player's address is passed as the one to skip, as if that player had made the
    // call.
    m_Server.manager.BroadcastRPC(kCallName, payload, RakNet::kHighPriority, m_First.peer.manager.GetOwnAddress(),
                                  nullptr, kQuietGroup);
    ASSERT_TRUE(
        RunFrames({&m_Server, &m_First.peer, &m_Second.peer, &third.peer}, {}, [&] { return !third.calls.empty(); }));
    Quiet();
    EXPECT_TRUE(m_First.calls.empty());
    EXPECT_TRUE(m_Second.calls.empty());
    EXPECT_EQ(1u, third.calls.size());
}

// A script that calls everybody when it hears of a player leaving: the
// leaving player is still listed, marked, and gets nothing.
TEST_F(NetworkRemoteCallTest, ABroadcastWhileAPlayerDisconnectsSkipsThatPlayer)
{
    const RakNet::BitStream payload = CallPayload(kRPCToOthers);
    bool heardLeaving = false;
    m_Server.onMessage = [&](const ScriptMessage& message) {
        if (message.name != "OnPlayerDisconnected")
            return;
        heardLeaving = true;
        // Runs inside the server's own handling of the disconnect, while its list of players still
        // has the leaving one; no address is excluded, so the skipping must come from the player's
        // mark.
        m_Server.manager.BroadcastRPC(kCallName, payload, RakNet::kHighPriority, RakNet::UNASSIGNED_SYSTEM_ADDRESS,
                                      nullptr, 0);
    };
    LogCapture log;
    m_Second.peer.manager.Disconnect(200, true);
    ASSERT_TRUE(Frames([&] { return heardLeaving && !m_First.calls.empty(); }));
    // The handler refers to locals of this test, so it is removed before they go out of scope.
    m_Server.onMessage = nullptr;
    EXPECT_EQ(1u, m_First.calls.size());
    EXPECT_TRUE(m_Second.calls.empty());
    // The leaving client might not record a call sent to it now, so the log is checked for an
    // attempted send too.
    EXPECT_FALSE(log.Contains("Couldn't send RPC function")) << log.Text();
}

TEST_F(NetworkRemoteCallTest, RemovingBufferedCallsMatchesPlayerViewAndGroup)
{
    const NetworkViewID otherView(0, 2, NetworkViewID::kSceneViewID);
    // A default ID matches any view, as -1 matches any player.
    const NetworkViewID anyView;
    struct Case
    {
        const char* what;
        int32_t player;
        NetworkViewID view;
        // A bit mask with bit n for group n: 1u selects group 0, and 0 selects none, so nothing is
        // removed.
        uint32_t groups;
        std::vector<int> kept;  // indexes into the entries below
    };
    const Case cases[] = {
        {"every call", -1, anyView, 0xFFFFFFFFu, {}},
        {"player 2's calls of group 0", 2, anyView, 1u, {1, 2, 3}},
        {"calls of the other view", -1, otherView, 0xFFFFFFFFu, {0, 1, 2}},
        {"nothing: no group", -1, anyView, 0u, {0, 1, 2, 3}},
    };
    struct Entry
    {
        int32_t sender;
        NetworkViewID view;
        int group;
    };
    const Entry entries[] = {{2, kBellViewID, 0}, {2, kBellViewID, 1}, {3, kBellViewID, 0}, {3, otherView, 5}};
    const RakNet::BitStream payload = CallPayload(kRPCToAll | kRPCBuffered);
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        // Empties the buffer with the widest match, so that no case starts with the entries of the
        // one before.
        m_Server.manager.RemoveRPCs(-1, anyView, 0xFFFFFFFFu);
        for (const Entry& entry : entries)
            ASSERT_TRUE(m_Server.manager.BufferRPC(kCallName, entry.sender, entry.view, entry.group, payload));
        m_Server.manager.RemoveRPCs(each.player, each.view, each.groups);
        std::vector<int> kept;
        // Turns each remaining call back into its index. The four entries differ in sender, view
        // or group, so a call matches one of them, and the list also shows that the buffer kept
        // its order.
        for (const BufferedRPC& left : m_Server.manager.GetRPCBuffer())
            for (int i = 0; i < 4; ++i)
                if (left.sender == entries[i].sender && left.viewID == entries[i].view &&
                    left.group == entries[i].group)
                    kept.push_back(i);
        EXPECT_EQ(each.kept, kept);
    }
}

TEST_F(NetworkRemoteCallTest, AClientsRemoveCommandEmptiesTheServersBuffer)
{
    ASSERT_TRUE(Call(m_First, CallPayload(kRPCToAll | kRPCBuffered)));
    // Waits until the call is held, or the check for an empty buffer could pass before there was
    // anything to remove.
    ASSERT_TRUE(Frames([&] { return m_Server.manager.GetRPCBuffer().size() == 1; }));
    m_First.peer.manager.RemoveRPCs(-1, NetworkViewID(), 0xFFFFFFFFu);
    ASSERT_TRUE(Frames([&] { return m_Server.manager.GetRPCBuffer().empty(); }));
}

TEST_F(NetworkRemoteCallTest, TheBufferRefusesACallPastItsBound)
{
    LogCapture log;
    const RakNet::BitStream payload = CallPayload(kRPCToAll | kRPCBuffered);
    struct Case
    {
        const char* what;
        size_t calls;
        size_t bytes;
    };
    // Each case makes one bound tight and leaves the other at its default. The byte bound equals
    // one payload, so a call that exactly reaches a bound is taken and the next one is refused.
    const Case cases[] = {{"by calls", 1, NetworkManager::kDefaultMaxBufferedRPCBytes},
                          {"by bytes", NetworkManager::kDefaultMaxBufferedRPCs, payload.GetNumberOfBytesUsed()}};
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        m_Server.manager.RemoveRPCs(-1, NetworkViewID(), 0xFFFFFFFFu);
        m_Server.manager.SetBufferedRPCLimits(each.calls, each.bytes);
        EXPECT_TRUE(m_Server.manager.BufferRPC(kCallName, 1, kBellViewID, 0, payload));
        EXPECT_FALSE(m_Server.manager.BufferRPC(kCallName, 1, kBellViewID, 0, payload));
        EXPECT_EQ(1u, m_Server.manager.GetRPCBuffer().size());
    }
    // One refusal in each of the two cases, both in the same log.
    EXPECT_EQ(2u, log.Count("Refused to buffer RPC 'RingTheBell' of player 1"));
}
