// The kit's peer over ENet. Connection slots are ENet peers; a handshake of
// the kit's own frames (challenge, hello, welcome) runs on top of ENet's
// connect, so refusals carry their reason and a password is proven with an
// HMAC over a fresh nonce. Ordering channels map onto ENet channels: ENet
// orders reliable packets per channel and drops late unreliable ones, so
// reliable-ordered and unreliable-sequenced share channel c, plain reliable
// takes channel c + 32 of its own, and unreliable goes unsequenced.
#include "Platform/NetworkKit/RakPeer.h"

#include <enet/enet.h>
#include <sys/random.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitClock.h"
#include "Platform/NetworkKit/KitFrame.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace RakNet
{
namespace
{
// Channels 0 to 31 serve the ordering channels and 32 to 63 the plain reliable sends, 64 in all.
// ENetChannelOf depends on both halves being open.
constexpr size_t kENetChannelCount = 2 * kOrderingChannelCount;
// ENet slots past the connection limit, so a peer over it is told why.
constexpr size_t kRefusalSlots = 4;
// The value of ENet's connect data: a kit peer talks only to kit peers.
constexpr enet_uint32 kKitProtocolVersion = 0x4D4B0001;
// 127.0.0.1 as SystemAddress holds it.
constexpr uint32_t kLoopbackAddress = 0x7F000001;
// How often the service thread answers the transport between the owner's
// calls, so handshakes and acknowledgements do not wait for its frames.
constexpr auto kServiceInterval = std::chrono::milliseconds(2);

// Why a connection was closed, in ENet's disconnect data. A time-out arrives
// with 0.
enum DisconnectReason : enet_uint32
{
    kReasonTimedOut = 0,
    kReasonGraceful = 1,
    kReasonServerFull = 2,
    kReasonBanned = 3,
    kReasonWrongPassword = 4,
    // Sent when the connect data does not match. The other end has no message of its own for it
    // and reports a failed attempt.
    kReasonHandshakeFailed = 5,
};

// Fills the buffer from the system, which may hand over fewer bytes than asked, hence the loop. On
// failure the bytes already received stay and only the rest come from the standard device.
void FillRandom(unsigned char* out, size_t length)
{
    size_t filled = 0;
    while (filled < length)
    {
        const ssize_t got = getrandom(out + filled, length - filled, 0);
        if (got <= 0)
            break;
        filled += static_cast<size_t>(got);
    }
    if (filled == length)
        return;
    LogError("RakPeer: getrandom failed; random bits come from the standard random device");
    std::random_device device;
    for (; filled < length; ++filled)
        out[filled] = static_cast<unsigned char>(device());
}

bool InitializeENetOnce()
{
    // A function-local static is initialised once, even with several threads calling. A failure is
    // remembered too: later calls return false without trying again.
    static const bool initialized = enet_initialize() == 0;
    return initialized;
}

SystemAddress AddressOf(const ENetAddress& address, uint16_t systemIndex)
{
    SystemAddress result;
    result.binaryAddress = ENET_NET_TO_HOST_32(address.host);
    result.port = address.port;
    result.systemIndex = systemIndex;
    return result;
}

enet_uint32 ENetFlagsOf(PacketReliability reliability)
{
    switch (reliability)
    {
        case kReliableOrdered:
        case kReliable:
            return ENET_PACKET_FLAG_RELIABLE;
        case kUnreliableSequenced:
            // No flag at all is ENet's unreliable but sequenced delivery, which is what drops late
            // packets.
            return 0;
        case kUnreliable:
            return ENET_PACKET_FLAG_UNSEQUENCED;
    }
    // Reached only by a value outside the enum, which is then sent reliably.
    return ENET_PACKET_FLAG_RELIABLE;
}

enet_uint8 ENetChannelOf(PacketReliability reliability, unsigned char orderingChannel)
{
    // Ordering channel 3 gives ENet channel 3 for ordered and sequenced sends and 35 for plain
    // reliable ones, so a lost plain reliable packet does not hold up the ordered ones. The
    // highest result is 31 + 32 = 63.
    return static_cast<enet_uint8>(reliability == kReliable ? orderingChannel + kOrderingChannelCount
                                                            : orderingChannel);
}

// Turns the reason the other end gave into the message for the connecting side's owner. A time-out
// (0), a failed handshake and a graceful close before admission all come out as a failed attempt.
unsigned char RefusalMessageOf(enet_uint32 reason)
{
    switch (reason)
    {
        case kReasonServerFull:
            return kKitNoFreeIncomingConnections;
        case kReasonBanned:
            return kKitConnectionBanned;
        case kReasonWrongPassword:
            return kKitInvalidPassword;
        default:
            return kKitConnectionAttemptFailed;
    }
}
}  // namespace

// The state behind the peer. ENet's events enter through Service, move a Connection through its
// stages and leave messages in received; the owner's sends wait in sendQueue until a service made
// on the owner's behalf. The methods below take no lock themselves: their caller holds the mutex,
// which is not recursive, so none of them may call back into a public method that locks it.
struct RakPeer::Host
{
    // Touched on the owner's thread only.
    std::vector<PluginInterface*> plugins;

    enum class Stage
    {
        // Outgoing: ENet's connect is under way, then the challenge awaited.
        kConnecting,
        // The hello is sent and the welcome awaited; a refusal arrives as a disconnect instead.
        kHelloSent,
        // Incoming: challenged, the hello awaited.
        kChallenged,
        // The only stage in which messages are delivered or sent.
        kConnected,
        // Refused or closed here; its end brings no message.
        kClosing,
    };

    struct Connection
    {
        ENetPeer* peer = nullptr;
        SystemAddress address;
        RakNetGUID guid;
        bool outgoing = false;
        Stage stage = Stage::kConnecting;
        // A handshake not done by then fails.
        uint64_t deadline = 0;
        // Set on the incoming side only, where OnHello computes the expected proof from it. The
        // outgoing side takes the nonce out of the challenge frame.
        ChallengeNonce nonce{};
        // What Connect was given, kept until the challenge arrives; unused on the incoming side,
        // which checks against incomingPassword.
        std::vector<unsigned char> password;
    };

    struct QueuedSend
    {
        PacketPriority priority;
        // Owned by the queue until ENet accepts it for at least one target. All targets share the
        // one packet.
        ENetPacket* packet;
        enet_uint8 channel;
        std::vector<ENetPeer*> targets;
    };

    // Guards everything below: the service thread and the owner's calls
    // share the transport.
    mutable std::mutex mutex;
    std::thread serviceThread;
    // Atomic because Shutdown sets it without holding the mutex.
    std::atomic<bool> stopService{false};
    // Null while the peer is not started; the public calls take that as their test for being
    // active.
    ENetHost* host = nullptr;
    RakNetGUID guid;
    uint16_t maxConnections = 0;
    // In milliseconds; 0 makes ENet use its own default limits.
    uint32_t connectedTimeout = 0;
    std::vector<unsigned char> incomingPassword;
    std::vector<uint32_t> bannedAddresses;
    // Held by pointer because each ENet peer's data field points at its Connection: when the
    // vector grows or closes a gap, the objects themselves stay where they are.
    std::vector<std::unique_ptr<Connection>> connections;
    std::deque<std::unique_ptr<Packet>> received;
    std::vector<QueuedSend> sendQueue;
    // The transparent comparison lets a call's name be looked up as it was read, without making a
    // std::string of it.
    std::map<std::string, RemoteProcedure, std::less<>> procedures;

    // Finds closing connections too, so callers that need a live one check the stage.
    Connection* Find(const SystemAddress& address) const
    {
        for (const auto& connection : connections)
            if (connection->address == address)
                return connection.get();
        return nullptr;
    }

    // Handshakes in either direction count against the limit, so two peers cannot both be let in
    // for the last place. Closing ones do not count; the extra ENet slots are there for them.
    size_t CountConnections() const
    {
        return static_cast<size_t>(std::count_if(connections.begin(), connections.end(), [](const auto& connection) {
            return connection->stage != Stage::kClosing;
        }));
    }

    // Destroys the Connection, so references into it are dead afterwards and messages that need
    // its address are queued first. Clearing data matters because ENet reuses the slot: a leftover
    // pointer would make OnConnect take the next incoming peer for an outgoing one.
    void Forget(ENetPeer* peer)
    {
        std::erase_if(connections, [peer](const auto& connection) { return connection->peer == peer; });
        peer->data = nullptr;
    }

    void QueueMessage(unsigned char id, const SystemAddress& address, const RakNetGUID& from)
    {
        QueueReceived(&id, 1, address, from);
    }

    void QueueReceived(const unsigned char* data, size_t length, const SystemAddress& address, const RakNetGUID& from)
    {
        auto packet = std::make_unique<Packet>();
        // The bytes are copied since ENet's packet is destroyed right after OnReceive. The data
        // pointer refers to this vector, which must not change size while the packet lives.
        packet->bytes.assign(data, data + length);
        packet->data = packet->bytes.data();
        packet->length = static_cast<uint32_t>(length);
        packet->bitSize = static_cast<uint32_t>(length * 8);
        packet->systemAddress = address;
        packet->guid = from;
        received.push_back(std::move(packet));
    }

    void SendFrame(ENetPeer* peer, const std::vector<unsigned char>& frame)
    {
        ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_RELIABLE);
        // ENet takes the packet over only when the send succeeds; after a failure it is still ours
        // to free.
        if (packet != nullptr && enet_peer_send(peer, 0, packet) < 0)
            enet_packet_destroy(packet);
    }

    // The connection stays listed as closing until ENet reports the disconnect, which carries the
    // reason across. OnDisconnect then removes it without a message.
    void Refuse(Connection& connection, DisconnectReason reason)
    {
        connection.stage = Stage::kClosing;
        enet_peer_disconnect(connection.peer, reason);
    }

    // Hands the queue to ENet, lowest priority number first. The sort is stable, so sends of equal
    // priority keep their call order, which ordered delivery needs because ENet numbers packets as
    // it is given them. Two ordered sends on one channel with different priorities arrive by
    // priority: a low one queued before a high one comes second.
    void FlushSendQueue()
    {
        const auto byPriority = [](const QueuedSend& a, const QueuedSend& b) { return a.priority < b.priority; };
        // Most frames queue one priority only: no sort then.
        if (!std::is_sorted(sendQueue.begin(), sendQueue.end(), byPriority))
            std::stable_sort(sendQueue.begin(), sendQueue.end(), byPriority);
        for (QueuedSend& send : sendQueue)
        {
            for (ENetPeer* target : send.targets)
                enet_peer_send(target, send.channel, send.packet);
            // ENet raises the count for each target that accepts the packet and frees it after the
            // last one. A count of 0 means nobody took it, so it is freed here.
            if (send.packet->referenceCount == 0)
                enet_packet_destroy(send.packet);
        }
        sendQueue.clear();
    }

    // These packets were never given to ENet, so nobody else would free them.
    void DropSendQueue()
    {
        for (QueuedSend& send : sendQueue)
            enet_packet_destroy(send.packet);
        sendQueue.clear();
    }

    // ENet reports a finished connect on both sides; an empty data field marks the incoming one,
    // which gets its Connection here and then either a refusal or the challenge.
    void OnConnect(ENetPeer* peer, enet_uint32 connectData)
    {
        auto* known = static_cast<Connection*>(peer->data);
        if (known != nullptr)
            return;  // an outgoing one: the server's challenge comes next
        auto connection = std::make_unique<Connection>();
        connection->peer = peer;
        // The slot's position in ENet's peer array serves as the system index.
        connection->address = AddressOf(peer->address, static_cast<uint16_t>(peer - host->peers));
        connection->stage = Stage::kChallenged;
        connection->deadline = GetTime() + kDefaultConnectAttempts * kDefaultConnectIntervalMilliseconds;
        peer->data = connection.get();
        const bool banned = std::find(bannedAddresses.begin(), bannedAddresses.end(),
                                      connection->address.binaryAddress) != bannedAddresses.end();
        // Counted before the new connection is added, so it does not count itself: with a limit of
        // 8 and 8 others alive, 8 >= 8 refuses it, and with 7 it may stay.
        const bool full = CountConnections() >= maxConnections;
        // Added even when it is about to be refused, so the later disconnect event finds an entry
        // in the closing stage and stays quiet.
        connections.push_back(std::move(connection));
        Connection& added = *connections.back();
        if (connectData != kKitProtocolVersion)
            Refuse(added, kReasonHandshakeFailed);
        else if (banned)
            Refuse(added, kReasonBanned);
        else if (full)
            Refuse(added, kReasonServerFull);
        else
        {
            FillRandom(added.nonce.data(), added.nonce.size());
            SendFrame(peer, EncodeChallengeFrame(guid.g, added.nonce));
        }
    }

    // Each frame kind is accepted only from the right side and in the right stage, so an
    // application message before admission, or a second hello, is logged and dropped. Dropping a
    // frame does not close the connection; a handshake that gets stuck this way ends at its
    // deadline.
    void OnReceive(ENetPeer* peer, const ENetPacket& packet)
    {
        auto* connection = static_cast<Connection*>(peer->data);
        if (connection == nullptr || connection->stage == Stage::kClosing)
            return;
        KitFrame frame;
        if (!DecodeKitFrame(packet.data, packet.dataLength, frame))
        {
            LogError(FormatString("RakPeer: dropped a malformed packet from %s", connection->address.ToString().c_str())
                         .c_str());
            return;
        }
        const Stage stage = connection->stage;
        if (frame.kind == KitFrameKind::kMessage && stage == Stage::kConnected)
            QueueReceived(frame.message, frame.messageLength, connection->address, connection->guid);
        else if (frame.kind == KitFrameKind::kChallenge && connection->outgoing && stage == Stage::kConnecting)
        {
            connection->guid.g = frame.guid;
            // The password itself does not travel: the hello carries a proof made from it and the
            // server's nonce. The proof is sent even with no password, and a server without one
            // ignores it.
            SendFrame(peer, EncodeHelloFrame(guid.g, ProvePassword(connection->password.data(),
                                                                   connection->password.size(), frame.nonce)));
            connection->stage = Stage::kHelloSent;
        }
        else if (frame.kind == KitFrameKind::kHello && !connection->outgoing && stage == Stage::kChallenged)
            OnHello(*connection, frame);
        else if (frame.kind == KitFrameKind::kWelcome && connection->outgoing && stage == Stage::kHelloSent)
        {
            connection->stage = Stage::kConnected;
            ApplyConnectedTimeout(peer);
            QueueMessage(kKitConnectionAccepted, connection->address, connection->guid);
        }
        else
            LogError(FormatString("RakPeer: dropped a packet from %s out of the handshake's order",
                                  connection->address.ToString().c_str())
                         .c_str());
    }

    // The last step on the accepting side. With no incoming password set, the proof is not looked
    // at; otherwise the proof expected for this connection's own nonce must match.
    void OnHello(Connection& connection, const KitFrame& frame)
    {
        const bool passwordHolds =
            incomingPassword.empty() ||
            ProofsMatch(frame.proof, ProvePassword(incomingPassword.data(), incomingPassword.size(), connection.nonce));
        if (!passwordHolds)
        {
            Refuse(connection, kReasonWrongPassword);
            return;
        }
        connection.guid.g = frame.guid;
        connection.guid.systemIndex = connection.address.systemIndex;
        connection.stage = Stage::kConnected;
        // From here the owner's time-out replaces the limits used during the handshake.
        ApplyConnectedTimeout(connection.peer);
        SendFrame(connection.peer, EncodeWelcomeFrame());
        QueueMessage(kKitNewIncomingConnection, connection.address, connection.guid);
    }

    // An admitted connection ends as a notification when the reason is graceful and as lost for
    // any other. An outgoing one still in its handshake reports the refusal. Connections closed
    // here and incoming ones never admitted end without a message.
    void OnDisconnect(ENetPeer* peer, enet_uint32 reason)
    {
        auto* connection = static_cast<Connection*>(peer->data);
        if (connection == nullptr)
            return;
        if (connection->stage == Stage::kConnected)
            QueueMessage(reason == kReasonGraceful ? kKitDisconnectionNotification : kKitConnectionLost,
                         connection->address, connection->guid);
        else if (connection->outgoing && connection->stage != Stage::kClosing)
            QueueMessage(RefusalMessageOf(reason), connection->address, connection->guid);
        Forget(peer);
    }

    // Handshakes past their deadline fail: an outgoing one as a failed
    // connect, an incoming one silently.
    void ExpireHandshakes()
    {
        const uint64_t now = GetTime();
        // Collected first because Forget erases from the list this loop walks.
        std::vector<ENetPeer*> expired;
        for (const auto& connection : connections)
        {
            const bool handshaking = connection->stage != Stage::kConnected && connection->stage != Stage::kClosing;
            if (handshaking && now >= connection->deadline)
            {
                if (connection->outgoing)
                    QueueMessage(kKitConnectionAttemptFailed, connection->address, connection->guid);
                expired.push_back(connection->peer);
            }
        }
        for (ENetPeer* peer : expired)
        {
            Forget(peer);
            // A reset raises no event and tells the other end nothing, which is why the failure
            // message was queued above rather than left to OnDisconnect.
            enet_peer_reset(peer);
        }
    }

    // Passing the same value as minimum and maximum makes it the one limit; the leading 0 keeps
    // ENet's default for the retry factor.
    void ApplyConnectedTimeout(ENetPeer* peer) const { enet_peer_timeout(peer, 0, connectedTimeout, connectedTimeout); }

    // The owner's services also send what it queued; the service thread's
    // leave that to them, so one frame's sends leave together, by priority.
    void Service(bool sendQueued)
    {
        if (host == nullptr)
            return;
        if (sendQueued)
            FlushSendQueue();
        ENetEvent event;
        for (;;)
        {
            // A wait of 0 returns at once, so the mutex is not held for idle time; the loop goes
            // on until no event is left.
            const int serviced = enet_host_service(host, &event, 0);
            if (serviced < 0)
            {
                LogError("RakPeer: the transport failed to service its socket");
                break;
            }
            if (serviced == 0)
                break;
            switch (event.type)
            {
                case ENET_EVENT_TYPE_CONNECT:
                    OnConnect(event.peer, event.data);
                    break;
                case ENET_EVENT_TYPE_RECEIVE:
                    OnReceive(event.peer, *event.packet);
                    enet_packet_destroy(event.packet);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT:
                    OnDisconnect(event.peer, event.data);
                    break;
                case ENET_EVENT_TYPE_NONE:
                    break;
            }
        }
        ExpireHandshakes();
        // Sends what the events above produced, such as challenges and welcomes, without waiting
        // for the next round.
        enet_host_flush(host);
    }
};

// Draws a random GUID that stays the same for this object's lifetime, through any number of
// Startup and Shutdown calls.
RakPeer::RakPeer() : m_Host(std::make_unique<Host>())
{
    unsigned char bits[sizeof(uint64_t)];
    FillRandom(bits, sizeof bits);
    std::memcpy(&m_Host->guid.g, bits, sizeof bits);
    // All ones names no peer.
    if (m_Host->guid.g == RakNetGUID::kUnassignedValue)
        m_Host->guid.g = 0;
}

// Stops the service thread before the Host it uses goes away, then clears each plugin's back
// pointer so a plugin that outlives the peer does not reach for it. A block time of 0 means the
// other ends are not told.
RakPeer::~RakPeer()
{
    Shutdown(0);
    while (!m_Host->plugins.empty())
        DetachPlugin(m_Host->plugins.back());
}

// Covers the opposite order: a plugin destroyed first takes itself off the peer's list.
PluginInterface::~PluginInterface()
{
    if (m_Peer != nullptr)
        m_Peer->DetachPlugin(this);
}

// A plugin belongs to one peer at a time, so attaching it here takes it away from another.
// Attaching it twice to the same peer changes nothing, which keeps the list free of duplicates.
void RakPeer::AttachPlugin(PluginInterface* plugin)
{
    MOXEL_ASSERT(plugin != nullptr);
    if (plugin->m_Peer == this)
        return;
    if (plugin->m_Peer != nullptr)
        plugin->m_Peer->DetachPlugin(plugin);
    m_Host->plugins.push_back(plugin);
    plugin->m_Peer = this;
}

void RakPeer::DetachPlugin(PluginInterface* plugin)
{
    MOXEL_ASSERT(plugin != nullptr);
    if (plugin->m_Peer != this)
        return;
    std::erase(m_Host->plugins, plugin);
    plugin->m_Peer = nullptr;
}

// Opens the socket and starts the service thread; false when already started. After a Shutdown it
// can be called again.
bool RakPeer::Startup(uint16_t maxConnections, uint16_t port)
{
    std::lock_guard<std::mutex> lock(m_Host->mutex);
    if (m_Host->host != nullptr)
        return false;
    if (!InitializeENetOnce())
    {
        LogError("RakPeer: the transport could not be initialised");
        return false;
    }
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    m_Host->host =
        enet_host_create(&address, static_cast<size_t>(maxConnections) + kRefusalSlots, kENetChannelCount, 0, 0);
    if (m_Host->host == nullptr)
    {
        LogError(FormatString("RakPeer: could not open a socket on port %u", port).c_str());
        return false;
    }
    m_Host->maxConnections = maxConnections;
    m_Host->stopService = false;
    // The thread holds a bare pointer to the Host, valid because Shutdown joins it before the Host
    // is destroyed. Its first service waits until this call releases the mutex.
    m_Host->serviceThread = std::thread([state = m_Host.get()] {
        while (!state->stopService)
        {
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                state->Service(false);
            }
            // Sleeps outside the lock's scope, so the owner's calls get in between two services.
            std::this_thread::sleep_for(kServiceInterval);
        }
    });
    return true;
}

// Ends the session in a fixed order: stop the thread, say goodbye if a block time is given, then
// free everything. With 0 the queued sends are dropped and the other ends find out by time-out. A
// second call does nothing.
void RakPeer::Shutdown(uint32_t blockDurationMilliseconds, unsigned char, PacketPriority)
{
    Host& state = *m_Host;
    if (state.serviceThread.joinable())
    {
        state.stopService = true;
        // Joined before the mutex is taken: the thread needs that mutex to finish its round, so
        // joining while holding it would never return.
        state.serviceThread.join();
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.host == nullptr)
        return;
    if (blockDurationMilliseconds > 0)
    {
        state.FlushSendQueue();
        // The disconnect is sent after the packets already queued for that peer, so what was just
        // flushed can still arrive.
        for (const auto& connection : state.connections)
            enet_peer_disconnect_later(connection->peer, kReasonGraceful);
        const uint64_t deadline = GetTime() + blockDurationMilliseconds;
        ENetEvent event;
        while (!state.connections.empty() && GetTime() < deadline)
        {
            const int serviced = enet_host_service(state.host, &event, static_cast<enet_uint32>(deadline - GetTime()));
            if (serviced <= 0)
                continue;
            // Messages arriving during the goodbye are discarded; only disconnects matter, and
            // each one brings the loop nearer its end.
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
            else if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                state.Forget(event.peer);
        }
        // Whoever has not confirmed in time gets one last notice, without waiting for an answer.
        for (const auto& connection : state.connections)
            enet_peer_disconnect_now(connection->peer, kReasonGraceful);
    }
    state.DropSendQueue();
    enet_host_destroy(state.host);
    state.host = nullptr;
    state.connections.clear();
    // Messages not yet fetched are lost. Packets already handed out were released from this queue
    // and still belong to the caller.
    state.received.clear();
}

bool RakPeer::IsActive() const
{
    std::lock_guard<std::mutex> lock(m_Host->mutex);
    return m_Host->host != nullptr;
}

// Starts an outgoing connection and returns at once. True means that a message will tell the
// outcome later, including for a peer already known; false means nothing was started and no
// message follows.
bool RakPeer::Connect(const char* host, uint16_t remotePort, const char* passwordData, int passwordDataLength,
                      unsigned connectionAttempts, unsigned timeBetweenAttemptsMilliseconds)
{
    std::lock_guard<std::mutex> lock(m_Host->mutex);
    Host& state = *m_Host;
    if (state.host == nullptr || host == nullptr)
        return false;
    ENetAddress address;
    address.port = remotePort;
    // Tries the text as a dotted address first, so the name lookup is needed only for real host
    // names.
    if (enet_address_set_host_ip(&address, host) != 0 && enet_address_set_host(&address, host) != 0)
    {
        LogError(FormatString("RakPeer: cannot connect to '%s': not an IPv4 address or a known host", host).c_str());
        return false;
    }
    const SystemAddress target = AddressOf(address, SystemAddress::kNoSystemIndex);
    // An entry that is still closing does not stand in the way of a new connect to the same
    // address.
    if (const Host::Connection* existing = state.Find(target);
        existing != nullptr && existing->stage != Host::Stage::kClosing)
    {
        state.QueueMessage(kKitAlreadyConnected, existing->address, existing->guid);
        return true;
    }
    if (state.CountConnections() >= state.maxConnections)
        return false;
    ENetPeer* peer = enet_host_connect(state.host, &address, kENetChannelCount, kKitProtocolVersion);
    if (peer == nullptr)
        return false;
    // ENet does its own resending, so attempts and interval only set the total time: 6 attempts at
    // 500 ms allow 3000 ms. Zeros count as 1. The same time limits ENet's connect and the whole
    // handshake.
    const uint32_t attemptsTime = std::max(1u, connectionAttempts) * std::max(1u, timeBetweenAttemptsMilliseconds);
    enet_peer_timeout(peer, 0, attemptsTime, attemptsTime);
    auto connection = std::make_unique<Host::Connection>();
    connection->peer = peer;
    connection->address = AddressOf(address, static_cast<uint16_t>(peer - state.host->peers));
    connection->outgoing = true;
    connection->deadline = GetTime() + attemptsTime;
    if (passwordData != nullptr && passwordDataLength > 0)
        connection->password.assign(passwordData, passwordData + passwordDataLength);
    // Marks the slot as outgoing before any event can arrive, as the mutex is still held;
    // OnConnect depends on it.
    peer->data = connection.get();
    state.connections.push_back(std::move(connection));
    return true;
}

// With a notification the connection leaves the connected stage at once and its entry goes when
// ENet reports the end; without one it is gone immediately and the other end has to time out.
// Either way the owner gets no message for a connection it closed itself.
void RakPeer::CloseConnection(SystemAddress target, bool sendDisconnectionNotification, unsigned char, PacketPriority)
{
    std::lock_guard<std::mutex> lock(m_Host->mutex);
    Host& state = *m_Host;
    Host::Connection* connection = state.Find(target);
    if (connection == nullptr)
        return;
    // Earlier sends to this peer go to ENet ahead of the graceful disconnect, and no queued send
    // is left pointing at a slot that is about to be reset.
    state.FlushSendQueue();
    ENetPeer* peer = connection->peer;
    if (sendDisconnectionNotification)
    {
        connection->stage = Host::Stage::kClosing;
        enet_peer_disconnect_later(peer, kReasonGraceful);
        return;
    }
    state.Forget(peer);
    enet_peer_reset(peer);
}

bool RakPeer::IsConnected(SystemAddress address) const
{
    std::lock_guard<std::mutex> lock(m_Host->mutex);
    const Host::Connection* connection = m_Host->Find(address);
    return connection != nullptr && connection->stage == Host::Stage::kConnected;
}

// Counts admitted connections only, unlike CountConnections, which includes running handshakes for
// the limit.
uint16_t RakPeer::NumberOfConnections() const
{
    std::lock_guard<std::mutex> lock(m_Host->mutex);
    return static_cast<uint16_t>(
        std::count_if(m_Host->connections.begin(), m_Host->connections.end(),
                      [](const auto& connection) { return connection->stage == Host::Stage::kConnected; }));
}

// Takes no lock of its own, because the overload it forwards to locks the mutex.
bool RakPeer::Send(const BitStream* bitStream, PacketPriority priority, PacketReliability reliability,
                   unsigned char orderingChannel, SystemAddress target, bool broadcast)
{
    if (bitStream == nullptr)
        return false;
    return Send(bitStream->GetData(), bitStream->GetNumberOfBytesUsed(), priority, reliability, orderingChannel, target,
                broadcast);
}

// Copies the message into a packet and queues it. True means queued for at least one connected
// peer; nothing reaches ENet until a receive call finds no message waiting, or a close or blocking
// shutdown flushes the queue.
bool RakPeer::Send(const unsigned char* data, uint32_t length, PacketPriority priority, PacketReliability reliability,
                   unsigned char orderingChannel, SystemAddress target, bool broadcast)
{
    std::lock_guard<std::mutex> lock(m_Host->mutex);
    Host& state = *m_Host;
    if (state.host == nullptr || data == nullptr || length == 0)
        return false;
    if (orderingChannel >= kOrderingChannelCount || priority < kSystemPriority || priority >= kPriorityCount)
    {
        LogError(FormatString("RakPeer: a send named ordering channel %u or priority %d, which the kit has not",
                              orderingChannel, static_cast<int>(priority))
                     .c_str());
        return false;
    }
    std::vector<ENetPeer*> targets;
    for (const auto& connection : state.connections)
    {
        if (connection->stage != Host::Stage::kConnected)
            continue;
        // With broadcast the target is the one left out, so a server can pass a message on to
        // everyone but its sender; a target that matches no connection leaves nobody out.
        if (broadcast ? connection->address != target : connection->address == target)
            targets.push_back(connection->peer);
    }
    if (targets.empty())
        return false;
    // Created without data so that ENet only allocates the space; the header byte and the message
    // are then written straight into it, saving a joined copy.
    ENetPacket* packet = enet_packet_create(nullptr, kMessageFrameHeaderBytes + length, ENetFlagsOf(reliability));
    if (packet == nullptr)
        return false;
    packet->data[0] = static_cast<enet_uint8>(KitFrameKind::kMessage);
    std::memcpy(packet->data + kMessageFrameHeaderBytes, data, length);
    state.sendQueue.push_back({priority, packet, ENetChannelOf(reliability, orderingChannel), std::move(targets)});
    return true;
}

// Services the transport only when no message is waiting, then hands out the oldest. An owner that
// receives until null therefore always sends its queue as well. The caller owns the result and
// gives it to DeallocatePacket.
Packet* RakPeer::ReceiveIgnoreRPC()
{
    std::lock_guard<std::mutex> lock(m_Host->mutex);
    Host& state = *m_Host;
    if (state.received.empty())
        state.Service(true);
    if (state.received.empty())
        return nullptr;
    Packet* packet = state.received.front().release();
    state.received.pop_front();
    return packet;
}

// Runs remote calls on the caller's thread as they come up and returns the first packet that is
// something else. One call may run several handlers, and a failing remote call is logged without
// stopping the loop.
Packet* RakPeer::Receive()
{
    for (Packet* packet = ReceiveIgnoreRPC(); packet != nullptr; packet = ReceiveIgnoreRPC())
    {
        if (packet->length == 0 || packet->data[0] != kKitRemoteProcedureCall)
            return packet;
        const std::string error = HandleRPCPacket(packet->data, packet->length, packet->systemAddress);
        if (!error.empty())
            LogError(error.c_str());
        // Freed only after the handler has returned, since the call was read from this packet's
        // bytes.
        DeallocatePacket(packet);
    }
    return nullptr;
}

void RakPeer::DeallocatePacket(Packet* packet) { delete packet; }

// A name registered again replaces the earlier handler.
void RakPeer::RegisterAsRemoteProcedureCall(const char* uniqueName, RemoteProcedure handler)
{
    std::lock_guard<std::mutex> lock(m_Host->mutex);
    MOXEL_ASSERT(uniqueName != nullptr && handler);
    m_Host->procedures[uniqueName] = std::move(handler);
}

bool RakPeer::RPC(const char* uniqueName, const BitStream* payload, PacketPriority priority,
                  PacketReliability reliability, unsigned char orderingChannel, SystemAddress target, bool broadcast,
                  const uint64_t* timestamp)
{
    BitStream call;
    if (uniqueName == nullptr || !WriteRemoteCall(call, uniqueName, payload, timestamp))
        return false;
    return Send(&call, priority, reliability, orderingChannel, target, broadcast);
}

// Returns an empty text on success and otherwise the error for the caller to log.
std::string RakPeer::HandleRPCPacket(const unsigned char* data, uint32_t length, SystemAddress sender)
{
    RemoteCallFrame call;
    if (!ReadRemoteCall(data, length, call))
        return FormatString("Malformed remote procedure call from %s", sender.ToString().c_str());
    RemoteProcedure handler;
    const char* functionName = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Host->mutex);
        const auto found = m_Host->procedures.find(call.name);
        if (found == m_Host->procedures.end())
            return FormatString("Remote procedure '%.*s' from %s is not registered", static_cast<int>(call.name.size()),
                                call.name.data(), sender.ToString().c_str());
        // Copied under the lock, so registering the name again while the handler runs does not
        // replace it underneath. The name pointer outlives the lock because std::map keeps its
        // keys in place when others are added.
        handler = found->second;
        functionName = found->first.c_str();
    }
    RPCParameters parameters;
    parameters.input = call.payload;
    parameters.numberOfBitsOfData = call.payloadBits;
    parameters.sender = sender;
    parameters.recipient = this;
    parameters.hasTimestamp = call.hasTimestamp;
    parameters.remoteTimestamp = call.timestamp;
    parameters.functionName = functionName;
    // Outside the lock: a handler may send.
    handler(parameters);
    return {};
}

SystemAddress RakPeer::GetInternalID() const
{
    std::lock_guard<std::mutex> lock(m_Host->mutex);
    if (m_Host->host == nullptr)
        return UNASSIGNED_SYSTEM_ADDRESS;
    // A host bound to every interface names itself by loopback, as peers on
    // this machine see it: an own address of 0 would read as "nobody".
    SystemAddress own = AddressOf(m_Host->host->address, 0);
    if (own.binaryAddress == ENET_HOST_ANY)
        own.binaryAddress = kLoopbackAddress;
    return own;
}

// Needs no lock: the GUID is set in the constructor and not changed afterwards.
RakNetGUID RakPeer::GetMyGUID() const { return m_Host->guid; }

// A null or empty password opens the peer to everyone. The new value is used for hellos handled
// from now on; peers already admitted stay.
void RakPeer::SetIncomingPassword(const char* passwordData, int passwordDataLength)
{
    std::lock_guard<std::mutex> lock(m_Host->mutex);
    if (passwordData == nullptr || passwordDataLength <= 0)
        m_Host->incomingPassword.clear();
    else
        m_Host->incomingPassword.assign(passwordData, passwordData + passwordDataLength);
}

// The length is the buffer's room on entry and the password's full length on return, even when
// less was copied: an 8-byte password with room for 5 copies 5 and reports 8. A null buffer only
// asks for the length, and no terminator is added.
void RakPeer::GetIncomingPassword(char* passwordData, int* passwordDataLength) const
{
    std::lock_guard<std::mutex> lock(m_Host->mutex);
    MOXEL_ASSERT(passwordDataLength != nullptr);
    const std::vector<unsigned char>& password = m_Host->incomingPassword;
    if (passwordData != nullptr)
    {
        // A negative room is raised to 0 first; converted directly to size_t it would become a
        // huge number.
        const size_t copied = std::min(password.size(), static_cast<size_t>(std::max(*passwordDataLength, 0)));
        std::memcpy(passwordData, password.data(), copied);
    }
    *passwordDataLength = static_cast<int>(password.size());
}

// The list is consulted when a peer connects, so a ban does not end a connection that already
// exists.
void RakPeer::AddToBanList(const char* ip)
{
    std::lock_guard<std::mutex> lock(m_Host->mutex);
    ENetAddress address;
    if (ip == nullptr || enet_address_set_host_ip(&address, ip) != 0)
    {
        LogError(FormatString("RakPeer: '%s' is not an IPv4 address to ban", ip != nullptr ? ip : "").c_str());
        return;
    }
    m_Host->bannedAddresses.push_back(ENET_NET_TO_HOST_32(address.host));
}

// Takes effect at once for admitted connections; those still in their handshake pick it up when
// they are admitted.
void RakPeer::SetConnectionTimeout(uint32_t milliseconds)
{
    std::lock_guard<std::mutex> lock(m_Host->mutex);
    m_Host->connectedTimeout = milliseconds;
    for (const auto& connection : m_Host->connections)
        if (connection->stage == Host::Stage::kConnected)
            m_Host->ApplyConnectedTimeout(connection->peer);
}

RakPeer* RakNetworkFactory::GetRakPeerInterface() { return new RakPeer(); }

void RakNetworkFactory::DestroyRakPeerInterface(RakPeer* peer) { delete peer; }
}  // namespace RakNet
