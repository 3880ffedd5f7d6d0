// MoxelEngine.Networking.Types.NetworkAccessToken: the 64-byte token the
// match-making service hands the creator or joiner of a match, sent back to
// destroy the match or drop a connection.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine::Networking::Types
{
class NetworkAccessToken : public ostrac::Object
{
public:
    static constexpr int32_t kTokenBytes = 64;

    // Zero-filled.
    NetworkAccessToken();
    static ostrac::Ref<NetworkAccessToken> Create();
    // The token of a reply's text; null when the text is not the standard
    // Base64 of exactly 64 bytes.
    static ostrac::Ref<NetworkAccessToken> FromByteString(const ostrac::Ref<ostrac::String>& text);

    // The standard Base64 text of the 64 bytes (88 characters).
    ostrac::Ref<ostrac::String> GetByteString() const;

    ostrac::Array<uint8_t> array;
};
}  // namespace MoxelEngine::Networking::Types
