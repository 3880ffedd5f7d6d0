// SocialManager: the game's side of the social network over the framework's
// social service, one live instance kept across scene loads: who the player
// is and who the friends are, kept in statics for the screens, the login,
// invitations, logout and the posts to the player's wall.
#pragma once

#include "Managed/Framework/Social.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class SocialManager : public MonoBehaviour
{
public:
    // The first SocialManager keeps its object across scene loads, becomes
    // the instance and makes the friends' lists; a later one (a scene run
    // on its own carries one) disables itself.
    void Awake();

    // Keeps both callbacks and starts the framework's login, answered by
    // HandleLogin.
    static void Connect(Tollfen::SocialSuccessCallback* succeeded, Tollfen::SocialSuccessCallback* failed);
    // On success reads the player and the friends, sets the preference
    // "FacebookConnected" to 1 and calls callBackSucceeded with true;
    // otherwise calls callBackFailed with false and writes nothing.
    static void HandleLogin(bool succeeded);
    // Reads the logged-in player's id (into meId and DataManager.fbId) and
    // full name, refills the friends' ids and names, calls the callback when
    // one is given and then sets meAndFriendReady.
    static void GetMeAndFriends(Tollfen::SocialCallback* callback);
    static bool IsLoggedIn();
    // The framework's invitation dialog, with no callback.
    static void Invite();
    static void Logout();
    // message and iconURL as a feed post on the player's own wall, with the
    // game's link, link name and caption.
    static void PostToWall();
    // Once per device (the preference "HavePlayedOnce"): the start-of-play
    // post.
    static void PostStartGame();
    // The wall post of one of the game's seven achievements by its full id;
    // an id outside them is logged and nothing is posted. Always true.
    static bool PostAchievement(const Ref<String>& id);

    static Ref<String> meId;
    static Ref<String> meName;
    static Ref<List<Ref<String>>> friendIds;
    static Ref<List<Ref<String>>> friendNames;
    static bool meAndFriendReady;
    static Ref<String> LINK;
    static Ref<String> LINKNAME;
    static Ref<String> CAPTION;
    static Ref<String> message;
    static Ref<String> iconURL;

private:
    OSTRAC_REGISTRATION_ACCESS;

    static Ref<Tollfen::SocialSuccessCallback> callBackSucceeded;
    static Ref<Tollfen::SocialSuccessCallback> callBackFailed;
    static Ref<SocialManager> instance;
};
}  // namespace bookstore
