// Vertex channels, the names shader sources use for them, and the map from
// program input slots to the source channel that feeds each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum ShaderChannel : int
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTexCoord2 = 5,
    kShaderChannelTexCoord3 = 6,
    kShaderChannelTangent = 7,
    kShaderChannelCount = 8,
};

// The channel whose name equals the given one in ASCII upper case, or -1.
int GetShaderChannelFromName(std::string_view name);

struct VertexChannelMap
{
    static constexpr int kSlotCount = 28;
    static constexpr uint8_t kUnbound = 0xFF;
    // Flags bit: the draws of the pass binding this map may be batched.
    static constexpr uint32_t kBatchable = 1u << 0;

    VertexChannelMap();

    // Slot -1 only marks the channel as used.
    void Bind(ShaderChannel channel, int slot);
    void Unbind(int slot);

    uint32_t slotMask = 0;
    uint32_t channelMask = 0;
    uint32_t flags = kBatchable;
    uint8_t slots[kSlotCount];
};
