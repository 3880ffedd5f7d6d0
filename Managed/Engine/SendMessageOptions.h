// MoxelEngine.SendMessageOptions: accepted by SendMessage and BroadcastMessage
// and not used; a message nobody receives is dropped either way.
#pragma once

#include <cstdint>

namespace MoxelEngine
{
enum class SendMessageOptions : int32_t
{
    RequireReceiver = 0,
    DontRequireReceiver = 1,
};
}  // namespace MoxelEngine
