// The game's social layer over the framework and the backend's local store:
// logins with the network's three answers, the player and friends it reads,
// top lists and gifts refilled from the backend, and the wall posts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Facebook/FB.h"
#include "Managed/Framework/LocalServices.h"
#include "Managed/Game/Social/AchievementManager.h"
#include "Managed/Game/Social/SocialHelper.h"
#include "Managed/Game/Social/SocialManager.h"
#include "Managed/Parse/ParseClient.h"
#include "Platform/Backend/Bindings/ParseBindings.h"
#include "Tests/Managed/Game/Social/OnBuiltData/SocialScreenFixture.h"

namespace
{
using bookstore::SocialHelper;
using bookstore::SocialManager;
using ostrac::Ref;
using ostrac::String;
using socialtest::LoginAnswer;
using socialtest::ScriptedNetwork;

// Calls the social layer's static functions with a scripted login network, a feed recorder and the
// backend's store behind them, then checks the static lists, preferences and posts that result.
// The callbacks are plain functions that write to globals, which the fixture's constructor resets
// because they outlive a scenario. Login answers and posts are checked straight after the call,
// while backend requests are awaited by running frames until the callback counter reaches the
// expected total.
std::vector<bool> g_LayerLogins;
void RecordLayerLogin(bool succeeded) { g_LayerLogins.push_back(succeeded); }
// Counts over a whole scenario and not per request, so a later wait has to name the running total.
int g_LayerCallbacks = 0;
void CountLayerCallback() { ++g_LayerCallbacks; }

class SocialLayer : public socialtest::SocialWorld
{
protected:
    SocialLayer()
    {
        g_LayerLogins.clear();
        g_LayerCallbacks = 0;
        m_Feeds = ostrac::New<Facebook::FacebookFixture>();
        Facebook::FB::SetFixture(m_Feeds);
        setenv("PELLMORA_SHARE_ICON_URL", "https://icons.test/Pellmora/icon/", 1);
    }
    ~SocialLayer()
    {
        Facebook::FB::SetFixture(nullptr);
        unsetenv("PELLMORA_SHARE_ICON_URL");
    }

    // Looks for the key's presence and not its value, so a login that fails must leave the key
    // unwritten and not store a zero.
    static bool Connected() { return MoxelEngine::PlayerPrefs::HasKey(String::Create("FacebookConnected")); }

    Ref<Facebook::FacebookFixture> m_Feeds;
};

SOCIAL_STORES(SocialLayer);

SOCIAL_SCENARIO(SocialLayer, ALoginReportsTheNetworksAnswerAndRemembersOnlyASuccess)
{
    // The first row scripts a refusal although the player is logged in, so its reported success
    // cannot have come from the network; it also expects no framework login and no stored key. An
    // empty list of reports means that the callback never ran, which differs from a reported
    // false.
    const struct
    {
        const char* name;
        bool loggedIn;
        LoginAnswer answer;
        int frameworkLogins;
        std::vector<bool> reported;
        bool remembered;
    } cases[] = {
        {"already logged in", true, LoginAnswer::Refuse, 0, {true}, false},
        {"accepted", false, LoginAnswer::Accept, 1, {true}, true},
        {"refused", false, LoginAnswer::Refuse, 1, {false}, false},
        {"never answered", false, LoginAnswer::Never, 1, {}, false},
    };
    for (const auto& c : cases)
    {
        // Everything a row can leave behind is reset first. Without this, the key stored by the
        // accepted login would still be there when the refused one is checked.
        g_LayerLogins.clear();
        ScriptedNetwork::s_Logins = 0;
        MoxelEngine::PlayerPrefs::DeleteKey(String::Create("FacebookConnected"));
        SetLoggedIn(c.loggedIn);
        ScriptedNetwork::s_Answer = c.answer;
        SocialHelper::Login(bookstore::loginCallbackDel::Create(&RecordLayerLogin).Get());
        EXPECT_EQ(c.frameworkLogins, ScriptedNetwork::s_Logins) << c.name;
        EXPECT_EQ(c.reported, g_LayerLogins) << c.name;
        EXPECT_EQ(c.remembered, Connected()) << c.name;
    }
}

SOCIAL_SCENARIO(SocialLayer, ThePlayerAndFriendsAreReadAfresh)
{
    m_Player->lastName = String::Create("");
    // Cleared beforehand, so that the flag found true below was set by this call.
    bookstore::SocialManager::meAndFriendReady = false;
    SocialManager::GetMeAndFriends(Tollfen::SocialCallback::Create(&CountLayerCallback).Get());
    // First and last name are joined with a blank between them: "Ann", a blank and an empty text
    // give "Ann ".
    EXPECT_EQ("Ann ", ostrac::Utf8(SocialManager::meName)) << "an empty last name leaves the space";
    EXPECT_EQ(0, SocialManager::friendIds->Count());
    EXPECT_EQ(0, SocialManager::friendNames->Count());
    EXPECT_TRUE(SocialManager::meAndFriendReady) << "an empty friend list still makes the data ready";
    EXPECT_EQ(1, g_LayerCallbacks);

    Befriend("f1", "Fay", "Tolliver");
    // A null callback is allowed: the lists are still filled, and the counter stays at 1.
    SocialManager::GetMeAndFriends(nullptr);
    ASSERT_EQ(1, SocialManager::friendNames->Count());
    EXPECT_EQ("Fay Tolliver", ostrac::Utf8((*SocialManager::friendNames)[0]));
    EXPECT_EQ(1, g_LayerCallbacks) << "no callback was given";
}

SOCIAL_SCENARIO(SocialLayer, AnEmptyTopListEmptiesTheRowsAndStillCallsBack)
{
    // A row put straight into the public list shows whether an empty answer clears it; a refill
    // that merely added nothing would leave a count of 1.
    Ref<bookstore::UserData> stale = ostrac::New<bookstore::UserData>();
    SocialHelper::topWorld->Add(stale.Get());
    SocialHelper::GetTopWorld(bookstore::getMeAndFriendCallbackDel::Create(&CountLayerCallback).Get(), 50);
    ASSERT_TRUE(FramesUntil([] { return g_LayerCallbacks == 1; }));
    EXPECT_EQ(0, SocialHelper::topWorld->Count());
}

SOCIAL_SCENARIO(SocialLayer, WaitingGiftsBecomeRecordsWithTheirSenders)
{
    GiftFrom("f1", "Fay");
    GiftFrom("f2", "Gus");
    SocialHelper::GetGift(bookstore::getGiftCallbackDel::Create(&CountLayerCallback).Get());
    ASSERT_TRUE(FramesUntil([] { return g_LayerCallbacks == 1; }));
    ASSERT_EQ(2, SocialHelper::gift->Count());
    std::vector<std::string> senders;
    for (int32_t i = 0; i < SocialHelper::gift->Count(); ++i)
    {
        const Ref<bookstore::RequestData> gift = (*SocialHelper::gift)[i];
        EXPECT_FALSE(ostrac::Utf8(gift->id).empty());
        // Id and name are joined into one text so that their pairing is tested too: "f1 Gus" would
        // fail although both parts occur.
        senders.push_back(ostrac::Utf8(gift->sender) + " " + ostrac::Utf8(gift->firstname));
    }
    // Sorted because the scenario sets no rule for the order in which gifts arrive.
    std::sort(senders.begin(), senders.end());
    EXPECT_EQ((std::vector<std::string>{"f1 Fay", "f2 Gus"}), senders);
}

// With the local services on, the fixture's other players and gifts go into
// the local store this run made, once however often the fixtures are
// applied, and never into a store that was there nor into a server.
SOCIAL_SCENARIO(SocialLayer, TheLocalServicesSeedOnlyTheStoreTheRunMadeAndOnlyOnce)
{
    m_Player->userId = String::Create("local-player");
    setenv("PELLMORA_LOCAL_SERVICES", "1", 1);
    Tollfen::LocalServices::ApplyFixtures();
    Tollfen::LocalServices::ApplyFixtures();
    SocialHelper::GetTopWorld(bookstore::getMeAndFriendCallbackDel::Create(&CountLayerCallback).Get(), 50);
    SocialHelper::GetGift(bookstore::getGiftCallbackDel::Create(&CountLayerCallback).Get());
    // Both requests share the counter, so a total of 2 means that both have finished, whichever
    // came first.
    ASSERT_TRUE(FramesUntil([] { return g_LayerCallbacks == 2; }));
    if (socialtest::OnServer())
    {
        EXPECT_EQ(0u, m_Log.Count("fixture rows written")) << "a configured server gets none";
        EXPECT_EQ(0, SocialHelper::topWorld->Count());
        EXPECT_EQ(0, SocialHelper::gift->Count());
        // This branch returns early and has to remove the variable itself, or the local services
        // would stay on for later tests.
        unsetenv("PELLMORA_LOCAL_SERVICES");
        return;
    }
    // ApplyFixtures ran twice, yet the message may occur only once, so the second call wrote
    // nothing.
    EXPECT_EQ(1u, m_Log.Count("19 fixture rows written into the new"));
    ASSERT_EQ(8, SocialHelper::topWorld->Count());
    // The best score is expected at index 0, so this checks the order of the list as well as its
    // content.
    const Ref<bookstore::UserData> best = (*SocialHelper::topWorld)[0];
    EXPECT_EQ("June Baker 12800",
              ostrac::Utf8(best->firstName) + " " + ostrac::Utf8(best->lastName) + " " + ostrac::Utf8(best->score));
    std::vector<std::string> senders;
    for (int32_t i = 0; i < SocialHelper::gift->Count(); ++i)
        senders.push_back(ostrac::Utf8((*SocialHelper::gift)[i]->firstname));
    std::sort(senders.begin(), senders.end());
    EXPECT_EQ((std::vector<std::string>{"Anna", "Maximiliane", "Plato"}), senders);

    // The next run opens the store this one made.
    CloseParseClient();
    // Closing the client and initializing it again plays a second run within one process. The
    // local services are still switched on here, so ApplyFixtures has to hold back because the
    // store exists.
    Parse::ParseClient::Initialize(String::Create("local-placeholder"), String::Create("key"));
    Tollfen::LocalServices::ApplyFixtures();
    unsetenv("PELLMORA_LOCAL_SERVICES");
    SocialHelper::GetGift(bookstore::getGiftCallbackDel::Create(&CountLayerCallback).Get());
    // The third callback, as the counter still holds the two from before.
    ASSERT_TRUE(FramesUntil([] { return g_LayerCallbacks == 3; }));
    // Seeding again would have added the gifts a second time, making 6.
    EXPECT_EQ(3, SocialHelper::gift->Count());
    EXPECT_EQ(1u, m_Log.Count("fixture rows written"));
}

SOCIAL_SCENARIO(SocialLayer, TheStartOfPlayPostIsMadeOnceEver)
{
    // The first call posts and stores HavePlayedOnce as 1; the second must find it and post
    // nothing. As a preference, it holds beyond this run.
    SocialManager::PostStartGame();
    SocialManager::PostStartGame();
    ASSERT_EQ(1u, m_Feeds->feeds.size());
    const Facebook::FeedPost& post = m_Feeds->feeds[0];
    EXPECT_EQ("", post.toId);
    EXPECT_EQ("I have started playing Pellmora on iOS/Android. Why don't you come and join us!", post.linkDescription);
    EXPECT_EQ("https://icons.test/Pellmora/icon/icon-256.jpg", post.picture);
    EXPECT_EQ("Pellmora | Game on iOS/Android", post.linkName);
    EXPECT_EQ(1, MoxelEngine::PlayerPrefs::GetInt(String::Create("HavePlayedOnce")));
}

SOCIAL_SCENARIO(SocialLayer, AnAchievementsPostCarriesItsTextAndIcon)
{
    // The icon's name follows from the id's ending: ".connected" leads to icon-connected.jpg under
    // the icon address.
    EXPECT_TRUE(SocialManager::PostAchievement(bookstore::AchievementManager::ServiceId(".connected")));
    ASSERT_EQ(1u, m_Feeds->feeds.size());
    EXPECT_EQ("I have made connections with all players in Pellmora. Come and see could you achieve this as well!",
              m_Feeds->feeds[0].linkDescription);
    EXPECT_EQ("https://icons.test/Pellmora/icon/icon-connected.jpg", m_Feeds->feeds[0].picture);

    // The result is true here as well, so it doesn't tell whether a post was made; the unchanged
    // feed count and the log line do.
    EXPECT_TRUE(SocialManager::PostAchievement(String::Create("somewhere.else.firstday")));
    EXPECT_EQ(1u, m_Feeds->feeds.size()) << "an id outside the game's seven posts nothing";
    EXPECT_TRUE(m_Log.Contains("is none of the game's achievements"));
}
}  // namespace
