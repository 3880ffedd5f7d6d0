// "-net-server <port>[,<max connections>]", "-net-connect <host>:<port>",
// "-net-debug <level>", "-master-server <host>:<port>", "-register-host
// <game type>,<game name>,<comment>", "-query-hosts <game type>" and
// "-connection-test <nat|public>[,<host>:<port>]": the entry points a
// script would call to serve, join, announce or find a game or to test the
// device's reachability, for a run from the command line. A connection password never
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

struct RegisterHostSwitch
{
    std::string gameType;
    std::string gameName;
    // May hold commas of its own.
    std::string comment;
};

struct ConnectionTestSwitch
{
    // The connection tester's mode: 1 the NAT kind, 2 the public address.
    int32_t mode = 0;
    // The tester server; none when the text names none (the manager's own).
    NetConnectSwitch tester;
};

// Each false for text that is not the switch's form.
bool ParseNetServerSwitch(const std::string& text, NetServerSwitch& value);
bool ParseNetConnectSwitch(const std::string& text, NetConnectSwitch& value);
bool ParseNetDebugSwitch(const std::string& text, int32_t& level);
bool ParseRegisterHostSwitch(const std::string& text, RegisterHostSwitch& value);
bool ParseConnectionTestSwitch(const std::string& text, ConnectionTestSwitch& value);

// Sets the debug level, then starts the server or the connection, on the
// network manager of the loaded global managers, then points the
// master-server client at its master server and registers the server or
// queries the hosts; logs what fails. Called after every frame, it acts
// once, after the frame in which the scene the run starts with has loaded,
// so that the scene's scripts hear the server start or the connection; at
// later frames it logs each host of every host list that arrived for
// -query-hosts, and the result of -connection-test once it is known
// ("Connection test result: <code>").
void ApplyNetworkSwitchesOnceLoaded();
