// The backend facade's requests as the game makes them: each a coroutine of
// the backend component on "TollfenObject", run frame by frame against the
// backend's local store, with the player's identity from a social
// controller. Scores kept only when greater, top lists with the player's own
// row, the gift delay, gifts listed, accepted and ignored, and the profile
// store saved to the cloud and loaded back (a record the cloud copy lacks
// keeping its local copy).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "BindingTestFixture.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Framework/Cloud.h"
#include "Managed/Framework/ConfigRecords.h"
#include "Managed/Framework/FrameworkAssembly.h"
#include "Managed/Framework/Local.h"
#include "Managed/Framework/Push.h"
#include "Managed/Framework/Social.h"
#include "Managed/Game/Social/SocialHelper.h"
#include "Managed/Parse/ParseClient.h"
#include "Managed/Parse/ParseObject.h"
#include "Managed/PushService/PushService.h"
#include "Platform/Backend/Bindings/ParseBindings.h"
#include "Platform/Host/StandardPaths.h"
#include "Runtime/Player/PluginMessageDelivery.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"
#include "Tests/Support/ScriptStrings.h"

namespace Tollfen
{
// A profile record of the game's, for the cloud copy of the profile store.
class CloudTestProgress : public MarlProfile
{
public:
    // The tests change these values to 7 and 9, so a record that was never loaded can be told from
    // one that was.
    int32_t level = 1;
    ostrac::Ref<ostrac::String> title = ostrac::String::Create("Apprentice");
};
// A second one, which a cloud copy made by an older build lacks.
class CloudTestShelves : public MarlProfile
{
public:
    int32_t shelves = 2;
};
}  // namespace Tollfen

// The short class name matters beyond this declaration: the fixture stores the record in the
// preferences under it, and the cloud's "Save" object uses it as the key of the record's text.
// Renaming the class means changing those strings too.
TOLLFEN_CLASS(Tollfen::CloudTestProgress, Tollfen::MarlProfile) { OSTRAC_FIELDS(level, title); }
TOLLFEN_CLASS(Tollfen::CloudTestShelves, Tollfen::MarlProfile) { OSTRAC_FIELDS(shelves); }

namespace
{
using MoxelEngine::GameObject;
using ostrac::Ref;
using ostrac::String;
using Parse::ParseObject;
using Tollfen::Cloud;
using Tollfen::Social;
using Tollfen::SocialNetwork;

// An upper bound on each wait, measured on the steady clock so that a change of the system time
// cannot shorten or stretch it. A passing test ends its waits much earlier, as soon as the
// condition holds.
constexpr auto kBound = std::chrono::seconds(10);

Ref<String> CloudText(const char* text) { return String::Create(text); }

// What the callbacks reported, reset by each test.
struct CallbackRecord
{
    // Counts callbacks of every kind since the last reset. A test may either reset the record and
    // wait for 1 again, or leave it and wait for 2, then 3.
    int calls = 0;
    bool success = false;
    // Starts at -1 so that a reported delay of 0, meaning the gift was accepted, differs from no
    // report at all.
    int32_t delay = -1;
    std::vector<std::string> ids;
    std::vector<int32_t> scores;
    size_t giftsAtCallback = 0;
} g_Reported;

void OnSuccess(bool success)
{
    ++g_Reported.calls;
    g_Reported.success = success;
    // Takes the number of gifts while the callback is running. The gift test uses it to show that
    // an accepted gift is still listed at that moment.
    g_Reported.giftsAtCallback = static_cast<size_t>(Social::Gifts()->Count());
}
void OnRequest(bool success, int32_t delay)
{
    ++g_Reported.calls;
    g_Reported.success = success;
    g_Reported.delay = delay;
}
// Appends the ids and scores in the order received. A test that asks for a second list has to
// reset g_Reported first, or the rows of both answers run together.
void OnData(ostrac::List<Tollfen::UserInfo*>* users)
{
    ++g_Reported.calls;
    for (int32_t i = 0; i < users->Count(); ++i)
    {
        g_Reported.ids.push_back(Utf8Text((*users)[i]->id));
        g_Reported.scores.push_back((*users)[i]->score);
    }
}
void OnDone() { ++g_Reported.calls; }

class CloudScriptTest : public BindingTest
{
protected:
    CloudScriptTest()
    {
        g_Reported = CallbackRecord{};
        // The process id keeps test programs that run at the same time from sharing a folder.
        // Tests within one process use the same name one after another, which works because the
        // destructor removes the folder.
        documents = std::filesystem::path(testing::TempDir()) / ("cloud-documents-" + std::to_string(getpid()));
        SetDocumentsFolderPath(documents.c_str());
        Ref<Tollfen::SocialConfig> social = ostrac::New<Tollfen::SocialConfig>();
        // The hour reaches the gift code only by way of the XML stored under "SocialConfig" below.
        // The gift delay test relies on it when it expects about 3600 seconds.
        social->GiftDelay = 3600;
        MoxelEngine::PlayerPrefs::SetString(CloudText("SocialConfig"), social->GetXML());
        MoxelEngine::PlayerPrefs::SetString(CloudText("CloudConfig"), ostrac::New<Tollfen::CloudConfig>()->GetXML());
        MoxelEngine::PlayerPrefs::SetString(CloudText("AdConfig"), ostrac::New<Tollfen::AdConfig>()->GetXML());
        MoxelEngine::PlayerPrefs::SetString(CloudText("PushConfig"), ostrac::New<Tollfen::PushConfig>()->GetXML());
        MoxelEngine::PlayerPrefs::SetString(CloudText("CloudTestProgress"),
                                            ostrac::New<Tollfen::CloudTestProgress>()->GetXML());
        MoxelEngine::PlayerPrefs::SetString(CloudText("CloudTestShelves"),
                                            ostrac::New<Tollfen::CloudTestShelves>()->GetXML());
        // Runs after the configuration and both test records have been stored, so that they are
        // there when the local store starts up.
        Tollfen::Local::Init();
        Parse::ParseClient::Initialize(CloudText("local-placeholder"), CloudText("key"));
        services = GameObject::Create(CloudText("TollfenObject"));
        services->AddComponent<Tollfen::ParseCloud>();
        // The interface class itself serves as the social controller. Its fields are filled in by
        // hand, so the player "me" counts as logged in without any network, and a test can change
        // the login or the friends directly.
        player = services->AddComponent<Tollfen::ISocialInterface>();
        player->userId = CloudText("me");
        player->firstName = CloudText("Ann");
        player->lastName = CloudText("Reader");
        player->isLoggedIn = true;
        Social::SetController(SocialNetwork::Facebook, player);
    }
    ~CloudScriptTest() override
    {
        // The object with the cloud component goes first, while the static state its coroutines
        // use still exists. The documents folder is removed last, after the client has been closed
        // and the path has been reset.
        MoxelEngine::Object::DestroyImmediate(services);
        Social::ResetForTests();
        Cloud::ResetForTests();
        Tollfen::Local::ResetForTests();
        CloseParseClient();
        SetDocumentsFolderPath(nullptr);
        std::filesystem::remove_all(documents);
    }

    // Frames until the callbacks have been called that often; false past the bound.
    bool FramesUntilCalled(int calls)
    {
        const auto end = std::chrono::steady_clock::now() + kBound;
        // Each pass runs one frame, which moves the coroutines on, and then sleeps for a
        // millisecond to leave time for work on other threads. If the count has already been
        // reached, no frame is run.
        while (g_Reported.calls < calls)
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames until the log holds the text once more than it did.
    bool FramesUntilLogged(const std::string& text, size_t before)
    {
        const auto end = std::chrono::steady_clock::now() + kBound;
        // The log keeps its earlier lines, so waiting for the text alone would end at once on a
        // repeated request. The caller takes the count before it makes the request and passes it
        // as the second argument.
        while (m_Log.Count(text) <= before)
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void Submit(const char* uid, int32_t score, const char* firstName)
    {
        const size_t before = m_Log.Count("SUBMITSCORE Finished!");
        Cloud::SubmitScore(CloudText(uid), SocialNetwork::Facebook, CloudText(firstName), CloudText("Reader"), score);
        // A failed ASSERT in a helper returns from the helper only; the test that called it is
        // marked as failed but goes on.
        ASSERT_TRUE(FramesUntilLogged("SUBMITSCORE Finished!", before));
    }

    // The store's objects of the class with the key, in the store's order.
    std::vector<Ref<ParseObject>> Stored(const char* className, const char* key, const char* value)
    {
        // The query is a task and not a coroutine, so waiting for it needs no frames. Requests
        // still under way on the backend component do not advance in the meantime, and the rows
        // are read as they stand.
        const auto task =
            ParseObject::GetQuery(CloudText(className)).WhereEqualTo(CloudText(key), CloudText(value)).FindAsync();
        const auto end = std::chrono::steady_clock::now() + kBound;
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return task.Result();
    }

    TemporaryPrefsStore prefs;
    std::filesystem::path documents;
    Ref<GameObject> services;
    Ref<Tollfen::ISocialInterface> player;
};

TEST_F(CloudScriptTest, AScoreIsReplacedOnlyByAGreaterOneWhileTheNamesChange)
{
    // Traced through the rows: 50 is stored, 20 is lower and leaves 50, an equal 50 changes
    // nothing, and 51 replaces it. The name is different each time and is always taken over, even
    // when the score is refused.
    const struct
    {
        int32_t submitted;
        int64_t kept;
        const char* name;
    } cases[] = {{50, 50, "Ann"}, {20, 50, "Anna"}, {50, 50, "Annie"}, {51, 51, "Ann B."}};
    for (const auto& c : cases)
    {
        Submit("me", c.submitted, c.name);
        const std::vector<Ref<ParseObject>> rows = Stored("Score", "uid", "me");
        ASSERT_EQ(1u, rows.size()) << "one object per player and network";
        EXPECT_EQ(c.kept, rows[0]->Get<int64_t>(CloudText("score"))) << c.submitted;
        EXPECT_EQ(c.name, Utf8Text(rows[0]->Get<Ref<String>>(CloudText("first_name"))));
    }
    // The score 20 was not kept, yet its line is in the log, so the keys are logged whether or not
    // the score wins.
    EXPECT_GE(m_Log.Count("score: 20"), 1u) << "a score submission logs its keys";
}

TEST_F(CloudScriptTest, TextThatIsNoNumberIsStoredAsZeroWithAWarningNamingTheKey)
{
    // The facade's SubmitUser is given the telephone as a number, so text that is no number has to
    // go to ParseSubmit directly. The hyphen in "555-0100" makes it no decimal number, and
    // "country" is there to show that the remaining fields are still stored.
    Tollfen::CloudFieldMap fields{{CloudText("uid"), CloudText("me")},
                                  {CloudText("network"), CloudText("Facebook")},
                                  {CloudText("tel"), CloudText("555-0100")},
                                  {CloudText("country"), CloudText("NO")}};
    services->GetComponent<Tollfen::ParseCloud>()->StartCoroutine(
        services->GetComponent<Tollfen::ParseCloud>()->ParseSubmit(CloudText("me"), CloudText("Facebook"), fields,
                                                                   Tollfen::CloudAction::SUBMITUSER));
    ASSERT_TRUE(FramesUntilLogged("SUBMITUSER Finished!", 0));
    EXPECT_EQ(1u, m_Log.Count("SUBMITUSER: the value \"555-0100\" of \"tel\" is not a decimal number; 0 is stored"));
    const std::vector<Ref<ParseObject>> rows = Stored("UserInfo", "uid", "me");
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(0, rows[0]->Get<int64_t>(CloudText("tel")));
    EXPECT_EQ("NO", Utf8Text(rows[0]->Get<Ref<String>>(CloudText("country")))) << "the keys after it are stored";
}

// The submission itself keeps a stored "score" that is not lower, whatever
// the class: the store's own greater-score rule holds for "Score" only.
TEST_F(CloudScriptTest, ASubmissionKeepsAStoredScoreThatIsNotLower)
{
    Tollfen::ParseCloud& cloud = *services->GetComponent<Tollfen::ParseCloud>();
    // Text, because the field map carries strings, while the stored value is read back as a 64-bit
    // number. Entry i of kept belongs to entry i of submitted: 20 after 50 leaves 50, and 70 then
    // replaces it.
    const char* const submitted[] = {"50", "20", "50", "70"};
    const int64_t kept[] = {50, 50, 50, 70};
    for (size_t i = 0; i < std::size(submitted); ++i)
    {
        // Taken anew in each round, since the earlier rounds have logged the same line.
        const size_t before = m_Log.Count("SUBMITUSER Finished!");
        Tollfen::CloudFieldMap fields{{CloudText("uid"), CloudText("me")},
                                      {CloudText("network"), CloudText("Facebook")},
                                      {CloudText("score"), CloudText(submitted[i])}};
        cloud.StartCoroutine(
            cloud.ParseSubmit(CloudText("me"), CloudText("Facebook"), fields, Tollfen::CloudAction::SUBMITUSER));
        ASSERT_TRUE(FramesUntilLogged("SUBMITUSER Finished!", before));
        const std::vector<Ref<ParseObject>> rows = Stored("UserInfo", "uid", "me");
        ASSERT_EQ(1u, rows.size());
        EXPECT_EQ(kept[i], rows[0]->Get<int64_t>(CloudText("score"))) << "submitted " << submitted[i];
    }
}

// The push service reports this device's id after a frame; a user
// submitted before that sends no "push_id", one submitted after sends it.
TEST_F(CloudScriptTest, ThePushServicesPlayerIdReachesALaterUserSubmission)
{
    const auto submitUser = [&] {
        const size_t before = m_Log.Count("SUBMITUSER Finished!");
        Cloud::SubmitUser(CloudText("me"), SocialNetwork::Facebook, CloudText("Ann"), CloudText("Reader"),
                          CloudText("Ann Reader"), CloudText("a@b.c"), CloudText("Main St"), 5550100, CloudText("NO"));
        return FramesUntilLogged("SUBMITUSER Finished!", before);
    };
    // Only asks for the id. The answer is a plugin message that waits until DispatchPluginMessages
    // delivers it further down, so the submission in between is made without an id.
    PushNotifications::PushService::GetIdsAvailable(&Tollfen::Push::IdsAvailable);
    ASSERT_TRUE(submitUser());
    std::vector<Ref<ParseObject>> rows = Stored("UserInfo", "uid", "me");
    ASSERT_EQ(1u, rows.size());
    // The first submission may leave the key out or send it empty; both count as no id.
    if (rows[0]->ContainsKey(CloudText("push_id")))
    {
        EXPECT_EQ("", Utf8Text(rows[0]->Get<Ref<String>>(CloudText("push_id"))))
            << "sent before the service reported the id";
    }
    DispatchPluginMessages();
    // Makes sure the id has arrived. Otherwise the comparison below could not show that a later
    // submission carries it.
    ASSERT_TRUE(Tollfen::Push::playerID());
    ASSERT_TRUE(submitUser());
    rows = Stored("UserInfo", "uid", "me");
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(Utf8Text(Tollfen::Push::playerID()), Utf8Text(rows[0]->Get<Ref<String>>(CloudText("push_id"))));
    // The fixture does not reset the push state, so the test does it here. The receiver object is
    // destroyed only if it is found.
    Tollfen::Push::ResetForTests();
    PushNotifications::PushService::ResetForTests();
    if (Ref<GameObject> receiver = GameObject::Find(CloudText(PushNotifications::PushServiceReceiver::kGameObjectName)))
        MoxelEngine::Object::DestroyImmediate(receiver);
}

TEST_F(CloudScriptTest, TheFriendTopListHasThePlayersOwnRowAlsoWithoutFriends)
{
    Submit("me", 30, "Ann");
    Submit("friend", 70, "Fay");
    Submit("stranger", 90, "Sam");

    Cloud::GetTopFriends(SocialNetwork::Facebook, 50, Tollfen::CloudDataCallback::Create(&OnData).Get());
    ASSERT_TRUE(FramesUntilCalled(1));
    // The friend list is still empty, so the player's own row is the whole answer. The two other
    // stored scores belong to users who are not friends.
    EXPECT_EQ(std::vector<std::string>{"me"}, g_Reported.ids);

    Ref<Tollfen::UserInfo> fay = ostrac::New<Tollfen::UserInfo>();
    fay->id = CloudText("friend");
    player->friendList->Add(fay.Get());
    // OnData appends, so without this reset the row from the first answer would still stand before
    // the new ones.
    g_Reported = CallbackRecord{};
    Cloud::GetTopFriends(SocialNetwork::Facebook, 50, Tollfen::CloudDataCallback::Create(&OnData).Get());
    ASSERT_TRUE(FramesUntilCalled(1));
    // With one friend added, 70 comes before the player's 30. The stranger's 90 is higher than
    // both but stays out, because that user is not in the friend list.
    EXPECT_EQ((std::vector<std::string>{"friend", "me"}), g_Reported.ids);

    g_Reported = CallbackRecord{};
    Cloud::GetTopWorld(SocialNetwork::Facebook, 2, Tollfen::CloudDataCallback::Create(&OnData).Get());
    ASSERT_TRUE(FramesUntilCalled(1));
    // The world list ignores friendship and is cut to the two rows asked for: 90 and 70 stay, and
    // the player's own 30 falls off.
    EXPECT_EQ((std::vector<std::string>{"stranger", "friend"}), g_Reported.ids);
    EXPECT_EQ((std::vector<int32_t>{90, 70}), g_Reported.scores);
}

// The social screens read the top lists through SocialHelper: each answer
// replaces the rows it held, scores as decimal text, before its callback.
TEST_F(CloudScriptTest, TheSocialHelpersTopListsAreRefilledWithDecimalScores)
{
    using bookstore::SocialHelper;
    ScriptFor(ostrac::ClassOf<SocialHelper>());
    Create("SocialHelper")->AddComponent<SocialHelper>();
    // The scores are chosen so that number order and text order differ. As numbers, descending,
    // they are 1250, 90, 7; as text they would be 90, 7, 1250. The rows hold text, so the sorting
    // has to happen on the numbers.
    Submit("me", 1250, "Ann");
    Submit("friend", 7, "Fay");
    Submit("stranger", 90, "Sam");
    Ref<Tollfen::UserInfo> fay = ostrac::New<Tollfen::UserInfo>();
    fay->id = CloudText("friend");
    player->friendList->Add(fay.Get());

    const auto rows = [](ostrac::List<bookstore::UserData*>* list) {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < list->Count(); ++i)
            texts.push_back(Utf8Text((*list)[i]->id) + " " + Utf8Text((*list)[i]->firstName) + " " +
                            Utf8Text((*list)[i]->score));
        return texts;
    };
    std::vector<std::string> seenAtCallback;
    // The delegate takes a function without captures. A static can be reached from such a lambda,
    // so it carries the capturing code that copies the rows during the callback.
    static std::function<void()> s_OnRefilled;
    s_OnRefilled = [&] {
        ++g_Reported.calls;
        seenAtCallback = rows(SocialHelper::topFriend.Get());
    };
    const auto callback = bookstore::getMeAndFriendCallbackDel::Create([] { s_OnRefilled(); });
    SocialHelper::GetTopFriend(callback.Get(), 50);
    ASSERT_TRUE(FramesUntilCalled(1));
    const std::vector<std::string> friends{"me Ann 1250", "friend Fay 7"};
    EXPECT_EQ(friends, seenAtCallback) << "the rows are in place when the callback runs";
    EXPECT_EQ(friends, rows(SocialHelper::topFriend.Get()));

    player->friendList->Clear();
    SocialHelper::GetTopFriend(callback.Get(), 50);
    // The record is not reset here, so the second answer brings the count to 2. With the friend
    // list cleared, only the player's row may be left.
    ASSERT_TRUE(FramesUntilCalled(2));
    EXPECT_EQ(std::vector<std::string>{"me Ann 1250"}, rows(SocialHelper::topFriend.Get()))
        << "a later answer replaces the rows rather than adding to them";

    SocialHelper::GetTopWorld(nullptr, 3);
    // The request above has no callback, so the count stays at 2 and this returns at once without
    // running a frame. The end of the request can only be seen from the list, which is why the
    // loop below watches the number of rows.
    ASSERT_TRUE(FramesUntilCalled(2));
    const auto end = std::chrono::steady_clock::now() + kBound;
    while (SocialHelper::topWorld->Count() < 3 && std::chrono::steady_clock::now() < end)
        RunFrame();
    EXPECT_EQ((std::vector<std::string>{"me Ann 1250", "stranger Sam 90", "friend Fay 7"}),
              rows(SocialHelper::topWorld.Get()));
    // The static outlives the test, while the function in it refers to local variables, so it is
    // emptied before they go out of scope.
    s_OnRefilled = nullptr;
}

TEST_F(CloudScriptTest, ASecondGiftWithinTheDelayIsRefusedWithTheSecondsLeft)
{
    Cloud::SendGift(CloudText("friend"), SocialNetwork::Facebook, CloudText("book"),
                    Tollfen::CloudRequestCallback::Create(&OnRequest).Get());
    ASSERT_TRUE(FramesUntilCalled(1));
    EXPECT_TRUE(g_Reported.success);
    // An accepted gift reports a delay of 0. The next gift to the same friend is refused and
    // reports the seconds still to wait.
    EXPECT_EQ(0, g_Reported.delay);
    ASSERT_EQ(1u, Stored("Gift", "receiver", "friend").size());
    const Ref<ParseObject> gift = Stored("Gift", "receiver", "friend")[0];
    EXPECT_EQ("N", Utf8Text(gift->Get<Ref<String>>(CloudText("accept_status"))));
    EXPECT_EQ("me", Utf8Text(gift->Get<Ref<String>>(CloudText("sender"))));
    // The stored time is the moment of sending plus the configured 3600 seconds. The tolerance of
    // 5 covers the time that passes between sending and this check.
    EXPECT_NEAR(Cloud::GetTimestamp() + 3600, gift->Get<int64_t>(CloudText("delaytime")), 5);

    Cloud::SendGift(CloudText("friend"), SocialNetwork::Facebook, CloudText("book"),
                    Tollfen::CloudRequestCallback::Create(&OnRequest).Get());
    ASSERT_TRUE(FramesUntilCalled(2));
    EXPECT_FALSE(g_Reported.success);
    // A few seconds may have gone by since the first gift, so the remaining time lies a little
    // under the full hour, and it can never be more than 3600.
    EXPECT_GT(g_Reported.delay, 3590);
    EXPECT_LE(g_Reported.delay, 3600);
    EXPECT_EQ(1u, Stored("Gift", "receiver", "friend").size()) << "a refused gift creates nothing";

    // Once the delay has passed a new gift is made.
    gift->Set(CloudText("delaytime"), static_cast<int64_t>(Cloud::GetTimestamp() - 1));
    // Moving the stored time into the past stands in for waiting an hour. The save has to be
    // finished before the next SendGift, which decides by the gift in the store.
    const Parse::Task save = gift->SaveAsync();
    while (!save.IsCompleted())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Cloud::SendGift(CloudText("friend"), SocialNetwork::Facebook, CloudText("book"),
                    Tollfen::CloudRequestCallback::Create(&OnRequest).Get());
    ASSERT_TRUE(FramesUntilCalled(3));
    EXPECT_TRUE(g_Reported.success);
    EXPECT_EQ(2u, Stored("Gift", "receiver", "friend").size());
}

TEST_F(CloudScriptTest, AnAcceptedGiftLeavesTheListOnlyAfterItsCallback)
{
    // Two gifts to the player, as two friends sent them.
    for (const char* sender : {"fay", "sam"})
    {
        Ref<ParseObject> gift = ParseObject::Create(CloudText("Gift"));
        gift->Set(CloudText("network"), CloudText("Facebook"));
        gift->Set(CloudText("receiver"), CloudText("me"));
        gift->Set(CloudText("sender"), CloudText(sender));
        gift->Set(CloudText("payload"), CloudText("book"));
        gift->Set(CloudText("first_name"), CloudText(sender));
        gift->Set(CloudText("last_name"), CloudText("Friend"));
        // This is 4294967296, one more than an unsigned 32-bit number can hold, so the time has to
        // be treated as 64-bit throughout. The int64_t is needed because shifting a 32-bit int by
        // 32 is undefined.
        gift->Set(CloudText("delaytime"), int64_t{1} << 32);
        gift->Set(CloudText("accept_status"), CloudText("N"));
        const Parse::Task save = gift->SaveAsync();
        while (!save.IsCompleted())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Cloud::GetGift(Social::Gifts(), Tollfen::SocialCallback::Create(&OnDone).Get());
    ASSERT_TRUE(FramesUntilCalled(1));
    // Both gifts are addressed to the player and have the status "N", so both are listed. The list
    // passed to GetGift is the shared one that the later steps shorten.
    ASSERT_EQ(2, Social::Gifts()->Count());
    // The id is held in its own Ref because the entry it comes from is removed from the list once
    // the gift is accepted.
    const Ref<String> first = (*Social::Gifts())[0]->requestId;
    EXPECT_EQ("book", Utf8Text((*Social::Gifts())[0]->payload));

    Cloud::AcceptGift(first, Tollfen::SocialSuccessCallback::Create(&OnSuccess).Get());
    ASSERT_TRUE(FramesUntilCalled(2));
    EXPECT_TRUE(g_Reported.success);
    // The count is cumulative: listing was call 1 and accepting is call 2. At that moment the list
    // still had two entries, and one is left afterwards, so a callback can still look up the gift
    // it is told about.
    EXPECT_EQ(2u, g_Reported.giftsAtCallback) << "removed after the callback ran";
    ASSERT_EQ(1, Social::Gifts()->Count());
    EXPECT_NE(Utf8Text(first), Utf8Text((*Social::Gifts())[0]->requestId));

    const Ref<String> second = (*Social::Gifts())[0]->requestId;
    // Without a callback there is nothing to count, so the end of the request is read from the
    // log. Accepting the first gift may have logged the same text, hence the count taken
    // beforehand.
    const size_t finished = m_Log.Count("Finish Gift");
    Cloud::IgnoreGift(second, nullptr);
    ASSERT_TRUE(FramesUntilLogged("Finish Gift", finished));
    EXPECT_EQ(1, Social::Gifts()->Count()) << "without a callback the list stays";
    // The ignored gift is marked "I" and the accepted one "Y". This also shows that the first list
    // entry was the gift saved first.
    EXPECT_EQ("I", Utf8Text(Stored("Gift", "sender", "sam")[0]->Get<Ref<String>>(CloudText("accept_status"))));
    EXPECT_EQ("Y", Utf8Text(Stored("Gift", "sender", "fay")[0]->Get<Ref<String>>(CloudText("accept_status"))));

    // An id that matches no gift still gets its callback, with false, so a caller waiting for the
    // answer is not left hanging.
    Cloud::AcceptGift(CloudText("no-such-gift"), Tollfen::SocialSuccessCallback::Create(&OnSuccess).Get());
    ASSERT_TRUE(FramesUntilCalled(3));
    EXPECT_FALSE(g_Reported.success);
}

TEST_F(CloudScriptTest, TheProfileStoreGoesToTheCloudAndComesBack)
{
    player->isLoggedIn = false;
    Cloud::SaveProfile(Tollfen::CloudSuccessCallback::Create(&OnSuccess).Get());
    // Without a login the callback runs inside SaveProfile itself; no frame has been run by the
    // time of this check.
    EXPECT_EQ(1, g_Reported.calls);
    EXPECT_FALSE(g_Reported.success);
    EXPECT_EQ(1u, m_Log.Count("Please login to a social network first"));
    player->isLoggedIn = true;

    g_Reported = CallbackRecord{};
    // The player is logged in now, but nothing has been saved yet. The load therefore takes
    // frames, reports false and logs that the cloud has no profile.
    Cloud::LoadProfile(Tollfen::CloudSuccessCallback::Create(&OnSuccess).Get());
    ASSERT_TRUE(FramesUntilCalled(1));
    EXPECT_FALSE(g_Reported.success);
    EXPECT_EQ(1u, m_Log.Count("No Profile On Cloud"));

    // Fetches the record from the local store on each use. A load may put another object in its
    // place, and a Ref kept from before would then show the old values.
    auto progress = [] {
        return ostrac::CastTo<Tollfen::CloudTestProgress>(
            Tollfen::Local::GetProfile(ostrac::ClassOf<Tollfen::CloudTestProgress>()));
    };
    progress()->level = 7;
    progress()->title = CloudText("Bookseller");
    g_Reported = CallbackRecord{};
    Cloud::SaveProfile(Tollfen::CloudSuccessCallback::Create(&OnSuccess).Get());
    ASSERT_TRUE(FramesUntilCalled(1));
    EXPECT_TRUE(g_Reported.success);
    const std::vector<Ref<ParseObject>> saves = Stored("Save", "uid", "me");
    // Saving makes one "Save" object for the player, with each profile record as text under its
    // class name.
    ASSERT_EQ(1u, saves.size());
    EXPECT_TRUE(saves[0]->ContainsKey(CloudText("CloudTestProgress")));

    // Sets the local level back after saving, so that the 7 found at the end can only have come
    // from the cloud copy.
    progress()->level = 1;
    g_Reported = CallbackRecord{};
    Cloud::LoadProfile(Tollfen::CloudSuccessCallback::Create(&OnSuccess).Get());
    ASSERT_TRUE(FramesUntilCalled(1));
    EXPECT_TRUE(g_Reported.success);
    EXPECT_EQ(7, progress()->level);
    EXPECT_EQ("Bookseller", Utf8Text(progress()->title));
}

TEST_F(CloudScriptTest, ARecordTheCloudCopyLacksOrCannotReadKeepsItsLocalCopy)
{
    // The cloud copy of an older build: progress only, and shelves as text
    // that is no record.
    Ref<Tollfen::CloudTestProgress> cloudProgress = ostrac::New<Tollfen::CloudTestProgress>();
    // The local record still has level 1, so a 9 after loading shows that the readable part of the
    // cloud copy was applied even though the other part was not.
    cloudProgress->level = 9;
    Ref<ParseObject> save = ParseObject::Create(CloudText("Save"));
    // The user id and network match the logged-in player, so LoadProfile takes this object,
    // written straight to the store, for that player's saved profile.
    save->Set(CloudText("uid"), CloudText("me"));
    save->Set(CloudText("network"), CloudText("Facebook"));
    save->Set(CloudText("CloudTestProgress"), cloudProgress->GetXML());
    save->Set(CloudText("CloudTestShelves"), CloudText("<not a record"));
    const Parse::Task stored = save->SaveAsync();
    while (!stored.IsCompleted())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    Ref<Tollfen::CloudTestShelves> localShelves = ostrac::CastTo<Tollfen::CloudTestShelves>(
        Tollfen::Local::GetProfile(ostrac::ClassOf<Tollfen::CloudTestShelves>()));
    // Differs from the default of 2, so the check at the end can tell a kept record from one that
    // was made anew.
    localShelves->shelves = 5;
    Cloud::LoadProfile(Tollfen::CloudSuccessCallback::Create(&OnSuccess).Get());
    ASSERT_TRUE(FramesUntilCalled(1));
    EXPECT_TRUE(g_Reported.success) << "the load still reports true";
    EXPECT_EQ(9, ostrac::CastTo<Tollfen::CloudTestProgress>(
                     Tollfen::Local::GetProfile(ostrac::ClassOf<Tollfen::CloudTestProgress>()))
                     ->level);
    Ref<Tollfen::CloudTestShelves> shelves = ostrac::CastTo<Tollfen::CloudTestShelves>(
        Tollfen::Local::GetProfile(ostrac::ClassOf<Tollfen::CloudTestShelves>()));
    // Compares the objects and not just their values: the load must leave the record in place, not
    // put in a copy with the same 5 shelves.
    EXPECT_EQ(localShelves.Get(), shelves.Get()) << "the local record itself, with its change code";
    EXPECT_EQ(5, shelves->shelves);
    EXPECT_EQ(
        1u, m_Log.Count("LOADPROFILE: the cloud copy has no readable \"CloudTestShelves\"; the local record is kept"));
}
}  // namespace
