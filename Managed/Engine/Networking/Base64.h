// Standard Base64 (RFC 4648, with padding), as the class library's Convert
// writes and reads it for access tokens.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace MoxelEngine::Networking
{
std::string ToBase64String(const uint8_t* bytes, size_t count);
// Nothing when the text is not padded standard Base64.
std::optional<std::vector<uint8_t>> FromBase64String(std::string_view text);
}  // namespace MoxelEngine::Networking
