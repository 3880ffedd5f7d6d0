// ConnectionTester: finds out with a kit peer of its own whether this device
// accepts incoming connections. It connects to a tester server and asks it
// to connect back to this peer's port, or (mode 1) what kind of NAT lies in
// front of the device, and turns the answer into a result code that the
// network manager publishes each frame. A test that hears nothing for 60
// seconds of the monotonic clock ends with -2.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/NetworkKit/SystemAddress.h"

class NetworkManager;

namespace RakNet
{
class NatTypeDetectionClient;
class RakPeer;
}  // namespace RakNet

// The codes of m_ConnectionTestResult.
enum ConnectionTestResult : int32_t
{
    kConnectionTestError = -2,
    kConnectionTestUndetermined = -1,
    kConnectionTestPublicIPIsConnectable = 2,
    kConnectionTestPublicIPPortBlocked = 3,
    kConnectionTestPortRestrictedNAT = 5,
    kConnectionTestSymmetricNAT = 6,
    kConnectionTestFullConeNAT = 7,
    kConnectionTestAddressRestrictedNAT = 8,
};

// The result a NAT-kind answer (its identifier, then the kind) gives; -2
// for an answer without a kind or with one past the classification's.
int32_t ResultOfNATKindAnswer(const unsigned char* data, uint32_t length);
// The port a connect-back request (its identifier, then an int32) names;
// false for a request cut short or a port outside 1..65535.
bool ReadConnectBackRequest(const unsigned char* data, uint32_t length, uint16_t& port);

class ConnectionTester
{
public:
    // The tester's request that the server connect back to the given port.
    static constexpr unsigned char kConnectBackRequest = 253;
    // The server's answer that the port cannot be reached.
    static constexpr unsigned char kPortBlocked = 254;
    static constexpr int32_t kNATKindMode = 1;
    static constexpr double kTimeLimitSeconds = 60.0;

    // The test in mode (1 the NAT kind, another positive value the public
    // address) against the tester server; realtime is the monotonic clock in
    // seconds. The test begins with Begin.
    ConnectionTester(const NetworkManager& manager, RakNet::SystemAddress testerAddress, int32_t mode,
                     std::function<double()> realtime);
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    // Starts the peer and connects it to the tester server, the clock
    // started; false (logged, result -2, the test over) when it cannot.
    bool Begin();
    // Once per frame: the time limit, then every packet of the tester peer;
    // the result.
    int32_t Update();
    // Sends the request of the mode over the connection to the tester.
    void StartTest();

    int32_t GetResult() const { return m_Result; }
    void SetResult(int32_t result) { m_Result = result; }
    bool IsRunning() const { return m_Mode > 0; }
    // Ends the test and shuts the tester peer down.
    void Stop();

private:
    void EndWithError();

    const NetworkManager& m_Manager;
    int32_t m_Result = kConnectionTestUndetermined;
    int32_t m_Mode;
    RakNet::RakPeer* m_Peer;
    std::unique_ptr<RakNet::NatTypeDetectionClient> m_NATKindClient;
    RakNet::SystemAddress m_TesterAddress;
    std::function<double()> m_Realtime;
    double m_StartTime = 0.0;
};
