/*
 * Turns channel names into channel numbers and keeps the table from program input slots to
 * channels. Bind and Unbind change the slot byte and its slotMask bit together, so a set bit means
 * a bound slot.
 */
#include "Runtime/GfxDevice/ShaderChannel.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace
{
const char* const kShaderChannelNames[] = {
    "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TEXCOORD2", "TEXCOORD3", "TANGENT",
};
static_assert(std::size(kShaderChannelNames) == kShaderChannelCount);

char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

int GetShaderChannelFromName(std::string_view name)
{
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        const std::string_view channel = kShaderChannelNames[i];
        // Only the given name is folded, because the table is already upper case: "texcoord1"
        // gives 4.
        if (channel.size() == name.size() &&
            std::equal(name.begin(), name.end(), channel.begin(), [](char a, char b) { return ToUpperAscii(a) == b; }))
            return i;
    }
    return kShaderChannelNone;
}

VertexChannelMap::VertexChannelMap() { std::memset(slots, kUnbound, sizeof(slots)); }

void VertexChannelMap::Bind(ShaderChannel channel, int slot)
{
    channelMask |= 1u << channel;
    if (slot < 0 || slot >= kSlotCount)
        return;
    slots[slot] = static_cast<uint8_t>(channel);
    slotMask |= 1u << slot;
}

void VertexChannelMap::Unbind(int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    // channelMask keeps its bit, since another slot may still be fed by the same channel.
    slotMask &= ~(1u << slot);
    slots[slot] = kUnbound;
}
