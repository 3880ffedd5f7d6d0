/*
 * Runs the player's login, feed posts, invitations and picture queries over the SDK, where each
 * request returns at once and a delegate handles the answer later. A login passes from StartLogin
 * to LoginFB, LoginHandle and SetMyData, and isLoading stays set from its start until EndLogin
 * clears it and reports. The limits and callback of the running login are kept in fields, since
 * the steps are separate callbacks. Posts and invitations keep their callbacks in fields of their
 * own and do not touch the login state. The sharing configuration supplies the permission scope,
 * the post texts and the invitation message.
 */
#include "Managed/Framework/FacebookSocial.h"

#include <nlohmann/json.hpp>

#include <string>

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/WWW.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Framework/FrameworkAssembly.h"
#include "Managed/Framework/FrameworkText.h"
#include "Managed/Framework/Local.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace Tollfen
{
namespace
{
using Facebook::FacebookDelegate;
using Facebook::FB;
using Facebook::FBResult;
using nlohmann::json;
using ostrac::Ref;
using ostrac::String;

constexpr char kScope[] = "public_profile,user_friends,email";
constexpr char kPublishScope[] = "publish_actions";
constexpr char kMyDataQuery[] = "/me?fields=first_name,last_name,email,friends";
constexpr char kMyDataSubfields[] = "{first_name,last_name}";
// With redirect=false the graph answers with JSON that names the picture's address, which
// GetPictureUrl reads, instead of sending the picture itself.
constexpr char kPictureQuery[] = "/picture?height=100&width=100&redirect=false";
constexpr char kScoreMark[] = "[score]";

// A null result counts as an error, so code that runs after this returned false may dereference
// the result.
bool HasError(const FBResult* result) { return result == nullptr || !Utf8(result->Error.Get()).empty(); }

// A JSON object, or a discarded value for text that is none.
json ParsedObject(const FBResult* result)
{
    // The last argument turns exceptions off: malformed text yields a discarded value instead of a
    // throw. Valid JSON that is no object, such as [1], is turned into a discarded value too, so
    // callers have one case to test.
    json parsed = json::parse(Utf8(result != nullptr ? result->Text.Get() : nullptr), nullptr, false);
    return parsed.is_object() ? parsed : json(json::value_t::discarded);
}

// The share object's value unless absent or empty, else the fallback's.
Ref<String> ShareField(const Ref<String>& value, const Ref<String>& fallback)
{
    if (!Utf8(value.Get()).empty())
        return value;
    // The result is never null, even when both values are, so Post can hand it on without a check.
    return fallback ? fallback : String::Create("");
}

std::string ReplacedAll(std::string text, const std::string& mark, const std::string& by)
{
    // The search resumes behind the inserted text, so a replacement that contains the mark is not
    // replaced again. With "Got [score]!" and "70" the mark is found at 4, the text becomes "Got
    // 70!" and the next search starts at 6. The mark must not be empty: an empty one is found at
    // every position and the loop would not end.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

}  // namespace

// One picture query's answer, handed to the controller's download.
class FacebookPictureRequest : public ostrac::Object
{
public:
    // Each query has its own request object because several run at once: the player's picture and
    // one for each friend. The SDK's delegate passes just a result, so the object carries what the
    // answer needs.
    Ref<FacebookSocial> owner;
    Ref<SocialPictureCallback> callback;

    void OnAnswer(FBResult* result)
    {
        // On a failed or unreadable answer the error is logged and the picture callback is not
        // invoked, so the record's picture stays as it was. A missing picture does not fail the
        // login.
        if (HasError(result))
        {
            LogError(Utf8(result != nullptr ? result->Error.Get() : nullptr));
            return;
        }
        Ref<String> url = FacebookSocial::GetPictureUrl(result->Text);
        if (!url)
        {
            LogError("The picture answer names no picture: " + Utf8(result->Text.Get()));
            return;
        }
        // The download is a coroutine and needs a behaviour to run on. The request is a plain
        // object, so the owner runs it.
        owner->StartCoroutine(owner->GetProfilePicture(url, callback));
    }
};

Ref<String> FacebookSocial::UserId() { return FB::UserId(); }
bool FacebookSocial::IsLoggedIn() { return FB::IsLoggedIn(); }
void FacebookSocial::LogOut() { FB::Logout(); }

void FacebookSocial::Init()
{
    FB::Init(Facebook::InitDelegate::Create(this, &FacebookSocial::OnFacebookInitComplete).Get());
}

void FacebookSocial::OnFacebookInitComplete()
{
    Log("Facebook InitComplete");
    FB::ActivateApp();
    // This releases a login that is waiting in WaitingLogin.
    isInit = true;
}

void FacebookSocial::Login(SocialSuccessCallback* callback) { StartLogin(-1, -1, callback); }

void FacebookSocial::LoginWithCompleteData(int32_t limitTopWorld, int32_t limitTopFriend,
                                           SocialSuccessCallback* callback)
{
    StartLogin(limitTopWorld, limitTopFriend, callback);
}

void FacebookSocial::StartLogin(int32_t topWorld, int32_t topFriend, SocialSuccessCallback* callback)
{
    // A request made during a running login is turned away before anything is stored, so the
    // running one keeps its limits and callback.
    if (Social::isLoading())
    {
        MoxelEngine::Debug::LogWarning(S("Is Loading!").Get());
        return;
    }
    // Set before the wait for the SDK, so that a second login is refused during the wait as well.
    isLoading = true;
    limitTopWorld = topWorld;
    limitTopFriend = topFriend;
    loginCallback = callback;
    if (IsInit())
        LoginFB();
    else
        StartCoroutine(WaitingLogin());
}

ostrac::Enumerator FacebookSocial::WaitingLogin()
{
    // Checks again each frame until OnFacebookInitComplete has run.
    while (!isInit)
        co_yield nullptr;
    LoginFB();
}

void FacebookSocial::LoginFB()
{
    FB::Login(GetScope(), FacebookDelegate::Create(this, &FacebookSocial::LoginHandle).Get());
}

Ref<String> FacebookSocial::GetScope()
{
    Ref<SocialConfig> config = Config();
    std::string scope = kScope;
    // Without a sharing record the basic scope is used alone.
    if (config && config->PublishPermission)
        scope += std::string(",") + kPublishScope;
    return S(scope);
}

void FacebookSocial::LoginHandle(FBResult* result)
{
    if (!HasError(result) && FB::IsLoggedIn())
    {
        // The braces and the comma are escaped because they are part of a URL query. Appended to
        // the query's final "friends", they ask for both names of each friend.
        const Ref<String> subfields = MoxelEngine::WWW::EscapeURL(S(kMyDataSubfields));
        FB::API(S(kMyDataQuery + Utf8(subfields.Get())), Facebook::HttpMethod::GET,
                FacebookDelegate::Create(this, &FacebookSocial::SetMyData).Get());
        // Runs beside the data query and is not waited for: the login's outcome depends on
        // SetMyData, and the picture may arrive before or after it.
        LoadProfilePicture(
            UserId(),
            SocialPictureCallback::Create(static_cast<ISocialInterface*>(this), &ISocialInterface::SetMyPicture).Get());
        return;
    }
    const std::string error = Utf8(result != nullptr ? result->Error.Get() : nullptr);
    LogError(error.empty() ? "no login" : error);
    EndLogin(false);
}

void FacebookSocial::EndLogin(bool succeeded)
{
    // Cleared first, so that the callback may start another login.
    isLoading = false;
    // The local reference keeps the delegate alive once the field is cleared. Clearing the field
    // after the call instead would wipe the callback of a login started from within it.
    Ref<SocialSuccessCallback> callback = loginCallback;
    loginCallback = nullptr;
    if (callback)
        callback->Invoke(succeeded);
}

void FacebookSocial::SetMyData(FBResult* result)
{
    const json data = HasError(result) ? json(json::value_t::discarded) : ParsedObject(result);
    if (data.is_discarded())
    {
        Log("=========== On SetMyFacebookData ===========");
        const std::string error = Utf8(result != nullptr ? result->Error.Get() : nullptr);
        LogError(error.empty() ? "The player's data is no JSON object" : error);
        Log(Utf8(result != nullptr ? result->Text.Get() : nullptr));
        EndLogin(false);
        return;
    }
    firstName = S(TextAt(data, "first_name"));
    lastName = S(TextAt(data, "last_name"));
    // An answer without an email leaves the earlier value in place, whereas the names are
    // overwritten each time.
    if (data.contains("email"))
        email = S(TextAt(data, "email"));
    // Emptied first, or a second login would list every friend twice. An answer without a readable
    // friends list leaves it empty and the login still goes on.
    friendList->Clear();
    auto friends = data.find("friends");
    if (friends != data.end() && friends->is_object())
    {
        auto entries = friends->find("data");
        if (entries != friends->end() && entries->is_array())
        {
            for (const json& entry : *entries)
            {
                if (!entry.is_object())
                    continue;
                Ref<UserInfo> user = ostrac::New<UserInfo>();
                user->id = S(TextAt(entry, "id"));
                user->firstName = S(TextAt(entry, "first_name"));
                user->lastName = S(TextAt(entry, "last_name"));
                // The friend joins the list at once and its picture is filled in later, so readers
                // of friendList must expect a null picture.
                LoadProfilePicture(user->id, SocialPictureCallback::Create(user.Get(), &UserInfo::SetPicture).Get());
                friendList->Add(user.Get());
            }
        }
    }
    Social::SubmitUser();
    Social::SubmitScore(0);
    // Login passes -1 for both limits and is finished here. After LoginWithCompleteData(10, 20,
    // callback) the world list is requested with 10 instead, and isLoading and loginCallback stay
    // set beyond this method.
    if (limitTopWorld == -1 && limitTopFriend == -1)
        EndLogin(true);
    else
        Social::GetTopWorld(limitTopWorld, nullptr);
}

void FacebookSocial::LoadProfilePicture(const Ref<String>& id, SocialPictureCallback* callback)
{
    Ref<FacebookPictureRequest> request = ostrac::New<FacebookPictureRequest>();
    request->owner = this;
    request->callback = callback;
    // An id from the network must not change the path or the query.
    const Ref<String> escaped = MoxelEngine::WWW::EscapeURL(id ? id : S(""));
    // An id such as "12/3?a" is escaped to one path segment, so its slash and question mark cannot
    // end the path early. The delegate targets the request object, which knows the owner and the
    // callback.
    FB::API(S(Utf8(escaped.Get()) + kPictureQuery), Facebook::HttpMethod::GET,
            FacebookDelegate::Create(request.Get(), &FacebookPictureRequest::OnAnswer).Get());
}

Ref<String> FacebookSocial::GetPictureUrl(const Ref<String>& text)
{
    // Each level's type is checked before it is used, since get on a value that is no string would
    // throw. {"data":{"url":"x"}} gives "x", while {"data":{"url":5}} and malformed text give
    // null.
    const json answer = json::parse(Utf8(text.Get()), nullptr, false);
    if (!answer.is_object())
        return nullptr;
    auto data = answer.find("data");
    if (data == answer.end() || !data->is_object())
        return nullptr;
    auto url = data->find("url");
    return url != data->end() && url->is_string() ? S(url->get<std::string>()) : nullptr;
}

Ref<SocialConfig> FacebookSocial::Config()
{
    // While the field is null, each call asks the store again. Callers check the result for null.
    if (!socialConfig)
        socialConfig = ostrac::CastTo<SocialConfig>(Local::GetConfig(ostrac::ClassOf<SocialConfig>()));
    return socialConfig;
}

Ref<SocialObject> FacebookSocial::GetShareObject(const Ref<String>& id)
{
    Ref<SocialConfig> config = Config();
    if (!config || !config->Objects)
        return nullptr;
    const std::string wanted = Utf8(id.Get());
    for (int32_t i = 0; i < config->Objects->Count(); ++i)
    {
        Ref<SocialObject> share = (*config->Objects)[i];
        // The comparison is exact, including case, and null entries in the list are skipped.
        if (share && Utf8(share->Id.Get()) == wanted)
            return share;
    }
    return nullptr;
}

void FacebookSocial::Post(const Ref<String>& id, FacebookDelegate* callback, int32_t score)
{
    Ref<SocialObject> share = GetShareObject(id);
    if (!share)
        return;
    // A missing "default" gives empty fields.
    Ref<SocialObject> fallback = GetShareObject(S("default"));
    if (!fallback)
        fallback = ostrac::New<SocialObject>();
    const Ref<String> description = S(ReplacedAll(Utf8(ShareField(share->Description, fallback->Description).Get()),
                                                  kScoreMark, std::to_string(score)));
    const Ref<String> link = ShareField(share->Link, fallback->Link);
    const Ref<String> name = ShareField(share->Name, fallback->Name);
    const Ref<String> picture = ShareField(share->Picture, fallback->Picture);
    const Ref<String> caption = ShareField(share->Caption, fallback->Caption);
    Log("description = " + Utf8(description.Get()));
    Log("link = " + Utf8(link.Get()));
    Log("name = " + Utf8(name.Get()));
    Log("picture = " + Utf8(picture.Get()));
    Log("caption = " + Utf8(caption.Get()));
    const Ref<String> none = S("");
    FB::Feed(none, link, name, caption, description, picture, none, none, none, none, callback);
}

void FacebookSocial::PostScore(int32_t score, SocialSuccessCallback* callback)
{
    postScoreCallback = callback;
    Post(S("score"), FacebookDelegate::Create(this, &FacebookSocial::PostScoreCallBack).Get(), score);
}

void FacebookSocial::PostRecommend(SocialSuccessCallback* callback)
{
    postScoreCallback = callback;
    // Recommendations share the callback field and the handler of PostScore. The score of 0
    // matters just when the description contains the mark.
    Post(S("recommend"), FacebookDelegate::Create(this, &FacebookSocial::PostScoreCallBack).Get(), 0);
}

void FacebookSocial::PostAchivement(const Ref<String>& id, SocialSuccessCallback* callback)
{
    postAchievementCallback = callback;
    Post(id, FacebookDelegate::Create(this, &FacebookSocial::PostAchivementCallBack).Get(), 0);
}

namespace
{
bool PostSucceeded(const FBResult* result)
{
    // A dismissed dialog can come back without an error, so the text is searched for "cancelled"
    // as well. The error test must stand first, because it guards the dereference of a null
    // result.
    return !HasError(result) && Utf8(result->Text.Get()).find("cancelled") == std::string::npos;
}
}  // namespace

void FacebookSocial::PostScoreCallBack(FBResult* result)
{
    if (HasError(result))
        Log("PostScoreCallBack Err = " + Utf8(result != nullptr ? result->Error.Get() : nullptr));
    // Errors are logged above but still reported, as false, so the caller hears of both outcomes.
    if (postScoreCallback)
        postScoreCallback->Invoke(PostSucceeded(result));
}

void FacebookSocial::PostAchivementCallBack(FBResult* result)
{
    if (postAchievementCallback)
        postAchievementCallback->Invoke(PostSucceeded(result));
}

void FacebookSocial::Invite(SocialSuccessCallback* callback)
{
    inviteCallback = callback;
    Ref<SocialConfig> config = Config();
    const Ref<String> none = S("");
    // A missing record or message sends an empty text, never a null one.
    FB::AppRequest(config && config->InviteMessage ? config->InviteMessage : none, none, none,
                   FacebookDelegate::Create(this, &FacebookSocial::InviteCallback).Get());
}

void FacebookSocial::InviteCallback(FBResult* result)
{
    const json answer = ParsedObject(result);
    // An answer that cannot be read is a failed invitation.
    if (answer.is_discarded() || answer.contains("cancelled") || answer.contains("error_message"))
    {
        Ref<SocialSuccessCallback> callback = inviteCallback;
        inviteCallback = nullptr;
        if (callback)
            callback->Invoke(false);
        return;
    }
    if (!answer.contains("request"))
        return;
    // Taken out of the field before the call, as in EndLogin, so the callback may start another
    // invitation.
    Ref<SocialSuccessCallback> callback = inviteCallback;
    inviteCallback = nullptr;
    if (callback)
    {
        const json& request = answer["request"];
        // A string is logged without its JSON quotes and any other value as JSON text. The replace
        // handler substitutes invalid UTF-8, on which dump would otherwise throw before the
        // callback is invoked.
        Log(request.is_string() ? request.get<std::string>()
                                : request.dump(-1, ' ', false, json::error_handler_t::replace));
        callback->Invoke(true);
    }
}
}  // namespace Tollfen

TOLLFEN_CLASS(Tollfen::FacebookSocial, Tollfen::ISocialInterface)
{
    // Lists just the fields this class declares. The login state used above, such as isLoading and
    // loginCallback, is inherited.
    OSTRAC_FIELDS(postAchievementCallback, postScoreCallback, inviteCallback, socialConfig);
}
TOLLFEN_CLASS(Tollfen::FacebookPictureRequest, ostrac::Object, "FacebookSocial/PictureRequest") {}
