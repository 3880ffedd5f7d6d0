// NetworkMessageInfo: what a script learns of one state or call: when it
// was sent (seconds, -1 without a timestamp), by which player and for which
// view. Laid out as the engine's record (24 bytes), which is copied in.
#pragma once

#include <cstddef>
#include <type_traits>

#include "Managed/Engine/NetworkPlayer.h"
#include "Managed/Engine/NetworkViewID.h"

namespace MoxelEngine
{
struct NetworkMessageInfo
{
    double m_TimeStamp;
    NetworkPlayer m_Sender;
    NetworkViewID m_ViewID;

    double timestamp() const { return m_TimeStamp; }
    NetworkPlayer sender() const { return m_Sender; }
    NetworkViewID viewID() const { return m_ViewID; }
};

static_assert(sizeof(NetworkMessageInfo) == 24 && offsetof(NetworkMessageInfo, m_Sender) == 8 &&
              offsetof(NetworkMessageInfo, m_ViewID) == 12 && std::is_trivially_copyable_v<NetworkMessageInfo>);
}  // namespace MoxelEngine
