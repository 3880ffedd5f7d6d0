// MoxelEngine.Networking.Match.NetworkMatch: the match-making client, a
// behaviour that sends one form POST per request to the service under
// baseUri and hands the parsed reply to the caller's delegate from a
// coroutine on this component. The base address has no default here: a
// script sets it, and only an https address is taken.
#pragma once

#include <cstdint>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/Networking/MatchForm.h"
#include "Managed/Engine/Networking/Response.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Platform/ScriptRuntime/Enumerator.h"

namespace MoxelEngine
{
class WWW;
}

namespace MoxelEngine::Networking::Match
{
class NetworkMatch : public MonoBehaviour
{
public:
    static constexpr char kMultiplayerNetworkingIdKey[] = "CloudNetworkingId";

    // A callback with the reply (null when the request or its parsing failed).
    template <class T>
    class ResponseDelegate : public Events::TypedDelegate<ResponseDelegate<T>, T*>
    {
    public:
        static ostrac::Class* BuildGenericClass()
        {
            ostrac::Class* arguments[] = {ostrac::ClassOf<T>()};
            return Events::detail::BuildGenericClass<ResponseDelegate, ostrac::MulticastDelegate>(
                kMatchScope.assemblyFileName, kMatchScope.nameSpace, "NetworkMatch/ResponseDelegate`1", arguments);
        }
    };

    // Reads the program's application id from the "CloudNetworkingId"
    // preference (logged when it is no unsigned decimal number).
    NetworkMatch();

    ostrac::Ref<ostrac::String> baseUri() const { return m_BaseUri; }
    // An address that is not https (or plain http to a loopback host while
    // tests allow it), or that carries user information, is refused with a
    // logged error and the previous address kept.
    void set_baseUri(const ostrac::Ref<ostrac::String>& value);

    ostrac::Ref<Coroutine> CreateMatch(const ostrac::Ref<ostrac::String>& matchName, uint32_t matchSize,
                                       bool matchAdvertise, const ostrac::Ref<ostrac::String>& matchPassword,
                                       const ostrac::Ref<ResponseDelegate<CreateMatchResponse>>& callback);
    ostrac::Ref<Coroutine> CreateMatch(const ostrac::Ref<CreateMatchRequest>& req,
                                       const ostrac::Ref<ResponseDelegate<CreateMatchResponse>>& callback);
    ostrac::Ref<Coroutine> JoinMatch(Types::NetworkID netId, const ostrac::Ref<ostrac::String>& matchPassword,
                                     const ostrac::Ref<ResponseDelegate<JoinMatchResponse>>& callback);
    ostrac::Ref<Coroutine> JoinMatch(const ostrac::Ref<JoinMatchRequest>& req,
                                     const ostrac::Ref<ResponseDelegate<JoinMatchResponse>>& callback);
    ostrac::Ref<Coroutine> DestroyMatch(Types::NetworkID netId,
                                        const ostrac::Ref<ResponseDelegate<BasicResponse>>& callback);
    ostrac::Ref<Coroutine> DestroyMatch(const ostrac::Ref<DestroyMatchRequest>& req,
                                        const ostrac::Ref<ResponseDelegate<BasicResponse>>& callback);
    ostrac::Ref<Coroutine> DropConnection(Types::NetworkID netId, Types::NodeID dropNodeId,
                                          const ostrac::Ref<ResponseDelegate<BasicResponse>>& callback);
    ostrac::Ref<Coroutine> DropConnection(const ostrac::Ref<DropConnectionRequest>& req,
                                          const ostrac::Ref<ResponseDelegate<BasicResponse>>& callback);
    ostrac::Ref<Coroutine> ListMatches(int32_t startPageNumber, int32_t resultPageSize,
                                       const ostrac::Ref<ostrac::String>& matchNameFilter,
                                       const ostrac::Ref<ResponseDelegate<ListMatchResponse>>& callback);
    ostrac::Ref<Coroutine> ListMatches(const ostrac::Ref<ListMatchRequest>& req,
                                       const ostrac::Ref<ResponseDelegate<ListMatchResponse>>& callback);
    void SetProgramAppID(Types::AppID programAppID);

    // Whether plain http to a loopback host is taken as a base address: off
    // unless a test turns it on for its loopback server.
    static void AllowLoopbackHttpForTests(bool allow);

    // Waits for the request, then hands the callback the reply as a T (null
    // after a transport error or a reply that is no JSON object); a null
    // callback raises System.NullReferenceException at that point.
    template <class T>
    static ostrac::Enumerator ProcessMatchResponse(ostrac::Ref<WWW> client, ostrac::Ref<ResponseDelegate<T>> callback);

private:
    OSTRAC_REGISTRATION_ACCESS;

    // A null request raises System.NullReferenceException.
    template <class R, class T>
    ostrac::Ref<Coroutine> SendRequest(const ostrac::Ref<R>& req, const ostrac::Ref<ResponseDelegate<T>>& callback);
    // Posts the form to the base address with the path and starts the reply
    // coroutine; nothing is sent without a base address (logged).
    template <class T>
    ostrac::Ref<Coroutine> Send(const MatchForm& form, const ostrac::Ref<ResponseDelegate<T>>& callback);

    ostrac::Ref<ostrac::String> m_BaseUri;
};
}  // namespace MoxelEngine::Networking::Match

template <class T>
struct ostrac::ClassDescription<MoxelEngine::Networking::Match::NetworkMatch::ResponseDelegate<T>>
{
    static void Describe(ClassBuilder<MoxelEngine::Networking::Match::NetworkMatch::ResponseDelegate<T>>& klass)
    {
        MoxelEngine::Events::DelegateBase::DescribeFields(klass);
    }
};
