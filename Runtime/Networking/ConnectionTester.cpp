// The connection tester's kit events and answers. Every way the tester
// connection ends without an answer gives -2; a message the tester should
// not send is logged and the test goes on.
#include "Runtime/Networking/ConnectionTester.h"

#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/KitMessages.h"
#include "Platform/NetworkKit/NatTypeDetection.h"
#include "Platform/NetworkKit/RakPeer.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Networking/NetworkManager.h"

namespace
{
constexpr uint32_t kShutdownMilliseconds = 200;

// Result codes by NAT kind, in the classification's order.
constexpr int32_t kResultOfNATKind[] = {kConnectionTestPublicIPIsConnectable, kConnectionTestFullConeNAT,
                                        kConnectionTestAddressRestrictedNAT, kConnectionTestPortRestrictedNAT,
                                        kConnectionTestSymmetricNAT};
// The kind is the table's index, so the table must reach exactly to kSymmetric; a missing or extra
// entry stops the build.
static_assert(std::size(kResultOfNATKind) == static_cast<size_t>(RakNet::NATTypeDetectionResult::kSymmetric) + 1);
}  // namespace

// The codes do not follow the order of the kinds, so a table joins them: kind 0 gives 2, kind 2
// gives 8 and kind 4 gives 6. A kind of 5 is past the five entries and gives -2.
int32_t ResultOfNATKindAnswer(const unsigned char* data, uint32_t length)
{
    MOXEL_ASSERT(data != nullptr || length == 0);
    // An answer without its kind byte is an invalid kind too.
    const int kind = length > 1 ? data[1] : -1;
    return kind >= 0 && static_cast<size_t>(kind) < std::size(kResultOfNATKind) ? kResultOfNATKind[kind]
                                                                                : kConnectionTestError;
}

// The port travels as a full int32 and its range is checked before it is narrowed: 65536 is
// refused, where a plain cast would make it 0. The port argument is written only on success.
bool ReadConnectBackRequest(const unsigned char* data, uint32_t length, uint16_t& port)
{
    RakNet::BitStream request(data, length);
    uint8_t identifier = 0;
    int32_t requested = 0;
    if (!request.ReadBigEndian(identifier) || !request.ReadBigEndian(requested) || requested <= 0 ||
        requested > UINT16_MAX)
        return false;
    port = static_cast<uint16_t>(requested);
    return true;
}

// The raw peer pointer is owned here and goes back to its factory in the destructor. The assertion
// tests m_Realtime, as the parameter has been moved from by then.
ConnectionTester::ConnectionTester(const NetworkManager& manager, RakNet::SystemAddress testerAddress, int32_t mode,
                                   std::function<double()> realtime)
    : m_Manager(manager), m_Mode(mode), m_Peer(RakNet::RakNetworkFactory::GetRakPeerInterface()),
      m_NATKindClient(std::make_unique<RakNet::NatTypeDetectionClient>()), m_TesterAddress(testerAddress),
      m_Realtime(std::move(realtime))
{
    MOXEL_ASSERT(m_Realtime && mode > 0);
    m_Peer->AttachPlugin(m_NATKindClient.get());
}

// The plugin is detached before it is freed, since the peer would otherwise be left with a pointer
// to a destroyed object; the peer goes last.
ConnectionTester::~ConnectionTester()
{
    m_Peer->DetachPlugin(m_NATKindClient.get());
    m_NATKindClient.reset();
    RakNet::RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
}

bool ConnectionTester::Begin()
{
    // The clock starts before connecting, so the time limit covers the connection attempt too.
    m_StartTime = m_Realtime();
    const std::string host = m_TesterAddress.ToString(false);
    // Startup must succeed before Connect is tried. The host goes in as text without its port,
    // which Connect takes separately.
    if (m_Peer->Startup(1, 0) && m_Peer->Connect(host.c_str(), m_TesterAddress.port, nullptr, 0))
        return true;
    m_Manager.LogNetworkError("Failed to start the connection test against %s", m_TesterAddress.ToString().c_str());
    EndWithError();
    return false;
}

void ConnectionTester::EndWithError()
{
    m_Result = kConnectionTestError;
    Stop();
}

// Leaves m_Result alone, so the result set by the caller outlives the test. A mode of 0 ends the
// loop in Update and makes IsRunning false.
void ConnectionTester::Stop()
{
    m_Mode = 0;
    m_Peer->Shutdown(kShutdownMilliseconds, 0, RakNet::kLowPriority);
}

int32_t ConnectionTester::Update()
{
    // A finished test has mode 0 and skips both this check and the loop, so Update goes on
    // returning the last result. The limit has to be exceeded: at exactly 60 seconds the test
    // still runs.
    if (m_Mode > 0 && m_Realtime() - m_StartTime > kTimeLimitSeconds)
    {
        // The result is kept, so that later frames still report the timeout.
        LogMessage("Timeout during connection test", 0, "", 0, kLogModeLog);
        EndWithError();
        return m_Result;
    }
    while (m_Mode > 0 && m_Peer->IsActive())
    {
        RakNet::Packet* packet = m_Peer->Receive();
        if (packet == nullptr)
            break;
        // An empty packet becomes -1, which matches no case and falls to the default.
        const int identifier = packet->length > 0 ? packet->data[0] : -1;
        const std::string sender = packet->systemAddress.ToString();
        switch (identifier)
        {
            case RakNet::kKitConnectionAccepted:
                StartTest();
                break;
            case RakNet::kKitAlreadyConnected:
                m_Manager.LogInfo("Already connected to connection tester, attempting to trigger new test.");
                StartTest();
                break;
            case RakNet::kKitConnectionAttemptFailed:
                m_Manager.LogInfo("Failed to connect to connection tester at %s", sender.c_str());
                EndWithError();
                break;
            case RakNet::kKitNoFreeIncomingConnections:
                m_Manager.LogNetworkError("The connection tester is not accepting new connections, test finished.");
                EndWithError();
                break;
            case RakNet::kKitDisconnectionNotification:
                m_Manager.LogInfo("Disconnected from connection tester.");
                EndWithError();
                break;
            case RakNet::kKitConnectionLost:
                m_Manager.LogNetworkError("Lost connection to connection tester.");
                EndWithError();
                break;
            case RakNet::kKitConnectionBanned:
                m_Manager.LogInfo("The connection tester has banned this connection.");
                EndWithError();
                break;
            case RakNet::kKitNatTypeDetectionResult:
                m_Result = ResultOfNATKindAnswer(packet->data, packet->length);
                if (m_Result == kConnectionTestError)
                    m_Manager.LogNetworkError("Connection Tester returned invalid NAT type.");
                Stop();
                break;
            case kPortBlocked:
                m_Result = kConnectionTestPublicIPPortBlocked;
                Stop();
                break;
            default:
                m_Manager.LogInfo("Received invalid message type %d from connection tester at %s", identifier,
                                  sender.c_str());
                break;
        }
        // The breaks above leave just the switch, so a packet gets here even when its case stopped
        // the test; the loop condition then ends the reading.
        m_Peer->DeallocatePacket(packet);
    }
    return m_Result;
}

void ConnectionTester::StartTest()
{
    if (m_Mode == kNATKindMode)
    {
        m_Manager.LogInfo("Starting NAT connection test.");
        m_NATKindClient->DetectNATType(m_TesterAddress);
        return;
    }
    // Five bytes in the layout that ReadConnectBackRequest reads: for port 25000 they are 253, 0,
    // 0, 97, 168. The port is the one the network manager reports, not one asked of the tester's
    // own peer.
    RakNet::BitStream request;
    request.WriteBigEndian<uint8_t>(kConnectBackRequest);
    const int32_t port = m_Manager.GetPort();
    request.WriteBigEndian<int32_t>(port);
    m_Peer->Send(&request, RakNet::kHighPriority, RakNet::kReliable, 0, m_TesterAddress, false);
    m_Manager.LogInfo("Connection Tester requesting test on external IP and port %d", port);
}
