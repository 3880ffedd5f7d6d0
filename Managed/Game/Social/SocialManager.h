// SocialManager: the game's side of the social login over the framework's
// social service: who the player is and who the friends are, kept in
// statics for the screens.
#pragma once

#include "Managed/Framework/Social.h"
#include "Managed/Game/GameScript.h"

namespace bookstore
{
class SocialManager : public ostrac::Object
{
public:
    // Keeps both callbacks and starts the framework's login; on success it
    // reads the player and the friends, sets the preference
    // "FacebookConnected" to 1 and calls success with true, otherwise it
    // calls failure with false.
    static void Connect(Tollfen::SocialSuccessCallback* success, Tollfen::SocialSuccessCallback* failure);
    // Reads the logged-in player's id (into meId and DataManager.fbId) and
    // full name, refills the friends' ids and names, calls the callback when
    // one is given and then sets meAndFriendReady.
    static void GetMeAndFriends(Tollfen::SocialCallback* callback);
    static bool IsLoggedIn();
    static void Logout();

    static Ref<String> meId;
    static Ref<String> meName;
    static Ref<List<Ref<String>>> friendIds;
    static Ref<List<Ref<String>>> friendNames;
    static bool meAndFriendReady;

private:
    OSTRAC_REGISTRATION_ACCESS;

    static void LoginFinished(bool succeeded);

    static Ref<Tollfen::SocialSuccessCallback> successCallback;
    static Ref<Tollfen::SocialSuccessCallback> failureCallback;
};
}  // namespace bookstore
