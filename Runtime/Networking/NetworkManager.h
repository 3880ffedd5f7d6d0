// NetworkManager: the legacy multiplayer layer's global manager (class 149,
// manager context slot 13). It owns the
// kit's peer, drains its packets once per frame and dispatches each to its
// handler, admits clients through the setup handshake (player index, slot
// and view-ID batches), keeps the table of connected players, moves view-ID
// batches through the two batch procedures, and tells scripts about
// connections through messages to every game object. It keeps the network
// views in three lists, finds them by ID, dispatches the states they receive
// and, at the send rate, has every synchronised view send its state. Everything it reads
// comes from the network: each count is bounded by what the packet holds
// and each repeated request by a setting, before anything is allocated.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/LocalAddresses.h"
#include "Platform/NetworkKit/RakPeer.h"
#include "Platform/NetworkKit/SystemAddress.h"
#include "Runtime/Networking/ConnectedPlayer.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Networking/ViewIDBatchAllocator.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/LinkedList.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Support/Guid.h"

class ConnectionTester;
class NetworkView;
class MasterServerInterface;
class PingTime;
class Transform;
struct MessageData;
namespace Moxel
{
class GameObject;
}  // namespace Moxel
struct MessageDescriptor;

// The engine messages' identifiers: the first byte of each.
enum NetworkMessageID : unsigned char
{
    kStateUpdate = 127,
    kInitialState = 128,
    kClientSetup = 129,
    kRemoveBufferedCalls = 130,
    kClientSetupRequest = 131,
};

// What scripts receive with OnDisconnectedFromServer.
enum NetworkDisconnection : int32_t
{
    kNetworkDisconnected = 19,
    kNetworkConnectionLost = 20,
};

// What scripts receive with OnFailedToConnect.
enum NetworkConnectionError : int32_t
{
    kConnectionFailed = 15,
    kAlreadyConnected = 16,
    kTooManyConnections = 18,
    kRSAPublicKeyMismatch = 21,
    kConnectionBanned = 22,
    kInvalidPassword = 23,
};

// A remote procedure call's mode: bits 0-1 the target, bit 2 buffered.
enum RPCMode : uint8_t
{
    kRPCToServer = 0,
    kRPCToOthers = 1,
    kRPCToAll = 2,
    kRPCToPlayer = 3,
    kRPCBuffered = 4,
    kRPCTargetMask = 3,
};
constexpr uint32_t kRPCModeBits = 3;

// A call the server keeps for the players who connect later.
struct BufferedRPC
{
    std::string name;
    NetworkViewID viewID;
    // The caller's player index.
    int32_t sender = -1;
    int32_t group = 0;
    // The whole payload as it arrived.
    RakNet::BitStream data;
};

// The network prefabs' order: by the GUID's four words, unsigned, first first.
struct GUIDWordOrder
{
    bool operator()(const GUID& a, const GUID& b) const
    {
        for (int i = 0; i < 4; ++i)
            if (a.data[i] != b.data[i])
                return a.data[i] < b.data[i];
        return false;
    }
};
using NetworkPrefabMap = std::map<GUID, PPtr<Moxel::GameObject>, GUIDWordOrder>;

class NetworkManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(NetworkManager, GlobalGameManager, 149, false)
public:
    static constexpr int kManagerContextSlot = 13;
    enum PeerRole : int32_t
    {
        kDisconnected = 0,
        kServer = 1,
        kClient = 2,
    };

    static constexpr int32_t kProtocolVersion = 1;
    // m_DebugLevel's levels above errors only.
    static constexpr int32_t kInfoLevel = 1;
    static constexpr int32_t kFullDetailLevel = 2;
    static constexpr float kDefaultSendrate = 15.0f;
    static constexpr uint32_t kAllSendingGroups = 0xFFFFFFFFu;
    static constexpr uint16_t kDefaultConnectionTesterPort = 10737;
    static constexpr const char* kDefaultServiceHost = "127.0.0.1";

    // What the manager asks of the engine around it; by default the
    // engine's own message to every active game object, the input
    // manager's quit request, the monotonic clock in seconds, which
    // spaces the state passes, and the master-server interface of slot 14
    // (none when left empty).
    struct Hooks
    {
        std::function<void(const MessageDescriptor& message, MessageData& data)> sendMessageToEveryone;
        std::function<bool()> isQuitting;
        std::function<double()> realtime;
        std::function<MasterServerInterface*()> masterServer;
    };

    NetworkManager(MemLabelIdentifier label, ObjectCreationMode mode);
    ~NetworkManager() override;
    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

    // Closes the peer before the manager leaves its slot.
    void CleanupBeforeDestroy() override;
    // Rebuilds the prefabs' reverse map.
    void AwakeFromLoad(int awakeMode) override;
    bool ShouldIgnoreInDependencyTracking() const override { return true; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetHooks(Hooks hooks);

    // Once per frame: drains the peer's packets into their handlers.
    void NetworkUpdate() override;
    // At quit: disconnects and returns every setting to its default.
    void NetworkReset() override;
    void Disconnect(uint32_t timeoutMilliseconds, bool resetParameters);

    // The entry points a script would call. A server takes role Server,
    // player index 0, its own view-ID batches and every sending group, and
    // hears OnServerInitialized with its index. False, logged, when the
    // port cannot be opened.
    bool InitializeServer(uint16_t port, uint16_t maxConnections);
    // Starts a connection; its outcome arrives as messages.
    bool Connect(const char* host, uint16_t port, const std::string& password,
                 unsigned connectionAttempts = RakNet::RakPeer::kDefaultConnectAttempts,
                 unsigned timeBetweenAttemptsMilliseconds = RakNet::RakPeer::kDefaultConnectIntervalMilliseconds);

    // Starts a connection test in mode (1 the NAT kind, another positive
    // value the public address) against the tester address, replacing a test
    // before it; its result is published each frame. False, logged, for a
    // mode that is not positive, a tester host that does not resolve or a
    // tester peer that cannot start (the result is then -2).
    bool TestConnection(int32_t mode);
    int32_t GetConnectionTestResult() const { return m_ConnectionTestResult; }
    RakNet::SystemAddress GetConnectionTesterAddress() const { return m_ConnectionTesterAddress; }
    void SetConnectionTesterAddress(RakNet::SystemAddress address) { m_ConnectionTesterAddress = address; }
    // The host the service addresses of IPv4 part 0 resolve to.
    void SetDefaultServiceHost(std::string host) { m_DefaultServiceHost = std::move(host); }

    // The dispatch of one packet by its identifier; public for the frame's
    // loop and for tests that hand it packets.
    void ProcessPacket(int identifier);

    const ConnectedPlayer* FindPlayer(const RakNet::SystemAddress& address) const;
    int32_t PlayerIndexFromAddress(const RakNet::SystemAddress& address) const;
    bool MayReceiveFromPlayer(const RakNet::SystemAddress& address, int group) const;
    bool MaySendToPlayer(const RakNet::SystemAddress& address, int group) const;
    RakNet::SystemAddress PlayerAddress(int32_t playerIndex) const;
    // Whether states, calls and instantiations of group are taken from the
    // player, and whether calls of group are sent to it; false, logged, for
    // an unknown player or a group outside 0-31.
    bool SetReceivingEnabled(int32_t playerIndex, int group, bool enabled);
    bool SetSendingEnabled(int32_t playerIndex, int group, bool enabled);
    int32_t AllocatePlayerSlot();
    bool IsViewIDMine(const NetworkViewID& id) const;

    // The views: every awoken one, and the enabled ones by whether they
    // synchronise state.
    void AddToAllViews(NetworkView& view);
    void AddToViewList(NetworkView& view);
    // The enabled view with that ID, the first in list order; null, logged
    // as an error, when none has it.
    NetworkView* FindView(const NetworkViewID& id);
    // A view left a list or changed its ID: the lookup index is rebuilt at
    // the next FindView.
    void InvalidateViewIndex() { m_ViewIndexValid = false; }
    // Reused for every outgoing state, so a pass allocates no stream.
    RakNet::BitStream& GetStateStream() { return m_StateStream; }

    // Remote procedure calls. A script method's name is registered once;
    // every such call reaches one handler, which finds the call's view and,
    // on a server, relays the call and keeps a buffered one.
    void RegisterRPCName(const char* name);
    void RelayAndBufferRPC(const char* name, int mode, const NetworkViewID& viewID, int group,
                           const uint64_t* timestamp, const RakNet::SystemAddress& sender,
                           const RakNet::BitStream& payload);
    void BroadcastRPC(const char* name, const RakNet::BitStream& payload, RakNet::PacketPriority priority,
                      const RakNet::SystemAddress& excluded, const uint64_t* timestamp, int group);
    void SendRPCToPlayer(const char* name, const RakNet::BitStream& payload, int32_t playerIndex);
    // False, logged, once the buffer holds its most calls or bytes.
    bool BufferRPC(const char* name, int32_t sender, const NetworkViewID& viewID, int group,
                   const RakNet::BitStream& payload);
    void SendBufferedRPCs(const ConnectedPlayer& player);
    // A client asks its server; a server removes every buffered call of a
    // group in groupMask, of viewID (all zero: any) and of playerIndex (-1: any).
    void RemoveRPCs(int32_t playerIndex, const NetworkViewID& viewID, uint32_t groupMask);
    const std::vector<BufferedRPC>& GetRPCBuffer() const { return m_RPCBuffer; }
    // The buffer's bounds, far above what a game of this size keeps.
    static constexpr size_t kDefaultMaxBufferedRPCs = 4096;
    static constexpr size_t kDefaultMaxBufferedRPCBytes = 4u << 20;
    void SetBufferedRPCLimits(size_t calls, size_t bytes);

    // The prefabs a peer may instantiate over the network, by asset GUID.
    const NetworkPrefabMap& GetAssetToPrefab() const { return m_AssetToPrefab; }
    void SetAssetToPrefab(NetworkPrefabMap prefabs);
    // The GUID of a prefab by its instance ID; null when it is none of them.
    const GUID* FindPrefabAsset(int32_t prefabInstanceID) const;
    // A clone of the payload's prefab (or one of its components) with the
    // payload's view IDs; null, logged, when the payload names no prefab
    // or cannot be applied whole.
    Object* Instantiate(RakNet::BitStream& payload, const RakNet::SystemAddress& sender, const uint64_t* timestamp);
    // Depth first: each network view of the hierarchy takes the next ID;
    // remaining becomes -1 once a view finds none left.
    void AssignViewIDs(Transform& transform, const std::vector<NetworkViewID>& ids, int32_t& remaining);

    // Client: asks the server for one more batch of view IDs.
    bool RequestViewIDBatch();

    void LogInfo(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void LogFull(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void LogNetworkError(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    bool IsServer() const { return m_PeerRole == kServer; }
    bool IsClient() const { return m_PeerRole == kClient; }
    PeerRole GetPeerRole() const { return m_PeerRole; }
    RakNet::RakPeer& GetPeer() { return *m_Peer; }
    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    int32_t GetLastPlayerIndex() const { return m_LastPlayerIndex; }
    size_t GetPlayerCount() const { return m_Players.size(); }
    const std::vector<ConnectedPlayer>& GetPlayers() const { return m_Players; }
    const std::vector<bool>& GetUsedPlayerSlots() const { return m_UsedPlayerSlots; }
    const ViewIDBatchAllocator& GetViewIDAllocator() const { return m_ViewIDAllocator; }
    RakNet::SystemAddress GetServerAddress() const { return m_ServerAddress; }
    int32_t GetDebugLevel() const { return m_DebugLevel; }
    // Whether LogFull writes: callers skip composing what it would not.
    bool LogsFullDetail() const { return m_DebugLevel >= kFullDetailLevel; }
    void SetDebugLevel(int32_t level) { m_DebugLevel = level; }
    float GetSendrate() const { return m_Sendrate; }
    void SetSendrate(float rate);
    double GetLastStateSendTime() const { return m_LastStateSendTime; }
    uint32_t GetSendingGroups() const { return m_SendingGroups; }
    int32_t GetMinViewIDCount() const { return m_MinViewIDCount; }
    void SetMinViewIDCount(int32_t count) { m_MinViewIDCount = count; }
    // How many view-ID batches a server gives one player at most.
    void SetMaxViewIDBatchesPerPlayer(uint32_t batches) { m_ViewIDAllocator.SetMaxBatchesPerPlayer(batches); }
    bool GetProcessMessages() const { return m_ProcessMessages; }
    void SetProcessMessages(bool process) { m_ProcessMessages = process; }
    uint16_t GetConnectionLimit() const { return m_ConnectionLimit; }
    bool UsesNAT() const { return m_UsingNAT; }
    // A master server this host was redirected away from.
    void SetPreviousMasterServerAddress(const RakNet::SystemAddress& address)
    {
        m_PreviousMasterServerAddress = address;
    }
    RakNet::SystemAddress GetPreviousMasterServerAddress() const { return m_PreviousMasterServerAddress; }
    int32_t GetLevelPrefix() const { return m_LevelPrefix; }
    void SetLevelPrefix(int32_t prefix) { m_LevelPrefix = prefix; }
    bool HasIncomingPassword() const;
    void SetIncomingPassword(const std::string& password);
    RakNet::SystemAddress GetOwnAddress() const;
    uint16_t GetPort() const;

    // Queues a ping, which takes a reference of its own; the frames start
    // one ping at a time on the ping thread, oldest first.
    void QueuePing(PingTime& ping);
    size_t GetQueuedPingCount() const { return m_PingQueue.size(); }
    // The device's own IPv4 addresses, loopback left out; the number filled.
    int GetLocalAddresses(RakNet::LocalAddressEntries& entries) const;

private:
    // Starts the oldest queued ping when no ping runs.
    void StartQueuedPing();
    // Waits for a running ping to end.
    void JoinPingThread();

    void SendMessageToEveryone(const MessageDescriptor& message, int32_t value) const;
    void SendMessageToEveryone(const MessageDescriptor& message) const;
    void Log(int mode, const char* format, va_list arguments) const;
    // The packet being handled, copied to the scratch stream with its
    // identifier skipped.
    void ReadPacketIntoScratchStream();
    // The state pass of step 7: at most once per 1/m_Sendrate seconds and
    // only while somebody is connected.
    void SendStates();
    void ReceiveStateUpdate(const RakNet::SystemAddress& sender);

    void OnConnectionAccepted();
    void OnNewIncomingConnection();
    void OnConnectionClosed(int identifier);
    void OnFailedToConnect(int identifier);
    void OnClientSetupRequest();
    void OnClientSetup();
    void RemovePlayer(const RakNet::SystemAddress& address);
    void ClientLostServer(int identifier);
    // Closes the connection of the packet being handled and logs why.
    void RefuseClientSetup(const char* reason);
    void OnRequestViewIDBatch(const RakNet::RPCParameters& parameters);
    void OnNetworkInstantiate(const RakNet::RPCParameters& parameters);
    void OnNetworkDestroy(const RakNet::RPCParameters& parameters);
    // The handler every script call shares.
    void OnScriptRPC(const RakNet::RPCParameters& parameters);
    // Message 130 from a client.
    void ReadRemoveBufferedCalls();
    bool SwitchPlayerGroup(int32_t playerIndex, int group, bool enabled, uint32_t ConnectedPlayer::*groups);
    void OnReceiveViewIDBatch(const RakNet::RPCParameters& parameters);

    Hooks m_Hooks;
    bool m_ProcessMessages = true;
    float m_Sendrate = kDefaultSendrate;
    double m_LastStateSendTime = -1.0;
    PeerRole m_PeerRole = kDisconnected;
    int32_t m_PlayerIndex = -1;
    int32_t m_LastPlayerIndex = 0;
    int32_t m_MinViewIDCount = ViewIDBatchAllocator::kDefaultMinimumCount;
    std::unique_ptr<RakNet::RakPeer> m_Peer;
    RakNet::Packet* m_Packet = nullptr;
    int32_t m_LevelPrefix = 0;
    RakNet::BitStream m_ScratchStream;
    RakNet::SystemAddress m_ServerAddress;
    std::string m_ServerPassword;
    std::vector<ConnectedPlayer> m_Players;
    int32_t m_DebugLevel = 0;
    ViewIDBatchAllocator m_ViewIDAllocator;
    uint32_t m_SendingGroups = 0;
    std::vector<bool> m_UsedPlayerSlots;
    uint16_t m_ConnectionLimit = 0;
    bool m_UsingNAT = false;
    RakNet::SystemAddress m_PreviousMasterServerAddress;
    RakNet::BitStream m_StateStream;
    std::vector<BufferedRPC> m_RPCBuffer;
    NetworkPrefabMap m_AssetToPrefab;
    std::map<int32_t, GUID> m_PrefabToAsset;
    size_t m_RPCBufferBytes = 0;
    size_t m_MaxBufferedRPCs = kDefaultMaxBufferedRPCs;
    size_t m_MaxBufferedRPCBytes = kDefaultMaxBufferedRPCBytes;
    std::deque<PingTime*> m_PingQueue;
    std::unique_ptr<ConnectionTester> m_ConnectionTester;
    int32_t m_ConnectionTestResult = -1;
    RakNet::SystemAddress m_ConnectionTesterAddress{0, kDefaultConnectionTesterPort};
    std::string m_DefaultServiceHost = kDefaultServiceHost;
    std::thread m_PingThread;
    std::atomic<bool> m_PingRunning{false};
    List<NetworkView> m_SyncedViews;
    List<NetworkView> m_UnsyncedViews;
    List<NetworkView> m_AllViews;
    // FindView's index of the two lists, first view of an ID kept; a pass
    // of received states looks each up.
    struct ViewIDHash
    {
        size_t operator()(const NetworkViewID& id) const
        {
            return (static_cast<size_t>(id.GetLevelPrefix()) << 40) ^ (static_cast<size_t>(id.GetType()) << 32) ^
                   id.GetIDNumber();
        }
    };
    std::unordered_map<NetworkViewID, NetworkView*, ViewIDHash> m_ViewIndex;
    bool m_ViewIndexValid = false;
};

// The manager in slot 13; null before the global managers are loaded.
NetworkManager* GetNetworkManagerPtr();
