// The match-making client as scripts drive it: the application id read from
// the "CloudNetworkingId" preference, each request's form fields in wire
// order with this installation's source id, the zero token before a create
// and the stored token after it, and the base address rule.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "BindingTestFixture.h"
#include "Managed/Engine/Networking/MatchReply.h"
#include "Managed/Engine/Networking/NetworkMatch.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/SystemInfo.h"
#include "MatchMakingTokens.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ScriptStrings.h"

namespace
{
using namespace MoxelEngine::Networking;
using namespace MoxelEngine::Networking::Match;
using Fields = std::vector<std::pair<std::string, std::string>>;
using ostrac::Ref;
using namespace ostrac::literals;

class MatchMakingScripts : public BindingTest
{
protected:
    ~MatchMakingScripts() override
    {
        Utility::ResetForTests();
        NetworkMatch::AllowLoopbackHttpForTests(false);
    }

    Ref<NetworkMatch> AddClient()
    {
        MonoBehaviour& behaviour = AddScript<NetworkMatch>(MakeGameObject("Lobby"));
        return ostrac::CastTo<NetworkMatch>(behaviour.GetInstance());
    }

    // This installation's source id as the service sees it.
    static std::string SourceIdText()
    {
        const std::string text = Utf8Text(MoxelEngine::SystemInfo::deviceUniqueIdentifier().Get()) + "0";
        const int64_t hash = static_cast<int32_t>(Utility::Fnv1a(text.data(), text.size()));
        return std::to_string(static_cast<uint64_t>(hash));
    }

    TemporaryPrefsStore m_Store;
    LogCapture m_Log;
};
}  // namespace

TEST_F(MatchMakingScripts, WithoutACloudIdTheAppIdIsInvalidAndTheMissingIdIsLogged)
{
    AddClient();
    EXPECT_TRUE(m_Log.Contains("Failed to read the ID for the match maker, please set the Cloud Project ID string in "
                               "the Player Settings (see "));
    EXPECT_EQ(Types::AppID::Invalid, Utility::GetAppID());
    Ref<ListMatchRequest> list = ListMatchRequest::Create();
    list->pageSize = 10;
    list->pageNum = 2;
    list->nameFilter = "Book shop"_str;
    const MatchForm form = BuildMatchForm(*list);
    EXPECT_EQ(std::string("/json/reply/ListMatchRequest"), form.path);
    EXPECT_EQ((Fields{{"sourceId", SourceIdText()},
                      {"appId", "Invalid"},
                      {"accessTokenString", "0"},
                      {"domain", "0"},
                      {"pageSize", "10"},
                      {"pageNum", "2"},
                      {"nameFilter", "Book shop"}}),
              form.fields);
}

TEST_F(MatchMakingScripts, TheCloudIdPreferenceBecomesTheAppId)
{
    const struct
    {
        const char* stored;
        Types::AppID appId;
    } kCases[] = {
        {"18446744073709551614", Types::AppID{18446744073709551614ull}},
        {"12x", Types::AppID::Invalid},
        {"-1", Types::AppID::Invalid},
        {"18446744073709551616", Types::AppID::Invalid},
    };
    for (const auto& c : kCases)
    {
        Utility::ResetForTests();
        MoxelEngine::PlayerPrefs::SetString(ostrac::String::Create(NetworkMatch::kMultiplayerNetworkingIdKey),
                                            ostrac::String::Create(c.stored));
        AddClient();
        EXPECT_EQ(c.appId, Utility::GetAppID()) << c.stored;
    }
}

TEST_F(MatchMakingScripts, EachRequestSendsItsFieldsInWireOrder)
{
    Utility::SetAppID(Types::AppID{99});
    Ref<CreateMatchRequest> create = CreateMatchRequest::Create();
    create->name = "Shop"_str;
    create->size = 4;
    create->advertise = true;
    create->password = "pw"_str;
    Ref<JoinMatchRequest> join = JoinMatchRequest::Create();
    join->networkId = Types::NetworkID{42};
    Ref<DropConnectionRequest> drop = DropConnectionRequest::Create();
    drop->networkId = Types::NetworkID{42};
    drop->nodeId = Types::NodeID::Invalid;
    const std::string source = SourceIdText();
    const struct
    {
        MatchForm form;
        const char* path;
        const char* label;
        Fields fields;
    } kCases[] = {
        {BuildMatchForm(*create), "/json/reply/CreateMatchRequest", "MatchMakingClient Create :",
         {{"sourceId", source}, {"appId", "99"}, {"accessTokenString", "0"}, {"domain", "0"}, {"name", "Shop"},
          {"size", "4"}, {"advertise", "True"}, {"password", "pw"}}},
        {BuildMatchForm(*join), "/json/reply/JoinMatchRequest", "MatchMakingClient Join :",
         {{"sourceId", source}, {"appId", "99"}, {"accessTokenString", "0"}, {"domain", "0"}, {"networkId", "42"},
          {"password", ""}}},
        {BuildMatchForm(*drop), "/json/reply/DropConnectionRequest", "MatchMakingClient DropConnection :",
         {{"sourceId", source}, {"appId", "99"}, {"accessTokenString", kZeroToken}, {"domain", "0"},
          {"networkId", "42"}, {"nodeId", "Invalid"}}},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(std::string(c.path), c.form.path);
        EXPECT_EQ(std::string(c.label), c.form.logLabel);
        EXPECT_EQ(c.fields, c.form.fields) << c.path;
    }
}

TEST_F(MatchMakingScripts, DestroyCarriesTheZeroTokenBeforeACreateAndTheStoredOneAfter)
{
    Ref<DestroyMatchRequest> destroy = DestroyMatchRequest::Create();
    destroy->networkId = Types::NetworkID{4660};
    EXPECT_EQ(kZeroToken, BuildMatchForm(*destroy).fields[2].second);

    const std::string reply = R"({"success":true,"extendedInfo":"","address":"a","port":1,"networkId":4660,)"
                              R"("accessTokenString":")" + std::string(kCountingToken) +
                              R"(","nodeId":1,"usingRelay":false})";
    ASSERT_NE(nullptr, ResponseForReply<CreateMatchResponse>(""_str.Get(), ostrac::String::Create(reply.c_str()).Get()).Get());
    EXPECT_EQ(std::make_pair(std::string("accessTokenString"), std::string(kCountingToken)),
              BuildMatchForm(*destroy).fields[2]);
    destroy->networkId = Types::NetworkID{4661};
    EXPECT_EQ(kZeroToken, BuildMatchForm(*destroy).fields[2].second);
}

TEST_F(MatchMakingScripts, OnlyHttpsBaseAddressesAreTaken)
{
    Ref<NetworkMatch> client = AddClient();
    EXPECT_EQ(nullptr, client->baseUri().Get());
    EXPECT_EQ(nullptr, client->ListMatches(0, 10, ""_str, nullptr).Get());
    EXPECT_TRUE(m_Log.Contains("no base address is set; the request was not sent"));

    const struct
    {
        const char* uri;
        bool loopbackAllowed;
        bool taken;
    } kCases[] = {
        {"https://mm.example.org", false, true},
        {"HTTPS://mm.example.org:8443/ignored/path?q=1", false, true},
        {"http://mm.example.org", true, false},
        {"http://127.0.0.1:8080", false, false},
        {"http://127.0.0.1:8080", true, true},
        {"http://localhost", true, true},
        {"https://user:secret@mm.example.org", false, false},
        {"ftp://mm.example.org", true, false},
        {"file:///etc/passwd", true, false},
        {"https://", false, false},
        {"https://mm.example.org/a b", false, false},
        {"mm.example.org", false, false},
    };
    for (const auto& c : kCases)
    {
        Ref<NetworkMatch> fresh = AddClient();
        NetworkMatch::AllowLoopbackHttpForTests(c.loopbackAllowed);
        m_Log.Clear();
        fresh->set_baseUri(ostrac::String::Create(c.uri));
        EXPECT_EQ(c.taken, fresh->baseUri().Get() != nullptr) << c.uri;
        EXPECT_EQ(!c.taken, m_Log.Contains("the base address must be an https address")) << c.uri;
    }
    EXPECT_EQ("https://mm.example.org:8443/json/reply/CreateMatchRequest",
              MatchRequestUri("HTTPS://mm.example.org:8443/ignored/path?q=1", "/json/reply/CreateMatchRequest"));
}
