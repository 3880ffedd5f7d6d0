// The fixed-function texture stages of a pass: one description record per
// stage, and the decoder of the packed combiner words they carry.
#pragma once

#include <cstdint>

namespace Shadrix
{
// A stage's constant colour: per component a literal or a float property
// (-1: the literal), or a whole vector property (-1: none).
struct StageColor
{
    float literal[4] = {};
    int32_t floatProperties[4] = {-1, -1, -1, -1};
    int32_t vectorProperty = -1;
};

enum TextureStageFlags : uint32_t
{
    // The stage's texture scale and offset are the lightmap's.
    kTextureStageUsesLightmapST = 1,
};

// The combiner words of a stage whose description sets none.
constexpr uint32_t kDefaultColorCombiner = 0x01010000u;
constexpr uint32_t kDefaultAlphaCombiner = 0x01050004u;

struct TextureStage
{
    int32_t textureProperty = -1;
    uint32_t colorCombiner = kDefaultColorCombiner;
    uint32_t alphaCombiner = kDefaultAlphaCombiner;
    StageColor color;
    uint32_t flags = 0;
};

// Operations of a combiner (the packed word's operation field, or the two
// three-argument forms).
constexpr int kCombinerLerp = 5;
constexpr int kCombinerMultiplyAdd = 8;

struct DecodedCombiner
{
    int operation = 0;
    int sources[3] = {};
    int modifiers[3] = {};
    int scale = 0;
};

DecodedCombiner DecodeTextureCombiner(uint32_t word);
}  // namespace Shadrix
