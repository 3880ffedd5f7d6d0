// The game's social layer over the framework's social facade, with a
// stand-in network controller that accepts or refuses the login: the one
// SocialHelper kept across scenes, the player and friends read after a
// login, and the shop tutorial's steps reaching the shop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetScriptTest.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Framework/CloudRecords.h"
#include "Managed/Framework/Social.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Shop/ShopManager.h"
#include "Managed/Game/Social/SocialHelper.h"
#include "Managed/Game/Social/SocialManager.h"
#include "Platform/Host/StandardPaths.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"

namespace gamesocialscripts
{
// A network whose login answers at once, as the test sets it.
class StandInNetwork : public Tollfen::ISocialInterface
{
public:
    // Answers within the call itself. On acceptance the user's fields and friends are filled in
    // before the callback is invoked, because the callback's owner may read them straight away. On
    // refusal they are left as they were and isLoggedIn becomes false.
    void Login(Tollfen::SocialSuccessCallback* callback) override
    {
        isLoggedIn = s_Accepts;
        if (s_Accepts)
        {
            userId = ostrac::String::Create("reader-1");
            firstName = ostrac::String::Create("Ann");
            lastName = ostrac::String::Create("Reader");
            friendList = ostrac::List<Tollfen::UserInfo*>::Create();
            // The id doubles as the last name, so each friend has a distinct full name, such as
            // "Fay f2" for the second.
            for (const char* id : {"f1", "f2"})
            {
                ostrac::Ref<Tollfen::UserInfo> user = ostrac::New<Tollfen::UserInfo>();
                user->id = ostrac::String::Create(id);
                user->firstName = ostrac::String::Create("Fay");
                user->lastName = ostrac::String::Create(id);
                friendList->Add(user.Get());
            }
        }
        if (callback != nullptr)
            callback->Invoke(s_Accepts);
    }

    // Static, so a test can choose the answer without holding the component that the fixture
    // added. The value outlives a test, so one that sets it to false has to put it back.
    static bool s_Accepts;
};
bool StandInNetwork::s_Accepts = true;
}  // namespace gamesocialscripts

OSTRAC_GAME_CLASS(gamesocialscripts::StandInNetwork, Tollfen::ISocialInterface) {}

namespace
{
using bookstore::SocialHelper;
using bookstore::SocialManager;
using gamesocialscripts::StandInNetwork;
using ostrac::Ref;
using ostrac::String;

// Kept outside the fixture because Record is a plain function and has no object to store into. The
// fixture's constructor empties it for each test.
std::vector<bool> g_Results;
void Record(bool result) { g_Results.push_back(result); }

class GameSocialScriptTest : public AssetScriptTest
{
protected:
    GameSocialScriptTest()
    {
        g_Results.clear();
        Tollfen::Social::ResetForTests();
        ScriptFor(ostrac::ClassOf<StandInNetwork>());
        m_Services = Create("TollfenObject");
        Tollfen::Social::SetController(Tollfen::SocialNetwork::Facebook, m_Services->AddComponent<StandInNetwork>());
        Tollfen::Social::SelectNetwork(Tollfen::SocialNetwork::Facebook);
    }
    // The body runs before the members are destroyed, so the facade is reset while m_Services
    // still holds the object with the controller.
    ~GameSocialScriptTest() override { Tollfen::Social::ResetForTests(); }

    // Made anew for each test. The refused login expects no "FacebookConnected" key, although the
    // accepted one writes it.
    TemporaryPrefsStore m_Prefs;
    Ref<MoxelEngine::GameObject> m_Services;
};
}  // namespace

TEST_F(GameSocialScriptTest, TheFirstSocialHelperStaysAndALaterOneDisablesItself)
{
    Ref<SocialHelper> first = Create("SocialHelper")->AddComponent<SocialHelper>();
    ASSERT_TRUE(SocialHelper::topWorld && SocialHelper::topFriend && SocialHelper::invite && SocialHelper::gift);
    EXPECT_EQ(0, SocialHelper::topFriend->Count());
    // The address is kept to show later that the second helper did not replace the list with a new
    // one.
    const ostrac::List<bookstore::UserData*>* lists = SocialHelper::topWorld.Get();
    // The second helper is still created and returned. It gives way by switching itself off, and
    // the first stays enabled.
    Ref<SocialHelper> second = Create("SocialHelper")->AddComponent<SocialHelper>();
    EXPECT_TRUE(first->enabled());
    EXPECT_FALSE(second->enabled());
    EXPECT_EQ(lists, SocialHelper::topWorld.Get()) << "the lists of the first stay";
}

TEST_F(GameSocialScriptTest, AnAcceptedConnectReadsThePlayerAndFriendsAndRemembersTheLogin)
{
    // A static that the fixture does not reset. Clearing it first proves that Connect fills it,
    // and clearing it at the end keeps the id from reaching later tests.
    bookstore::DataManager::fbId = nullptr;
    StandInNetwork::s_Accepts = true;
    // Record is passed for both outcomes, so a single entry in g_Results shows that just one
    // callback ran, and ran once.
    SocialManager::Connect(Tollfen::SocialSuccessCallback::Create(&Record).Get(),
                           Tollfen::SocialSuccessCallback::Create(&Record).Get());
    EXPECT_EQ(std::vector<bool>{true}, g_Results);
    EXPECT_EQ("reader-1", ostrac::Utf8(SocialManager::meId));
    EXPECT_EQ("reader-1", ostrac::Utf8(bookstore::DataManager::fbId));
    EXPECT_EQ("Ann Reader", ostrac::Utf8(SocialManager::meName));
    ASSERT_EQ(2, SocialManager::friendIds->Count());
    // Ids and names are parallel lists, so index 1 is the same friend in both. The names are first
    // and last name joined by a space.
    EXPECT_EQ("f2", ostrac::Utf8((*SocialManager::friendIds)[1]));
    EXPECT_EQ("Fay f2", ostrac::Utf8((*SocialManager::friendNames)[1]));
    EXPECT_TRUE(SocialManager::meAndFriendReady);
    EXPECT_EQ(1, MoxelEngine::PlayerPrefs::GetInt(String::Create("FacebookConnected")));
    EXPECT_TRUE(SocialManager::IsLoggedIn());
    bookstore::DataManager::fbId = nullptr;
}

TEST_F(GameSocialScriptTest, ARefusedConnectCallsTheFailureWithFalse)
{
    StandInNetwork::s_Accepts = false;
    SocialManager::Connect(Tollfen::SocialSuccessCallback::Create(&Record).Get(),
                           Tollfen::SocialSuccessCallback::Create(&Record).Get());
    EXPECT_EQ(std::vector<bool>{false}, g_Results);
    // A refused login must leave no trace in the preferences, so the key has to be absent and not
    // merely 0.
    EXPECT_FALSE(MoxelEngine::PlayerPrefs::HasKey(String::Create("FacebookConnected")));
    StandInNetwork::s_Accepts = true;
}

TEST_F(GameSocialScriptTest, TheShopTutorialsStepsOpenTheSpecialTabAndOthersAreIgnored)
{
    ScriptFor(ostrac::ClassOf<bookstore::ShopManager>());
    Ref<bookstore::ShopManager> shop = Create("UI Root (2D)")->AddComponent<bookstore::ShopManager>();
    // One step is unknown and the other differs from a real one in case alone, so step names are
    // matched exactly. The tab stays at "cloth", where it started.
    for (const char* ignored : {"Dance", "selectspecial"})
        shop->Tutorial(String::Create(ignored));
    EXPECT_EQ("cloth", ostrac::Utf8(shop->SelectedTab()));
    shop->Tutorial(String::Create("SelectSpecial"));
    EXPECT_EQ("special", ostrac::Utf8(shop->SelectedTab()));
    EXPECT_EQ(0, shop->SelectedIndex());
}
