// The requests' wire forms and the base address rule.
#include "Managed/Engine/Networking/MatchForm.h"

#include <algorithm>
#include <cctype>

#include "Managed/Engine/Networking/Utility.h"

namespace MoxelEngine::Networking::Match
{
namespace
{
constexpr char kZeroTokenField[] = "0";

// The fields every request starts with; the token only where the request
// proves ownership of a match.
MatchForm Begin(const char* logLabel, const char* path, const std::string& accessToken)
{
    MatchForm form{logLabel, path, {}};
    form.fields.emplace_back("sourceId", Types::IdentifierText(Utility::GetSourceID()));
    form.fields.emplace_back("appId", Types::IdentifierText(Utility::GetAppID()));
    form.fields.emplace_back("accessTokenString", accessToken);
    form.fields.emplace_back("domain", "0");
    return form;
}

std::string TokenText(Types::NetworkID networkId)
{
    return Utf8(Utility::GetAccessTokenForNetwork(networkId)->GetByteString().Get());
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Scheme and authority of an absolute address; false when it has none.
bool SplitBase(const std::string& uri, std::string& scheme, std::string& authority)
{
    const size_t separator = uri.find("://");
    if (separator == std::string::npos || separator == 0)
        return false;
    scheme = Lower(uri.substr(0, separator));
    const size_t start = separator + 3;
    const size_t end = uri.find_first_of("/?#", start);
    authority = uri.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return !authority.empty();
}

std::string HostOf(const std::string& authority)
{
    if (!authority.empty() && authority[0] == '[')
        return authority.substr(0, authority.find(']') + 1);
    return Lower(authority.substr(0, authority.find(':')));
}

bool IsLoopbackHost(const std::string& host)
{
    return host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0;
}
}  // namespace

MatchForm BuildMatchForm(const CreateMatchRequest& request)
{
    MatchForm form = Begin("MatchMakingClient Create :", "/json/reply/CreateMatchRequest", kZeroTokenField);
    form.fields.emplace_back("name", Utf8(request.name.Get()));
    form.fields.emplace_back("size", std::to_string(request.size));
    form.fields.emplace_back("advertise", request.advertise ? "True" : "False");
    form.fields.emplace_back("password", Utf8(request.password.Get()));
    return form;
}

MatchForm BuildMatchForm(const JoinMatchRequest& request)
{
    MatchForm form = Begin("MatchMakingClient Join :", "/json/reply/JoinMatchRequest", kZeroTokenField);
    form.fields.emplace_back("networkId", Types::IdentifierText(request.networkId));
    form.fields.emplace_back("password", Utf8(request.password.Get()));
    return form;
}

MatchForm BuildMatchForm(const DestroyMatchRequest& request)
{
    MatchForm form = Begin("MatchMakingClient Destroy :", "/json/reply/DestroyMatchRequest", TokenText(request.networkId));
    form.fields.emplace_back("networkId", Types::IdentifierText(request.networkId));
    return form;
}

MatchForm BuildMatchForm(const DropConnectionRequest& request)
{
    MatchForm form =
        Begin("MatchMakingClient DropConnection :", "/json/reply/DropConnectionRequest", TokenText(request.networkId));
    form.fields.emplace_back("networkId", Types::IdentifierText(request.networkId));
    form.fields.emplace_back("nodeId", Types::IdentifierText(request.nodeId));
    return form;
}

MatchForm BuildMatchForm(const ListMatchRequest& request)
{
    MatchForm form = Begin("MatchMakingClient ListMatches :", "/json/reply/ListMatchRequest", kZeroTokenField);
    form.fields.emplace_back("pageSize", std::to_string(request.pageSize));
    form.fields.emplace_back("pageNum", std::to_string(request.pageNum));
    form.fields.emplace_back("nameFilter", Utf8(request.nameFilter.Get()));
    return form;
}

bool IsAcceptedBaseUri(const std::string& baseUri, bool allowLoopbackHttp)
{
    for (unsigned char c : baseUri)
    {
        if (c <= ' ' || c == 0x7F)
            return false;
    }
    std::string scheme, authority;
    if (!SplitBase(baseUri, scheme, authority) || authority.find('@') != std::string::npos)
        return false;
    if (scheme == "https")
        return true;
    return scheme == "http" && allowLoopbackHttp && IsLoopbackHost(HostOf(authority));
}

std::string MatchRequestUri(const std::string& baseUri, const char* path)
{
    std::string scheme, authority;
    if (!SplitBase(baseUri, scheme, authority))
        return {};
    return scheme + "://" + authority + path;
}
}  // namespace MoxelEngine::Networking::Match
