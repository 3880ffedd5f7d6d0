// State synchronisation between a server and clients over real kit peers on
// 127.0.0.1: the spacing of state passes, initial states and delta updates,
// unreliable views, who owns what, disabled groups and states that cannot be
// applied. Each tick moves the test's clock past one send interval and runs
// one frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitClock.h"
#include "Platform/NetworkKit/KitMessages.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Networking/NetworkStatePacker.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/ObjectOperations/AddComponent.h"
#include "Tests/Runtime/Networking/BodyStandIn.h"
#include "Tests/Runtime/Networking/ManagedPeers.h"
#include "Tests/Runtime/Networking/ViewObject.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Both peers build their crate with this same ID, which is how a state finds its counterpart. The
// number 1 and the prefix 0 are spelled out in the log texts below and inside several tests, so a
// change here has to be made there too.
constexpr NetworkViewID kSyncedCrateID{0, 1, NetworkViewID::kSceneViewID};
// Past any send interval of the default rate.
constexpr double kTickSeconds = 1.0;
constexpr const char* kUpdateSent = "Sending generic state update, broadcast on, view ID 'SceneID: 1 Level Prefix: 0'";
constexpr const char* kInitialSent =
    "Sending generic initial state update, broadcast on, view ID 'SceneID: 1 Level Prefix: 0'";
// The message for an update without an initial state begins with this same text, so a count of it
// does not prove that a state was applied. Tests that care also look at the transform or at the
// initial state flag.
constexpr const char* kStateReceived = "Received state update for view ID SceneID: 1 Level Prefix: 0";

int Lines(const LogCapture& log, const char* fragment) { return static_cast<int>(log.Count(fragment)); }

// Counts entries whose mode is exactly kLogModeError; an entry of any other mode adds nothing.
int Errors(const LogCapture& log)
{
    int errors = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        errors += entry.mode == kLogModeError ? 1 : 0;
    return errors;
}

bool NearlyAt(const Vector3f& expected, const Vector3f& actual)
{
    // Ten times the 1e-5 threshold positions are packed with, yet far below the steps of half a
    // unit and more that the tests compare. A NaN coordinate makes its comparison false, so it
    // counts as not near.
    constexpr float kTolerance = 1e-4f;
    return std::fabs(expected.x - actual.x) <= kTolerance && std::fabs(expected.y - actual.y) <= kTolerance &&
           std::fabs(expected.z - actual.z) <= kTolerance;
}

// Adds one client to the serving fixture and the helpers that drive passes. The server keeps its
// own test clock, while arrivals are waited for in real time.
class NetworkStateSyncTest : public ServingManagerTest
{
protected:
    // One state pass of the server, then frames of everybody (the kit sends
    // what a peer queued at its next receive) until the log holds
    // `expected` once more than before, or the wait ends.
    bool ServerTick(const std::vector<ManagerUnderTest*>& clients, LogCapture& log, const char* expected,
                    int arrivals = 1)
    {
        // Taken before the pass, because one log usually spans several ticks. With 1 line so far
        // and 2 arrivals expected, the wait ends at 3 lines, not at the old one.
        const int before = Lines(log, expected);
        // The clock has to move before the update, or the pass would be refused as too soon. It
        // then stands still during the frames below, so these carry messages without starting a
        // further pass.
        m_Server.now += kTickSeconds;
        m_Server.manager.NetworkUpdate();
        return RunFrames(WithServer(clients), {}, [&] { return Lines(log, expected) >= before + arrivals; });
    }

    // Works on its own copy of the list, so the caller's list of clients does not gain the server.
    std::vector<ManagerUnderTest*> WithServer(std::vector<ManagerUnderTest*> clients)
    {
        clients.push_back(&m_Server);
        return clients;
    }

    // Frames of the clients for a while, for what must not arrive.
    void Quiet(const std::vector<ManagerUnderTest*>& clients)
    {
        // Absence has no event to wait for, so this spends the whole wait on every call. It
        // measures real time because the messages cross real sockets, which the test's clock does
        // not drive.
        const auto end = std::chrono::steady_clock::now() + KitPeers::kQuietWait;
        while (std::chrono::steady_clock::now() < end)
        {
            for (ManagerUnderTest* client : clients)
                client->manager.NetworkUpdate();
            m_Server.manager.NetworkUpdate();
            // Gives the processor away between rounds instead of spinning until the end.
            RakSleep(1);
        }
    }

    // Not joined by this fixture: a test calls Join itself, or derives from CrateSyncTest, whose
    // set-up does.
    ManagerUnderTest m_Client;
};

// A server and one client, each with the crate's view, the client set up.
class CrateSyncTest : public NetworkStateSyncTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the join below needs the serving manager.
        NetworkStateSyncTest::SetUp();
        // A failed join leaves set-up here with both crates null. The test body is then skipped,
        // but TearDown still runs.
        ASSERT_TRUE(Join(m_Client));
        m_ServerCrate = std::make_unique<ViewObject>(m_Server.manager, kSyncedCrateID);
        m_ClientCrate = std::make_unique<ViewObject>(m_Client.manager, kSyncedCrateID);
    }
    // The views go while both managers still exist. Resetting a null pointer does nothing, which
    // covers a failed join and the test that drops the client's crate early.
    void TearDown() override
    {
        m_ClientCrate.reset();
        m_ServerCrate.reset();
    }

    // A state for the client's crate from the server's own peer, as a
    // hostile or broken server would send it.
    void SendCrateStateFromServer(unsigned char identifier, const Vector3f& position)
    {
        // The header has the order whose sizes the unreliable view test adds up: marker 1, time 8,
        // identifier 1, view ID 2. The packed state must follow it directly.
        RakNet::BitStream stream;
        stream.WriteBigEndian<uint8_t>(RakNet::kKitTimestamp);
        stream.WriteBigEndian<uint64_t>(RakNet::GetTime());
        stream.WriteBigEndian<uint8_t>(identifier);
        kSyncedCrateID.Write(stream);
        std::vector<uint8_t> state;
        NetworkStatePacker packer(&stream, nullptr, 0, &state, false);
        // The packer gets a local copy, as the parameter is const.
        Vector3f values = position;
        Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
        Vector3f scale(1.0f, 1.0f, 1.0f);
        // Position, rotation, scale is the order in which the receiving side reads a transform's
        // state; swapping two calls would put values into the wrong fields.
        packer.Serialize(values, 1e-5f);
        packer.Serialize(rotation, 1e-4f);
        packer.Serialize(scale, 1e-5f);
        // Goes straight to the first player and past the server crate's view, so the content need
        // not match the server's crate. A failed assert here leaves just this helper; the caller
        // then fails at its own wait.
        ASSERT_TRUE(m_Server.manager.GetPeer().Send(&stream, RakNet::kHighPriority, RakNet::kReliableOrdered, 0,
                                                    m_Server.manager.GetPlayers().front().address, false));
    }

    std::unique_ptr<ViewObject> m_ServerCrate;
    std::unique_ptr<ViewObject> m_ClientCrate;
};
}  // namespace

TEST_F(NetworkStateSyncTest, StatePassesAreSpacedBySendIntervalAndNeedAPlayer)
{
    ViewObject crate(m_Server.manager, kSyncedCrateID);
    m_Server.manager.NetworkUpdate();
    // -1.0 is the value before the first pass, so this shows that a frame without players does not
    // count as one.
    EXPECT_EQ(-1.0, m_Server.manager.GetLastStateSendTime()) << "no pass without players";

    ASSERT_TRUE(Join(m_Client));
    struct Frame
    {
        // The clock for the frame, and below it the pass time expected once the frame has run.
        double now;
        double lastPass;
    };
    // 1/15 s apart at the least: 0.05 is too soon after 0, 0.07 is not.
    const Frame frames[] = {{0.0, 0.0}, {0.05, 0.0}, {0.066, 0.0}, {0.07, 0.07}, {0.1, 0.07}, {0.2, 0.2}};
    for (const Frame& frame : frames)
    {
        m_Server.now = frame.now;
        m_Server.manager.NetworkUpdate();
        // The recorded time is that of the frame which ran the pass, not a multiple of the
        // interval: 0.07 stays 0.07, not 0.0667. The next gap is measured from there, so 0.1 is
        // too soon by 0.03 elapsed and 0.2 is late enough.
        EXPECT_DOUBLE_EQ(frame.lastPass, m_Server.manager.GetLastStateSendTime()) << frame.now;
    }
}

TEST_F(CrateSyncTest, TheClientFollowsTheServersCrate)
{
    LogCapture log;
    m_ServerCrate->GetTransform().SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // The first pass to this client carries the initial state, which sets the values later updates
    // are compared with.
    ASSERT_TRUE(ServerTick({&m_Client}, log, kStateReceived));
    EXPECT_TRUE(log.Contains(kInitialSent));
    EXPECT_TRUE(m_ClientCrate->View().HasReceivedInitialState());
    EXPECT_TRUE(NearlyAt(Vector3f(1.0f, 2.0f, 3.0f), m_ClientCrate->GetTransform().GetLocalPosition()));

    // Every coordinate differs from the first position, so none can look right by having been left
    // over.
    m_ServerCrate->GetTransform().SetLocalPosition(Vector3f(-4.0f, 0.5f, 6.0f));
    ASSERT_TRUE(ServerTick({&m_Client}, log, kStateReceived));
    EXPECT_TRUE(log.Contains(kUpdateSent));
    EXPECT_TRUE(NearlyAt(Vector3f(-4.0f, 0.5f, 6.0f), m_ClientCrate->GetTransform().GetLocalPosition()));
}

TEST_F(CrateSyncTest, SlowDriftIsSentOnceItPassesTheThreshold)
{
    LogCapture log;
    // Sends the initial state with the crate at 0, the value the drift is measured against.
    ASSERT_TRUE(ServerTick({&m_Client}, log, kStateReceived));
    // 0.000004 a tick: 0.000008 is within 0.00001 of the last sent 0, 0.000012 is not.
    const bool sentOnTick[] = {false, false, true};
    float x = 0.0f;
    for (bool sent : sentOnTick)
    {
        // x runs through 0.000004, 0.000008 and 0.000012. Each step is below the threshold, so
        // comparing with the previous tick instead of the last sent value would let the client
        // fall behind without end.
        x += 0.000004f;
        m_ServerCrate->GetTransform().SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        const int before = Lines(log, kUpdateSent);
        m_Server.now += kTickSeconds;
        // The server runs alone here: the sending line is logged during the pass itself, so the
        // count can be read at once without waiting for the client.
        m_Server.manager.NetworkUpdate();
        EXPECT_EQ(sent ? before + 1 : before, Lines(log, kUpdateSent)) << x;
    }
    // Two lines in total: the initial state and the single update of the third tick.
    ASSERT_TRUE(RunFrames(WithServer({&m_Client}), {}, [&] { return Lines(log, kStateReceived) >= 2; }));
    // The client receives the whole drift of 0.000012, not just the last step.
    EXPECT_FLOAT_EQ(x, m_ClientCrate->GetTransform().GetLocalPosition().x);
}

TEST_F(NetworkStateSyncTest, AnUnreliableViewSendsEveryTickInFull)
{
    ASSERT_TRUE(Join(m_Client));
    // Both ends need the same mode, because an unreliable state carries no change bits and the
    // reader must know that.
    ViewObject serverCrate(m_Server.manager, kSyncedCrateID, NetworkView::kSyncUnreliable);
    ViewObject clientCrate(m_Client.manager, kSyncedCrateID, NetworkView::kSyncUnreliable);
    LogCapture log;
    // Timestamp marker and time, identifier, a 16-bit view ID, then ten
    // floats of position, rotation and scale with no change bits.
    constexpr uint32_t kFullStateBytes = 1 + 8 + 1 + 2 + 10 * 4;
    // This first tick sends the initial state, which is why four ticks make three updates at the
    // end.
    ASSERT_TRUE(ServerTick({&m_Client}, log, kStateReceived));
    for (int tick = 0; tick < 3; ++tick)
    {
        ASSERT_TRUE(ServerTick({&m_Client}, log, kStateReceived)) << tick;
        // The stream still holds the message of the last pass: 1 + 8 + 1 + 2 + 40 = 52 bytes. The
        // crate does not move in this test, so a delta would have come out smaller.
        EXPECT_EQ(kFullStateBytes, m_Server.manager.GetStateStream().GetNumberOfBytesUsed());
    }
    EXPECT_EQ(3, Lines(log, kUpdateSent));
}

TEST_F(CrateSyncTest, ANewPlayerGetsTheInitialStateWhileOthersGetUpdates)
{
    LogCapture log;
    ASSERT_TRUE(ServerTick({&m_Client}, log, kStateReceived));
    // Declared before its crate, so the crate is destroyed first and its manager outlives it.
    ManagerUnderTest late;
    ASSERT_TRUE(Join(late));
    ViewObject lateCrate(late.manager, kSyncedCrateID);
    m_ServerCrate->GetTransform().SetLocalPosition(Vector3f(2.0f, 0.0f, 0.0f));

    // Both counts are read after the join, so that the differences below belong to one pass.
    const int updates = Lines(log, kUpdateSent);
    const int initials = Lines(log, kInitialSent);
    // Both clients log into the same capture, so two arrivals are one for each of them.
    ASSERT_TRUE(ServerTick({&m_Client, &late}, log, kStateReceived, 2));
    // One pass makes one message of each kind: the known player gets the update, the late one the
    // initial state.
    EXPECT_EQ(updates + 1, Lines(log, kUpdateSent));
    EXPECT_EQ(initials + 1, Lines(log, kInitialSent));
    EXPECT_TRUE(lateCrate.View().HasReceivedInitialState());
    EXPECT_TRUE(NearlyAt(Vector3f(2.0f, 0.0f, 0.0f), lateCrate.GetTransform().GetLocalPosition()));
    EXPECT_TRUE(NearlyAt(Vector3f(2.0f, 0.0f, 0.0f), m_ClientCrate->GetTransform().GetLocalPosition()));
}

TEST_F(CrateSyncTest, AViewTakesItsOwnerFromTheBatchOfItsID)
{
    const NetworkViewID serverOwn(0, 5, NetworkViewID::kAllocatedViewID);
    // First batch number times batch size gives the first ID of the client's own batch; batch 2
    // with a size of 50 would start at 100.
    const NetworkViewID clientOwn(0,
                                  m_Client.manager.GetViewIDAllocator().GetOwnBatches().front() *
                                      m_Client.manager.GetViewIDAllocator().GetBatchSize(),
                                  NetworkViewID::kAllocatedViewID);
    struct Case
    {
        ManagerUnderTest* peer;
        NetworkViewID id;
        RakNet::SystemAddress owner;
    };
    const Case cases[] = {
        {&m_Server, serverOwn, m_Server.manager.GetOwnAddress()},
        {&m_Server, clientOwn, m_Server.manager.GetPlayers().front().address},
        {&m_Client, clientOwn, m_Client.manager.GetOwnAddress()},
    };
    for (const Case& each : cases)
    {
        // Lives for one turn of the loop, so each case has its view registered alone.
        ViewObject view(each.peer->manager, each.id);
        EXPECT_EQ(each.owner, view.View().GetOwnerAddress()) << each.id.ToString();
    }
    // Seen from the client, an ID of the server's batch has no owner address; the field stays 0.
    ViewObject nobodys(m_Client.manager, serverOwn);
    EXPECT_EQ(0u, nobodys.View().GetOwnerAddress().binaryAddress);
}

TEST_F(CrateSyncTest, AClientIgnoresAStateForAnObjectItOwns)
{
    const NetworkViewID clientOwn(0,
                                  m_Client.manager.GetViewIDAllocator().GetOwnBatches().front() *
                                      m_Client.manager.GetViewIDAllocator().GetBatchSize(),
                                  NetworkViewID::kAllocatedViewID);
    // The same client-owned ID exists on both peers, so the state does find a view and is turned
    // away for its ownership, not for a missing view.
    ViewObject serverCopy(m_Server.manager, clientOwn);
    ViewObject clientOwned(m_Client.manager, clientOwn);
    serverCopy.GetTransform().SetLocalPosition(Vector3f(7.0f, 0.0f, 0.0f));
    LogCapture log;
    // Past the owner rule of the pass: straight to everybody.
    serverCopy.View().SendState(RakNet::UNASSIGNED_SYSTEM_ADDRESS, true);
    ASSERT_TRUE(RunFrames(WithServer({&m_Client}), {}, [&] {
        return log.Contains("State update for an object this players owns has been received. Packet was ignored.");
    }));
    // The server's copy stands at 7; the client's object must still be at its starting point.
    EXPECT_TRUE(NearlyAt(Vector3f(0.0f, 0.0f, 0.0f), clientOwned.GetTransform().GetLocalPosition()));
    EXPECT_FALSE(clientOwned.View().HasReceivedInitialState());
}

TEST_F(CrateSyncTest, AStateOfADisabledGroupIsLoggedAtLevelOneOnly)
{
    constexpr const char* kIgnored = "Received state update for view 'SceneID: 1 Level Prefix: 0' and ignored it "
                                     "because the channel 0 is disabled.";
    // Seen from the client, the first player is the server, so this stops group 0 from that
    // sender.
    ASSERT_TRUE(m_Client.manager.SetReceivingEnabled(m_Client.manager.GetPlayers().front().playerIndex, 0, false));
    m_ServerCrate->GetTransform().SetLocalPosition(Vector3f(3.0f, 0.0f, 0.0f));
    const struct
    {
        int level;
        int lines;
    } cases[] = {{0, 0}, {1, 1}};
    for (const auto& each : cases)
    {
        // A new capture for each level, so lines of the previous round are not counted again.
        LogCapture log;
        m_Client.manager.SetDebugLevel(each.level);
        // 5 in the first round and 6 in the second, so the crate has moved before each pass.
        m_ServerCrate->GetTransform().SetLocalPosition(Vector3f(static_cast<float>(each.level) + 5.0f, 0.0f, 0.0f));
        m_ServerCrate->View().ClearInitialState();
        m_Server.now += kTickSeconds;
        m_Server.manager.NetworkUpdate();
        // Level 1 has a line to wait for. Level 0 must stay silent, so that case can only run out
        // the quiet time.
        if (each.lines > 0)
            ASSERT_TRUE(RunFrames(WithServer({&m_Client}), {}, [&] { return log.Contains(kIgnored); }));
        else
            Quiet({&m_Client});
        EXPECT_EQ(each.lines, Lines(log, kIgnored)) << each.level;
        EXPECT_EQ(0, Errors(log)) << each.level;
    }
    // Checked after both rounds: being logged or not makes no difference to the state being
    // ignored.
    EXPECT_FALSE(m_ClientCrate->View().HasReceivedInitialState());
}

TEST_F(CrateSyncTest, AStateWithAValueThatIsNotFiniteIsDroppedWhole)
{
    m_Client.manager.SetDebugLevel(1);
    LogCapture log;
    const float kInfinite = std::numeric_limits<float>::infinity();
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    // One bad coordinate among finite ones: if just that value were skipped, the crate would still
    // move to 1 on the other axes.
    for (const Vector3f& hostile : {Vector3f(kNaN, 1.0f, 1.0f), Vector3f(1.0f, kInfinite, 1.0f)})
    {
        // The same log serves both turns, so the second must wait for a line beyond the one from
        // the first.
        const int before = Lines(log, "Dropped a state for view ID SceneID: 1 Level Prefix: 0");
        SendCrateStateFromServer(kInitialState, hostile);
        ASSERT_TRUE(RunFrames(WithServer({&m_Client}), {}, [&] {
            return Lines(log, "Dropped a state for view ID SceneID: 1 Level Prefix: 0") > before;
        }));
        EXPECT_TRUE(NearlyAt(Vector3f(0.0f, 0.0f, 0.0f), m_ClientCrate->GetTransform().GetLocalPosition()));
        EXPECT_FALSE(m_ClientCrate->View().HasReceivedInitialState());
    }

    // The level goes up again before waiting for the receive line. The finite state that follows
    // shows that the drops left the view able to take an initial state.
    m_Client.manager.SetDebugLevel(kFullDetail);
    SendCrateStateFromServer(kInitialState, Vector3f(1.0f, 1.0f, 1.0f));
    ASSERT_TRUE(RunFrames(WithServer({&m_Client}), {}, [&] { return log.Contains(kStateReceived); }));
    EXPECT_TRUE(NearlyAt(Vector3f(1.0f, 1.0f, 1.0f), m_ClientCrate->GetTransform().GetLocalPosition()));
}

TEST_F(CrateSyncTest, AnUpdateBeforeAnyInitialStateIsIgnored)
{
    LogCapture log;
    // The content is well formed and finite; it is the identifier alone that makes this an update
    // instead of an initial state.
    SendCrateStateFromServer(kStateUpdate, Vector3f(4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RunFrames(WithServer({&m_Client}), {}, [&] {
        return log.Contains("Received state update for view ID SceneID: 1 Level Prefix: 0 but no initial state has "
                            "ever been sent. Ignoring message.");
    }));
    EXPECT_TRUE(NearlyAt(Vector3f(0.0f, 0.0f, 0.0f), m_ClientCrate->GetTransform().GetLocalPosition()));
}

TEST_F(CrateSyncTest, AStateForAViewNobodyHasIsReported)
{
    LogCapture log;
    // The client's view goes while the server's stays, so the server still has a state to send.
    m_ClientCrate.reset();
    m_ServerCrate->GetTransform().SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    m_Server.now += kTickSeconds;
    m_Server.manager.NetworkUpdate();
    ASSERT_TRUE(RunFrames(WithServer({&m_Client}), {}, [&] {
        // The odd quote and space are part of the logged text, and the fragment has to match them.
        return log.Contains("Received state update for view id' SceneID: 1 Level Prefix: 0' but the NetworkView "
                            "doesn't exist");
    }));
}

// A stand-in component added to the view's object and observed by its view.
template <class StandIn>
StandIn* ObserveStandIn(ViewObject& object)
{
    // The cast is unchecked, so kClassID must be the class ID of StandIn itself.
    auto* added = static_cast<StandIn*>(AddComponent(object.GetGameObject(), StandIn::kClassID, nullptr));
    // On failure the view keeps what it observed and the null goes back to the caller, which
    // asserts on it.
    if (added != nullptr)
        object.View().SetObserved(added);
    return added;
}

TEST_F(CrateSyncTest, ABodysStateTravelsThroughThePhysicsModule)
{
    RecordingBodyPhysics physics;
    SetIPhysics(&physics);
    ViewObject serverCart(m_Server.manager, NetworkViewID(0, 2, NetworkViewID::kSceneViewID));
    ViewObject clientCart(m_Client.manager, NetworkViewID(0, 2, NetworkViewID::kSceneViewID));
    // Index 0 is the server's side and 1 the client's, here and in the animation test.
    BodyStandIn* bodies[2] = {ObserveStandIn<BodyStandIn>(serverCart), ObserveStandIn<BodyStandIn>(clientCart)};
    ASSERT_TRUE(bodies[0] != nullptr && bodies[1] != nullptr);
    const RigidbodyState moving = {
        {1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 4.0f, 0.0f}, {0.5f, 0.0f, 0.0f}};
    // Both peers live in one process and share this one recorder; the instance ID tells their
    // bodies apart.
    physics.states[bodies[0]->GetInstanceID()] = moving;

    LogCapture log;
    const bool arrived = ServerTick({&m_Client}, log, "Received state update for view ID SceneID: 2 Level Prefix: 0");
    // Taken out before the asserts below, since a failing one leaves the test at once and the
    // module pointer would then outlive the local recorder.
    SetIPhysics(nullptr);
    ASSERT_TRUE(arrived);
    const RigidbodyState& applied = physics.states[bodies[1]->GetInstanceID()];
    EXPECT_EQ(1, physics.applied[bodies[1]->GetInstanceID()]);
    // A comparison of bytes, so the state has to arrive exactly, with no rounding or tolerance.
    EXPECT_EQ(0, std::memcmp(&moving, &applied, sizeof moving));
    EXPECT_NEAR(0.0f, m_ClientCrate->GetTransform().GetLocalPosition().x, 1e-6f) << "the transform is not the body";
}

TEST_F(CrateSyncTest, AnAnimationsStatesTravelThroughTheProvider)
{
    RecordingAnimationProvider provider;
    SetIAnimationStateNetworkProvider(&provider);
    ViewObject serverClerk(m_Server.manager, NetworkViewID(0, 3, NetworkViewID::kSceneViewID));
    ViewObject clientClerk(m_Client.manager, NetworkViewID(0, 3, NetworkViewID::kSceneViewID));
    AnimationStandIn* animations[2] = {ObserveStandIn<AnimationStandIn>(serverClerk),
                                       ObserveStandIn<AnimationStandIn>(clientClerk)};
    ASSERT_TRUE(animations[0] != nullptr && animations[1] != nullptr);
    std::vector<AnimationStateNetworkRecord>& sent = provider.states[animations[0]->GetInstanceID()];
    std::vector<AnimationStateNetworkRecord>& received = provider.states[animations[1]->GetInstanceID()];
    sent = {{1, 0.75f, 1.5f}, {0, 0.25f, 0.0f}};
    // As many records as the sender has, but without its values, so what is checked below has come
    // over the network.
    received.resize(2);

    constexpr const char* kClerkState = "Received state update for view ID SceneID: 3 Level Prefix: 0";
    LogCapture log;
    const bool initial = ServerTick({&m_Client}, log, kClerkState);
    // Within the 0.01 threshold of what was sent: nothing moves but the
    // second state's enabled flag, which always travels as itself.
    sent[0].time += 0.005f;
    // The time moved from 1.5 to 1.505, half the threshold, so this flag is the one difference the
    // client may see.
    sent[1].enabled = 1;
    // The second tick is skipped if the first failed, and the result is kept so that the provider
    // is removed before the assert.
    const bool update = initial && ServerTick({&m_Client}, log, kClerkState);
    SetIAnimationStateNetworkProvider(nullptr);
    ASSERT_TRUE(update);
    // One application for the initial state and one for the update.
    EXPECT_EQ(2, provider.applied[animations[1]->GetInstanceID()]);
    EXPECT_EQ(1, received[0].enabled);
    EXPECT_FLOAT_EQ(0.75f, received[0].weight);
    EXPECT_FLOAT_EQ(1.5f, received[0].time) << "a change within the threshold is not sent";
    EXPECT_EQ(1, received[1].enabled);
    EXPECT_FLOAT_EQ(0.25f, received[1].weight);
    EXPECT_EQ(0, Errors(log));
}

TEST_F(CrateSyncTest, AnAnimationWithoutAProviderSendsAnEmptyState)
{
    ViewObject serverClerk(m_Server.manager, NetworkViewID(0, 3, NetworkViewID::kSceneViewID));
    ViewObject clientClerk(m_Client.manager, NetworkViewID(0, 3, NetworkViewID::kSceneViewID));
    ASSERT_NE(nullptr, ObserveStandIn<AnimationStandIn>(serverClerk));
    ASSERT_NE(nullptr, ObserveStandIn<AnimationStandIn>(clientClerk));
    // A provider left installed by another test would make this test check something else, so it
    // stops here in that case.
    ASSERT_EQ(nullptr, GetIAnimationStateNetworkProvider());

    LogCapture log;
    // The message still has to arrive, even though there is no provider on either side to fill or
    // read it.
    EXPECT_TRUE(ServerTick({&m_Client}, log, "Received state update for view ID SceneID: 3 Level Prefix: 0"));
    EXPECT_EQ(0, Errors(log));
}
