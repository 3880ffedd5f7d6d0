// The social facade and its two controllers as the game uses them, over the
// social network SDK's fixture and the backend's local store: the login
// scope, logins with and without the top-list chain, a login refused while
// another runs, logins after failed ones, posts built from the sharing
// record, the invitation's answers, graph answers that are no JSON, user
// ids escaped into graph paths, and the device-only identity with its
// default picture and the bounded retry of the player's own picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <thread>

#include "AssetScriptTest.h"
#include "FrameworkStoreSupport.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Facebook/FB.h"
#include "Managed/Framework/Analytic.h"
#include "Managed/Framework/Cloud.h"
#include "Managed/Framework/ConfigRecords.h"
#include "Managed/Framework/FacebookSocial.h"
#include "Managed/Framework/Local.h"
#include "Managed/Framework/PrivateSocial.h"
#include "Managed/Framework/Social.h"
#include "Managed/Parse/ParseClient.h"
#include "Platform/Backend/Bindings/ParseBindings.h"
#include "Platform/Host/PluginMessageQueue.h"
#include "Platform/Host/StandardPaths.h"
#include "Platform/URLLoading/WWWConnection.h"
#include "Runtime/Images/ImageEncodingPNG.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Player/PluginMessageDelivery.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"
#include "Tests/Support/DownloadTestSupport.h"
#include "Tests/Support/LoopbackHTTPServer.h"
#include "Tests/Support/ScriptStrings.h"

namespace
{
using Facebook::FacebookFixture;
using Facebook::FB;
using MoxelEngine::GameObject;
using ostrac::Ref;
using ostrac::String;
using Tollfen::FacebookSocial;
using Tollfen::PrivateSocial;
using Tollfen::Social;
using Tollfen::SocialNetwork;
using Page = LoopbackHTTPServer::Page;

// The escapes %7b, %2c and %7d are an opening brace, a comma and a closing brace. The fixture's
// answers are keyed by query text, so this must match the controller's request to the letter.
constexpr char kMyDataQuery[] = "/me?fields=first_name,last_name,email,friends%7bfirst_name%2clast_name%7d";
constexpr char kMyData[] = R"({"first_name":"Ann","last_name":"Reader","email":"ann@example.org",
    "friends":{"data":[{"id":"f1","first_name":"Fay","last_name":"Lee"}]}})";
// What follows the escaped user id in a picture query.
constexpr char kPictureQuery[] = "/picture?height=100&width=100&redirect=false";
// The scope without publishing; with it, ",publish_actions" is appended.
constexpr char kScope[] = "public_profile,user_friends,email";

Ref<String> S(const char* text) { return String::Create(text); }

// What the callbacks reported, reset by each test.
struct CallbackRecord
{
    // Tests wait on this count, and one that expects silence checks that it is still 0.
    int calls = 0;
    std::vector<bool> results;
    // Rows of the top lists when the login's callback came.
    int worldsAtCallback = -1;
    // As with the world rows, -1 means that no callback has come, which an empty list's 0 could
    // not tell apart.
    int friendsAtCallback = -1;
} g_Reported;

// A plain function that writes to a global, as the tests pass its address to the callback's
// Create. It counts the top lists at the moment of the call, so a test can tell whether they were
// filled before the callback or after it.
void OnResult(bool succeeded)
{
    ++g_Reported.calls;
    g_Reported.results.push_back(succeeded);
    g_Reported.worldsAtCallback = Social::TopWorlds()->Count();
    g_Reported.friendsAtCallback = Social::TopFriends()->Count();
}

// Sets the unused fields to empty strings rather than leaving them unset. An empty field is also
// what makes a post fall back to the "default" object.
Ref<Tollfen::SocialObject> Share(const char* id, const char* caption, const char* description, const char* link = "")
{
    Ref<Tollfen::SocialObject> share = ostrac::New<Tollfen::SocialObject>();
    share->Id = S(id);
    share->Caption = S(caption);
    share->Description = S(description);
    share->Link = S(link);
    share->Name = S("");
    share->Picture = S("");
    return share;
}

// Brings up the whole social stack for one test: preferences, backend client, SDK fixture, service
// object and the controller. Much of that state is static, so the constructor and the destructor
// both reset it, and the order of the steps in each matters.
class SocialScriptTest : public AssetScriptTest
{
protected:
    SocialScriptTest()
    {
        g_Reported = CallbackRecord{};
        Social::ResetForTests();
        FB::ResetForTests();
        // The process id keeps test processes running side by side out of each other's folder.
        documents = std::filesystem::path(testing::TempDir()) / ("social-documents-" + std::to_string(getpid()));
        SetDocumentsFolderPath(documents.c_str());
        // The other records are stored before WriteSocialConfig, because that call ends by loading
        // the framework's stores from the preferences.
        MoxelEngine::PlayerPrefs::SetString(S("CloudConfig"), ostrac::New<Tollfen::CloudConfig>()->GetXML());
        MoxelEngine::PlayerPrefs::SetString(S("AdConfig"), ostrac::New<Tollfen::AdConfig>()->GetXML());
        MoxelEngine::PlayerPrefs::SetString(S("PushConfig"), ostrac::New<Tollfen::PushConfig>()->GetXML());
        WriteSocialConfig(false, true);
        Parse::ParseClient::Initialize(S("local-placeholder"), S("key"));
        fixture = ostrac::New<FacebookFixture>();
        fixture->userId = "me";
        // Every test starts with a player's data that reads well; tests of failures replace this
        // answer.
        fixture->graph[kMyDataQuery] = {"", kMyData};
        FB::SetFixture(fixture);
        // The service object has to exist before Social::Init, since the controller is then looked
        // up on it and is not added by the fixture itself.
        services = GameObject::Create(S("TollfenObject"));
        services->AddComponent<Tollfen::ParseCloud>();
        Social::Init();
        facebook = services->GetComponent<FacebookSocial>();
        // A non-fatal check, because Google Test's fatal assertions return from the function and
        // so cannot be used in a constructor.
        EXPECT_TRUE(FramesUntil([&] { return facebook->IsInit(); }));
    }
    ~SocialScriptTest() override
    {
        // The components go first, while the SDK, the stores and the backend client they use are
        // still in place.
        MoxelEngine::Object::DestroyImmediate(services);
        // Looked up by name, as the fixture did not create this object and it may not exist.
        if (Ref<GameObject> sdk = GameObject::Find(S(FB::kGameObjectName)))
            MoxelEngine::Object::DestroyImmediate(sdk);
        Social::ResetForTests();
        FB::ResetForTests();
        PrivateSocial::SetWebServer(nullptr);
        Tollfen::Cloud::ResetForTests();
        Tollfen::Local::ResetForTests();
        // Drops undelivered messages, which would otherwise reach the next test's objects.
        GetPluginMessageQueue().Clear();
        // The client is closed and the folder setting cleared before the folder itself is deleted.
        CloseParseClient();
        SetDocumentsFolderPath(nullptr);
        std::filesystem::remove_all(documents);
    }

    // The sharing record in the preferences, read again by the store.
    void WriteSocialConfig(bool publish, bool withDefault)
    {
        Ref<Tollfen::SocialConfig> social = ostrac::New<Tollfen::SocialConfig>();
        social->PublishPermission = publish;
        social->GiftDelay = 3600;
        social->InviteMessage = S("Come and browse with me!");
        // Leaving this object out is how a test sees what happens to empty fields with nothing to
        // fall back on.
        if (withDefault)
            social->Objects->Add(Share("default", "A quiet bookstore", "Browse with me", "http://shop").Get());
        // Both texts and the link are empty, so a recommendation shows the fallback for each of
        // them.
        social->Objects->Add(Share("recommend", "", "").Get());
        // The marker appears twice, so replacing just its first occurrence would be noticed.
        social->Objects->Add(Share("score", "High score", "[score] books sold, [score] in a day").Get());
        MoxelEngine::PlayerPrefs::SetString(S("SocialConfig"), social->GetXML());
        LoadFrameworkStores();
        // Makes the controller drop the record it holds, so its next use reads the new one. On the
        // constructor's call the controller has not been looked up yet, hence the test for null.
        if (facebook)
            facebook->socialConfig = nullptr;
    }

    // Frames (with the connections pumped) until done; false past the bound.
    bool FramesUntil(const std::function<bool()>& done)
    {
        // Plugin messages are delivered before the frame runs, so scripts can act on an answer in
        // the same round.
        return PumpConnectionsUntil(done, [&] {
            DispatchPluginMessages();
            RunFrame();
        });
    }
    // A few more frames, for what must not happen.
    void Frames(int count)
    {
        // Does the same work as FramesUntil but a fixed number of times and without a condition,
        // so it shows only that nothing happened within that many frames.
        for (int i = 0; i < count; ++i)
        {
            WWWConnectionsPerform();
            DispatchPluginMessages();
            RunFrame();
        }
    }

    TemporaryPrefsStore prefs;
    std::filesystem::path documents;
    Ref<GameObject> services;
    Ref<FacebookFixture> fixture;
    Ref<FacebookSocial> facebook;
};

// With the social SDK started, game events go to its app events: value 0,
// the dimensions as parameters in order, no parameters for no dimensions.
TEST_F(SocialScriptTest, GameEventsReachTheStartedSdksAppEventsWithValueZero)
{
    // Events reach the SDK only once it has started, so a failed start is reported here and not as
    // missing events.
    ASSERT_TRUE(FB::IsInitialized());
    Ref<Tollfen::Analytic::Dimensions> dimensions = Tollfen::Analytic::Dimensions::Create();
    dimensions->set_Item(S("shelf"), S("poetry"));
    dimensions->set_Item(S("price"), S("12.5"));
    Tollfen::Analytic::LogEvent(S("BookSold"), dimensions);
    Tollfen::Analytic::LogEvent(S("ShopOpened"), nullptr);
    // A reference to the fixture's own list, so the count at the end of the test also covers
    // events logged later.
    const std::vector<Facebook::LoggedAppEvent>& events = fixture->appEvents;
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ("BookSold", events[0].name);
    EXPECT_EQ(0.0f, events[0].valueToSum);
    EXPECT_TRUE(events[0].hasParameters);
    // Compared as a sequence of pairs, so the order in which the dimensions were set counts too.
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"shelf", "poetry"}, {"price", "12.5"}}),
              events[0].parameters);
    EXPECT_EQ("ShopOpened", events[1].name);
    EXPECT_FALSE(events[1].hasParameters);
    Tollfen::Analytic::SelectProvider(Tollfen::Analytic::Provider::Parse);
    Tollfen::Analytic::LogEvent(S("BookSold"), nullptr);
    // The provider is static, so it is put back before the test ends.
    Tollfen::Analytic::SelectProvider(Tollfen::Analytic::Provider::Facebook);
    EXPECT_EQ(2u, events.size()) << "the backend's provider does not reach the social SDK";
}

TEST_F(SocialScriptTest, TheScopeAsksForPublishingOnlyWhenTheSharingRecordDoes)
{
    const struct
    {
        bool publish;
        const char* scope;
    } cases[] = {{false, kScope}, {true, "public_profile,user_friends,email,publish_actions"}};
    for (const auto& c : cases)
    {
        // Also clears the controller's held record; without that, GetScope could answer from the
        // previous case.
        WriteSocialConfig(c.publish, true);
        EXPECT_EQ(c.scope, Utf8Text(facebook->GetScope())) << c.publish;
    }
    // The last case left publishing switched on, so the scope the SDK is given must be the longer
    // one.
    Social::Login(Tollfen::SocialSuccessCallback::Create(&OnResult).Get());
    ASSERT_TRUE(FramesUntil([] { return g_Reported.calls == 1; }));
    ASSERT_EQ(1u, fixture->scopes.size());
    EXPECT_EQ("public_profile,user_friends,email,publish_actions", fixture->scopes[0]);
}

TEST_F(SocialScriptTest, ALoginWithoutLimitsCallsBackOnceAfterThePlayersDataWasReadAndSubmitted)
{
    Social::Login(Tollfen::SocialSuccessCallback::Create(&OnResult).Get());
    // Loading is set by Login itself, before any frame has run.
    EXPECT_TRUE(Social::isLoading());
    ASSERT_TRUE(FramesUntil([] { return g_Reported.calls == 1; }));
    EXPECT_EQ(std::vector<bool>{true}, g_Reported.results);
    EXPECT_EQ("Ann", Utf8Text(Social::FirstName()));
    EXPECT_EQ("Reader", Utf8Text(Social::LastName()));
    EXPECT_EQ("ann@example.org", Utf8Text(Social::Email()));
    ASSERT_EQ(1, Social::FriendList()->Count());
    EXPECT_EQ("f1", Utf8Text((*Social::FriendList())[0]->id));
    EXPECT_EQ("me", Utf8Text(Social::UserID()));
    EXPECT_FALSE(Social::isLoading());
    // The submission's log line is waited for separately from the callback.
    EXPECT_TRUE(FramesUntil([&] { return m_Log.Contains("SUBMITUSER Finished!"); }));
    // A few frames more, in which a second callback would show up.
    Frames(5);
    EXPECT_EQ(1, g_Reported.calls);
}

TEST_F(SocialScriptTest, ALoginWithCompleteDataCallsBackAfterBothTopListsAndResetsTheLimits)
{
    // Twelve players in the world, one of them the player's friend.
    for (int i = 0; i < 12; ++i)
    {
        // Player 0 takes the id of the friend in kMyData, so the friend list has a row to find.
        // The other eleven are player1 to player11, and the scores run from 100 to 111.
        const std::string id = i == 0 ? "f1" : "player" + std::to_string(i);
        // The log line is the same for every submission, so the count from before tells when this
        // one has finished.
        const size_t before = m_Log.Count("SUBMITSCORE Finished!");
        Tollfen::Cloud::SubmitScore(S(id.c_str()), SocialNetwork::Facebook, S("P"), S("Q"), 100 + i);
        ASSERT_TRUE(FramesUntil([&] { return m_Log.Count("SUBMITSCORE Finished!") > before; }));
    }
    Social::LoginWithCompleteData(10, 20, Tollfen::SocialSuccessCallback::Create(&OnResult).Get());
    ASSERT_TRUE(FramesUntil([] { return g_Reported.calls == 1; }));
    EXPECT_EQ(std::vector<bool>{true}, g_Reported.results);
    // Twelve scores are stored and the limit is 10, so the list must be cut to exactly 10.
    EXPECT_EQ(10, g_Reported.worldsAtCallback) << "the world list, at most 10 rows, came first";
    EXPECT_GE(g_Reported.friendsAtCallback, 1) << "then the friend list";
    // With -1 the limits are unset again; left in place, they would make the next plain login
    // fetch the lists too.
    EXPECT_EQ(-1, facebook->LimitTopWorld());
    EXPECT_EQ(-1, facebook->LimitTopFriend());
    EXPECT_FALSE(Social::isLoading()) << "the chain's end ends the login";

    // So a later login runs.
    Social::Login(Tollfen::SocialSuccessCallback::Create(&OnResult).Get());
    // The record is not reset between the two logins, so the second callback brings the count to
    // 2.
    ASSERT_TRUE(FramesUntil([] { return g_Reported.calls == 2; }));
    EXPECT_EQ((std::vector<bool>{true, true}), g_Reported.results);
}

TEST_F(SocialScriptTest, ALoginWhileAnotherLoadsIsWarnedAndNeverCallsBack)
{
    // The running login has no callback, so any call counted below could only come from the
    // refused one.
    Social::Login(nullptr);
    Social::Login(Tollfen::SocialSuccessCallback::Create(&OnResult).Get());
    EXPECT_EQ(1u, m_Log.Count("Is Loading!"));
    ASSERT_TRUE(FramesUntil([] { return !Social::isLoading(); }));
    Frames(5);
    EXPECT_EQ(0, g_Reported.calls);
}

TEST_F(SocialScriptTest, ALaterLoginRunsAfterOneWhoseDataRequestFailed)
{
    const struct
    {
        const char* name;
        // The three ways the data can be useless: the request fails, the text breaks off in the
        // middle of the JSON, or the JSON is valid but is not an object.
        Facebook::FixtureAnswer answer;
    } failures[] = {
        {"an error", {"Graph is down", ""}}, {"no JSON", {"", "{\"first_name\": "}}, {"a JSON array", {"", "[1, 2]"}}};
    for (const auto& failure : failures)
    {
        g_Reported = CallbackRecord{};
        fixture->graph[kMyDataQuery] = failure.answer;
        Social::Login(Tollfen::SocialSuccessCallback::Create(&OnResult).Get());
        ASSERT_TRUE(FramesUntil([] { return g_Reported.calls == 1; })) << failure.name;
        EXPECT_EQ(std::vector<bool>{false}, g_Reported.results) << failure.name;
        // A failure has to end the loading state too, or the next login would be turned away with
        // "Is Loading!".
        EXPECT_FALSE(Social::isLoading()) << failure.name;
        EXPECT_TRUE(m_Log.Contains("=========== On SetMyFacebookData ===========")) << failure.name;

        // With the good answer back, the same controller must succeed, giving false and then true
        // in one record.
        fixture->graph[kMyDataQuery] = {"", kMyData};
        Social::Login(Tollfen::SocialSuccessCallback::Create(&OnResult).Get());
        ASSERT_TRUE(FramesUntil([] { return g_Reported.calls == 2; })) << failure.name;
        EXPECT_EQ((std::vector<bool>{false, true}), g_Reported.results) << failure.name;
    }
}

TEST_F(SocialScriptTest, ARefusedLoginLogsItsErrorAndCallsBackWithFalse)
{
    fixture->login = {"User cancelled login", ""};
    Social::Login(Tollfen::SocialSuccessCallback::Create(&OnResult).Get());
    ASSERT_TRUE(FramesUntil([] { return g_Reported.calls == 1; }));
    EXPECT_EQ(std::vector<bool>{false}, g_Reported.results);
    EXPECT_TRUE(m_Log.Contains("User cancelled login"));
    EXPECT_FALSE(Social::isLoading());
    // The refusal ends the login before the request for the player's data.
    EXPECT_TRUE(fixture->graphQueries.empty()) << "no data is asked for";
}

TEST_F(SocialScriptTest, PostsTakeTheirFieldsFromTheShareObjectAndEmptyOnesFromDefault)
{
    facebook->PostScore(1234, Tollfen::SocialSuccessCallback::Create(&OnResult).Get());
    facebook->PostRecommend(Tollfen::SocialSuccessCallback::Create(&OnResult).Get());
    // The feeds are recorded during the calls themselves, while the callbacks arrive in later
    // frames; that is why this is checked without waiting.
    ASSERT_EQ(2u, fixture->feeds.size());
    // Both markers are replaced by the same number.
    EXPECT_EQ("1234 books sold, 1234 in a day", fixture->feeds[0].linkDescription);
    EXPECT_EQ("High score", fixture->feeds[0].linkCaption);
    EXPECT_EQ("http://shop", fixture->feeds[0].link) << "an empty link from default";
    EXPECT_EQ("A quiet bookstore", fixture->feeds[1].linkCaption) << "an empty caption from default";
    EXPECT_EQ("Browse with me", fixture->feeds[1].linkDescription);
    EXPECT_TRUE(m_Log.Contains("description = 1234 books sold, 1234 in a day"));

    facebook->PostAchivement(S("no-such-share"), Tollfen::SocialSuccessCallback::Create(&OnResult).Get());
    EXPECT_EQ(2u, fixture->feeds.size()) << "an id without a share object posts nothing";
    // The two good posts are waited for first, and three more frames then give the third a chance
    // to answer.
    ASSERT_TRUE(FramesUntil([] { return g_Reported.calls == 2; }));
    Frames(3);
    EXPECT_EQ((std::vector<bool>{true, true}), g_Reported.results) << "the post without a share object never answers";
}

TEST_F(SocialScriptTest, WithoutADefaultShareObjectMissingFieldsAreEmpty)
{
    // Writes the record again without the "default" object. The post must still go out, with empty
    // strings in the missing fields.
    WriteSocialConfig(false, false);
    facebook->PostRecommend(Tollfen::SocialSuccessCallback::Create(&OnResult).Get());
    ASSERT_EQ(1u, fixture->feeds.size());
    EXPECT_EQ("", fixture->feeds[0].linkCaption);
    EXPECT_EQ("", fixture->feeds[0].link);
    ASSERT_TRUE(FramesUntil([] { return g_Reported.calls == 1; }));
}

TEST_F(SocialScriptTest, APostAnswerThatFailedOrWasCancelledReportsFalse)
{
    const struct
    {
        Facebook::FixtureAnswer answer;
        bool succeeded;
    } cases[] = {{{"", "{\"id\":\"post1\"}"}, true}, {{"", "{\"cancelled\":true}"}, false}, {{"Denied", ""}, false}};
    for (const auto& c : cases)
    {
        g_Reported = CallbackRecord{};
        fixture->feed = c.answer;
        facebook->PostScore(5, Tollfen::SocialSuccessCallback::Create(&OnResult).Get());
        ASSERT_TRUE(FramesUntil([] { return g_Reported.calls == 1; }));
        EXPECT_EQ(std::vector<bool>{c.succeeded}, g_Reported.results) << c.answer.text << c.answer.error;
    }
    EXPECT_TRUE(m_Log.Contains("PostScoreCallBack Err = Denied"));
}

TEST_F(SocialScriptTest, TheInvitationsAnswerDecidesByItsKeys)
{
    // The number of calls is part of each case: an answer with none of the known keys leads to no
    // callback at all, while text that is not JSON reports false.
    const struct
    {
        const char* answer;
        int calls;
        bool succeeded;
    } cases[] = {{"{\"cancelled\":true}", 1, false},
                 {"{\"error_message\":\"denied\"}", 1, false},
                 {"{\"request\":\"req-7\",\"to\":[\"f1\"]}", 1, true},
                 {"{\"to\":[\"f1\"]}", 0, false},
                 {"not json", 1, false}};
    for (const auto& c : cases)
    {
        g_Reported = CallbackRecord{};
        fixture->appRequest = {"", c.answer};
        facebook->Invite(Tollfen::SocialSuccessCallback::Create(&OnResult).Get());
        // A fixed number of frames, since waiting for a call would run to its limit in the case
        // that expects none.
        Frames(3);
        EXPECT_EQ(c.calls, g_Reported.calls) << c.answer;
        // With no call expected there is no result to compare, so that case's succeeded value is
        // never read.
        if (c.calls == 1)
        {
            EXPECT_EQ(std::vector<bool>{c.succeeded}, g_Reported.results) << c.answer;
        }
        // The callback stays with the controller when the answer decided nothing and is released
        // once it has been called. The next Invite replaces the one that was kept.
        EXPECT_EQ(c.calls == 0, static_cast<bool>(facebook->inviteCallback)) << "kept only without a known key";
    }
    EXPECT_TRUE(m_Log.Contains("req-7"));
    EXPECT_EQ("Come and browse with me!", fixture->appRequestMessages.back());
}

TEST_F(SocialScriptTest, AUserIdReachesItsPictureQueryEscaped)
{
    facebook->LoadProfilePicture(S("a/b?c&d"), nullptr);
    ASSERT_FALSE(fixture->graphQueries.empty());
    // The slash, question mark and ampersand become %2f, %3f and %26. Left as they are, they would
    // split the id into path parts and query parameters.
    EXPECT_EQ(std::string("a%2fb%3fc%26d") + kPictureQuery, fixture->graphQueries.back());
}

TEST_F(SocialScriptTest, APictureAnswerWithoutAnAddressIsAnErrorAndNoDownload)
{
    // In turn: no data, data without an address, an address that is a number, and text that is not
    // JSON. All of them give null, so the caller has no address to download from.
    const char* const answers[] = {"{}", "{\"data\":{}}", "{\"data\":{\"url\":5}}", "<html>"};
    for (const char* answer : answers)
    {
        EXPECT_EQ(nullptr, FacebookSocial::GetPictureUrl(S(answer)).Get()) << answer;
    }
    EXPECT_EQ("http://p/1.png", Utf8Text(FacebookSocial::GetPictureUrl(S("{\"data\":{\"url\":\"http://p/1.png\"}}"))));
}

TEST_F(SocialScriptTest, SelectingTheCurrentNetworkDoesNothing)
{
    Social::Login(Tollfen::SocialSuccessCallback::Create(&OnResult).Get());
    ASSERT_TRUE(FramesUntil([] { return g_Reported.calls == 1; }));
    // Choosing the network already in use must not log the player out, as a real change does
    // below.
    Social::SelectNetwork(SocialNetwork::Facebook);
    EXPECT_TRUE(Social::IsLoggedIn());
    EXPECT_EQ(SocialNetwork::Facebook, Social::Network());

    Social::SelectNetwork(SocialNetwork::Private);
    EXPECT_EQ(SocialNetwork::Private, Social::Network());
    EXPECT_FALSE(Social::IsLoggedIn()) << "the device identity logs in on its own";
    // The player was logged in here before the switch away, but coming back does not restore that
    // login.
    Social::SelectNetwork(SocialNetwork::Facebook);
    EXPECT_FALSE(FB::IsLoggedIn()) << "selecting another network logs the newly current one out";
}

// Runs the same setup as the base class, which brings up the Facebook controller first, and then
// switches to the device identity. Pictures come from a local server, whose address the base
// destructor clears again.
class PrivateSocialTest : public SocialScriptTest
{
protected:
    PrivateSocialTest()
    {
        // Set before the network is selected, so the controller cannot ask for a picture at
        // another host.
        PrivateSocial::SetWebServer(S(server.URL("").c_str()));
        Social::SelectNetwork(SocialNetwork::Private);
        // Looked up after SelectNetwork, on the same service object as the Facebook controller.
        device = services->GetComponent<PrivateSocial>();
    }

    ScopedTestURLSettings settings;
    LoopbackHTTPServer server;
    Ref<PrivateSocial> device;
};

TEST_F(PrivateSocialTest, TheDeviceIdentitySurvivesARestartInItsStandardForm)
{
    Social::Login(Tollfen::SocialSuccessCallback::Create(&OnResult).Get());
    // No frame has run, so this login calls back from within Login itself.
    EXPECT_EQ(std::vector<bool>{true}, g_Reported.results);
    const std::string id = Utf8Text(Social::UserID());
    // The form of a random (version 4) UUID in lower case: the third group starts with 4 and the
    // fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_TRUE(m_Log.Contains("Login: " + id));
    EXPECT_EQ(id, Utf8Text(MoxelEngine::PlayerPrefs::GetString(S("GUID"))));

    // A fresh controller, as after a restart, reads it back.
    Ref<PrivateSocial> restarted = services->AddComponent<PrivateSocial>();
    EXPECT_EQ(id, Utf8Text(restarted->UserId()));
    // Sits on an object of its own because the service object already has controllers. Its id is
    // first asked for after the preference has been deleted, so it has to make a new one.
    Ref<PrivateSocial> other = GameObject::Create(S("Other"))->AddComponent<PrivateSocial>();
    MoxelEngine::PlayerPrefs::DeleteKey(S("GUID"));
    EXPECT_NE(id, Utf8Text(other->UserId())) << "a new id once the preference is gone";
    // The fixture destroys the service object but does not know of this one.
    MoxelEngine::Object::DestroyImmediate(other->gameObject());
}

TEST_F(PrivateSocialTest, EveryPictureIsTheDefaultPicture)
{
    // The size and the contents do not matter; the image just has to be one that can be encoded
    // and decoded.
    Image image(3, 2, kTexFormatRGBA32);
    DynamicArray<uint8_t> png(kMemTempAllocId);
    ASSERT_TRUE(EncodeImageToPNG(image, png));
    server.SetPage("/tollfen/images/no-pic.png", Page(200, "image/png", std::string(png.begin(), png.end())));
    Social::Login(nullptr);
    ASSERT_TRUE(FramesUntil([] { return static_cast<bool>(Social::Picture()); }));
    Ref<Tollfen::UserInfo> someone = ostrac::New<Tollfen::UserInfo>();
    // The id belongs to another user, yet the request must go to the same default picture.
    Social::LoadProfilePicture(
        S("someone-else"), Tollfen::SocialPictureCallback::Create(someone.Get(), &Tollfen::UserInfo::SetPicture).Get());
    ASSERT_TRUE(FramesUntil([&] { return static_cast<bool>(someone->picture); }));
    for (const Ref<MoxelEngine::Texture>& texture : {Social::Picture(), someone->picture})
        Keep(NativeOf<::Object>(texture.Get())->GetInstanceID());
    for (const LoopbackHTTPServer::Request& request : server.ReceivedRequests())
        EXPECT_EQ("/tollfen/images/no-pic.png", request.path);
    // One request for each of the two pictures: the second load is not served from the first.
    EXPECT_EQ(2, server.RequestCount());
}

TEST_F(PrivateSocialTest, AFailingPictureHostIsAskedAtMostThreeMoreTimes)
{
    server.SetPage("/tollfen/images/no-pic.png", Page(404, "text/plain", "gone"));
    const char kGaveUp[] = "The player's picture could not be downloaded after 4 tries; the player has no picture";
    Social::Login(nullptr);
    ASSERT_TRUE(FramesUntil([&] { return m_Log.Contains(kGaveUp); }));
    // Noted when the controller gives up, and compared with the count after the wait to show that
    // the requests have really stopped.
    const int asked = server.RequestCount();
    // The wait is measured in real time and not in frames, so a retry delayed by a timer would
    // also be caught.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < settle)
        Frames(1);
    // One first request and three retries make 4, which matches the number in the log message.
    EXPECT_EQ(4, asked);
    EXPECT_EQ(4, server.RequestCount()) << "nothing more is asked";
    EXPECT_EQ(1u, m_Log.Count(kGaveUp));
    EXPECT_FALSE(Social::Picture());
}
}  // namespace
