// Tollfen.FacebookSocial: the controller of the social network, over its
// SDK. A login waits for the SDK's start, reads the player's data and
// friends from the graph, submits the player to the backend and, for a
// login with complete data, goes on through the top lists. Graph answers
// are outside JSON: one that cannot be read takes its handler's error path.
#pragma once

#include "Managed/Facebook/FB.h"
#include "Managed/Framework/ConfigRecords.h"
#include "Managed/Framework/Social.h"

namespace Tollfen
{
class FacebookSocial : public ISocialInterface
{
public:
    ostrac::Ref<SocialSuccessCallback> postAchievementCallback;
    ostrac::Ref<SocialSuccessCallback> postScoreCallback;
    ostrac::Ref<SocialSuccessCallback> inviteCallback;
    // Fetched from the configuration store on first use and kept.
    ostrac::Ref<SocialConfig> socialConfig;

    ostrac::Ref<ostrac::String> UserId() override;
    bool IsLoggedIn() override;
    void Init() override;
    void Login(SocialSuccessCallback* callback) override;
    void LoginWithCompleteData(int32_t limitTopWorld, int32_t limitTopFriend, SocialSuccessCallback* callback) override;
    void LogOut() override;
    void Invite(SocialSuccessCallback* callback) override;
    void PostScore(int32_t score, SocialSuccessCallback* callback) override;
    void PostRecommend(SocialSuccessCallback* callback) override;
    void PostAchivement(const ostrac::Ref<ostrac::String>& id, SocialSuccessCallback* callback) override;
    void LoadProfilePicture(const ostrac::Ref<ostrac::String>& userId, SocialPictureCallback* callback) override;

    // "public_profile,user_friends,email", with ",publish_actions" when the
    // sharing record asks for the publishing permission.
    ostrac::Ref<ostrac::String> GetScope();
    // The first share object with this id; null when there is none.
    ostrac::Ref<SocialObject> GetShareObject(const ostrac::Ref<ostrac::String>& id);
    // Posts the share object's fields to the feed, each empty one taken from
    // "default" (empty when that has none either), every "[score]" of the
    // description replaced by the score. An id without a share object posts
    // nothing.
    void Post(const ostrac::Ref<ostrac::String>& id, Facebook::FacebookDelegate* callback, int32_t score);

    void OnFacebookInitComplete();
    void LoginHandle(Facebook::FBResult* result);
    void SetMyData(Facebook::FBResult* result);
    void PostScoreCallBack(Facebook::FBResult* result);
    void PostAchivementCallBack(Facebook::FBResult* result);
    void InviteCallback(Facebook::FBResult* result);

    // "data"/"url" of a picture answer; null when the answer has none or
    // cannot be read.
    static ostrac::Ref<ostrac::String> GetPictureUrl(const ostrac::Ref<ostrac::String>& text);

private:
    OSTRAC_REGISTRATION_ACCESS;

    void StartLogin(int32_t limitTopWorld, int32_t limitTopFriend, SocialSuccessCallback* callback);
    ostrac::Enumerator WaitingLogin();
    void LoginFB();
    void EndLogin(bool succeeded);
    ostrac::Ref<SocialConfig> Config();
};
}  // namespace Tollfen
