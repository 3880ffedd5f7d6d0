// NetworkAccessToken: the bytes and their Base64 text.
#include "Managed/Engine/Networking/NetworkAccessToken.h"

#include <algorithm>

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Networking/Base64.h"
#include "Managed/Engine/Networking/NetworkTypes.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::Networking::Types
{
NetworkAccessToken::NetworkAccessToken() : array(ostrac::Array<uint8_t>::Create(kTokenBytes)) {}

ostrac::Ref<NetworkAccessToken> NetworkAccessToken::Create() { return ostrac::New<NetworkAccessToken>(); }

ostrac::Ref<NetworkAccessToken> NetworkAccessToken::FromByteString(const ostrac::Ref<ostrac::String>& text)
{
    if (text == nullptr)
        return nullptr;
    const std::optional<std::vector<uint8_t>> bytes = FromBase64String(ostrac::StringToUtf8(text.Get()).c_str());
    if (!bytes || bytes->size() != static_cast<size_t>(kTokenBytes))
        return nullptr;
    ostrac::Ref<NetworkAccessToken> token = Create();
    std::copy(bytes->begin(), bytes->end(), token->array.begin());
    return token;
}

ostrac::Ref<ostrac::String> NetworkAccessToken::GetByteString() const
{
    const std::string text = ToBase64String(array.begin(), static_cast<size_t>(array.Length()));
    return ostrac::String::Create(text.c_str());
}
}  // namespace MoxelEngine::Networking::Types

OSTRAC_CLASS_IN(::MoxelEngine::kNetworkTypesScope, MoxelEngine::Networking::Types::NetworkAccessToken, ostrac::Object)
{
    OSTRAC_FIELDS(array);
    OSTRAC_METHOD(GetByteString);
}
