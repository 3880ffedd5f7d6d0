// NetworkPlayer: a peer of the game by its player index (0 the server, -1
// none), as the engine hands it to scripts (4 bytes).
#pragma once

#include <cstdint>
#include <type_traits>

namespace MoxelEngine
{
struct NetworkPlayer
{
    int32_t index;

    friend bool operator==(const NetworkPlayer&, const NetworkPlayer&) = default;
};

static_assert(sizeof(NetworkPlayer) == 4 && std::is_trivially_copyable_v<NetworkPlayer> &&
              std::is_standard_layout_v<NetworkPlayer>);
}  // namespace MoxelEngine
