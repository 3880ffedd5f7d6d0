// RakPeer: one endpoint of the networking kit, over ENet on UDP. It opens
// connections and accepts them through the kit's handshake (a password is
// proven, never sent), sends messages with a priority, a reliability and an
// ordering channel, turns connection events into the kit's message
// identifiers, and carries named remote procedure calls. A thread of the
// peer services the transport every few milliseconds, so handshakes and
// acknowledgements never wait for the owner's frames; a receive that finds
// nothing queued services it too and sends what the owner queued since, by
// priority. Received messages and remote calls reach the owner only through
// its own Receive calls, on its thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/NetworkKit/KitMessages.h"
#include "Platform/NetworkKit/SystemAddress.h"

namespace RakNet
{
class BitStream;
class RakPeer;

// What a remote procedure is called with.
struct RPCParameters
{
    const unsigned char* input = nullptr;
    uint32_t numberOfBitsOfData = 0;
    SystemAddress sender;
    RakPeer* recipient = nullptr;
    bool hasTimestamp = false;
    uint64_t remoteTimestamp = 0;
    const char* functionName = nullptr;
};

using RemoteProcedure = std::function<void(const RPCParameters&)>;

// Work that rides on a peer, such as the database client: attached, it
// sends through the peer. A plugin leaves its peer when either ends.
class PluginInterface
{
public:
    PluginInterface() = default;
    virtual ~PluginInterface();
    PluginInterface(const PluginInterface&) = delete;
    PluginInterface& operator=(const PluginInterface&) = delete;

    RakPeer* GetPeer() const { return m_Peer; }

private:
    friend class RakPeer;
    RakPeer* m_Peer = nullptr;
};

class RakPeer
{
public:
    // Connect's defaults: twelve attempts half a second apart.
    static constexpr unsigned kDefaultConnectAttempts = 12;
    static constexpr unsigned kDefaultConnectIntervalMilliseconds = 500;

    RakPeer();
    ~RakPeer();
    RakPeer(const RakPeer&) = delete;
    RakPeer& operator=(const RakPeer&) = delete;

    // Opens the socket on port (0: any free port) for at most maxConnections
    // connections, opened or accepted. False, logged, when the socket cannot
    // be opened or the peer is active already.
    bool Startup(uint16_t maxConnections, uint16_t port);
    // Closes every connection and the socket. With a block duration the
    // other ends are told and the peer waits up to that long for them to
    // acknowledge; with 0 they are dropped untold and find out by time-out.
    void Shutdown(uint32_t blockDurationMilliseconds, unsigned char orderingChannel = 0,
                  PacketPriority disconnectionPriority = kLowPriority);
    bool IsActive() const;

    // Starts a connection; its outcome arrives as a message: accepted, or
    // failed after the attempts, refused (full, banned, wrong password) or
    // already connected. False when the attempt cannot start (inactive peer,
    // an address that is not IPv4 text or a resolvable name, no free slot).
    bool Connect(const char* host, uint16_t remotePort, const char* passwordData, int passwordDataLength,
                 unsigned connectionAttempts = kDefaultConnectAttempts,
                 unsigned timeBetweenAttemptsMilliseconds = kDefaultConnectIntervalMilliseconds);
    // Drops a connection, telling the other end when asked to; no message
    // arrives here for it.
    void CloseConnection(SystemAddress target, bool sendDisconnectionNotification, unsigned char orderingChannel = 0,
                         PacketPriority disconnectionPriority = kLowPriority);
    // Connected through the handshake.
    bool IsConnected(SystemAddress address) const;
    uint16_t NumberOfConnections() const;

    // To target, or with broadcast to every connection but target. False,
    // with nothing sent, for an empty message, an ordering channel past the
    // kit's, an inactive peer or no connected recipient.
    bool Send(const BitStream* bitStream, PacketPriority priority, PacketReliability reliability,
              unsigned char orderingChannel, SystemAddress target, bool broadcast);
    bool Send(const unsigned char* data, uint32_t length, PacketPriority priority, PacketReliability reliability,
              unsigned char orderingChannel, SystemAddress target, bool broadcast);

    // The next message, or null. Receive runs remote procedure calls itself;
    // ReceiveIgnoreRPC hands them out as kKitRemoteProcedureCall messages
    // for HandleRPCPacket.
    Packet* Receive();
    Packet* ReceiveIgnoreRPC();
    void DeallocatePacket(Packet* packet);

    void RegisterAsRemoteProcedureCall(const char* uniqueName, RemoteProcedure handler);
    // Sends a call of name with the payload's bits and, when given, a timestamp.
    bool RPC(const char* uniqueName, const BitStream* payload, PacketPriority priority, PacketReliability reliability,
             unsigned char orderingChannel, SystemAddress target, bool broadcast, const uint64_t* timestamp);
    // Runs the call a kKitRemoteProcedureCall message carries. Empty on
    // success, else what went wrong (a malformed call, an unknown name).
    std::string HandleRPCPacket(const unsigned char* data, uint32_t length, SystemAddress sender);

    // A plugin attached to another peer leaves it first; attaching twice
    // or detaching one not attached here changes nothing.
    void AttachPlugin(PluginInterface* plugin);
    void DetachPlugin(PluginInterface* plugin);

    // This peer's own socket address.
    SystemAddress GetInternalID() const;
    RakNetGUID GetMyGUID() const;

    // Connecting peers must prove this password; none by default.
    void SetIncomingPassword(const char* passwordData, int passwordDataLength);
    // With a null buffer only the length is given.
    void GetIncomingPassword(char* passwordData, int* passwordDataLength) const;
    // The kit has no security layer to switch off; connections are always
    // checked by the handshake and ENet's checksum.
    void DisableSecurity() {}
    // Refuses every later connection from the IPv4 address (dotted text).
    void AddToBanList(const char* ip);
    // How long a connected peer may stay silent before it counts as lost.
    void SetConnectionTimeout(uint32_t milliseconds);

private:
    struct Host;
    std::unique_ptr<Host> m_Host;
};

struct RakNetworkFactory
{
    static RakPeer* GetRakPeerInterface();
    static void DestroyRakPeerInterface(RakPeer* peer);
};
}  // namespace RakNet
