// A script's own network state: a view observing a script component hands
// its OnSerializeNetworkView a managed BitStream bound to the state packer
// for the one call, and the stream's internal calls go through that packer.
#pragma once

class MonoBehaviour;
class NetworkStatePacker;
struct NetworkMessageInfo;

// Calls the behaviour's OnSerializeNetworkView with a stream bound to the
// packer and the info, when its class has the method, it has a script
// instance and its game object is active; the stream is unbound afterwards
// (a script that keeps it gets System.NullReferenceException on use). An
// exception of the script is logged against the behaviour. A received
// float, vector or rotation that is not finite is not handed to the script
// (its variable keeps its value), and the result is then false.
bool SerializeScriptState(MonoBehaviour& behaviour, NetworkStatePacker& packer, const NetworkMessageInfo& info);

// BitStream's internal calls, which the networking module registers.
void RegisterBitStreamBindings();
