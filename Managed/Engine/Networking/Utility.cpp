// Utility: the source id, the application id and the token table.
#include "Managed/Engine/Networking/Utility.h"

#include <map>
#include <string>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/SystemInfo.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::Networking
{
// Keeps the client's process-wide state in static fields and derives the source id from the
// installation's identifier. Tokens live in a table object created on first use and held through a
// plain object reference. Storing decodes the reply's text first and touches the table only if
// that worked; reading falls back to a fresh token for an unknown match.
int32_t Utility::s_randomSourceComponent = 0;
Types::AppID Utility::s_programAppID = Types::AppID::Invalid;
ostrac::Ref<ostrac::Object> Utility::s_dictTokens;

// The tokens by match.
class Utility::TokenTable : public ostrac::Object
{
public:
    // One token per match: storing again for the same id replaces the earlier one.
    std::map<Types::NetworkID, ostrac::Ref<Types::NetworkAccessToken>> tokens;
};

Utility::TokenTable& Utility::Tokens()
{
    if (!s_dictTokens)
        s_dictTokens = ostrac::New<TokenTable>();
    // The cast holds because only this method puts an object in s_dictTokens. Don't keep the
    // returned reference across ResetForTests, which lets go of the table.
    return *static_cast<TokenTable*>(s_dictTokens.Get());
}

namespace
{
constexpr char kTokenNotStored[] =
    "MatchMakingClient: the reply's access token is not the Base64 text of 64 bytes; it was not stored";
}  // namespace

uint32_t Utility::Fnv1a(const char* bytes, size_t count)
{
    constexpr uint32_t kOffsetBasis = 2166136261u;
    constexpr uint32_t kPrime = 16777619u;
    uint32_t hash = kOffsetBasis;
    // The cast to uint8_t matters where char is signed: byte 0xE9 would otherwise widen to
    // 0xFFFFFFE9 and alter the upper bits. The product wraps modulo 2^32, and no bytes at all give
    // the offset basis.
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ static_cast<uint8_t>(bytes[i])) * kPrime;
    return hash;
}

Types::SourceID Utility::GetSourceID()
{
    // With the component at its initial 0, an identifier "abc" is hashed as "abc0".
    const std::string text =
        ostrac::Utf8(SystemInfo::deviceUniqueIdentifier()) + std::to_string(s_randomSourceComponent);
    const int32_t hash = static_cast<int32_t>(Fnv1a(text.data(), text.size()));
    // The step through int64_t copies the sign bit upwards: 0xE40C292C becomes 0xFFFFFFFFE40C292C.
    // Widening the unsigned hash directly would give a different id.
    return static_cast<Types::SourceID>(static_cast<uint64_t>(static_cast<int64_t>(hash)));
}

void Utility::SetAppID(Types::AppID newAppID) { s_programAppID = newAppID; }

Types::AppID Utility::GetAppID() { return s_programAppID; }

ostrac::Ref<Types::NetworkAccessToken> Utility::GetAccessTokenForNetwork(Types::NetworkID netId)
{
    const auto& tokens = Tokens().tokens;
    // find leaves the table alone, where operator[] would add a null entry for an unknown match.
    const auto found = tokens.find(netId);
    return found != tokens.end() ? found->second : Types::NetworkAccessToken::Create();
}

void Utility::StoreAccessTokenForNetwork(Types::NetworkID netId, const ostrac::Ref<ostrac::String>& accessTokenString)
{
    ostrac::Ref<Types::NetworkAccessToken> token = Types::NetworkAccessToken::FromByteString(accessTokenString);
    // Returning before the table is touched keeps a token stored earlier for this match. The
    // logged message is fixed and does not include the rejected text.
    if (!token)
    {
        Debug::LogError(kTokenNotStored);
        return;
    }
    Tokens().tokens[netId] = std::move(token);
}

// s_randomSourceComponent is not reset, so the source id stays the same across tests.
void Utility::ResetForTests()
{
    s_dictTokens = nullptr;
    s_programAppID = Types::AppID::Invalid;
}
}  // namespace MoxelEngine::Networking

OSTRAC_CLASS_IN(::MoxelEngine::kNetworkingScope, MoxelEngine::Networking::Utility, ostrac::Object)
{
    OSTRAC_STATIC_FIELD(s_randomSourceComponent).Private();
    OSTRAC_STATIC_FIELD(s_programAppID).Private();
    OSTRAC_STATIC_FIELD(s_dictTokens).Private();
}
// Registers no fields, so the map is reachable from C++ only.
OSTRAC_CLASS_IN(::MoxelEngine::kNetworkingScope, MoxelEngine::Networking::Utility::TokenTable, ostrac::Object,
                "Utility/TokenTable")
{
}
