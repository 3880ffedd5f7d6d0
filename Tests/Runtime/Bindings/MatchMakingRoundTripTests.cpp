// The match-making client against the TLS loopback server: a create, join,
// list and destroy round whose requests reach the service as form POSTs
// with the JSON accept header, whose replies reach the callbacks through
// the reply coroutine, and whose destroy carries the token the create
// returned. A transport error gives the callback null.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BindingTestFixture.h"
#include "Managed/Engine/Networking/NetworkMatch.h"
#include "Managed/Engine/Networking/Utility.h"
#include "Managed/Engine/WWWForm.h"
#include "MatchMakingTokens.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"
#include "Tests/Support/DownloadTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/LoopbackHTTPServer.h"

namespace
{
using namespace MoxelEngine::Networking;
using namespace MoxelEngine::Networking::Match;
using ostrac::Ref;
using Page = LoopbackHTTPServer::Page;

Ref<ostrac::String> Str(const std::string& text) { return ostrac::String::Create(text.c_str()); }

// What the callbacks received, in order; "null" for no response.
std::vector<std::string>& Heard()
{
    static std::vector<std::string> s_Heard;
    return s_Heard;
}

template <class T>
void Note(T* response)
{
    Heard().push_back(response != nullptr ? ostrac::StringToUtf8(response->ToString().Get()).c_str() : "null");
}

template <class T>
Ref<NetworkMatch::ResponseDelegate<T>> Callback()
{
    return NetworkMatch::ResponseDelegate<T>::Create(&Note<T>);
}

// The form body a single field makes, as the service receives it.
std::string FormField(const char* name, const char* value)
{
    Ref<MoxelEngine::WWWForm> form = MoxelEngine::WWWForm::Create();
    form->AddField(Str(name).Get(), Str(value).Get());
    const ostrac::Array<uint8_t> bytes = form->data();
    return std::string(bytes.begin(), bytes.end());
}

class MatchMakingRoundTrip : public BindingTest
{
protected:
    MatchMakingRoundTrip() : m_Server(LoopbackHTTPServer::Transport::TLS) { Heard().clear(); }
    ~MatchMakingRoundTrip() override { Utility::ResetForTests(); }

    Ref<NetworkMatch> Client()
    {
        MonoBehaviour& behaviour = AddScript<NetworkMatch>(MakeGameObject("Lobby"));
        Ref<NetworkMatch> client = ostrac::CastTo<NetworkMatch>(behaviour.GetInstance());
        client->set_baseUri(Str(m_Server.URL("/ignored")));
        return client;
    }

    bool HeardCount(size_t count)
    {
        return PumpConnectionsUntil([&] { return Heard().size() >= count; }, [&] { RunFrame(); });
    }

    TemporaryPrefsStore m_Store;
    ScopedTestURLSettings m_Settings;
    LoopbackHTTPServer m_Server;
    LogCapture m_Log;
};
}  // namespace

TEST_F(MatchMakingRoundTrip, CreateJoinListDestroyReachTheServiceWithTheStoredToken)
{
    const std::string accessReply = R"({"success":true,"extendedInfo":"","address":"127.0.0.1","port":7777,)"
                                    R"("networkId":9223372036854775809,"accessTokenString":")" +
                                    std::string(kCountingToken) + R"(","nodeId":1,"usingRelay":false})";
    m_Server.SetPage("/json/reply/CreateMatchRequest", Page(200, "application/json", accessReply));
    m_Server.SetPage("/json/reply/JoinMatchRequest", Page(200, "application/json", accessReply));
    m_Server.SetPage("/json/reply/ListMatchRequest",
                     Page(200, "application/json", R"({"success":true,"extendedInfo":"","matches":[]})"));
    m_Server.SetPage("/json/reply/DestroyMatchRequest",
                     Page(200, "application/json", R"({"success":true,"extendedInfo":""})"));
    Ref<NetworkMatch> client = Client();
    const Types::NetworkID match{9223372036854775809ull};

    EXPECT_NE(nullptr, client->CreateMatch(Str("Shop"), 4, true, Str(""), Callback<CreateMatchResponse>()).Get());
    ASSERT_TRUE(HeardCount(1));
    client->JoinMatch(match, Str("pw"), Callback<JoinMatchResponse>());
    ASSERT_TRUE(HeardCount(2));
    client->ListMatches(0, 10, Str(""), Callback<ListMatchResponse>());
    ASSERT_TRUE(HeardCount(3));
    client->DestroyMatch(match, Callback<BasicResponse>());
    ASSERT_TRUE(HeardCount(4));

    EXPECT_NE(std::string::npos, Heard()[0].find("networkId:0x8000000000000001")) << Heard()[0];
    EXPECT_NE(std::string::npos, Heard()[2].find("-matches.Count:0")) << Heard()[2];
    EXPECT_EQ("[MoxelEngine.Networking.Match.BasicResponse]-success:True-extendedInfo:", Heard()[3]);

    const std::vector<LoopbackHTTPServer::Request> received = m_Server.ReceivedRequests();
    ASSERT_EQ(4u, received.size());
    const char* kPaths[] = {"/json/reply/CreateMatchRequest", "/json/reply/JoinMatchRequest",
                            "/json/reply/ListMatchRequest", "/json/reply/DestroyMatchRequest"};
    for (size_t i = 0; i < received.size(); ++i)
    {
        EXPECT_EQ("POST", received[i].method);
        EXPECT_EQ(kPaths[i], received[i].path);
        EXPECT_EQ("application/json", received[i].Header("Accept").value_or("")) << kPaths[i];
        EXPECT_EQ("application/x-www-form-urlencoded", received[i].Header("Content-Type").value_or(""));
        EXPECT_EQ(0u, received[i].body.find("sourceId=")) << received[i].body;
    }
    EXPECT_NE(std::string::npos,
              received[0].body.find("&appId=Invalid&accessTokenString=0&domain=0&name=Shop&size=4&advertise=True&password="))
        << received[0].body;
    EXPECT_NE(std::string::npos, received[1].body.find("&networkId=9223372036854775809&password=pw"));
    EXPECT_NE(std::string::npos, received[3].body.find(FormField("accessTokenString", kCountingToken)))
        << received[3].body;
    EXPECT_TRUE(m_Log.Contains("MatchMakingClient Create :" + m_Server.URL("/json/reply/CreateMatchRequest")));
}

TEST_F(MatchMakingRoundTrip, ATransportErrorOrAPageThatIsNoJsonGivesTheCallbackNull)
{
    m_Server.SetPage("/json/reply/ListMatchRequest", Page(404, "text/html", "<html>gone</html>"));
    m_Server.SetPage("/json/reply/DropConnectionRequest", Page(200, "text/html", "<html>maintenance</html>"));
    Ref<NetworkMatch> client = Client();
    client->ListMatches(0, 10, Str(""), Callback<ListMatchResponse>());
    ASSERT_TRUE(HeardCount(1));
    client->DropConnection(Types::NetworkID{3}, Types::NodeID{2}, Callback<BasicResponse>());
    ASSERT_TRUE(HeardCount(2));
    EXPECT_EQ((std::vector<std::string>{"null", "null"}), Heard());
    EXPECT_TRUE(m_Log.Contains("Request error: 404: Not Found"));
    // The failed request's text as the request gives it.
    EXPECT_TRUE(m_Log.Contains("Raw response: "));
    EXPECT_TRUE(m_Log.Contains("Could not parse: <html>maintenance</html>"));
}

TEST_F(MatchMakingRoundTrip, AnUntrustedServiceIsNeverAnsweredAsTrusted)
{
    // Without the test authority the service's certificate is refused: the
    // callback hears null and no token is stored.
    LoopbackHTTPServer untrusted(LoopbackHTTPServer::Transport::TLS);
    untrusted.SetPage("/json/reply/CreateMatchRequest", Page(200, "application/json", "{}"));
    SetURLLoadingSettings(URLLoadingSettings{});
    MonoBehaviour& behaviour = AddScript<NetworkMatch>(MakeGameObject("Lobby"));
    Ref<NetworkMatch> client = ostrac::CastTo<NetworkMatch>(behaviour.GetInstance());
    client->set_baseUri(Str(untrusted.URL("")));
    client->CreateMatch(Str("Shop"), 2, false, Str(""), Callback<CreateMatchResponse>());
    ASSERT_TRUE(HeardCount(1));
    EXPECT_EQ("null", Heard()[0]);
    EXPECT_TRUE(m_Log.Contains("Request error: "));
}
