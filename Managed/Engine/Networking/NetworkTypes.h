// MoxelEngine.Networking.Types: the match-making service's identifiers.
// Each has one named value, Invalid (all bits set for the 64-bit ones, 0 for
// NodeID), and travels as its decimal text or as "Invalid".
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace MoxelEngine::Networking::Types
{
// The sending device.
enum class SourceID : uint64_t
{
    Invalid = UINT64_MAX,
};
// The application's project at the service.
enum class AppID : uint64_t
{
    Invalid = UINT64_MAX,
};
// A match.
enum class NetworkID : uint64_t
{
    Invalid = UINT64_MAX,
};
// A participant of a match.
enum class NodeID : uint16_t
{
    Invalid = 0,
};

// The decimal number, or "Invalid" for the type's Invalid value.
template <class Identifier>
std::string IdentifierText(Identifier id)
{
    if (id == Identifier::Invalid)
        return "Invalid";
    return std::to_string(static_cast<std::underlying_type_t<Identifier>>(id));
}

// Upper-case hexadecimal of the identifier's width (16 digits, or 4 for NodeID).
template <class Identifier>
std::string IdentifierHex(Identifier id)
{
    constexpr int kDigits = static_cast<int>(sizeof(Identifier) * 2);
    const uint64_t value = static_cast<uint64_t>(id);
    std::string text(kDigits, '0');
    for (int i = 0; i < kDigits; ++i)
        text[kDigits - 1 - i] = "0123456789ABCDEF"[(value >> (4 * i)) & 0xF];
    return text;
}
}  // namespace MoxelEngine::Networking::Types
