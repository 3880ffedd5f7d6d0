// The networking switches of the shell, read after the global managers load.
#include "Classes/Shell/App/NetworkSwitches.h"

#include <cerrno>
#include <cstdlib>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Support/CommandLine.h"

namespace
{
constexpr const char* kServerSwitch = "net-server";
constexpr const char* kConnectSwitch = "net-connect";
constexpr const char* kDebugSwitch = "net-debug";
constexpr long kHighestDebugLevel = 2;

// A whole decimal number from first to last, inclusive.
bool ParseNumber(const std::string& text, long first, long last, long& number)
{
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    number = std::strtol(text.c_str(), nullptr, 10);
    return errno == 0 && number >= first && number <= last;
}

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
    return password != nullptr ? password : "";
}
}  // namespace

bool ParseNetServerSwitch(const std::string& text, NetServerSwitch& value)
{
    const size_t comma = text.find(',');
    NetServerSwitch parsed;
    if (!ParsePort(text.substr(0, comma), true, parsed.port))
        return false;
    if (comma != std::string::npos)
    {
        long connections = 0;
        if (!ParseNumber(text.substr(comma + 1), 1, UINT16_MAX - 8, connections))
            return false;
        parsed.maxConnections = static_cast<uint16_t>(connections);
    }
    value = parsed;
    return true;
}

bool ParseNetConnectSwitch(const std::string& text, NetConnectSwitch& value)
{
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

void ApplyNetworkSwitchesOnceLoaded()
{
    static bool applied = false;
    if (applied || GetPreloadManager().IsLoadingOrQueued())
        return;
    applied = true;
    const bool serve = HasCommandLineArgument(kServerSwitch);
    const bool connect = HasCommandLineArgument(kConnectSwitch);
    const bool debug = HasCommandLineArgument(kDebugSwitch);
    if (!serve && !connect && !debug)
        return;
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
    {
        LogError("The networking switches need the network manager, which the build's data does not hold");
        return;
    }
    int32_t level = 0;
    if (debug && ParseNetDebugSwitch(GetCommandLineValue(kDebugSwitch), level))
        manager->SetDebugLevel(level);
    NetServerSwitch server;
    if (serve && ParseNetServerSwitch(GetCommandLineValue(kServerSwitch), server))
    {
        manager->SetIncomingPassword(PasswordFromEnvironment());
        manager->InitializeServer(server.port, server.maxConnections);
    }
    NetConnectSwitch client;
    if (connect && ParseNetConnectSwitch(GetCommandLineValue(kConnectSwitch), client))
        manager->Connect(client.host.c_str(), client.port, PasswordFromEnvironment());
}
