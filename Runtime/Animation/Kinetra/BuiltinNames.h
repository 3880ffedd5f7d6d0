// The animation runtime's names and their IDs: the 103 built-in value names
// it knows by position, and the 134 animation attributes of its clips (motion
// and root channels, the four goals, the 52 body muscles and the 20 finger
// muscles of each hand) by which a clip constant's index finds its curves.
// An ID is the standard CRC-32 of the name's bytes (zlib's crc32).
#pragma once

#include <cstdint>
#include <string_view>

namespace kinetra
{
constexpr uint32_t kBuiltinNameCount = 103;
constexpr uint32_t kAnimationAttributeCount = 134;

// Positions of the built-in names the clip code compares value kinds with.
constexpr uint32_t kBuiltinGravityWeight = 43;
constexpr uint32_t kBuiltinPositionX = 92;
constexpr uint32_t kBuiltinQuaternionX = 95;
constexpr uint32_t kBuiltinScaleX = 99;

// The first attribute that is neither a motion nor a root channel.
constexpr int32_t kFirstGoalAttribute = 14;

struct BuiltinName
{
    uint32_t id;
    const char* name;
};

uint32_t NameID(std::string_view name);

// The table, built on the first call.
const BuiltinName* GetBuiltinNameTable();
// The ID of the built-in name at `index` (below kBuiltinNameCount).
uint32_t GetBuiltinNameID(uint32_t index);

// The attribute's name at `index` (below kAnimationAttributeCount).
const char* GetAnimationAttributeName(int32_t index);
// The index of the attribute whose ID is `id`; −1 for none.
int32_t FindAnimationAttribute(uint32_t id);
// The index of the attribute a curve names; −1 for none.
int32_t GetMuscleCurveIndex(std::string_view attribute);
}  // namespace kinetra
