// The network manager: the frame's drain of the kit's packets, the dispatch
// of each, connections and the setup handshake, the player table and the
// view-ID batch procedures.
#include "Runtime/Networking/NetworkManager.h"

#include <algorithm>
#include <limits>

#include "Platform/NetworkKit/IcmpEcho.h"
#include "Platform/NetworkKit/KitClock.h"
#include "Platform/NetworkKit/KitMessages.h"
#include "Platform/NetworkKit/RakPeer.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Networking/ConnectionTester.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkMessageInfo.h"
#include "Runtime/Networking/NetworkPing.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/ObjectOperations/GameObjectQueries.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageDescriptor.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/GuidSerializeTraits.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// These names are the keys under which the constructor registers its handlers, and peers call each
// other by them, so both ends have to use the same strings.
constexpr const char* kNetworkInstantiate = "__RPCNetworkInstantiate";
constexpr const char* kReceiveViewIDBatch = "__RPCReceiveViewIDBatch";
constexpr const char* kRequestViewIDBatch = "__RPCRequestViewIDBatch";
constexpr const char* kNetworkDestroy = "__RPCNetworkDestroy";
// Behind a timestamp marker and its 64-bit time sits the identifier.
constexpr uint32_t kTimestampedIdentifierOffset = 9;
// Packet bytes give identifiers from 0 to 255, so -1 cannot be mistaken for one that was received.
constexpr int kEmptyPacketIdentifier = -1;
constexpr uint32_t kBitsPerBatchNumber = 32;
constexpr double kMillisecondsPerSecond = 1000.0;
constexpr uint32_t kTimestampBits = 64;

// Writes past the m_DebugLevel filter, for messages that have to appear at whatever level is set.
void LogDirect(int mode, const std::string& text) { LogMessage(text.c_str(), 0, "", 0, mode); }

// Not a number fails the first comparison. Infinity is excluded because its interval, 1 / rate,
// would be zero.
bool IsSendrate(float rate) { return rate > 0.0f && rate != std::numeric_limits<float>::infinity(); }

// The defaults that tie the manager to the running engine; SetHooks can put others in their place.
// The order of the lambdas has to follow the order of the fields in Hooks. The clock turns
// milliseconds into seconds, 1500 becoming 1.5, and without an input manager the engine counts as
// not quitting.
NetworkManager::Hooks EngineHooks()
{
    return {
        [](const MessageDescriptor& message, MessageData& data) { SendMessageToAllActiveGameObjects(message, data); },
        [] {
            const InputManager* input = GetInputManagerPtr();
            return input != nullptr && input->ShouldQuit();
        },
        [] { return static_cast<double>(RakNet::GetTime()) / kMillisecondsPerSecond; },
        [] { return GetMasterServerInterfacePtr(); }};
}
}  // namespace

NetworkManager* GetNetworkManagerPtr()
{
    return static_cast<NetworkManager*>(GetManagerFromContext(NetworkManager::kManagerContextSlot));
}

// The handlers capture this, so they are valid only as long as the manager is, and the peer that
// holds them is its own member. They run when ProcessPacket hands a remote call to the peer. The
// closing Disconnect brings the session fields to the same starting values that a later disconnect
// restores.
NetworkManager::NetworkManager(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Hooks(EngineHooks()), m_Peer(std::make_unique<RakNet::RakPeer>())
{
    m_Peer->RegisterAsRemoteProcedureCall(
        kNetworkInstantiate, [this](const RakNet::RPCParameters& parameters) { OnNetworkInstantiate(parameters); });
    m_Peer->RegisterAsRemoteProcedureCall(
        kReceiveViewIDBatch, [this](const RakNet::RPCParameters& parameters) { OnReceiveViewIDBatch(parameters); });
    m_Peer->RegisterAsRemoteProcedureCall(
        kRequestViewIDBatch, [this](const RakNet::RPCParameters& parameters) { OnRequestViewIDBatch(parameters); });
    m_Peer->RegisterAsRemoteProcedureCall(
        kNetworkDestroy, [this](const RakNet::RPCParameters& parameters) { OnNetworkDestroy(parameters); });
    Disconnect(0, true);
}

// Destroying a std::thread that is still joinable ends the program, so a ping thread has to be
// joined first.
NetworkManager::~NetworkManager() { JoinPingThread(); }

// Releases the references held by pings that were queued but not started; a running ping has taken
// its reference along and gives it up itself. The views are only unlinked, not destroyed, and the
// index is invalidated because it points at them.
void NetworkManager::CleanupBeforeDestroy()
{
    m_Peer->Shutdown(0);
    for (PingTime* ping : m_PingQueue)
        ping->Release();
    m_PingQueue.clear();
    JoinPingThread();
    m_SyncedViews.UnlinkAll();
    m_UnsyncedViews.UnlinkAll();
    m_AllViews.UnlinkAll();
    InvalidateViewIndex();
    Super::CleanupBeforeDestroy();
}

// Repairs the loaded send rate and rebuilds the map from prefab to GUID. That map is not stored,
// so it has to be derived again whenever m_AssetToPrefab changes. If two GUIDs name one prefab,
// emplace keeps the first of them in map order.
void NetworkManager::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // A stored rate of zero, below it or not a number would stop every state
    // pass or run one each frame.
    if (!IsSendrate(m_Sendrate))
    {
        LogDirect(kLogModeError, FormatString("NetworkManager: the stored send rate %g is not a rate; %g is used",
                                              static_cast<double>(m_Sendrate), static_cast<double>(kDefaultSendrate)));
        m_Sendrate = kDefaultSendrate;
    }
    m_PrefabToAsset.clear();
    for (const auto& [guid, prefab] : m_AssetToPrefab)
        m_PrefabToAsset.emplace(prefab.GetInstanceID(), guid);
}

// Runs the load step again so that the reverse lookup matches the new table.
void NetworkManager::SetAssetToPrefab(NetworkPrefabMap prefabs)
{
    m_AssetToPrefab = std::move(prefabs);
    AwakeFromLoad(0);
}

// Null for an object that is not a registered prefab. The pointer leads into m_PrefabToAsset and
// goes stale when AwakeFromLoad rebuilds that map.
const GUID* NetworkManager::FindPrefabAsset(int32_t prefabInstanceID) const
{
    const auto found = m_PrefabToAsset.find(prefabInstanceID);
    return found != m_PrefabToAsset.end() ? &found->second : nullptr;
}

// Three of the hooks are called without a test and have to be set. The master server hook may be
// empty, which is why its callers check it first.
void NetworkManager::SetHooks(Hooks hooks)
{
    MOXEL_ASSERT(hooks.sendMessageToEveryone && hooks.isQuitting && hooks.realtime);
    m_Hooks = std::move(hooks);
}

// The order of the fields is part of the stored form. Session state is left out, since it starts
// anew with each connection.
template <class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_DebugLevel);
    TRANSFER(m_Sendrate);
    TRANSFER(m_AssetToPrefab);
}

IMPLEMENT_OBJECT_TRANSFERS(NetworkManager)

void NetworkManager::Log(int mode, const char* format, va_list arguments) const
{
    LogDirect(mode, FormatStringV(format, arguments));
}

// Writes from kInfoLevel upwards. The level is tested before the arguments are formatted, so a
// suppressed message costs no text.
void NetworkManager::LogInfo(const char* format, ...) const
{
    if (m_DebugLevel < kInfoLevel)
        return;
    va_list arguments;
    va_start(arguments, format);
    Log(kLogModeLog, format, arguments);
    va_end(arguments);
}

void NetworkManager::LogFull(const char* format, ...) const
{
    if (m_DebugLevel < kFullDetailLevel)
        return;
    va_list arguments;
    va_start(arguments, format);
    Log(kLogModeLog, format, arguments);
    va_end(arguments);
}

// Errors appear from level 0 upwards, so only a negative level silences them.
void NetworkManager::LogNetworkError(const char* format, ...) const
{
    if (m_DebugLevel < 0)
        return;
    va_list arguments;
    va_start(arguments, format);
    Log(kLogModeError, format, arguments);
    va_end(arguments);
}

void NetworkManager::SendMessageToEveryone(const MessageDescriptor& message, int32_t value) const
{
    MessageData data = MessageData::ForInt(value);
    m_Hooks.sendMessageToEveryone(message, data);
}

void NetworkManager::SendMessageToEveryone(const MessageDescriptor& message) const
{
    MessageData data;
    m_Hooks.sendMessageToEveryone(message, data);
}

// A refused rate leaves the old one in force, so SendStates can divide by m_Sendrate without
// testing it.
void NetworkManager::SetSendrate(float rate)
{
    if (!IsSendrate(rate))
    {
        LogDirect(kLogModeError, FormatString("NetworkManager: a send rate of %g is not a rate; it stays %g",
                                              static_cast<double>(rate), static_cast<double>(m_Sendrate)));
        return;
    }
    m_Sendrate = rate;
}

// One frame's work: it drains the waiting packets, then advances the connection test, starts a
// queued ping and sends view states. m_Packet belongs to this loop and is what the handlers read,
// so they can use it only during their own call.
void NetworkManager::NetworkUpdate()
{
    m_Packet = m_ProcessMessages ? m_Peer->ReceiveIgnoreRPC() : nullptr;
    while (m_Packet != nullptr)
    {
        int identifier = kEmptyPacketIdentifier;
        if (m_Packet->length > 0)
        {
            identifier = m_Packet->data[0];
            // The marker takes byte 0 and the time bytes 1 to 8, so the packet needs at least 10
            // bytes for the identifier at offset 9. A shorter one keeps the marker as its
            // identifier.
            if (identifier == RakNet::kKitTimestamp && m_Packet->length > kTimestampedIdentifierOffset)
                identifier = m_Packet->data[kTimestampedIdentifierOffset];
        }
        // The hook is asked again for each packet, because handling the previous one can have
        // changed the master server or its address. Packets from that address bypass the switch in
        // ProcessPacket, whatever their identifier.
        MasterServerInterface* masterServer = m_Hooks.masterServer ? m_Hooks.masterServer() : nullptr;
        if (masterServer != nullptr && m_Packet->systemAddress == masterServer->GetMasterServerAddress())
            masterServer->HandleMasterServerPacket(*m_Packet);
        else
            ProcessPacket(identifier);
        m_Peer->DeallocatePacket(m_Packet);
        m_Packet = nullptr;
        // A handler can switch message processing off. The packets still waiting then stay with
        // the peer until it is switched on again.
        if (!m_ProcessMessages)
            break;
        m_Packet = m_Peer->ReceiveIgnoreRPC();
    }
    m_Packet = nullptr;
    if (m_ConnectionTester)
        m_ConnectionTestResult = m_ConnectionTester->Update();
    StartQueuedPing();
    if (m_Peer->IsActive())
        SendStates();
    RakSleep(0);
}

// Takes a reference for the queue, so the caller may drop its own at once. The ping starts in a
// later frame, after those queued before it.
void NetworkManager::QueuePing(PingTime& ping)
{
    ping.Retain();
    m_PingQueue.push_back(&ping);
}

// Runs at most one ping at a time, on its own thread, so that waiting for an echo does not hold up
// the frame. Later pings stay in the queue until a frame finds the running flag cleared.
void NetworkManager::StartQueuedPing()
{
    if (m_PingQueue.empty() || m_PingRunning.load(std::memory_order_acquire))
        return;
    // The last routine has finished, but its thread object is still joinable, and assigning a new
    // thread over a joinable one ends the program.
    JoinPingThread();
    PingTime* ping = m_PingQueue.front();
    m_PingQueue.pop_front();
    // Set before the thread starts. Set afterwards, it could overwrite the false of a ping that
    // had already finished and block the queue for good.
    m_PingRunning.store(true, std::memory_order_release);
    // The queue's reference passes to the routine, which releases it.
    m_PingThread = std::thread([this, ping] {
        RakNet::EchoSocket socket;
        RunPing(*ping, socket);
        m_PingRunning.store(false, std::memory_order_release);
    });
}

// Blocks until a running ping has ended, and returns at once when no thread was started or it was
// joined before.
void NetworkManager::JoinPingThread()
{
    if (m_PingThread.joinable())
        m_PingThread.join();
}

int NetworkManager::GetLocalAddresses(RakNet::LocalAddressEntries& entries) const
{
    return RakNet::GetLocalAddresses(entries);
}

// Sends the state of the synchronized views, at most m_Sendrate times a second. With a rate of 20
// and a last pass at 10.0 seconds, the next one runs after 10.05. A frame without players returns
// before the time is noted, so the first player does not have to wait out an interval.
void NetworkManager::SendStates()
{
    const double now = m_Hooks.realtime();
    if (!(now > m_LastStateSendTime + 1.0 / m_Sendrate) || m_Players.empty())
        return;
    const RakNet::SystemAddress own = GetOwnAddress();
    for (ListNode<NetworkView>* node = m_SyncedViews.begin(); node != m_SyncedViews.end(); node = node->GetNext())
    {
        NetworkView& view = *node->GetOwner();
        // One bit stands for one group; a view whose bit is clear is passed over. The shift binds
        // tighter than the mask, so this tests bit GetGroup().
        if ((m_SendingGroups >> view.GetGroup() & 1u) == 0)
            continue;
        if (IsClient())
        {
            // A client sends only the views it owns, and to the server alone.
            if (view.GetOwnerAddress() == own)
                view.SendState(m_ServerAddress, false);
        }
        else if (IsServer())
            view.SendState(view.GetOwnerAddress(), true);
    }
    m_LastStateSendTime = now;
}

// Ends the session and brings its state back to the starting values; the constructor uses it for
// that as well. The master server is told first, while the peer is still up. With resetParameters
// false the peer keeps its security setting and incoming password.
void NetworkManager::Disconnect(uint32_t timeoutMilliseconds, bool resetParameters)
{
    if (MasterServerInterface* masterServer = m_Hooks.masterServer ? m_Hooks.masterServer() : nullptr)
    {
        masterServer->UnregisterHost();
        masterServer->DisconnectQueryPeer();
    }
    m_Peer->Shutdown(timeoutMilliseconds, 0, RakNet::kLowPriority);
    // Listeners are told while the role and the player table still describe the session that
    // ended. A peer that was neither server nor client sends nothing, which covers a connection
    // still being set up.
    if (m_PeerRole == kServer || m_PeerRole == kClient)
        SendMessageToEveryone(kOnDisconnectedFromServer, kNetworkDisconnected);
    if (resetParameters)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword(nullptr, 0);
    }
    m_Players.clear();
    m_PeerRole = kDisconnected;
    m_ProcessMessages = true;
    m_SendingGroups = 0;
    m_LevelPrefix = 0;
    m_ServerAddress = RakNet::UNASSIGNED_SYSTEM_ADDRESS;
    m_ServerPassword.clear();
    m_PlayerIndex = -1;
    // OnClientSetupRequest increments before use, so the first client of the next session becomes
    // player 1, and 0 stays with the server.
    m_LastPlayerIndex = 0;
    m_RPCBuffer.clear();
    m_RPCBufferBytes = 0;
    m_LastStateSendTime = -1.0;
    m_UsedPlayerSlots.clear();
    // Each view forgets its initial-state record, which refers to players of the session that has
    // ended.
    for (ListNode<NetworkView>* node = m_AllViews.begin(); node != m_AllViews.end(); node = node->GetNext())
        node->GetOwner()->ClearInitialState();
}

// Does its work only while the engine is quitting. The goodbye gets 100 milliseconds, and a ping
// still running is waited for at the end.
void NetworkManager::NetworkReset()
{
    if (!m_Hooks.isQuitting())
        return;
    constexpr uint32_t kQuitDisconnectMilliseconds = 100;
    Disconnect(kQuitDisconnectMilliseconds, true);
    m_MinViewIDCount = ViewIDBatchAllocator::kDefaultMinimumCount;
    m_ConnectionTesterAddress = RakNet::SystemAddress{0, kDefaultConnectionTesterPort};
    m_ConnectionTester.reset();
    m_ConnectionTestResult = kConnectionTestUndetermined;
    m_ConnectionLimit = 0;
    JoinPingThread();
}

// Starts a new test in place of the current one; NetworkUpdate then collects its result frame by
// frame. False means it did not start, with the result left undetermined for a bad mode or an
// unresolved address, or taken from the tester when Begin failed.
bool NetworkManager::TestConnection(int32_t mode)
{
    // A new test's result is open until it is answered.
    m_ConnectionTester.reset();
    m_ConnectionTestResult = kConnectionTestUndetermined;
    if (mode <= 0)
    {
        LogNetworkError("A connection test takes a positive mode, not %d", mode);
        return false;
    }
    if (!RakNet::ResolveAddress(m_ConnectionTesterAddress, m_DefaultServiceHost.c_str(),
                                "Failed to resolve the connection tester's address"))
        return false;
    m_ConnectionTester = std::make_unique<ConnectionTester>(*this, m_ConnectionTesterAddress, mode, m_Hooks.realtime);
    if (m_ConnectionTester->Begin())
        return true;
    m_ConnectionTestResult = m_ConnectionTester->GetResult();
    return false;
}

// The role alone does not show a connection attempt in progress, as it stays kDisconnected until
// the client setup arrives; an active peer does. The server makes itself player 0 and takes its
// own view-ID batches before listeners hear of it, so they can create networked objects right
// away.
bool NetworkManager::InitializeServer(uint16_t port, uint16_t maxConnections)
{
    if (m_PeerRole != kDisconnected || m_Peer->IsActive())
    {
        LogNetworkError("Cannot start a server on port %u: this peer is already connected or serving", port);
        return false;
    }
    if (!m_Peer->Startup(maxConnections, port))
    {
        LogNetworkError("Failed to initialize network interface. Is the listen port already in use?");
        return false;
    }
    m_ConnectionLimit = maxConnections;
    m_PeerRole = kServer;
    m_PlayerIndex = 0;
    m_ViewIDAllocator.Reset(ViewIDBatchAllocator::kDefaultBatchSize, m_MinViewIDCount, 0, 0);
    const uint32_t batches =
        ViewIDBatchAllocator::BatchesForMinimumCount(m_MinViewIDCount, m_ViewIDAllocator.GetBatchSize());
    for (uint32_t i = 0, batch = 0; i < batches; ++i)
        m_ViewIDAllocator.AllocateBatch(m_PlayerIndex, batch);
    m_SendingGroups = kAllSendingGroups;
    LogInfo("Server initialized on port %u for %u connections", GetPort(), maxConnections);
    SendMessageToEveryone(kOnServerInitialized, m_PlayerIndex);
    return true;
}

// True means only that an attempt has begun. The outcome arrives as a packet, and the role becomes
// kClient in OnClientSetup, after the server's setup message.
bool NetworkManager::Connect(const char* host, uint16_t port, const std::string& password, unsigned connectionAttempts,
                             unsigned timeBetweenAttemptsMilliseconds)
{
    if (m_PeerRole != kDisconnected)
    {
        LogNetworkError("Cannot connect to %s:%u: this peer is already connected or serving", host, port);
        return false;
    }
    // A peer left active by an earlier attempt is used again. A fresh one is started for a single
    // connection, on port 0, which lets the system choose.
    if (!m_Peer->IsActive() && !m_Peer->Startup(1, 0))
    {
        LogNetworkError("Failed to initialize network interface for a connection to %s:%u", host, port);
        return false;
    }
    m_ServerPassword = password;
    if (!m_Peer->Connect(host, port, password.data(), static_cast<int>(password.size()), connectionAttempts,
                         timeBetweenAttemptsMilliseconds))
    {
        LogNetworkError("Failed to start a connection to %s:%u", host, port);
        return false;
    }
    LogInfo("Connecting to %s:%u", host, port);
    return true;
}

// Loads the whole packet and then skips its identifier byte, so the next read gives the first
// field of the message. It replaces whatever the scratch stream held.
void NetworkManager::ReadPacketIntoScratchStream()
{
    m_ScratchStream.Reset();
    m_ScratchStream.WriteBits(m_Packet->data, m_Packet->length * 8, true);
    m_ScratchStream.SetReadOffset(8);
}

// Dispatches one packet by the identifier NetworkUpdate found, which for a timestamped packet is
// the inner one. Failed connection attempts end in OnFailedToConnect with the code that listeners
// receive.
void NetworkManager::ProcessPacket(int identifier)
{
    MOXEL_ASSERT(m_Packet != nullptr);
    // Composed only for the messages that name the sender: a state packet
    // needs no text.
    const auto sender = [this] { return m_Packet->systemAddress.ToString(); };
    switch (identifier)
    {
        // Dropped without the error that the default branch would log.
        case 1:
            break;
        // The peer was read with ReceiveIgnoreRPC, so remote calls come through here like other
        // packets and reach their registered handlers from this call. The returned text is empty
        // on success.
        case RakNet::kKitRemoteProcedureCall: {
            const std::string error =
                m_Peer->HandleRPCPacket(m_Packet->data, m_Packet->length, m_Packet->systemAddress);
            if (!error.empty())
                LogNetworkError("%s", error.c_str());
            break;
        }
        case RakNet::kKitConnectionAccepted:
            OnConnectionAccepted();
            break;
        case RakNet::kKitConnectionAttemptFailed:
            LogDirect(kLogModeError, FormatString("The connection request to %s failed. Are you sure the server can be "
                                                  "connected to?",
                                                  sender().c_str()));
            OnFailedToConnect(kConnectionFailed);
            break;
        case RakNet::kKitAlreadyConnected:
            LogNetworkError("Failed to connect to %s because this system is already connected. This can occur when the "
                            "network connection is disconnected too quickly for the remote system to receive the "
                            "disconnect notification, for example when using Network.Disconnect(0).",
                            sender().c_str());
            OnFailedToConnect(kAlreadyConnected);
            break;
        case RakNet::kKitNewIncomingConnection:
            OnNewIncomingConnection();
            break;
        case RakNet::kKitNoFreeIncomingConnections:
            LogDirect(kLogModeError, "The system we attempted to connect to is not accepting new connections.");
            OnFailedToConnect(kTooManyConnections);
            break;
        case RakNet::kKitDisconnectionNotification:
        case RakNet::kKitConnectionLost:
            OnConnectionClosed(identifier);
            break;
        case kRSAPublicKeyMismatch:
            LogDirect(kLogModeError,
                      "We preset an RSA public key which does not match what the system we connected to is using.");
            OnFailedToConnect(kRSAPublicKeyMismatch);
            break;
        case RakNet::kKitConnectionBanned:
            LogDirect(kLogModeError, "We are banned from the system we attempted to connect to.");
            OnFailedToConnect(kConnectionBanned);
            break;
        case RakNet::kKitInvalidPassword:
            LogDirect(kLogModeError, "The remote system is using a password and has refused our connection because we "
                                     "did not set the correct password.");
            OnFailedToConnect(kInvalidPassword);
            break;
        case kStateUpdate:
        case kInitialState:
            ReceiveStateUpdate(m_Packet->systemAddress);
            break;
        case kRemoveBufferedCalls:
            ReadRemoveBufferedCalls();
            break;
        case kClientSetup:
            OnClientSetup();
            break;
        case kClientSetupRequest:
            OnClientSetupRequest();
            break;
        default:
            // Logs the packet's first byte, so a timestamped message shows its marker here and not
            // the inner identifier. An empty packet shows -1.
            LogNetworkError("Unhandled message %d from %s", m_Packet->length > 0 ? m_Packet->data[0] : identifier,
                            sender().c_str());
            break;
    }
}

// Reads the header of a state packet, decides whether this peer takes it, and leaves the rest to
// the view. It fills the scratch stream itself instead of skipping the first byte, because that
// byte tells whether a time comes before the real identifier.
void NetworkManager::ReceiveStateUpdate(const RakNet::SystemAddress& sender)
{
    m_ScratchStream.Reset();
    m_ScratchStream.WriteBits(m_Packet->data, m_Packet->length * 8, true);
    NetworkMessageInfo info;
    uint8_t identifier = 0;
    m_ScratchStream.ReadBigEndian(identifier);
    if (identifier == RakNet::kKitTimestamp)
    {
        uint64_t milliseconds = 0;
        // Behind the marker there must be 72 bits, 64 for the time and 8 for the identifier that
        // follows. A shorter packet is dropped without a message.
        if (m_ScratchStream.GetNumberOfUnreadBits() < kTimestampBits + 8 ||
            !m_ScratchStream.ReadBigEndian(milliseconds) || !m_ScratchStream.ReadBigEndian(identifier))
            return;
        info.timestamp = static_cast<double>(milliseconds) / kMillisecondsPerSecond;
    }
    if (!info.viewID.Read(m_ScratchStream))
    {
        LogNetworkError("Received a state update from %s without a view ID", sender.ToString().c_str());
        return;
    }
    // The view has to be found before the sender's right is tested, because the group comes from
    // the view and not from the packet.
    NetworkView* view = FindView(info.viewID);
    if (view == nullptr)
    {
        LogNetworkError("Received state update for view id' %s' but the NetworkView doesn't exist",
                        info.viewID.ToString().c_str());
        return;
    }
    if (!MayReceiveFromPlayer(sender, view->GetGroup()))
    {
        LogInfo("Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                info.viewID.ToString().c_str(), view->GetGroup());
        return;
    }
    // On a client, a nonzero owner address is taken to mean the view is this player's own, whose
    // state is sent from here and must not be overwritten by the network.
    if (IsClient() && view->GetOwnerAddress().binaryAddress != 0)
    {
        LogNetworkError("State update for an object this players owns has been received. Packet was ignored.");
        return;
    }
    if (IsClient() && sender != m_ServerAddress)
    {
        LogNetworkError(
            "State update was received from someone else than the server. Packet was ignored. Sender was %s",
            sender.ToString().c_str());
        return;
    }
    // The group test above has already found the sender in the table, so the index is not -1.
    info.sender = PlayerIndexFromAddress(sender);
    view->ReceiveState(m_ScratchStream, info, identifier);
}

void NetworkManager::AddToAllViews(NetworkView& view) { m_AllViews.push_back(view.GetAllViewsNode()); }

// Files the view by whether it synchronizes; SendStates walks only the first of the two lists. The
// index is dropped because it is built from both.
void NetworkManager::AddToViewList(NetworkView& view)
{
    List<NetworkView>& list = view.GetStateSynchronization() != NetworkView::kSyncOff ? m_SyncedViews : m_UnsyncedViews;
    list.push_back(view.GetSyncListNode());
    InvalidateViewIndex();
}

// Looks a view up in an index that is rebuilt on the first search after it was invalidated. The
// keys are the IDs held at that moment, so a change to a view's ID or list has to invalidate it.
// If two views share an ID, emplace keeps the first, and synchronized views are entered first.
NetworkView* NetworkManager::FindView(const NetworkViewID& id)
{
    if (!m_ViewIndexValid)
    {
        m_ViewIndex.clear();
        for (List<NetworkView>* list : {&m_SyncedViews, &m_UnsyncedViews})
            for (ListNode<NetworkView>* node = list->begin(); node != list->end(); node = node->GetNext())
                m_ViewIndex.emplace(node->GetOwner()->GetViewID(), node->GetOwner());
        m_ViewIndexValid = true;
    }
    const auto found = m_ViewIndex.find(id);
    if (found != m_ViewIndex.end())
        return found->second;
    LogDirect(kLogModeError,
              FormatString("View ID %s not found during lookup. Strange behaviour may occur", id.ToString().c_str()));
    return nullptr;
}

void NetworkManager::OnFailedToConnect(int identifier) { SendMessageToEveryone(kOnFailedToConnect, identifier); }

// Client side, first step of the handshake: asks the server for its setup. The address is noted
// before sending, since OnClientSetup accepts the answer only from there. The role does not change
// yet.
void NetworkManager::OnConnectionAccepted()
{
    const RakNet::SystemAddress sender = m_Packet->systemAddress;
    m_ScratchStream.Reset();
    m_ScratchStream.WriteBigEndian<uint8_t>(kClientSetupRequest);
    m_ScratchStream.WriteBigEndian<int32_t>(kProtocolVersion);
    m_ServerAddress = sender;
    if (!m_Peer->Send(&m_ScratchStream, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, sender, false))
        LogDirect(kLogModeError, "Failed to send client init to server.");
    LogInfo("Connected to %s\n", sender.ToString().c_str());
}

// The kit's connection is not yet a player. A server only logs it and enters the player when the
// setup request arrives; a peer that is not a server closes it again.
void NetworkManager::OnNewIncomingConnection()
{
    const RakNet::SystemAddress sender = m_Packet->systemAddress;
    // The tester connecting back shows the public address takes connections.
    if (m_ConnectionTester && sender == m_ConnectionTesterAddress)
    {
        m_ConnectionTestResult = kConnectionTestPublicIPIsConnectable;
        m_ConnectionTester->SetResult(m_ConnectionTestResult);
        m_ConnectionTester->Stop();
        return;
    }
    if (IsServer())
    {
        LogInfo("New connection established (%s)", sender.ToString().c_str());
        return;
    }
    m_Peer->CloseConnection(sender, true, 0, RakNet::kLowPriority);
    LogNetworkError("New incoming connection but not a server.");
}

void NetworkManager::OnConnectionClosed(int identifier)
{
    const RakNet::SystemAddress sender = m_Packet->systemAddress;
    // The tester's connection was not a player or a server, so its end changes nothing in the
    // session.
    if (m_ConnectionTester && sender == m_ConnectionTesterAddress)
        return;
    if (!IsServer())
    {
        LogDirect(kLogModeLog, "The server has disconnected from the client. Most likely the server has shut down.");
        ClientLostServer(identifier);
        return;
    }
    LogInfo("A client has disconnected from this server. Player ID %d, IP %s", PlayerIndexFromAddress(sender),
            sender.ToString().c_str());
    RemovePlayer(sender);
}

// Listeners hear of it before the role and the table are cleared, so they can still ask about the
// session they lost.
void NetworkManager::ClientLostServer(int identifier)
{
    SendMessageToEveryone(kOnDisconnectedFromServer, identifier);
    m_PeerRole = kDisconnected;
    m_Players.clear();
}

// Server side of the handshake. It gives the new client an index and its first view-ID batches,
// enters it in the table, and answers with the setup message. A second request from the same
// address is refused, as it would enter the player twice.
void NetworkManager::OnClientSetupRequest()
{
    const RakNet::SystemAddress sender = m_Packet->systemAddress;
    if (!IsServer())
    {
        LogNetworkError("Ignored a client setup request from %s: this peer is not a server", sender.ToString().c_str());
        return;
    }
    if (const ConnectedPlayer* known = FindPlayer(sender))
    {
        LogNetworkError("Refused a second client setup request from %s, already connected as player %d",
                        sender.ToString().c_str(), known->playerIndex);
        return;
    }
    ReadPacketIntoScratchStream();
    int32_t version = 0;
    if (!m_ScratchStream.ReadBigEndian(version))
    {
        LogNetworkError("Ignored a client setup request from %s without its protocol version",
                        sender.ToString().c_str());
        return;
    }
    // Indices count upwards and are not reused within a session, unlike player slots. A client
    // refused further down has used its number up.
    const int32_t index = ++m_LastPlayerIndex;
    LogFull("Network protocol version %d connected", version);

    const uint32_t batchSize = m_ViewIDAllocator.GetBatchSize();
    const uint32_t batchCount = ViewIDBatchAllocator::BatchesForMinimumCount(m_MinViewIDCount, batchSize);
    std::vector<uint32_t> batches;
    for (uint32_t i = 0, batch = 0; i < batchCount && m_ViewIDAllocator.AllocateBatch(index, batch); ++i)
        batches.push_back(batch);
    // The check comes before the player is entered, so a client that cannot be given its IDs
    // leaves no entry behind.
    if (batches.size() != batchCount)
    {
        LogNetworkError("Refused player %d from %s: no view ID batches are left to give it", index,
                        sender.ToString().c_str());
        m_Peer->CloseConnection(sender, true, 0, RakNet::kLowPriority);
        return;
    }

    ConnectedPlayer player;
    player.playerIndex = index;
    player.playerSlot = AllocatePlayerSlot();
    player.address = sender;
    player.guid = m_Packet->guid.ToString();
    m_Players.push_back(player);

    // The order and widths have to match the reads in OnClientSetup. One byte and five 32-bit
    // fields make 21 bytes, and each batch number adds 4, so two batches give 29.
    m_ScratchStream.Reset();
    m_ScratchStream.WriteBigEndian<uint8_t>(kClientSetup);
    m_ScratchStream.WriteBigEndian<int32_t>(kProtocolVersion);
    m_ScratchStream.WriteBigEndian<int32_t>(m_PlayerIndex);
    m_ScratchStream.WriteBigEndian<int32_t>(index);
    m_ScratchStream.WriteBigEndian<uint32_t>(batchSize);
    m_ScratchStream.WriteBigEndian<uint32_t>(batchCount);
    for (uint32_t batch : batches)
        m_ScratchStream.WriteBigEndian<uint32_t>(batch);
    LogFull("Allocated %u batches of size %u for player %d", batchCount, batchSize, index);
    if (m_Peer->Send(&m_ScratchStream, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, sender, false))
        LogInfo("Sent initalization to player %d", index);
    else
        LogDirect(kLogModeError, "Failed to send initialization message to new client");
    // The buffered calls go out after the setup message and before listeners learn of the player,
    // so they precede whatever a listener sends in response.
    SendBufferedRPCs(player);
    SendMessageToEveryone(kOnPlayerConnected, index);
}

// Turns a bad setup message into a logged reason and a closed connection. The caller must return
// afterwards, since this only closes.
void NetworkManager::RefuseClientSetup(const char* reason)
{
    const RakNet::SystemAddress sender = m_Packet->systemAddress;
    LogNetworkError("Refused the client setup from %s: %s", sender.ToString().c_str(), reason);
    m_Peer->CloseConnection(sender, true, 0, RakNet::kLowPriority);
}

// Last step of the handshake on the client. The whole message is read and checked before a member
// changes, so a refused setup leaves the player index, role and allocator as they were.
void NetworkManager::OnClientSetup()
{
    const RakNet::SystemAddress sender = m_Packet->systemAddress;
    if (IsServer() || sender != m_ServerAddress)
    {
        RefuseClientSetup("it did not come from the server this peer asked");
        return;
    }
    if (IsClient())
    {
        LogNetworkError("Ignored a second client setup from %s: this peer is set up already",
                        sender.ToString().c_str());
        return;
    }
    ReadPacketIntoScratchStream();
    int32_t version = 0, serverIndex = 0, ownIndex = 0;
    uint32_t batchSize = 0, batchCount = 0;
    if (!m_ScratchStream.ReadBigEndian(version) || !m_ScratchStream.ReadBigEndian(serverIndex) ||
        !m_ScratchStream.ReadBigEndian(ownIndex) || !m_ScratchStream.ReadBigEndian(batchSize) ||
        !m_ScratchStream.ReadBigEndian(batchCount))
    {
        RefuseClientSetup("the message ends before its batches");
        return;
    }
    // Dividing the bits left avoids the overflow that multiplying a large count by 32 would bring.
    // With 64 bits left, two batches pass and three are refused. The reads in the loop below can
    // therefore not run short.
    if (batchCount > m_ScratchStream.GetNumberOfUnreadBits() / kBitsPerBatchNumber)
    {
        RefuseClientSetup("it announces more batches than it holds");
        return;
    }
    // Filled as a local and copied over only when its last batch is accepted.
    ViewIDBatchAllocator allocator;
    allocator.Reset(batchSize, m_MinViewIDCount, serverIndex, ownIndex);
    for (uint32_t i = 0; i < batchCount; ++i)
    {
        uint32_t batch = 0;
        m_ScratchStream.ReadBigEndian(batch);
        if (!allocator.AddBatch(batch))
        {
            RefuseClientSetup("its batches hold view IDs of 2^29 or more");
            return;
        }
    }
    m_ViewIDAllocator = allocator;
    m_PlayerIndex = ownIndex;

    ConnectedPlayer server;
    server.playerIndex = serverIndex;
    server.playerSlot = 0;
    server.address = sender;
    m_Players.push_back(server);
    // From here on IsClient() holds, and the steps above have made the index, the IDs and the
    // server's table entry ready. Listeners are told only after that.
    m_PeerRole = kClient;
    m_SendingGroups = kAllSendingGroups;
    SendMessageToEveryone(kOnConnectedToServer);
    LogInfo("Set player ID to %d\n", m_PlayerIndex);
}

// Marks the player as disconnected, tells listeners, and only then takes it out of the table, so
// its data can still be looked up during the message.
void NetworkManager::RemovePlayer(const RakNet::SystemAddress& address)
{
    const int32_t index = PlayerIndexFromAddress(address);
    if (index == -1)
    {
        LogDirect(kLogModeError, "A client which was not in the connected player list disconnected. ???");
        return;
    }
    const auto byIndex = std::find_if(m_Players.begin(), m_Players.end(),
                                      [index](const ConnectedPlayer& player) { return player.playerIndex == index; });
    byIndex->disconnected = true;
    SendMessageToEveryone(kOnPlayerDisconnected, index);
    // Searched again because a listener may have changed the table, for example by calling
    // Disconnect, and the first iterator would then no longer be valid.
    const auto byAddress = std::find_if(m_Players.begin(), m_Players.end(),
                                        [&](const ConnectedPlayer& player) { return player.address == address; });
    if (byAddress == m_Players.end())
        return;
    const auto slot = static_cast<size_t>(byAddress->playerSlot);
    // The slot list may have been emptied by the same listener. A negative slot turns into a huge
    // number in the cast and fails this test too.
    if (slot < m_UsedPlayerSlots.size())
        m_UsedPlayerSlots[slot] = false;
    m_Players.erase(byAddress);
}

// Gives out the lowest free slot and grows the list only when none is free. With slots 0 and 2 in
// use it returns 1; with 0, 1 and 2 in use it returns 3.
int32_t NetworkManager::AllocatePlayerSlot()
{
    const auto clear = std::find(m_UsedPlayerSlots.begin(), m_UsedPlayerSlots.end(), false);
    if (clear != m_UsedPlayerSlots.end())
    {
        *clear = true;
        return static_cast<int32_t>(clear - m_UsedPlayerSlots.begin());
    }
    m_UsedPlayerSlots.push_back(true);
    return static_cast<int32_t>(m_UsedPlayerSlots.size() - 1);
}

// The pointer leads into m_Players and is valid only until a player is added or removed.
const ConnectedPlayer* NetworkManager::FindPlayer(const RakNet::SystemAddress& address) const
{
    for (const ConnectedPlayer& player : m_Players)
        if (player.address == address)
            return &player;
    return nullptr;
}

// Returns -1 for an address that is not in the table. No player carries that number, as the server
// is 0 and clients count from 1.
int32_t NetworkManager::PlayerIndexFromAddress(const RakNet::SystemAddress& address) const
{
    const ConnectedPlayer* player = FindPlayer(address);
    return player != nullptr ? player->playerIndex : -1;
}

// An unknown sender may send nothing. The range test has to come before the shift, because the
// group can come straight from a packet, and shifting by a negative or too large amount is
// undefined. With a mask of binary 101, group 2 passes and group 1 does not.
bool NetworkManager::MayReceiveFromPlayer(const RakNet::SystemAddress& address, int group) const
{
    const ConnectedPlayer* player = FindPlayer(address);
    return player != nullptr && group >= 0 && group < NetworkView::kGroupCount &&
           (player->receiveGroups >> group & 1u) != 0;
}

// The counterpart for sending, with the same range test before the shift. It logs an unknown
// address, where the receiving test stays silent.
bool NetworkManager::MaySendToPlayer(const RakNet::SystemAddress& address, int group) const
{
    const ConnectedPlayer* player = FindPlayer(address);
    if (player == nullptr)
    {
        LogInfo("NetworkPlayer instance not found for address %s, probably not connected", address.ToString().c_str());
        return false;
    }
    return group >= 0 && group < NetworkView::kGroupCount && (player->sendGroups >> group & 1u) != 0;
}

RakNet::SystemAddress NetworkManager::PlayerAddress(int32_t playerIndex) const
{
    for (const ConnectedPlayer& player : m_Players)
        if (player.playerIndex == playerIndex)
            return player.address;
    return RakNet::UNASSIGNED_SYSTEM_ADDRESS;
}

bool NetworkManager::SetReceivingEnabled(int32_t playerIndex, int group, bool enabled)
{
    return SwitchPlayerGroup(playerIndex, group, enabled, &ConnectedPlayer::receiveGroups);
}

bool NetworkManager::SetSendingEnabled(int32_t playerIndex, int group, bool enabled)
{
    return SwitchPlayerGroup(playerIndex, group, enabled, &ConnectedPlayer::sendGroups);
}

// Changes one group's bit in whichever mask the member pointer selects, so receiving and sending
// share the lookup and the range test. Disabling group 2 in binary 1111 leaves 1011. Other
// players' masks stay as they are.
bool NetworkManager::SwitchPlayerGroup(int32_t playerIndex, int group, bool enabled, uint32_t ConnectedPlayer::*groups)
{
    const auto player = std::find_if(m_Players.begin(), m_Players.end(),
                                     [&](const ConnectedPlayer& each) { return each.playerIndex == playerIndex; });
    if (player == m_Players.end() || group < 0 || group >= NetworkView::kGroupCount)
    {
        LogNetworkError("Cannot switch group %d of player %d: no such player or group", group, playerIndex);
        return false;
    }
    const uint32_t bit = 1u << group;
    uint32_t& mask = (*player).*groups;
    mask = enabled ? mask | bit : mask & ~bit;
    return true;
}

bool NetworkManager::IsViewIDMine(const NetworkViewID& id) const
{
    return m_ViewIDAllocator.FindOwner(id) == m_PlayerIndex;
}

// Asks the server for another batch; the answer comes later through OnReceiveViewIDBatch. The
// request counts as pending only once the call has gone out, so a failed send does not leave the
// allocator waiting.
bool NetworkManager::RequestViewIDBatch()
{
    if (!IsClient())
        return false;
    if (!m_Peer->RPC(kRequestViewIDBatch, nullptr, RakNet::kHighPriority, RakNet::kReliableOrdered, 0, m_ServerAddress,
                     false, nullptr))
        return false;
    m_ViewIDAllocator.AddPendingRequest();
    return true;
}

// Server side of a batch request. On a peer that is not a server the index is forced to -1, so it
// takes the same way out as an unknown sender.
void NetworkManager::OnRequestViewIDBatch(const RakNet::RPCParameters& parameters)
{
    const int32_t index = IsServer() ? PlayerIndexFromAddress(parameters.sender) : -1;
    if (index == -1)
    {
        LogNetworkError("Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    uint32_t batch = 0;
    if (!m_ViewIDAllocator.AllocateBatch(index, batch))
    {
        LogNetworkError("Refused a view ID batch to player %d: it holds the most batches a player may", index);
        return;
    }
    RakNet::BitStream payload;
    payload.WriteBigEndian<uint32_t>(batch);
    if (m_Peer->RPC(kReceiveViewIDBatch, &payload, RakNet::kHighPriority, RakNet::kReliableOrdered, 0,
                    parameters.sender, false, nullptr))
        LogFull("Sent batch %u of size %u to %d\n", batch, m_ViewIDAllocator.GetBatchSize(), index);
    else
        LogNetworkError("Failed to send RPC batch to client!");
}

// Client side of the batch request: enters the batch and settles one pending request. A short
// payload, another sender or a refused batch settles none.
void NetworkManager::OnReceiveViewIDBatch(const RakNet::RPCParameters& parameters)
{
    // Bits are rounded up to whole bytes, 32 giving 4 and 33 giving 5. The padding could make a
    // short payload look long enough, so the bit count is tested separately below.
    RakNet::BitStream payload(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    uint32_t batch = 0;
    const bool read = parameters.numberOfBitsOfData >= kBitsPerBatchNumber && payload.ReadBigEndian(batch);
    // AddBatch comes last because it changes the allocator; the short circuit keeps it from
    // running for an unread number or a foreign sender.
    if (!read || parameters.sender != m_ServerAddress || !m_ViewIDAllocator.AddBatch(batch))
    {
        LogNetworkError("Failed receiving RPC batch index");
        return;
    }
    m_ViewIDAllocator.ResolvePendingRequest();
}

// Passing no buffer asks the peer for the length only, so the password itself is not copied.
bool NetworkManager::HasIncomingPassword() const
{
    int length = 0;
    m_Peer->GetIncomingPassword(nullptr, &length);
    return length > 0;
}

// The length is passed along, so the password may hold zero bytes. An empty one has length 0.
void NetworkManager::SetIncomingPassword(const std::string& password)
{
    m_Peer->SetIncomingPassword(password.data(), static_cast<int>(password.size()));
}

RakNet::SystemAddress NetworkManager::GetOwnAddress() const { return m_Peer->GetInternalID(); }

// Returns 0 while the peer is not running, when there is no bound port to report.
uint16_t NetworkManager::GetPort() const { return m_Peer->IsActive() ? m_Peer->GetInternalID().port : 0; }
