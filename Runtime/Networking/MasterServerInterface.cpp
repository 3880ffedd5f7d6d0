/*
 * Lists a running game with a master server and fetches the lists of hosts registered there. Host
 * rows go out through the network manager's peer, while list queries use a peer owned here. When
 * the needed connection is not up, connecting begins and a pending flag is set;
 * HandleMasterServerPacket repeats the request once the connection is accepted. NetworkUpdate has
 * to run regularly, as it sends due row updates and reads the query peer's packets. Both sides
 * share the server address and the game type, and outcomes are announced as messages sent through
 * the hooks.
 */
#include "Runtime/Networking/MasterServerInterface.h"

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitClock.h"
#include "Platform/NetworkKit/KitMessages.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/ObjectOperations/GameObjectQueries.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageDescriptor.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Where a master server runs unless one is configured: this machine.
constexpr const char* kDefaultMasterServerHost = "127.0.0.1";
constexpr const char* kUnresolvableMasterServer =
    "Cannot resolve master server address, you must be connected to the internet before using it or set the address "
    "to something accessible to you.";
constexpr double kKitMillisecondsPerSecond = 1000.0;
constexpr uint32_t kQueryPeerShutdownMilliseconds = 200;
constexpr uint32_t kIdleShutdownMilliseconds = 50;
constexpr uint32_t kResetShutdownMilliseconds = 100;
constexpr const char* kHostColumnNames[MasterServerInterface::kHostRowCells] = {
    "NAT", "Game name", "Connected players", "Player limit", "Password protected", "IP address", "Port", "Comment"};
// These positions must agree with kHostColumnNames and with the order in which CurrentHostRow
// lists its cells, because names are given and cells are read by index alone.
enum HostRowCell : size_t
{
    kNATCell,
    kGameNameCell,
    kConnectedPlayersCell,
    kPlayerLimitCell,
    kPasswordCell,
    kAddressCell,
    kPortCell,
    kCommentCell,
};

void LogMasterServerError(const std::string& text) { LogError(text.c_str()); }

// Filled by position, so the order must be that of the fields in Hooks. The kit clock counts
// milliseconds and the hook returns seconds: 1500 becomes 1.5.
MasterServerInterface::Hooks EngineMasterServerHooks()
{
    return {
        [] { return GetNetworkManagerPtr(); },
        [](const MessageDescriptor& message, MessageData& data) { SendMessageToAllActiveGameObjects(message, data); },
        [] { return static_cast<double>(RakNet::GetTime()) / kKitMillisecondsPerSecond; },
        [](RakNet::LocalAddressEntries& entries) { return RakNet::GetLocalAddresses(entries); }};
}

// The numeric cells of the row compared by value, and the others by their
// bytes: what decides whether an update is due.
bool SameHostRow(const std::vector<RakNet::DataCellUpdate>& a, const std::vector<RakNet::DataCellUpdate>& b)
{
    // The sizes are compared first, since std::equal would otherwise read past a shorter b. Column
    // names are left out, as CurrentHostRow gives the same position the same name.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
               return x.cell.hasValue == y.cell.hasValue && x.cell.number == y.cell.number &&
                      x.cell.data == y.cell.data;
           });
}
}  // namespace

MasterServerInterface* GetMasterServerInterfacePtr()
{
    return static_cast<MasterServerInterface*>(GetManagerFromContext(MasterServerInterface::kManagerContextSlot));
}

MasterServerInterface::MasterServerInterface(MemLabelIdentifier label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Hooks(EngineMasterServerHooks()),
      m_QueryPeer(RakNet::RakNetworkFactory::GetRakPeerInterface()),
      m_HostClient(std::make_unique<RakNet::LightweightDatabaseClient>())
{
    m_LastQueryTime = m_Hooks.realtime();
}

MasterServerInterface::~MasterServerInterface() = default;

void MasterServerInterface::CleanupBeforeDestroy()
{
    // A null query peer makes any later NetworkUpdate return at once.
    m_QueryPeer.reset();
    Super::CleanupBeforeDestroy();
}

template <class TransferFunction>
void MasterServerInterface::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(MasterServerInterface)

void MasterServerInterface::SetHooks(Hooks hooks)
{
    MOXEL_ASSERT(hooks.networkManager && hooks.sendMessageToEveryone && hooks.realtime && hooks.localAddresses);
    m_Hooks = std::move(hooks);
    // Taken again from the new clock, since a time from the former one cannot be compared with it.
    m_LastQueryTime = m_Hooks.realtime();
}

void MasterServerInterface::SendMessageToEveryone(const MessageDescriptor& message, int32_t value) const
{
    MessageData data = MessageData::ForInt(value);
    m_Hooks.sendMessageToEveryone(message, data);
}

// Called ahead of connecting and querying, since NetworkReset puts the address back to 0 and it
// must then be resolved again.
void MasterServerInterface::ResolveMasterServerAddress()
{
    RakNet::ResolveAddress(m_MasterServerAddress, kDefaultMasterServerHost, kUnresolvableMasterServer);
}

// A call is dropped without a message while a registration is pending, or when a row went out less
// than kRegistrationGuardSeconds ago.
void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment)
{
    if (m_PendingRegistration || m_Hooks.realtime() - m_LastHostUpdateTime < kRegistrationGuardSeconds)
        return;
    StartRegistration(gameType, gameName, comment);
}

// Checks the game type, then the name, then for a running server; the first failure logs an error,
// sends its own event and stores nothing. One registration can take two runs: the first may only
// start the connection, and the second sends the row.
void MasterServerInterface::StartRegistration(const std::string& gameType, const std::string& gameName,
                                              const std::string& comment)
{
    NetworkManager* manager = m_Hooks.networkManager();
    if (gameType.empty())
    {
        LogMasterServerError("Empty game type given during host registration, aborting");
        SendMessageToEveryone(kOnMasterServerEvent, kRegistrationFailedGameType);
        return;
    }
    if (gameName.empty())
    {
        LogMasterServerError("Empty game name given during host registration, aborting");
        SendMessageToEveryone(kOnMasterServerEvent, kRegistrationFailedGameName);
        return;
    }
    if (manager == nullptr || manager->GetPort() == 0)
    {
        LogMasterServerError("It's not possible to register a host until it is running.");
        SendMessageToEveryone(kOnMasterServerEvent, kRegistrationFailedNoServer);
        return;
    }
    // Stored before the connection is checked, because a registration resumed after connecting
    // takes its names from these fields.
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    manager->GetPeer().AttachPlugin(m_HostClient.get());
    if (!CheckServerConnection())
        return;
    // Whether the row changed does not matter here: a registration is sent in either case, and
    // without an identifier.
    RefreshHostRow(m_GameName, m_Comment);
    SendHostRow(false);
    const bool nat = m_HostRow[kNATCell].cell.number != 0;
    manager->LogFull(
        "Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, "
        "%s, \"%s\"",
        nat ? "" : "non-", m_GameName.c_str(), static_cast<int>(m_HostRow[kConnectedPlayersCell].cell.number),
        static_cast<int>(m_HostRow[kPlayerLimitCell].cell.number),
        m_HostRow[kPasswordCell].cell.number != 0 ? "password protected" : "not password protected", m_Comment.c_str());
}

void MasterServerInterface::SendHostRow(bool withIdentifier)
{
    // Restarts both the update interval in NetworkUpdate and the guard in RegisterHost.
    m_LastHostUpdateTime = m_Hooks.realtime();
    // Without an identifier received earlier, an update goes out unnamed with 0 in its place, just
    // as a first registration does.
    const bool named = withIdentifier && m_HostIdentifier != kNoHostIdentifier;
    m_HostClient->UpdateRow(m_ProtocolVersion, m_GameType, "", RakNet::DatabaseUpdateMode::kAddOrReplace, named,
                            named ? static_cast<uint32_t>(m_HostIdentifier) : 0, m_HostRow.data(), m_HostRow.size(),
                            m_MasterServerAddress, false);
    // Set on sending, without waiting for the server's answer; from here on NetworkUpdate sends
    // due updates and does not close the query peer as idle.
    m_Registered = true;
}

// Sends nothing when the row is unchanged. m_LastHostUpdateTime then keeps its old value, so
// NetworkUpdate compares again on its next run and a later change goes out without waiting for
// another interval. With no connection, the check tries to start one and the row follows as a
// pending registration.
void MasterServerInterface::SendHostUpdate()
{
    if (!CheckServerConnection() || !RefreshHostRow(m_GameName, m_Comment))
        return;
    SendHostRow(true);
    NetworkManager* manager = m_Hooks.networkManager();
    if (m_HostIdentifier == kNoHostIdentifier)
        manager->LogInfo("Sent new host update to master server");
    else
        manager->LogInfo("Sent host update to master server with identifier %d", m_HostIdentifier);
}

std::vector<RakNet::DataCellUpdate> MasterServerInterface::CurrentHostRow(const std::string& gameName,
                                                                          const std::string& comment,
                                                                          NetworkManager& manager) const
{
    RakNet::LocalAddressEntries entries{};
    const int count = m_Hooks.localAddresses(entries);
    if (count <= 0)
        LogMasterServerError("Could not retrieve internal IP address. Host registration failed.");
    std::string addresses;
    // A fixed number of bytes is taken per address, whatever the length of its text, so that
    // address i starts at i * kHostAddressSlotBytes in the cell. The count is capped at the
    // entries the array holds.
    for (int i = 0; i < count && i < RakNet::kMaxLocalAddresses; ++i)
        addresses.append(entries[i].data(), kHostAddressSlotBytes);
    // A host that also plays counts itself in both numbers: 3 connected players with a limit of 7
    // are listed as 4 of 8, or on a dedicated server as 3 of 7.
    const double self = m_DedicatedServer ? 0.0 : 1.0;
    using RakNet::DataCell;
    std::vector<RakNet::DataCellUpdate> row = {
        {"", DataCell::Numeric(manager.UsesNAT() ? 1.0 : 0.0)},
        {"", DataCell::Text(gameName)},
        {"", DataCell::Numeric(static_cast<double>(manager.GetPlayerCount()) + self)},
        {"", DataCell::Numeric(static_cast<double>(manager.GetConnectionLimit()) + self)},
        {"", DataCell::Numeric(manager.HasIncomingPassword() ? 1.0 : 0.0)},
        {"", DataCell::Bytes(std::move(addresses))},
        {"", DataCell::Numeric(manager.GetPort())},
        {"", DataCell::Text(comment)},
    };
    for (size_t i = 0; i < kHostRowCells; ++i)
        row[i].columnName = kHostColumnNames[i];
    return row;
}

bool MasterServerInterface::RefreshHostRow(const std::string& gameName, const std::string& comment)
{
    NetworkManager* manager = m_Hooks.networkManager();
    MOXEL_ASSERT(manager != nullptr);
    std::vector<RakNet::DataCellUpdate> current = CurrentHostRow(gameName, comment, *manager);
    // The size is tested first, as a row not yet filled could not be indexed. A stored row without
    // addresses does not count as filled, so it is replaced and reported as changed even if
    // nothing else differs.
    const bool filledBefore = m_HostRow.size() == kHostRowCells && m_HostRow[kGameNameCell].cell.hasValue &&
                              m_HostRow[kCommentCell].cell.hasValue && !m_HostRow[kAddressCell].cell.data.empty();
    if (filledBefore && SameHostRow(m_HostRow, current))
        return false;
    m_HostRow = std::move(current);
    return true;
}

// The row is removed at the server only over a standing connection, but the local state is cleared
// either way, so the periodic updates stop.
void MasterServerInterface::UnregisterHost()
{
    if (NetworkManager* manager = m_Hooks.networkManager())
    {
        if (manager->GetPeer().IsConnected(m_MasterServerAddress))
            m_HostClient->RemoveRow(m_GameType, "", static_cast<uint32_t>(m_HostIdentifier), m_MasterServerAddress,
                                    false);
        if (manager->IsServer())
            manager->GetPeer().DetachPlugin(m_HostClient.get());
    }
    m_HostIdentifier = kNoHostIdentifier;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

// True means that a row can be sent now. On false a connection has been attempted and the
// registration marked pending, so callers just return and HandleMasterServerPacket takes it up
// again.
bool MasterServerInterface::CheckServerConnection()
{
    ResolveMasterServerAddress();
    NetworkManager* manager = m_Hooks.networkManager();
    MOXEL_ASSERT(manager != nullptr);
    if (manager->GetPeer().IsConnected(m_MasterServerAddress) && manager->GetPeer().IsActive())
        return true;
    ConnectServerPeer();
    return false;
}

void MasterServerInterface::ConnectServerPeer()
{
    NetworkManager* manager = m_Hooks.networkManager();
    MOXEL_ASSERT(manager != nullptr);
    const std::string host = m_MasterServerAddress.ToString(false);
    if (!manager->GetPeer().Connect(host.c_str(), m_MasterServerAddress.port, nullptr, 0))
    {
        LogMasterServerError("Internal error while attempting to connect to master server\n");
        SendMessageToEveryone(kOnFailedToConnectToMasterServer, -5);
    }
    manager->LogInfo("Attempting to connect to master server at %s:%d", host.c_str(), m_MasterServerAddress.port);
    // Read when the connection is accepted; until then it also holds back RegisterHost and the
    // periodic updates.
    m_PendingRegistration = true;
}

void MasterServerInterface::HandleMasterServerPacket(const RakNet::Packet& packet)
{
    NetworkManager* manager = m_Hooks.networkManager();
    const std::string sender = packet.systemAddress.ToString();
    const int id = packet.length > 0 ? packet.data[0] : -1;
    const auto logInfo = [manager](const char* text) {
        if (manager != nullptr)
            manager->LogInfo("%s", text);
    };
    switch (id)
    {
        case RakNet::kKitConnectionAccepted:
            logInfo(FormatString("Connected to master server at %s", sender.c_str()).c_str());
            if (m_PendingRegistration)
            {
                // Cleared before the call, since StartRegistration sets it again if it has to
                // connect once more. The strings are copied because it assigns the very fields
                // they come from.
                m_PendingRegistration = false;
                // Not held off by the guard against repeated calls: a
                // redirect or a lost connection soon after a registration
                // would lose it.
                StartRegistration(std::string(m_GameType), std::string(m_GameName), std::string(m_Comment));
            }
            if (m_PendingQuery)
            {
                // Must be cleared first: QueryHostList returns without querying while the flag is
                // set.
                m_PendingQuery = false;
                QueryHostList(std::string(m_GameType));
            }
            break;
        case RakNet::kKitConnectionAttemptFailed:
            LogMasterServerError(FormatString("Failed to connect to master server at %s", sender.c_str()));
            SendMessageToEveryone(kOnFailedToConnectToMasterServer, RakNet::kKitConnectionAttemptFailed);
            m_PendingRegistration = false;
            m_Registered = false;
            // Else one unreachable master server would end host lists for
            // the rest of the run.
            m_PendingQuery = false;
            break;
        case RakNet::kKitAlreadyConnected:
            if (manager != nullptr)
                manager->LogNetworkError("Already connected to the master server, the server probably hasn't cleaned "
                                         "up because of an abrupt disconnection.");
            SendMessageToEveryone(kOnFailedToConnectToMasterServer, RakNet::kKitAlreadyConnected);
            m_PendingQuery = false;
            break;
        case RakNet::kKitDisconnectionNotification:
            logInfo("Disconnected from master server");
            SendMessageToEveryone(kOnDisconnectedFromMasterServer, RakNet::kKitDisconnectionNotification);
            m_PendingQuery = false;
            break;
        case RakNet::kKitConnectionLost:
            // A server reconnects instead of announcing the loss. With the connection gone,
            // SendHostUpdate starts a new one and sets m_PendingRegistration again, so the
            // registration is repeated in full once it is accepted.
            if (manager != nullptr && manager->IsServer())
            {
                logInfo("Lost connection to master server, reconnecting and resending host info");
                m_PendingRegistration = false;
                m_Registered = false;
                SendHostUpdate();
                break;
            }
            LogMasterServerError("Connection with master server lost");
            SendMessageToEveryone(kOnDisconnectedFromMasterServer, RakNet::kKitConnectionLost);
            m_PendingQuery = false;
            break;
        case RakNet::kKitConnectionBanned:
            LogMasterServerError("Temporarily banned from the master server");
            SendMessageToEveryone(kOnFailedToConnectToMasterServer, RakNet::kKitConnectionBanned);
            break;
        case RakNet::kKitDatabaseQueryReply:
            ReadHostListReply(packet);
            break;
        case RakNet::kKitDatabaseUnknownTable:
            LogMasterServerError("Unkown game type");
            break;
        case RakNet::kKitDatabaseIncorrectPassword:
            LogMasterServerError("Incorrect master server password");
            break;
        case kMasterServerIdentifier: {
            int32_t identifier = kNoHostIdentifier;
            // The identifier is kept only from a well-formed message; a malformed one leaves the
            // earlier value and sends no event.
            if (!ReadMasterServerIdentifier(packet.data, packet.length, identifier))
            {
                LogMasterServerError(
                    FormatString("Malformed identifier message from master server (%s)", sender.c_str()));
                break;
            }
            if (manager != nullptr)
                manager->LogInfo("Received identifier %u from master server", static_cast<unsigned>(identifier));
            SendMessageToEveryone(kOnMasterServerEvent, kRegistrationSucceeded);
            m_HostIdentifier = identifier;
            break;
        }
        case kMasterServerRedirect:
            Redirect(packet);
            break;
        case kMasterServerText:
            ShowText(packet);
            break;
        default:
            if (manager != nullptr)
                manager->LogNetworkError("Unknown message from master server (%s) %d", sender.c_str(), id);
            break;
    }
}

void MasterServerInterface::ShowText(const RakNet::Packet& packet)
{
    std::string text;
    switch (ReadMasterServerText(packet.data, packet.length, text))
    {
        case MasterServerTextResult::kText:
            LogMessage(FormatString("Message from master server: %s", text.c_str()).c_str(), 0, "", 0, kLogModeLog);
            break;
        case MasterServerTextResult::kEmpty:
            break;
        case MasterServerTextResult::kMalformed:
            LogMasterServerError("Malformed text message from master server, ignored");
            break;
    }
}

void MasterServerInterface::Redirect(const RakNet::Packet& packet)
{
    NetworkManager* manager = m_Hooks.networkManager();
    RakNet::SystemAddress masterServer;
    RakNet::SystemAddress facilitator;
    if (manager == nullptr || !ReadMasterServerRedirect(packet.data, packet.length, masterServer, facilitator))
    {
        if (manager != nullptr)
            manager->LogNetworkError("Unknown message from master server (%s) %d",
                                     packet.systemAddress.ToString().c_str(), kMasterServerRedirect);
        return;
    }
    // Copied before the address is overwritten, as the old connection still has to be closed by
    // it.
    const RakNet::SystemAddress previous = m_MasterServerAddress;
    // The facilitator's address is only logged: this engine has no
    // punch-through to move.
    manager->SetPreviousMasterServerAddress(previous);
    m_MasterServerAddress = masterServer;
    m_PendingRegistration = false;
    m_Registered = false;
    if (manager->IsServer())
    {
        manager->GetPeer().CloseConnection(previous, true, 0, RakNet::kLowPriority);
        manager->LogInfo("Redirecting master server host updates to %s", masterServer.ToString().c_str());
        manager->LogInfo("Changing facilitator location to %s", facilitator.ToString().c_str());
        // With no connection to the new address yet, this starts one, and the game is registered
        // there once it is accepted.
        SendHostUpdate();
        return;
    }
    manager->LogInfo("Redirecting master server host list queries to %s", masterServer.ToString().c_str());
    manager->LogInfo("Changing facilitator location to %s", facilitator.ToString().c_str());
    // The query peer is started for a single connection, so the old one is ended first;
    // QueryHostList can then start the peer again for the new address.
    m_QueryPeer->Shutdown(kQueryPeerShutdownMilliseconds, 0, RakNet::kLowPriority);
    m_QueryPeer->DetachPlugin(&m_QueryClient);
    QueryHostList(std::string(m_GameType));
}

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    // Renewed even for a call that is ignored below, which keeps NetworkUpdate from closing the
    // peer as idle.
    m_LastQueryTime = m_Hooks.realtime();
    // One query waits at a time: while it does, a further call changes nothing else, not even the
    // game type.
    if (m_PendingQuery)
        return;
    if (gameType.empty())
    {
        LogMasterServerError("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    // Kept for the reply, which ReadHostListReply reads with this type, and for a query resumed
    // after connecting.
    m_GameType = gameType;
    ResolveMasterServerAddress();
    if (m_QueryPeer->IsActive() && m_QueryPeer->IsConnected(m_MasterServerAddress))
    {
        m_QueryClient.QueryTable(m_ProtocolVersion, gameType, "", m_MasterServerAddress, false);
        return;
    }
    ConnectQueryPeer();
    m_PendingQuery = true;
}

// Starts the peer only if it is down, as after an idle shutdown. The negative event values tell
// which step failed: -2 for starting the peer and -3 for connecting it, with -5 used by
// ConnectServerPeer.
void MasterServerInterface::ConnectQueryPeer()
{
    ResolveMasterServerAddress();
    if (!m_QueryPeer->IsActive() && !m_QueryPeer->Startup(1, 0))
        SendMessageToEveryone(kOnFailedToConnectToMasterServer, -2);
    m_QueryPeer->AttachPlugin(&m_QueryClient);
    const std::string host = m_MasterServerAddress.ToString(false);
    if (m_QueryPeer->Connect(host.c_str(), m_MasterServerAddress.port, nullptr, 0))
        return;
    if (m_QueryPeer->IsActive() && m_QueryPeer->NumberOfConnections() >= 1)
    {
        LogMasterServerError("Internal error while connecting to master server. Too many connected peers.");
        return;
    }
    LogMasterServerError("Internal error while attempting to connect to master server.");
    SendMessageToEveryone(kOnFailedToConnectToMasterServer, -3);
}

void MasterServerInterface::DisconnectQueryPeer()
{
    m_QueryPeer->Shutdown(kQueryPeerShutdownMilliseconds, 0, RakNet::kLowPriority);
    m_QueryPeer->DetachPlugin(&m_QueryClient);
}

void MasterServerInterface::ReadHostListReply(const RakNet::Packet& packet)
{
    if (NetworkManager* manager = m_Hooks.networkManager())
        manager->LogInfo("Incoming host list query response from master server.");
    ::ReadHostListReply(packet.data, packet.length, m_GameType, m_HostList);
    ++m_HostListReplyCount;
    // Sent after the list is filled, so that a receiver reading it finds the new hosts.
    SendMessageToEveryone(kOnMasterServerEvent, kHostListReceived);
}

void MasterServerInterface::NetworkUpdate()
{
    if (!m_QueryPeer)
        return;
    const double now = m_Hooks.realtime();
    // Placed before the check of the query peer, because host rows go through the network
    // manager's peer. A rate below 1 turns updates off, and the interval must be exceeded: with a
    // rate of 60 and a row sent at 100, time 160 sends nothing and 160.5 does.
    if (m_UpdateRate >= 1 && m_Registered && now - m_LastHostUpdateTime > m_UpdateRate && m_GameName.size() >= 2 &&
        !m_PendingRegistration && m_Hooks.networkManager() != nullptr)
        SendHostUpdate();
    if (!m_QueryPeer->IsActive())
        return;
    // Closes the query peer when no query has come for kIdleQuerySeconds and no host is registered
    // or pending; the next query starts it again.
    if (!m_Registered && !m_PendingRegistration && now - m_LastQueryTime > kIdleQuerySeconds)
        m_QueryPeer->Shutdown(kIdleShutdownMilliseconds, 0, RakNet::kLowPriority);
    while (RakNet::Packet* packet = m_QueryPeer->Receive())
    {
        HandleMasterServerPacket(*packet);
        m_QueryPeer->DeallocatePacket(packet);
    }
}

void MasterServerInterface::NetworkReset()
{
    m_QueryPeer->Shutdown(kResetShutdownMilliseconds, 0, RakNet::kLowPriority);
    m_HostList.clear();
    m_MasterServerAddress = RakNet::SystemAddress{0, kDefaultPort};
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_PendingRegistration = false;
    m_PendingQuery = false;
    m_Registered = false;
    // Dropped, so that updates of a later registration go out unnamed until the server sends a new
    // identifier.
    m_HostIdentifier = kNoHostIdentifier;
    m_UpdateRate = kDefaultUpdateRate;
    m_DedicatedServer = false;
}
