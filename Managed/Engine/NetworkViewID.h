// NetworkViewID: the identity of a network view on every peer, laid out as
// the engine keeps it (level prefix, number, kind: 12 bytes).
#pragma once

#include <cstdint>
#include <type_traits>

namespace MoxelEngine
{
struct NetworkViewID
{
    uint32_t m_LevelPrefix;
    uint32_t m_ID;
    uint32_t m_Type;

    // The ID no view holds: number 0 of the allocated kind.
    static NetworkViewID unassigned() { return {0, 0, kAllocated}; }

    friend bool operator==(const NetworkViewID&, const NetworkViewID&) = default;

    // m_Type's value for an ID given out of a batch (the other is a scene ID).
    static constexpr uint32_t kAllocated = 0;
};

static_assert(sizeof(NetworkViewID) == 12 && std::is_trivially_copyable_v<NetworkViewID> &&
              std::is_standard_layout_v<NetworkViewID>);
}  // namespace MoxelEngine
