// NetworkMessageInfo: what a receiver knows of one state or call: when it was
// sent, by which player, for which view.
#pragma once

#include <cstdint>

#include "Runtime/Networking/NetworkViewID.h"

struct NetworkMessageInfo
{
    // Seconds of the sender's kit clock; -1 when the message had no timestamp.
    double timestamp = -1.0;
    // The sending player's index; -1 when its address has no record.
    int32_t sender = -1;
    NetworkViewID viewID;
};
