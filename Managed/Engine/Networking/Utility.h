// MoxelEngine.Networking.Utility: the process-wide state of the match-making
// client: the program's application id, this device's source id and the
// access tokens of the matches this program created or joined.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/RegistrationAccess.h"

#include "Managed/Engine/Networking/NetworkAccessToken.h"
#include "Managed/Engine/Networking/NetworkTypes.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine::Networking
{
class Utility : public ostrac::Object
{
public:
    // A stable 32-bit hash (FNV-1a) of this installation's identifier
    // followed by the source component's text, sign-extended to 64 bits.
    // The identifier is the per-installation random one, never a hardware
    // address.
    static Types::SourceID GetSourceID();
    static void SetAppID(Types::AppID newAppID);
    static Types::AppID GetAppID();
    // The token stored for the match; a new zero-filled token (not stored)
    // when there is none.
    static ostrac::Ref<Types::NetworkAccessToken> GetAccessTokenForNetwork(Types::NetworkID netId);
    // Keeps a create or join reply's token for the match. A text that is not
    // the Base64 of 64 bytes is logged and not stored.
    static void StoreAccessTokenForNetwork(Types::NetworkID netId,
                                           const ostrac::Ref<ostrac::String>& accessTokenString);
    // Forgets every stored token and the application id; for tests, which
    // share one process-wide state.
    static void ResetForTests();

    // The 32-bit FNV-1a hash of the bytes.
    static uint32_t Fnv1a(const char* bytes, size_t count);

    static int32_t s_randomSourceComponent;
    static Types::AppID s_programAppID;

    // The tokens by match, behind s_dictTokens.
    class TokenTable;

private:
    OSTRAC_REGISTRATION_ACCESS;
    // Made on first use; a static field, so the runtime lets go of the
    // tokens at shutdown.
    static TokenTable& Tokens();
    static ostrac::Ref<ostrac::Object> s_dictTokens;
};
}  // namespace MoxelEngine::Networking
