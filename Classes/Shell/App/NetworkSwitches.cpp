// The networking switches of the shell, read after the global managers load.
#include "Classes/Shell/App/NetworkSwitches.h"

#include <cerrno>
#include <cstdlib>

#include "Platform/NetworkKit/SystemAddress.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Support/CommandLine.h"

namespace
{
constexpr const char* kServerSwitch = "net-server";
constexpr const char* kConnectSwitch = "net-connect";
constexpr const char* kDebugSwitch = "net-debug";
constexpr const char* kMasterServerSwitch = "master-server";
constexpr const char* kRegisterHostSwitch = "register-host";
constexpr const char* kQueryHostsSwitch = "query-hosts";
constexpr const char* kConnectionTestSwitch = "connection-test";
constexpr int32_t kNATKindTest = 1;
constexpr int32_t kPublicAddressTest = 2;
constexpr long kHighestDebugLevel = 2;

// A whole decimal number from first to last, inclusive.
bool ParseNumber(const std::string& text, long first, long last, long& number)
{
    // strtol would accept leading spaces and a sign, so only digits are let through. Ten digits
    // can still exceed a 32-bit long, which the errno test below catches; where long is wider, the
    // range test refuses the number.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would refuse a good number.
    errno = 0;
    number = std::strtol(text.c_str(), nullptr, 10);
    return errno == 0 && number >= first && number <= last;
}

// Port 0 passes only with allowAny, which the server switch uses and the connect form does not.
// The upper bound of 65535 makes the cast to uint16_t lossless.
bool ParsePort(const std::string& text, bool allowAny, uint16_t& port)
{
    long number = 0;
    if (!ParseNumber(text, allowAny ? 0 : 1, UINT16_MAX, number))
        return false;
    port = static_cast<uint16_t>(number);
    return true;
}

std::string PasswordFromEnvironment()
{
    const char* password = std::getenv(kNetworkPasswordVariable);
    // getenv returns null for an unset variable, and a std::string must not be built from null. An
    // unset variable therefore gives the same empty password as an empty one.
    return password != nullptr ? password : "";
}
}  // namespace

// "7000,8" gives port 7000 and 8 connections, and "7000" alone keeps the default of 32. "7000," is
// refused, since the empty text after the comma is not a number. The result is built in a local,
// so value is unchanged on failure.
bool ParseNetServerSwitch(const std::string& text, NetServerSwitch& value)
{
    const size_t comma = text.find(',');
    NetServerSwitch parsed;
    // Without a comma the position is npos, and substr(0, npos) takes the whole text as the port.
    if (!ParsePort(text.substr(0, comma), true, parsed.port))
        return false;
    if (comma != std::string::npos)
    {
        long connections = 0;
        // The range is 1 to 65527, so the count fits uint16_t when it is cast below.
        if (!ParseNumber(text.substr(comma + 1), 1, UINT16_MAX - 8, connections))
            return false;
        parsed.maxConnections = static_cast<uint16_t>(connections);
    }
    value = parsed;
    return true;
}

bool ParseNetConnectSwitch(const std::string& text, NetConnectSwitch& value)
{
    // Splitting at the last colon lets the host hold colons of its own: "::1:7000" gives host
    // "::1" and port 7000. Text without a colon, or with nothing before it, is refused, so an
    // accepted host is never empty.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    NetConnectSwitch parsed;
    parsed.host = text.substr(0, colon);
    if (parsed.host.find_first_of(", ") != std::string::npos || !ParsePort(text.substr(colon + 1), false, parsed.port))
        return false;
    value = parsed;
    return true;
}

bool ParseNetDebugSwitch(const std::string& text, int32_t& level)
{
    long number = 0;
    if (!ParseNumber(text, 0, kHighestDebugLevel, number))
        return false;
    level = static_cast<int32_t>(number);
    return true;
}

bool ParseRegisterHostSwitch(const std::string& text, RegisterHostSwitch& value)
{
    const size_t first = text.find(',');
    // When the first comma is missing, second becomes npos as well, so the one test below covers
    // both a missing first and a missing second comma.
    const size_t second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second == std::string::npos)
        return false;
    // Only the first two commas split the text: "a,b,c,d" gives type "a", name "b" and comment
    // "c,d". Empty fields are accepted, so ",," yields three empty strings.
    value = {text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)};
    return true;
}

bool ParseConnectionTestSwitch(const std::string& text, ConnectionTestSwitch& value)
{
    const size_t comma = text.find(',');
    const std::string mode = text.substr(0, comma);
    ConnectionTestSwitch parsed;
    // The mode words are matched exactly, case included. Any other word leaves 0, which the next
    // test refuses.
    parsed.mode = mode == "nat" ? kNATKindTest : mode == "public" ? kPublicAddressTest : 0;
    // The tester part is parsed only when a comma is present: "nat" is accepted with an empty
    // tester host, while "nat," is refused because the text after the comma has no colon.
    if (parsed.mode == 0 ||
        (comma != std::string::npos && !ParseNetConnectSwitch(text.substr(comma + 1), parsed.tester)))
        return false;
    value = parsed;
    return true;
}

namespace
{
// Starts the test -connection-test asks for, against the tester it names.
void StartConnectionTest(NetworkManager& manager)
{
    ConnectionTestSwitch test;
    if (!ParseConnectionTestSwitch(GetCommandLineValue(kConnectionTestSwitch), test))
        return;
    // An empty host can only mean that the text named no tester, as ParseNetConnectSwitch refuses
    // empty hosts. The manager's tester address is then left as it is.
    if (!test.tester.host.empty())
    {
        RakNet::SystemAddress address{0, test.tester.port};
        const std::string error = "Cannot resolve the connection tester " + test.tester.host;
        // If the named tester cannot be resolved, no test starts, rather than one against a tester
        // the switch did not name.
        if (!RakNet::ResolveAddress(address, test.tester.host.c_str(), error.c_str()))
            return;
        manager.SetConnectionTesterAddress(address);
    }
    manager.TestConnection(test.mode);
}

// "Connection test result: <code>" once the test's result is known.
void LogConnectionTestResult()
{
    // This is called on every later frame, so the flag limits the output to one line per run. A
    // result of -1 means there is nothing to report yet, and the next frame asks again.
    static bool logged = false;
    const NetworkManager* manager = GetNetworkManagerPtr();
    if (logged || manager == nullptr || manager->GetConnectionTestResult() == -1)
        return;
    logged = true;
    LogMessage(FormatString("Connection test result: %d", manager->GetConnectionTestResult()).c_str(), 0, "", 0,
               kLogModeLog);
}

// Points the master-server client at -master-server, then registers the
// server or starts the query the switches ask for.
void ApplyMasterServerSwitches(const NetworkManager& manager)
{
    const bool registerHost = HasCommandLineArgument(kRegisterHostSwitch);
    const bool queryHosts = HasCommandLineArgument(kQueryHostsSwitch);
    // Leaving here when none of the three switches is given keeps the error below from being
    // logged in runs that never asked for a master server.
    if (!HasCommandLineArgument(kMasterServerSwitch) && !registerHost && !queryHosts)
        return;
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    if (master == nullptr)
    {
        LogError("The master-server switches need the master-server interface, which the build's data does not hold");
        return;
    }
    NetConnectSwitch endpoint;
    // The address is set before registering or querying so that both go to the server named. If
    // the host cannot be resolved, the address is not changed and the steps below still run.
    if (HasCommandLineArgument(kMasterServerSwitch) &&
        ParseNetConnectSwitch(GetCommandLineValue(kMasterServerSwitch), endpoint))
    {
        RakNet::SystemAddress address{0, endpoint.port};
        const std::string error = "Cannot resolve the master server " + endpoint.host;
        if (RakNet::ResolveAddress(address, endpoint.host.c_str(), error.c_str()))
            master->SetMasterServerAddress(address);
    }
    RegisterHostSwitch host;
    // Registration needs a server that is already running, so -register-host has no effect unless
    // the server was started earlier.
    if (registerHost && manager.IsServer() && ParseRegisterHostSwitch(GetCommandLineValue(kRegisterHostSwitch), host))
        master->RegisterHost(host.gameType, host.gameName, host.comment);
    if (queryHosts)
        master->QueryHostList(GetCommandLineValue(kQueryHostsSwitch));
}

// "Host: <name>, <players>/<limit> players, <addresses>:<port>" for each
// host of a host list that arrived since the last call.
void LogArrivedHosts()
{
    // Holds the reply count at the last logging. The host list is logged only when the count
    // differs, so a list is not repeated each frame; if two replies arrive between calls, only the
    // list held at the second call is logged.
    static uint32_t seenReplies = 0;
    const MasterServerInterface* master = GetMasterServerInterfacePtr();
    if (master == nullptr || master->GetHostListReplyCount() == seenReplies)
        return;
    seenReplies = master->GetHostListReplyCount();
    for (const HostEntry& host : master->GetHostList())
    {
        std::string addresses;
        for (const std::string& address : host.ipAddresses)
            addresses += (addresses.empty() ? "" : ", ") + address;
        LogMessage(FormatString("Host: %s, %d/%d players, %s:%d", host.gameName.c_str(), host.connectedPlayers,
                                host.playerLimit, addresses.c_str(), host.port)
                       .c_str(),
                   0, "", 0, kLogModeLog);
    }
}
}  // namespace

void ApplyNetworkSwitchesOnceLoaded()
{
    static bool applied = false;
    // Once the switches have been applied, each further call only polls for replies and the test
    // result, and for those only when their switches are present.
    if (applied)
    {
        if (HasCommandLineArgument(kQueryHostsSwitch))
            LogArrivedHosts();
        if (HasCommandLineArgument(kConnectionTestSwitch))
            LogConnectionTestResult();
        return;
    }
    // Returning before applied is set means that the next frame tries again, until no load is
    // running or queued.
    if (GetPreloadManager().IsLoadingOrQueued())
        return;
    // Set before the work, so the switches get one attempt: a missing manager or a value that
    // fails to parse is not tried again on every frame.
    applied = true;
    const bool serve = HasCommandLineArgument(kServerSwitch);
    const bool connect = HasCommandLineArgument(kConnectSwitch);
    const bool debug = HasCommandLineArgument(kDebugSwitch);
    const bool master = HasCommandLineArgument(kMasterServerSwitch) || HasCommandLineArgument(kRegisterHostSwitch) ||
                        HasCommandLineArgument(kQueryHostsSwitch);
    const bool test = HasCommandLineArgument(kConnectionTestSwitch);
    // A run without networking switches ends here, so it gets no error about a missing network
    // manager.
    if (!serve && !connect && !debug && !master && !test)
        return;
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
    {
        LogError("The networking switches need the network manager, which the build's data does not hold");
        return;
    }
    int32_t level = 0;
    // The debug level comes first so that it is already in force when the server or the connection
    // starts.
    if (debug && ParseNetDebugSwitch(GetCommandLineValue(kDebugSwitch), level))
        manager->SetDebugLevel(level);
    NetServerSwitch server;
    if (serve && ParseNetServerSwitch(GetCommandLineValue(kServerSwitch), server))
    {
        // The password is set before InitializeServer so that the server has it from its start.
        manager->SetIncomingPassword(PasswordFromEnvironment());
        manager->InitializeServer(server.port, server.maxConnections);
    }
    NetConnectSwitch client;
    if (connect && ParseNetConnectSwitch(GetCommandLineValue(kConnectSwitch), client))
        manager->Connect(client.host.c_str(), client.port, PasswordFromEnvironment());
    // This has to follow the server start, because registering a host checks IsServer.
    ApplyMasterServerSwitches(*manager);
    if (test)
        StartConnectionTest(*manager);
}
