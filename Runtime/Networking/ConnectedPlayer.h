// ConnectedPlayer: the network manager's record of one remote peer. A server
// holds one per client; a client holds one, for its server.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/NetworkKit/SystemAddress.h"

struct ConnectedPlayer
{
    static constexpr uint32_t kAllGroups = 0xFFFFFFFFu;

    // The NetworkPlayer value.
    int32_t playerIndex = -1;
    // This player's bit in every view's scope and initial-state sets.
    int32_t playerSlot = 0;
    RakNet::SystemAddress address;
    // Groups whose states, calls and instantiations are accepted from it.
    uint32_t receiveGroups = kAllGroups;
    // Groups whose calls are sent to it.
    uint32_t sendGroups = kAllGroups;
    // Set while its disconnection is announced.
    bool disconnected = false;
    bool relayed = false;
    // The kit GUID of the connection; empty in a client's record of its server.
    std::string guid;
};
