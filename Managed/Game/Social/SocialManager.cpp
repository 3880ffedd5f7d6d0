/*
 * Signs the player in to the social network, keeps who they and their friends are, and posts to
 * their wall. All the state is static, so callers need no object at hand. A login runs from
 * Connect through the framework's answer in HandleLogin to GetMeAndFriends, and only then to the
 * caller's callback. The posts share message and iconURL: PostStartGame and PostAchievement fill
 * both and then call PostToWall, which sends whatever the two hold at that moment.
 */
#include "Managed/Game/Social/SocialManager.h"

#include <string>

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Facebook/FB.h"
#include "Managed/Framework/CloudRecords.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Social/AchievementManager.h"
#include "Managed/Game/Social/SocialAddresses.h"

namespace bookstore
{
namespace
{
constexpr char kConnectedPreference[] = "FacebookConnected";
constexpr char kPlayedOncePreference[] = "HavePlayedOnce";
constexpr char kWallLinkName[] = "Pellmora | Game on iOS/Android";
constexpr char kWallCaption[] = "Pellmora to catch all things in the busiest bookstore!";
constexpr char kStartGameMessage[] = "I have started playing Pellmora on iOS/Android. Why don't you come and join us!";
// Opens with the full stop that ends the achievement's sentence, so the texts in the table below
// carry none.
constexpr char kAchievementInvitation[] = ". Come and see could you achieve this as well!";

// One achievement's post: suffix finds the row by way of its full id, shortId goes into the icon's
// file name, and text is the message before the invitation is added.
struct AchievementWallPost
{
    const char* suffix;
    const char* shortId;
    const char* text;
};
constexpr AchievementWallPost kAchievementWallPosts[] = {
    {".firstday", "firstday", "I have started my first day in Pellmora"},
    {".firstitem", "firstitem", "I have learned how to spend money in Pellmora"},
    {".perfectday", "perfectday", "I have made a perfect day with no customer stomp out in Pellmora"},
    {".connected", "connected", "I have made connections with all players in Pellmora"},
    {".beginner", "beginner", "With 1000 hearts, I have been a Pellmora beginner"},
    {".master", "master", "With 5000 hearts, I have been a Pellmora Master"},
    {".legend", "legend", "With 10000 hearts, I have been a Pellmora Legend"},
};

// The space goes in even when a part is empty, so an empty last name leaves a blank at the end.
Ref<String> FullName(const Ref<String>& first, const Ref<String>& last)
{
    return Str(ostrac::Utf8(first) + " " + ostrac::Utf8(last));
}

// The wall post's fixed parts, made at first use, once the runtime runs.
void EnsureWallPostParts()
{
    // Each part is made only while it is null, so a value set from elsewhere is kept.
    if (!SocialManager::LINK)
        SocialManager::LINK = Str(SocialSetting(SocialAddress::GamePage));
    if (!SocialManager::LINKNAME)
        SocialManager::LINKNAME = Str(kWallLinkName);
    if (!SocialManager::CAPTION)
        SocialManager::CAPTION = Str(kWallCaption);
}
}  // namespace

Ref<String> SocialManager::meId;
Ref<String> SocialManager::meName;
Ref<List<Ref<String>>> SocialManager::friendIds;
Ref<List<Ref<String>>> SocialManager::friendNames;
// Set at the end of GetMeAndFriends and left alone by Logout, as are the ids and names: it says
// that they were read once, not that a login still holds. IsLoggedIn answers the latter.
bool SocialManager::meAndFriendReady = false;
Ref<String> SocialManager::LINK;
Ref<String> SocialManager::LINKNAME;
Ref<String> SocialManager::CAPTION;
Ref<String> SocialManager::message;
Ref<String> SocialManager::iconURL;
Ref<Tollfen::SocialSuccessCallback> SocialManager::callBackSucceeded;
Ref<Tollfen::SocialSuccessCallback> SocialManager::callBackFailed;
Ref<SocialManager> SocialManager::instance;

void SocialManager::Awake()
{
    // Returning here also keeps the friends' lists that the first instance may have filled by now.
    // If the stored instance no longer exists, the newcomer takes its place.
    if (Object::Exists(instance.Get()))
    {
        set_enabled(false);
        return;
    }
    DontDestroyOnLoad(gameObject());
    instance = Ref<SocialManager>(this);
    friendIds = List<Ref<String>>::Create();
    friendNames = List<Ref<String>>::Create();
}

void SocialManager::Connect(Tollfen::SocialSuccessCallback* succeeded, Tollfen::SocialSuccessCallback* failed)
{
    // Stored before the login starts, so that HandleLogin finds them however soon the answer
    // comes. There is one pair only: a second Connect replaces the first one's callbacks.
    callBackSucceeded = succeeded;
    callBackFailed = failed;
    Tollfen::Social::Login(Tollfen::SocialSuccessCallback::Create(&HandleLogin).Get());
}

void SocialManager::HandleLogin(bool succeeded)
{
    if (!succeeded)
    {
        if (callBackFailed)
            callBackFailed->Invoke(false);
        return;
    }
    // Read before the success callback runs, so that the callback finds the ids and names in
    // place.
    GetMeAndFriends(nullptr);
    PlayerPrefs::SetInt(Str(kConnectedPreference), 1);
    if (callBackSucceeded)
        callBackSucceeded->Invoke(true);
}

void SocialManager::GetMeAndFriends(Tollfen::SocialCallback* callback)
{
    meId = Tollfen::Social::UserID();
    DataManager::fbId = meId;
    meName = FullName(Tollfen::Social::FirstName(), Tollfen::Social::LastName());
    // New lists instead of cleared ones: whoever still holds an earlier list sees it unchanged and
    // has to fetch the new one from the static.
    friendIds = List<Ref<String>>::Create();
    friendNames = List<Ref<String>>::Create();
    // No friend list at all leaves both lists empty.
    if (const Ref<List<Tollfen::UserInfo*>> friends = Tollfen::Social::FriendList())
    {
        for (int32_t i = 0; i < friends->Count(); ++i)
        {
            const Ref<Tollfen::UserInfo> user = (*friends)[i];
            // A null entry is skipped for both lists, so the same index in friendIds and
            // friendNames still means the same friend, though it may differ from the index in the
            // service's list.
            if (!user)
                continue;
            friendIds->Add(user->id);
            friendNames->Add(FullName(user->firstName, user->lastName));
        }
    }
    // Runs before the flag below is set, so on the first read the callback still finds
    // meAndFriendReady false.
    if (callback != nullptr)
        callback->Invoke();
    meAndFriendReady = true;
}

bool SocialManager::IsLoggedIn() { return Tollfen::Social::IsLoggedIn(); }

void SocialManager::Invite() { Tollfen::Social::Invite(nullptr); }

void SocialManager::Logout() { Tollfen::Social::Logout(); }

void SocialManager::PostToWall()
{
    EnsureWallPostParts();
    const Ref<String> none = Str("");
    // A message or icon that was never set goes out as an empty text. With no callback given, the
    // outcome of the post is not reported back here.
    Facebook::FB::Feed(none, LINK, LINKNAME, CAPTION, message ? message : none, iconURL ? iconURL : none, none, none,
                       none, none, nullptr);
}

void SocialManager::PostStartGame()
{
    // The key's presence decides, not its value.
    if (PlayerPrefs::HasKey(Str(kPlayedOncePreference)))
        return;
    message = Str(kStartGameMessage);
    iconURL = Str(SocialSetting(SocialAddress::ShareIconFolder) + "icon-256.jpg");
    PostToWall();
    PlayerPrefs::SetInt(Str(kPlayedOncePreference), 1);
}

bool SocialManager::PostAchievement(const Ref<String>& id)
{
    const std::string wanted = ostrac::Utf8(id);
    for (const AchievementWallPost& post : kAchievementWallPosts)
    {
        // The table holds suffixes only, so each is turned into its full id and compared whole; a
        // bare suffix or another letter case does not match.
        if (ostrac::Utf8(AchievementManager::ServiceId(post.suffix)) != wanted)
            continue;
        message = Str(std::string(post.text) + kAchievementInvitation);
        // For ".perfectday" this is the folder followed by "icon-perfectday.jpg". No separator is
        // added, so the folder setting has to end with its own.
        iconURL = Str(SocialSetting(SocialAddress::ShareIconFolder) + "icon-" + post.shortId + ".jpg");
        PostToWall();
        return true;
    }
    Debug::LogWarning(Str("SocialManager.PostAchievement: '" + wanted +
                          "' is none of the game's achievements; "
                          "nothing is posted.")
                          .Get());
    return true;
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::SocialManager, MoxelEngine::MonoBehaviour)
{
    OSTRAC_STATIC_FIELD(meId);
    OSTRAC_STATIC_FIELD(meName);
    OSTRAC_STATIC_FIELD(friendIds);
    OSTRAC_STATIC_FIELD(friendNames);
    OSTRAC_STATIC_FIELD(meAndFriendReady);
    OSTRAC_STATIC_FIELD(LINK);
    OSTRAC_STATIC_FIELD(LINKNAME);
    OSTRAC_STATIC_FIELD(CAPTION);
    OSTRAC_STATIC_FIELD(message);
    OSTRAC_STATIC_FIELD(iconURL);
    OSTRAC_STATIC_FIELD(callBackSucceeded).Private();
    OSTRAC_STATIC_FIELD(callBackFailed).Private();
    OSTRAC_STATIC_FIELD(instance).Private();
}
