// NetworkMatch: the requests, the base address and the reply coroutine.
#include "Managed/Engine/Networking/NetworkMatch.h"

#include <charconv>
#include <string>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/Networking/MatchReply.h"
#include "Managed/Engine/Networking/Utility.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/WWW.h"
#include "Managed/Engine/WWWForm.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::Networking::Match
{
namespace
{
constexpr char kMissingAppId[] =
    "Failed to read the ID for the match maker, please set the Cloud Project ID string in the Player Settings (see "
    "the project console of your match-making service).";
constexpr char kRefusedBaseUri[] =
    "MatchMakingClient: the base address must be an https address without user information; it was not changed";
constexpr char kNoBaseUri[] = "MatchMakingClient: no base address is set; the request was not sent";

bool s_AllowLoopbackHttp = false;

// The decimal text of an unsigned 64-bit number, nothing else.
bool ParseAppId(const std::string& text, uint64_t& value)
{
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}
}  // namespace

NetworkMatch::NetworkMatch()
{
    const std::string text = Utf8(PlayerPrefs::GetString(ostrac::String::Create(kMultiplayerNetworkingIdKey)).Get());
    uint64_t appId = 0;
    if (ParseAppId(text, appId))
        SetProgramAppID(static_cast<Types::AppID>(appId));
    else
        Debug::Log(kMissingAppId);
}

void NetworkMatch::set_baseUri(const ostrac::Ref<ostrac::String>& value)
{
    if (!value || !IsAcceptedBaseUri(Utf8(value.Get()), s_AllowLoopbackHttp))
    {
        Debug::LogError(kRefusedBaseUri);
        return;
    }
    m_BaseUri = value;
}

void NetworkMatch::AllowLoopbackHttpForTests(bool allow) { s_AllowLoopbackHttp = allow; }

void NetworkMatch::SetProgramAppID(Types::AppID programAppID) { Utility::SetAppID(programAppID); }

template <class R, class T>
ostrac::Ref<Coroutine> NetworkMatch::SendRequest(const ostrac::Ref<R>& req, const ostrac::Ref<ResponseDelegate<T>>& callback)
{
    if (!req)
        ostrac::Raise<ostrac::NullReferenceException>();
    return Send(BuildMatchForm(*req), callback);
}

template <class T>
ostrac::Ref<Coroutine> NetworkMatch::Send(const MatchForm& form, const ostrac::Ref<ResponseDelegate<T>>& callback)
{
    if (!m_BaseUri)
    {
        Debug::LogError(kNoBaseUri);
        return nullptr;
    }
    const std::string uri = MatchRequestUri(Utf8(m_BaseUri.Get()), form.path);
    Debug::Log((form.logLabel + uri).c_str());
    ostrac::Ref<WWWForm> wwwForm = WWWForm::Create();
    for (const auto& [name, value] : form.fields)
        wwwForm->AddField(ostrac::String::Create(name.c_str()).Get(), ostrac::String::Create(value.c_str()).Get());
    ostrac::Ref<ostrac::StringDictionary> headers = wwwForm->headers();
    headers->set_Item(ostrac::String::Create("Accept"), ostrac::String::Create("application/json"));
    ostrac::Ref<WWW> client = WWW::Create(ostrac::String::Create(uri.c_str()).Get(), wwwForm->data(), headers.Get());
    return StartCoroutine(ProcessMatchResponse<T>(client, callback));
}

template <class T>
ostrac::Enumerator NetworkMatch::ProcessMatchResponse(ostrac::Ref<WWW> client, ostrac::Ref<ResponseDelegate<T>> callback)
{
    co_yield ostrac::Ref<ostrac::Object>(client.Get());
    ostrac::Ref<T> response = ResponseForReply<T>(client->error().Get(), client->text().Get());
    if (!callback)
        ostrac::Raise<ostrac::NullReferenceException>();
    callback->Invoke(response.Get());
}

ostrac::Ref<Coroutine> NetworkMatch::CreateMatch(const ostrac::Ref<ostrac::String>& matchName, uint32_t matchSize,
                                                 bool matchAdvertise, const ostrac::Ref<ostrac::String>& matchPassword,
                                                 const ostrac::Ref<ResponseDelegate<CreateMatchResponse>>& callback)
{
    ostrac::Ref<CreateMatchRequest> req = CreateMatchRequest::Create();
    req->name = matchName;
    req->size = matchSize;
    req->advertise = matchAdvertise;
    req->password = matchPassword;
    return CreateMatch(req, callback);
}

ostrac::Ref<Coroutine> NetworkMatch::CreateMatch(const ostrac::Ref<CreateMatchRequest>& req,
                                                 const ostrac::Ref<ResponseDelegate<CreateMatchResponse>>& callback)
{
    return SendRequest(req, callback);
}

ostrac::Ref<Coroutine> NetworkMatch::JoinMatch(Types::NetworkID netId, const ostrac::Ref<ostrac::String>& matchPassword,
                                               const ostrac::Ref<ResponseDelegate<JoinMatchResponse>>& callback)
{
    ostrac::Ref<JoinMatchRequest> req = JoinMatchRequest::Create();
    req->networkId = netId;
    req->password = matchPassword;
    return JoinMatch(req, callback);
}

ostrac::Ref<Coroutine> NetworkMatch::JoinMatch(const ostrac::Ref<JoinMatchRequest>& req,
                                               const ostrac::Ref<ResponseDelegate<JoinMatchResponse>>& callback)
{
    return SendRequest(req, callback);
}

ostrac::Ref<Coroutine> NetworkMatch::DestroyMatch(Types::NetworkID netId,
                                                  const ostrac::Ref<ResponseDelegate<BasicResponse>>& callback)
{
    ostrac::Ref<DestroyMatchRequest> req = DestroyMatchRequest::Create();
    req->networkId = netId;
    return DestroyMatch(req, callback);
}

ostrac::Ref<Coroutine> NetworkMatch::DestroyMatch(const ostrac::Ref<DestroyMatchRequest>& req,
                                                  const ostrac::Ref<ResponseDelegate<BasicResponse>>& callback)
{
    return SendRequest(req, callback);
}

ostrac::Ref<Coroutine> NetworkMatch::DropConnection(Types::NetworkID netId, Types::NodeID dropNodeId,
                                                    const ostrac::Ref<ResponseDelegate<BasicResponse>>& callback)
{
    ostrac::Ref<DropConnectionRequest> req = DropConnectionRequest::Create();
    req->networkId = netId;
    req->nodeId = dropNodeId;
    return DropConnection(req, callback);
}

ostrac::Ref<Coroutine> NetworkMatch::DropConnection(const ostrac::Ref<DropConnectionRequest>& req,
                                                    const ostrac::Ref<ResponseDelegate<BasicResponse>>& callback)
{
    return SendRequest(req, callback);
}

ostrac::Ref<Coroutine> NetworkMatch::ListMatches(int32_t startPageNumber, int32_t resultPageSize,
                                                 const ostrac::Ref<ostrac::String>& matchNameFilter,
                                                 const ostrac::Ref<ResponseDelegate<ListMatchResponse>>& callback)
{
    ostrac::Ref<ListMatchRequest> req = ListMatchRequest::Create();
    req->pageNum = startPageNumber;
    req->pageSize = resultPageSize;
    req->nameFilter = matchNameFilter;
    return ListMatches(req, callback);
}

ostrac::Ref<Coroutine> NetworkMatch::ListMatches(const ostrac::Ref<ListMatchRequest>& req,
                                                 const ostrac::Ref<ResponseDelegate<ListMatchResponse>>& callback)
{
    return SendRequest(req, callback);
}

}  // namespace MoxelEngine::Networking::Match

namespace Match = MoxelEngine::Networking::Match;

OSTRAC_CLASS_IN(::MoxelEngine::kMatchScope, Match::NetworkMatch, ::MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(m_BaseUri).Private();
}
