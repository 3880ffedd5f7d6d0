/*
 * Gives the player a local identity: a random id made once, kept in the preferences and cached in
 * userId. UserId and Login both go through SetUserId, so either may come first. Login reports
 * success without awaiting the picture's coroutine.
 */
#include "Managed/Framework/PrivateSocial.h"

#include <string>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Framework/FrameworkAssembly.h"
#include "Platform/ScriptRuntime/Guid.h"

namespace Tollfen
{
namespace
{
using MoxelEngine::PlayerPrefs;
using ostrac::Ref;
using ostrac::String;

}  // namespace

Ref<String> PrivateSocial::s_WebServer;

void PrivateSocial::SetWebServer(const Ref<String>& address) { s_WebServer = address; }
Ref<String> PrivateSocial::WebServer() { return s_WebServer ? s_WebServer : String::Create(""); }

Ref<String> PrivateSocial::UserId()
{
    SetUserId();
    return userId;
}

void PrivateSocial::SetUserId()
{
    // Once an id is cached, the preferences are not consulted again by this object.
    if (!Utf8(userId.Get()).empty())
        return;
    const Ref<String> key = String::Create(kIdentityKey);
    if (PlayerPrefs::HasKey(key))
    {
        userId = PlayerPrefs::GetString(key);
        return;
    }
    userId = ostrac::NewGuidText();
    PlayerPrefs::SetString(key, userId);
    // Saved at once, so an abrupt end of the program does not cost the player the new id.
    PlayerPrefs::Save();
}

void PrivateSocial::Init() { isInit = true; }

void PrivateSocial::Login(SocialSuccessCallback* callback)
{
    // A login refused here does not invoke the callback, so a caller must not count on an answer.
    if (Social::isLoading())
    {
        MoxelEngine::Debug::LogWarning(String::Create("Is Loading!").Get());
        return;
    }
    SetUserId();
    MoxelEngine::Debug::Log(String::Create(("Login: " + Utf8(userId.Get())).c_str()).Get());
    Social::SubmitScore(0);
    isInit = true;
    isLoggedIn = true;
    LoadProfilePicture(
        UserId(),
        SocialPictureCallback::Create(static_cast<ISocialInterface*>(this), &ISocialInterface::SetMyPicture).Get());
    if (callback != nullptr)
        callback->Invoke(true);
}

void PrivateSocial::LoadProfilePicture(const Ref<String>&, SocialPictureCallback* callback)
{
    const std::string server = Utf8(WebServer().Get());
    // Without a server the picture callback is not invoked, though Login still completes. The
    // picture path begins with a slash, so the address is expected to end without one.
    if (server.empty())
        return;
    StartCoroutine(GetProfilePicture(String::Create((server + kDefaultPicturePath).c_str()), callback));
}
}  // namespace Tollfen

TOLLFEN_CLASS(Tollfen::PrivateSocial, Tollfen::ISocialInterface) { OSTRAC_STATIC_FIELD(s_WebServer).Private(); }
