// MasterServerInterface: the engine's client of a master server (class 155,
// manager slot 14). A game server registers a host row in the table of its
// game type and keeps it current over the network manager's own peer; a
// client fetches the hosts of a game type over a second peer of its own,
// started on demand and closed after 20 idle seconds. Intervals are
// measured on the monotonic clock, so a wall clock set back holds nothing
// off.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/NetworkKit/LightweightDatabase.h"
#include "Platform/NetworkKit/LocalAddresses.h"
#include "Platform/NetworkKit/RakPeer.h"
#include "Runtime/Networking/MasterServerMessages.h"
#include "Runtime/Objects/GameManager.h"

class NetworkManager;
struct MessageDescriptor;
struct MessageData;

class MasterServerInterface : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(MasterServerInterface, GlobalGameManager, 155, false)
public:
    static constexpr int kManagerContextSlot = 14;
    static constexpr uint16_t kDefaultPort = 23466;
    static constexpr int32_t kNoHostIdentifier = -1;
    static constexpr int32_t kDefaultUpdateRate = 10;
    static constexpr double kRegistrationGuardSeconds = 2.0;
    static constexpr double kIdleQuerySeconds = 20.0;
    static constexpr size_t kHostRowCells = 8;

    // OnMasterServerEvent's values.
    enum Event : int32_t
    {
        kRegistrationFailedGameType = 0,
        kRegistrationFailedGameName = 1,
        kRegistrationFailedNoServer = 2,
        kRegistrationSucceeded = 3,
        kHostListReceived = 4,
    };

    // What the interface asks of the engine around it; by default the
    // network manager of slot 13, the engine's message to every active game
    // object, the monotonic clock in seconds and the device's addresses.
    struct Hooks
    {
        std::function<NetworkManager*()> networkManager;
        std::function<void(const MessageDescriptor& message, MessageData& data)> sendMessageToEveryone;
        std::function<double()> realtime;
        std::function<int(RakNet::LocalAddressEntries&)> localAddresses;
    };

    MasterServerInterface(MemLabelIdentifier label, ObjectCreationMode mode);
    ~MasterServerInterface() override;
    MasterServerInterface(const MasterServerInterface&) = delete;
    MasterServerInterface& operator=(const MasterServerInterface&) = delete;

    // Releases the query peer.
    void CleanupBeforeDestroy() override;
    bool ShouldIgnoreInDependencyTracking() const override { return true; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetHooks(Hooks hooks);

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    // Sends the row again when it changed.
    void SendHostUpdate();
    // Refills the row; false, with the row kept, when nothing changed.
    bool RefreshHostRow(const std::string& gameName, const std::string& comment);
    void UnregisterHost();
    // True when the network manager's peer is connected to the master
    // server; otherwise starts connecting and answers false.
    bool CheckServerConnection();
    void ConnectServerPeer();
    // One packet from the master server, through either peer.
    void HandleMasterServerPacket(const RakNet::Packet& packet);

    void QueryHostList(const std::string& gameType);
    void ConnectQueryPeer();
    void DisconnectQueryPeer();

    void NetworkUpdate() override;
    void NetworkReset() override;

    // Where the master server is; address 0 until resolved.
    RakNet::SystemAddress GetMasterServerAddress() const { return m_MasterServerAddress; }
    void SetMasterServerAddress(const RakNet::SystemAddress& address) { m_MasterServerAddress = address; }
    const std::vector<HostEntry>& GetHostList() const { return m_HostList; }
    // How many host-list replies arrived, so a caller sees a new one.
    uint32_t GetHostListReplyCount() const { return m_HostListReplyCount; }
    const std::vector<RakNet::DataCellUpdate>& GetHostRow() const { return m_HostRow; }
    int32_t GetHostIdentifier() const { return m_HostIdentifier; }
    bool IsRegistered() const { return m_Registered; }
    bool IsRegistrationPending() const { return m_PendingRegistration; }
    bool IsQueryPending() const { return m_PendingQuery; }
    RakNet::RakPeer* GetQueryPeer() const { return m_QueryPeer.get(); }
    double GetLastHostUpdateTime() const { return m_LastHostUpdateTime; }
    double GetLastQueryTime() const { return m_LastQueryTime; }

private:
    struct PeerDeleter
    {
        void operator()(RakNet::RakPeer* peer) const { RakNet::RakNetworkFactory::DestroyRakPeerInterface(peer); }
    };

    // RegisterHost past its guard against repeated calls.
    void StartRegistration(const std::string& gameType, const std::string& gameName, const std::string& comment);
    // Resolves m_MasterServerAddress once with the default host.
    void ResolveMasterServerAddress();
    void SendMessageToEveryone(const MessageDescriptor& message, int32_t value) const;
    // The row table's values as they are now.
    std::vector<RakNet::DataCellUpdate> CurrentHostRow(const std::string& gameName, const std::string& comment,
                                                       NetworkManager& manager) const;
    void SendHostRow(bool withIdentifier);
    void ReadHostListReply(const RakNet::Packet& packet);
    void Redirect(const RakNet::Packet& packet);
    void ShowText(const RakNet::Packet& packet);

    Hooks m_Hooks;
    std::unique_ptr<RakNet::RakPeer, PeerDeleter> m_QueryPeer;
    RakNet::LightweightDatabaseClient m_QueryClient;
    std::unique_ptr<RakNet::LightweightDatabaseClient> m_HostClient;
    bool m_PendingRegistration = false;
    bool m_PendingQuery = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostEntry> m_HostList;
    uint32_t m_HostListReplyCount = 0;
    int32_t m_HostIdentifier = kNoHostIdentifier;
    bool m_Registered = false;
    // Monotonic seconds; far in the past, so the first registration is not held off.
    double m_LastHostUpdateTime = -1e9;
    RakNet::SystemAddress m_MasterServerAddress{0, kDefaultPort};
    RakNet::DatabaseProtocolVersion m_ProtocolVersion{2, 0, 0};
    int32_t m_UpdateRate = kDefaultUpdateRate;
    std::vector<RakNet::DataCellUpdate> m_HostRow;
    bool m_DedicatedServer = false;
    double m_LastQueryTime = 0.0;
};

// The interface in slot 14; null before the global managers are loaded.
MasterServerInterface* GetMasterServerInterfacePtr();
