// "-net-server <port>[,<max connections>]", "-net-connect <host>:<port>" and
// "-net-debug <level>": the entry points a script would call to serve or
// join a game, for a run from the command line. A connection password never
// travels on the command line, where every user of the machine can read it:
// it comes from the environment variable kNetworkPasswordVariable, for the
// server's incoming password as for the client's.
#pragma once

#include <cstdint>
#include <string>

constexpr const char* kNetworkPasswordVariable = "PELLMORA_NET_PASSWORD";
// A server's connections when -net-server names none.
constexpr uint16_t kDefaultServerConnections = 32;

struct NetServerSwitch
{
    uint16_t port = 0;
    uint16_t maxConnections = kDefaultServerConnections;
};

struct NetConnectSwitch
{
    std::string host;
    uint16_t port = 0;
};

// Each false for text that is not the switch's form.
bool ParseNetServerSwitch(const std::string& text, NetServerSwitch& value);
bool ParseNetConnectSwitch(const std::string& text, NetConnectSwitch& value);
bool ParseNetDebugSwitch(const std::string& text, int32_t& level);

// Sets the debug level, then starts the server or the connection, on the
// network manager of the loaded global managers; logs what fails. Called
// after every frame, it acts once, after the frame in which the scene the
// run starts with has loaded, so that the scene's scripts hear the server
// start or the connection.
void ApplyNetworkSwitchesOnceLoaded();
