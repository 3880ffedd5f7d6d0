#include "Managed/Game/Social/SocialManager.h"

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Framework/CloudRecords.h"
#include "Managed/Game/Data/DataManager.h"

namespace bookstore
{
namespace
{
Ref<String> FullName(const Ref<String>& first, const Ref<String>& last)
{
    return String::Create((ostrac::Utf8(first) + " " + ostrac::Utf8(last)).c_str());
}
}  // namespace

Ref<String> SocialManager::meId;
Ref<String> SocialManager::meName;
Ref<List<Ref<String>>> SocialManager::friendIds;
Ref<List<Ref<String>>> SocialManager::friendNames;
bool SocialManager::meAndFriendReady = false;
Ref<Tollfen::SocialSuccessCallback> SocialManager::successCallback;
Ref<Tollfen::SocialSuccessCallback> SocialManager::failureCallback;

void SocialManager::Connect(Tollfen::SocialSuccessCallback* success, Tollfen::SocialSuccessCallback* failure)
{
    successCallback = success;
    failureCallback = failure;
    Tollfen::Social::Login(Tollfen::SocialSuccessCallback::Create(&LoginFinished).Get());
}

void SocialManager::LoginFinished(bool succeeded)
{
    if (!succeeded)
    {
        if (failureCallback)
            failureCallback->Invoke(false);
        return;
    }
    GetMeAndFriends(nullptr);
    PlayerPrefs::SetInt(String::Create("FacebookConnected"), 1);
    if (successCallback)
        successCallback->Invoke(true);
}

void SocialManager::GetMeAndFriends(Tollfen::SocialCallback* callback)
{
    meId = Tollfen::Social::UserID();
    DataManager::fbId = meId;
    meName = FullName(Tollfen::Social::FirstName(), Tollfen::Social::LastName());
    friendIds = List<Ref<String>>::Create();
    friendNames = List<Ref<String>>::Create();
    if (const Ref<List<Tollfen::UserInfo*>> friends = Tollfen::Social::FriendList())
    {
        for (int32_t i = 0; i < friends->Count(); ++i)
        {
            const Ref<Tollfen::UserInfo> user = (*friends)[i];
            if (!user)
                continue;
            friendIds->Add(user->id);
            friendNames->Add(FullName(user->firstName, user->lastName));
        }
    }
    if (callback != nullptr)
        callback->Invoke();
    meAndFriendReady = true;
}

bool SocialManager::IsLoggedIn() { return Tollfen::Social::IsLoggedIn(); }

void SocialManager::Logout() { Tollfen::Social::Logout(); }
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::SocialManager, ostrac::Object)
{
    OSTRAC_STATIC_FIELD(meId);
    OSTRAC_STATIC_FIELD(meName);
    OSTRAC_STATIC_FIELD(friendIds);
    OSTRAC_STATIC_FIELD(friendNames);
    OSTRAC_STATIC_FIELD(meAndFriendReady);
    OSTRAC_STATIC_FIELD(successCallback).Private();
    OSTRAC_STATIC_FIELD(failureCallback).Private();
}
