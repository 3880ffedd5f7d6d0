/*
 * Keeps users, scores, profiles and gifts in a Parse backend. The static Cloud methods check their
 * arguments, turn them into text fields and held callbacks, and start a coroutine on the
 * ParseCloud component. Each coroutine begins with a query, yields until its task completes, then
 * works on the objects that KeepFirst or KeepAll stored in its locals, and hands its outcome to a
 * callback where it has one. Gift and profile steps also read the login state and friends from
 * Social and the records from Local.
 */
#include "Managed/Framework/Cloud.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <memory>
#include <string>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/Debug.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Framework/ConfigRecords.h"
#include "Managed/Framework/FrameworkAssembly.h"
#include "Managed/Framework/FrameworkText.h"
#include "Managed/Framework/Local.h"
#include "Managed/Framework/ServiceFacades.h"
#include "Managed/Parse/ParseObject.h"
#include "Platform/ScriptRuntime/DateTime.h"
#include "Platform/ScriptRuntime/Exception.h"

namespace Tollfen
{
namespace
{
using ostrac::kTicksPerSecond;
using ostrac::kUnixEpochTicks;
using ostrac::Ref;
using ostrac::String;
using Parse::ParseObject;
using Parse::ParseQuery;

// The decimal text as a signed 32-bit number. Text that is no such number
// is 0, with a warning naming the key: a record's other keys still go.
int32_t ParsedInteger(const Ref<String>& text, const Ref<String>& key, CloudAction action)
{
    const std::string digits = Utf8(text);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be used up: "12a" stops before the letter and is refused, as are a
    // leading plus sign or space. "3000000000" is out of range for 32 bits and is refused too, not
    // cut down.
    if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty())
        return value;
    MoxelEngine::Debug::LogWarning(S(std::string(CloudActionName(action)) + ": the value \"" + digits + "\" of \"" +
                                     Utf8(key) + "\" is not a decimal number; 0 is stored")
                                       .Get());
    return 0;
}

// A key's text or integer as the records take it; empty text and 0 for a
// key the object lacks or holds as the other kind.
Ref<String> TextOf(const Ref<ParseObject>& object, const char* key)
{
    Ref<String> text;
    // A key can be present and still hold null, so the text is tested as well as the lookup.
    return object->TryGetValue(S(key), text) && text ? text : S("");
}

int64_t IntegerOf(const Ref<ParseObject>& object, const char* key)
{
    int64_t integer = 0;
    return object->TryGetValue(S(key), integer) ? integer : 0;
}

// The backend holds 64-bit integers while the records hold 32 bits. A stored 3000000000 becomes
// 2147483647 here instead of wrapping to a negative number.
int32_t Clamped(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// The class name without its namespace: the key of a profile record in "Save".
Ref<String> RecordKey(const ostrac::Object& record) { return S(record.GetClass()->GetName()); }

// The query's first object as a continuation keeps it: none when the query
// failed (its error logged when a name is given) or was canceled.
struct FirstObject
{
    // Null stands for a failed query, a canceled one and one without a result alike.
    Ref<ParseObject> object;
    bool canceled = false;
};

Parse::Task KeepFirst(const Parse::TaskOf<Ref<ParseObject>>& query, FirstObject& kept, const char* actionName)
{
    // The continuation writes into kept by reference, so the caller must keep it alive until the
    // returned task completes. The coroutines here hold it as a local and read it only after
    // waiting for that task.
    return query.ContinueWith([&kept, actionName](const Parse::TaskOf<Ref<ParseObject>>& task) {
        if (task.IsFaulted())
        {
            if (actionName != nullptr)
                Log(std::string(actionName) + "isFaulted = " + Utf8(task.Exception()));
            return;
        }
        kept.canceled = task.IsCanceled();
        if (kept.canceled)
        {
            if (actionName != nullptr)
                Log(std::string(actionName) + " Canceled");
            return;
        }
        kept.object = task.Result();
    });
}

Parse::Task KeepAll(const Parse::TaskOf<std::vector<Ref<ParseObject>>>& query, std::vector<Ref<ParseObject>>& kept)
{
    return query.ContinueWith([&kept](const Parse::TaskOf<std::vector<Ref<ParseObject>>>& task) {
        // A failed or canceled query leaves the list as the caller made it, which is empty here.
        // Callers therefore cannot tell failure from a query that found nothing.
        if (!task.IsFaulted() && !task.IsCanceled())
            kept = task.Result();
    });
}

// A task also counts as completed when it has failed or was canceled, so waiting for completion is
// not enough to know that a save went through.
bool Succeeded(const Parse::Task& task) { return !task.IsFaulted() && !task.IsCanceled(); }
}  // namespace

// The names serve as log prefixes. They are string literals, so a continuation may keep the
// pointer for as long as it likes.
const char* CloudActionName(CloudAction action)
{
    switch (action)
    {
    case CloudAction::SUBMITUSER:
        return "SUBMITUSER";
    case CloudAction::SUBMITSCORE:
        return "SUBMITSCORE";
    case CloudAction::GETTOPFRIEND:
        return "GETTOPFRIEND";
    case CloudAction::GETTOPWORLD:
        return "GETTOPWORLD";
    case CloudAction::SAVEPROFILE:
        return "SAVEPROFILE";
    case CloudAction::LOADPROFILE:
        return "LOADPROFILE";
    case CloudAction::ACCEPTGIFT:
        return "ACCEPTGIFT";
    case CloudAction::IGNOREGIFT:
        return "IGNOREGIFT";
    }
    return "";
}

ostrac::Enumerator ParseCloud::ParseSubmit(Ref<String> uid, Ref<String> network, CloudFieldMap fields,
                                           CloudAction action)
{
    // Updates the one object that matches network and uid, or creates it. The parameters are taken
    // by value because the coroutine goes on running after the method that started it has
    // returned.
    const char* name = CloudActionName(action);
    Log(std::string("Submit = ") + name);
    const char* className = action == CloudAction::SUBMITSCORE  ? "Score"
                            : action == CloudAction::SUBMITUSER ? "UserInfo"
                                                                : "";
    FirstObject found;
    const Parse::Task kept = KeepFirst(ParseObject::GetQuery(S(className))
                                           .WhereEqualTo(S("network"), network)
                                           .WhereEqualTo(S("uid"), uid)
                                           .FirstAsync(),
                                       found, name);
    while (!kept.IsCompleted())
        co_yield nullptr;
    if (kept.IsCanceled())
        co_return;
    // The new object gets its uid and network from the field map, which both callers fill, so the
    // next submit finds it by the same query.
    Ref<ParseObject> object = found.object ? found.object : ParseObject::Create(S(className));
    for (const auto& [key, value] : fields)
    {
        const std::string keyText = Utf8(key);
        if (action == CloudAction::SUBMITSCORE)
            Log(keyText + ": " + Utf8(value));
        // The field map carries only text. These two keys are stored as integers, which score
        // needs for the descending order and the comparison below; other fields go as they are.
        if (keyText == "tel")
            object->Set(key, static_cast<int64_t>(ParsedInteger(value, key, action)));
        else if (keyText == "score")
        {
            const int64_t submitted = ParsedInteger(value, key, action);
            int64_t stored = 0;
            // Keeps the best score: with 500 stored, a submitted 300 changes nothing and 700
            // replaces it. An object without an integer score takes the submitted one. Only the
            // score is guarded, so names are written even when the score is lower.
            if (!object->TryGetValue(key, stored) || stored < submitted)
                object->Set(key, submitted);
        }
        else
            object->Set(key, value);
    }
    const Parse::Task save = object->SaveAsync();
    while (!save.IsCompleted())
        co_yield nullptr;
    Log(std::string(name) + " Finished!");
}

ostrac::Enumerator ParseCloud::ParseGetTop(Ref<String> network, CloudAction action, int32_t limit,
                                           Ref<CloudDataCallback> callback)
{
    Ref<ostrac::List<UserInfo*>> result = ostrac::List<UserInfo*>::Create();
    ParseQuery query = ParseObject::GetQuery(S("Score"))
                           .WhereEqualTo(S("network"), network)
                           .OrderByDescending(S("score"))
                           .Limit(limit);
    // Friends and world share one query; the friends list only narrows it to a set of user ids.
    if (action == CloudAction::GETTOPFRIEND)
    {
        std::vector<Ref<String>> ids;
        Ref<ostrac::List<UserInfo*>> friends = Social::FriendList();
        for (int32_t i = 0; i < friends->Count(); ++i)
            ids.push_back((*friends)[i]->id);
        // The player is not among their own friends' ids, so the own id is added to make the
        // player appear in the ranking.
        ids.push_back(Social::UserID());
        query = query.WhereContainedIn(S("uid"), ids);
    }
    std::vector<Ref<ParseObject>> objects;
    const Parse::Task kept = KeepAll(query.FindAsync(), objects);
    while (!kept.IsCompleted())
        co_yield nullptr;
    for (const Ref<ParseObject>& object : objects)
    {
        Ref<UserInfo> record = ostrac::New<UserInfo>();
        record->id = TextOf(object, "uid");
        record->score = Clamped(IntegerOf(object, "score"));
        record->firstName = TextOf(object, "first_name");
        record->lastName = TextOf(object, "last_name");
        // The picture is requested but not waited for. It is set on the record through SetPicture,
        // so a record may still lack its picture when the callback below receives the list.
        Social::LoadProfilePicture(record->id,
                                   SocialPictureCallback::Create(record.Get(), &UserInfo::SetPicture).Get());
        result->Add(record.Get());
    }
    Log("Get Finish!!");
    // After a failed query the callback still runs, with an empty list.
    if (callback)
        callback->Invoke(result.Get());
}

ostrac::Enumerator ParseCloud::ParseSaveLoadProfile(CloudAction action, Ref<CloudSuccessCallback> callback)
{
    Log("SaveLoadProfile");
    // Saving and loading begin with the same lookup by network and user id, then part ways. No
    // action name is given, so a failed lookup is not logged.
    FirstObject found;
    const Parse::Task kept = KeepFirst(ParseObject::GetQuery(S("Save"))
                                           .WhereEqualTo(S("network"), NetworkName(Social::Network()))
                                           .WhereEqualTo(S("uid"), Social::UserID())
                                           .FirstAsync(),
                                       found, nullptr);
    while (!kept.IsCompleted())
        co_yield nullptr;
    if (action == CloudAction::SAVEPROFILE)
    {
        Ref<ParseObject> object = found.object ? found.object : ParseObject::Create(S("Save"));
        // Written every time, because a newly created object has neither key yet and later lookups
        // search by both.
        object->Set(S("uid"), Social::UserID());
        object->Set(S("network"), NetworkName(Social::Network()));
        if (std::shared_ptr<Local::ProfileStore> store = Local::GetProfilePirog())
        {
            Ref<ostrac::List<MarlProfile*>> records = store->Objects();
            // Each record's XML goes under its class name, and loading looks for exactly that key.
            // Renaming a record class therefore cuts it off from copies already in the cloud.
            for (int32_t i = 0; i < records->Count(); ++i)
                object->Set(RecordKey(*(*records)[i]), (*records)[i]->GetXML());
        }
        const Parse::Task save = object->SaveAsync();
        while (!save.IsCompleted())
            co_yield nullptr;
        if (callback)
        {
            // Success is judged from the save task itself, not from the lookup before it.
            if (Succeeded(save))
            {
                callback->Invoke(true);
                co_return;
            }
            callback->Invoke(false);
        }
        Log("Save/Load Profile Finish!!");
        co_return;
    }
    // A lookup that failed ends here as well, and the local profile stays untouched.
    if (!found.object)
    {
        Log("No Profile On Cloud");
        if (callback)
            callback->Invoke(false);
        co_return;
    }
    // A cloud copy made by a build with other profile records lacks some
    // keys, or holds text a record no longer reads: those records keep
    // their local copy, unchanged, and the others take the cloud's.
    auto loaded = std::make_shared<Local::ProfileStore>();
    std::shared_ptr<Local::ProfileStore> local = Local::GetProfilePirog();
    // The records are read into a fresh store set aside from the local one. The local store is
    // replaced in one step at the end, so an exception or an unreadable record on the way does not
    // leave it half changed.
    Ref<ostrac::List<MarlProfile*>> records = loaded->Objects();
    for (int32_t i = 0; i < records->Count(); ++i)
    {
        Ref<MarlProfile> record = (*records)[i];
        Ref<String> text;
        bool read = false;
        if (found.object->TryGetValue(RecordKey(*record), text) && text)
        {
            try
            {
                // Init may throw after it has filled part of the record. The flag is set only
                // after it returns, so such a record counts as unread and is replaced by the local
                // one below.
                record->Init(text);
                read = true;
            }
            catch (const ostrac::ThrownException&)
            {}
        }
        if (read)
            continue;
        MoxelEngine::Debug::LogWarning(S(std::string("LOADPROFILE: the cloud copy has no readable \"") +
                                         Utf8(RecordKey(*record)) + "\"; the local record is kept")
                                           .Get());
        // Works per class: if the cloud has readable text for two of three records, those two come
        // from the cloud and the third from the local store. Without a local store, the new
        // store's own record stays.
        if (local)
            loaded->Replace(local->Get(record->GetClass()));
    }
    // Done before the callback, so that code run by it already sees the loaded profile. The
    // callback gets true even if some records kept their local copy.
    Local::UpdateProfilePirog(loaded);
    if (callback)
        callback->Invoke(true);
    Log("Save/Load Profile Finish!!");
}

ostrac::Enumerator ParseCloud::ParseSendGift(Ref<String> receiverId, Ref<String> network, Ref<String> payload,
                                             Ref<CloudRequestCallback> callback)
{
    Log("Send Gift");
    // Looks up earlier gifts from this player to the same receiver, whatever their accept_status.
    // Accepting or ignoring a gift therefore does not shorten the wait for the next one.
    std::vector<Ref<ParseObject>> sent;
    const Parse::Task kept = KeepAll(ParseObject::GetQuery(S("Gift"))
                                         .WhereEqualTo(S("network"), network)
                                         .WhereEqualTo(S("receiver"), receiverId)
                                         .WhereEqualTo(S("sender"), Social::UserID())
                                         .OrderByDescending(S("delaytime"))
                                         .FindAsync(),
                                     sent);
    while (!kept.IsCompleted())
        co_yield nullptr;
    if (!sent.empty())
    {
        // The query sorts by delaytime, latest first, so the front gift alone decides. With
        // delaytime 4600 and the time now 2000, 2600 seconds remain and the gift is refused with
        // that number; at 4600 or later it is sent.
        const int64_t remaining = IntegerOf(sent.front(), "delaytime") - Cloud::GetTimestamp();
        if (remaining > 0)
        {
            Log("Send Gift Delay");
            // Invoked without a null test, because Cloud::SendGift refuses a null callback before
            // starting the coroutine.
            callback->Invoke(false, Clamped(remaining));
            co_return;
        }
    }
    Ref<SocialConfig> config = ostrac::CastTo<SocialConfig>(Local::GetConfig(ostrac::ClassOf<SocialConfig>()));
    // Without a SocialConfig record the delay is 0, so a further gift to the same receiver need
    // not wait.
    const int64_t delay = config ? config->GiftDelay : 0;
    Ref<ParseObject> gift = ParseObject::Create(S("Gift"));
    gift->Set(S("network"), network);
    gift->Set(S("receiver"), receiverId);
    gift->Set(S("sender"), Social::UserID());
    gift->Set(S("first_name"), Social::FirstName());
    gift->Set(S("last_name"), Social::LastName());
    gift->Set(S("payload"), payload);
    // Holds the moment the next gift becomes possible, not the moment of sending: sent at 1000
    // with a GiftDelay of 3600, it stores 4600. The sum is made in 64 bits.
    gift->Set(S("delaytime"), static_cast<int64_t>(Cloud::GetTimestamp()) + delay);
    // "N" marks a gift as unanswered, and ParseGetGift asks only for those. ParseGift later
    // changes it to "Y" or "I", which takes the gift out of that query.
    gift->Set(S("accept_status"), S("N"));
    const Parse::Task save = gift->SaveAsync();
    while (!save.IsCompleted())
        co_yield nullptr;
    callback->Invoke(true, 0);
    Log("Finish Send Gift");
}

ostrac::Enumerator ParseCloud::ParseGetGift(Ref<ostrac::List<RequestInfo*>> requestInfoList,
                                            Ref<SocialCallback> callback)
{
    Log("Get Gift");
    // The list belongs to the caller and is filled in place. It is emptied before the wait, so it
    // is empty while the query runs and stays so if the query fails.
    requestInfoList->Clear();
    std::vector<Ref<ParseObject>> gifts;
    const Parse::Task kept = KeepAll(ParseObject::GetQuery(S("Gift"))
                                         .WhereEqualTo(S("network"), NetworkName(Social::Network()))
                                         .WhereEqualTo(S("receiver"), Social::UserID())
                                         .WhereEqualTo(S("accept_status"), S("N"))
                                         .OrderByDescending(S("delaytime"))
                                         .FindAsync(),
                                     gifts);
    while (!kept.IsCompleted())
        co_yield nullptr;
    for (const Ref<ParseObject>& gift : gifts)
    {
        Ref<RequestInfo> request = ostrac::New<RequestInfo>();
        // The backend's object id doubles as the request id; ParseGift passes it back to GetAsync
        // to fetch this same gift.
        request->requestId = gift->get_ObjectId();
        request->senderId = TextOf(gift, "sender");
        request->payload = TextOf(gift, "payload");
        request->firstName = TextOf(gift, "first_name");
        request->lastName = TextOf(gift, "last_name");
        // Not waited for, as in ParseGetTop: the picture may be set only after the callback has
        // run.
        Social::LoadProfilePicture(request->senderId,
                                   SocialPictureCallback::Create(request.Get(), &RequestInfo::SetPicture).Get());
        requestInfoList->Add(request.Get());
    }
    Log("Finish Get Gift");
    callback->Invoke();
}

ostrac::Enumerator ParseCloud::ParseGift(CloudAction action, Ref<String> requestId, Ref<SocialSuccessCallback> callback)
{
    Log("Gift");
    FirstObject found;
    const Parse::Task kept = KeepFirst(ParseObject::GetQuery(S("Gift")).GetAsync(requestId), found, nullptr);
    while (!kept.IsCompleted())
        co_yield nullptr;
    // An unknown id and a failed query look the same here, and both are answered with false.
    if (!found.object)
    {
        if (callback)
            callback->Invoke(false);
        co_return;
    }
    // Only IGNOREGIFT gives "I"; any other action counts as accepting.
    found.object->Set(S("accept_status"), S(action == CloudAction::IGNOREGIFT ? "I" : "Y"));
    const Parse::Task save = found.object->SaveAsync();
    while (!save.IsCompleted())
        co_yield nullptr;
    if (callback)
    {
        if (!Succeeded(save))
            callback->Invoke(false);
        else
        {
            // The callback runs before the gift leaves the Social list, so code inside it can
            // still find the gift there by its id.
            callback->Invoke(true);
            Ref<ostrac::List<RequestInfo*>> gifts = Social::Gifts();
            const std::string wanted = Utf8(requestId);
            for (int32_t i = 0; i < gifts->Count(); ++i)
            {
                // Ids are compared by their text, since the two strings may be different objects.
                if (Utf8((*gifts)[i]->requestId) == wanted)
                {
                    gifts->RemoveAt(i);
                    // Removal shifts the later entries, and the loop ends here because only the
                    // first match is removed.
                    break;
                }
            }
        }
    }
    Log("Finish Gift");
}

const ostrac::DateTime Cloud::unixTime{kUnixEpochTicks, ostrac::DateTimeKind::Unspecified};
Ref<ParseCloud> Cloud::_cloud;

Ref<ParseCloud> Cloud::cloud()
{
    // A component found once is kept and returned without another search. A failed search is not
    // remembered, so calls made before the service object exists do no lasting harm; the next one
    // searches again.
    if (_cloud)
        return _cloud;
    if (Ref<MoxelEngine::GameObject> services = MoxelEngine::GameObject::Find(S(kServiceObjectName)))
        _cloud = services->GetComponent<ParseCloud>();
    if (!_cloud)
        MoxelEngine::Debug::LogError(
            S("Tollfen.Cloud: no ParseCloud on \"TollfenObject\"; the request is dropped (was TF.Init called?)").Get());
    return _cloud;
}

bool Cloud::IsConnectingInternet()
{
    return MoxelEngine::Application::internetReachability() != MoxelEngine::NetworkReachability::NotReachable;
}

int32_t Cloud::GetTimestamp()
{
    // Converting to universal time first makes the number independent of the device's time zone,
    // so times stored by players in different zones can be compared. The division drops the
    // fraction: 1.5 seconds after the epoch gives 1.
    const int64_t ticks = ostrac::ToUniversalTime(ostrac::LocalNow()).ticks - unixTime.ticks;
    return static_cast<int32_t>(ticks / kTicksPerSecond);
}

namespace
{
// Starts the coroutine on the component; without the component nothing runs.
template <class Start> void Run(Start start)
{
    // The start function is called at once, inside this call, so the callers' lambdas may capture
    // their arguments by reference; the coroutine then has its own copies. Without the component,
    // the callback given by the game is not invoked.
    if (Ref<ParseCloud> component = Cloud::cloud())
        component->StartCoroutine(start(*component));
}

void RunProfile(CloudAction action, CloudSuccessCallback* callback)
{
    // The profile is stored under the network and user id, which a player has only after login.
    if (!Social::IsLoggedIn())
    {
        Log("Please login to a social network first");
        if (callback != nullptr)
            callback->Invoke(false);
        return;
    }
    // The raw pointer is wrapped in a Ref because the coroutine invokes the callback only after
    // its queries, when the caller's own reference may be gone.
    Ref<CloudSuccessCallback> held(callback);
    Run([&](ParseCloud& component) { return component.ParseSaveLoadProfile(action, held); });
}

Ref<String> Decimal(int64_t value) { return S(std::to_string(value)); }
}  // namespace

void Cloud::LoadProfile(CloudSuccessCallback* callback) { RunProfile(CloudAction::LOADPROFILE, callback); }
void Cloud::SaveProfile(CloudSuccessCallback* callback) { RunProfile(CloudAction::SAVEPROFILE, callback); }

void Cloud::SubmitUser(const Ref<String>& uId, SocialNetwork network, const Ref<String>& first_name,
                       const Ref<String>& last_name, const Ref<String>& real_name, const Ref<String>& email,
                       const Ref<String>& address, int32_t tel, const Ref<String>& country)
{
    // Uid and network appear both as fields and as arguments below: the arguments find an existing
    // object, the fields give a new one its keys. The phone number travels as text and is turned
    // back into an integer by ParseSubmit.
    CloudFieldMap fields{{S("uid"), uId},
                         {S("network"), NetworkName(network)},
                         {S("first_name"), first_name},
                         {S("last_name"), last_name},
                         {S("real_name"), real_name},
                         {S("email"), email},
                         {S("address"), address},
                         {S("tel"), Decimal(tel)},
                         {S("country"), country},
                         {S("push_id"), Push::playerID()}};
    Run([&](ParseCloud& component) {
        return component.ParseSubmit(uId, NetworkName(network), fields, CloudAction::SUBMITUSER);
    });
}

void Cloud::SubmitScore(const Ref<String>& uid, SocialNetwork network, const Ref<String>& first_name,
                        const Ref<String>& last_name, int32_t score)
{
    // The score goes as text like the rest; ParseSubmit parses it and decides whether it beats the
    // stored one.
    CloudFieldMap fields{{S("score"), Decimal(score)},
                         {S("uid"), uid},
                         {S("network"), NetworkName(network)},
                         {S("first_name"), first_name},
                         {S("last_name"), last_name}};
    Run([&](ParseCloud& component) {
        return component.ParseSubmit(uid, NetworkName(network), fields, CloudAction::SUBMITSCORE);
    });
}

void Cloud::GetTopFriends(SocialNetwork network, int32_t limit, CloudDataCallback* callback)
{
    // A null callback is accepted here, since ParseGetTop tests it before use.
    Ref<CloudDataCallback> held(callback);
    Run([&](ParseCloud& component) {
        return component.ParseGetTop(NetworkName(network), CloudAction::GETTOPFRIEND, limit, held);
    });
}

void Cloud::GetTopWorld(SocialNetwork network, int32_t limit, CloudDataCallback* callback)
{
    Ref<CloudDataCallback> held(callback);
    Run([&](ParseCloud& component) {
        return component.ParseGetTop(NetworkName(network), CloudAction::GETTOPWORLD, limit, held);
    });
}

void Cloud::SendGift(const Ref<String>& receiverId, SocialNetwork network, const Ref<String>& payload,
                     CloudRequestCallback* callback)
{
    // Checked now, in the caller's own call, because the coroutine would otherwise reach the null
    // only after its query. Here the exception points at the method that was misused.
    if (callback == nullptr)
        ostrac::RaiseArgumentNull("callback");
    Ref<CloudRequestCallback> held(callback);
    Run([&](ParseCloud& component) {
        return component.ParseSendGift(receiverId, NetworkName(network), payload, held);
    });
}

void Cloud::GetGift(const Ref<ostrac::List<RequestInfo*>>& requestInfoList, SocialCallback* callback)
{
    // The results have no other way out than this list, so it is required. It is also cleared and
    // filled while the coroutine runs, so its contents count only once the callback has been
    // called.
    if (!requestInfoList)
        ostrac::RaiseArgumentNull("requestInfoList");
    if (callback == nullptr)
        ostrac::RaiseArgumentNull("callback");
    Ref<SocialCallback> held(callback);
    Run([&](ParseCloud& component) { return component.ParseGetGift(requestInfoList, held); });
}

void Cloud::AcceptGift(const Ref<String>& requestId, SocialSuccessCallback* callback)
{
    // Null is allowed for accepting and ignoring alike; ParseGift then saves the new status
    // without reporting it.
    Ref<SocialSuccessCallback> held(callback);
    Run([&](ParseCloud& component) { return component.ParseGift(CloudAction::ACCEPTGIFT, requestId, held); });
}

void Cloud::IgnoreGift(const Ref<String>& requestId, SocialSuccessCallback* callback)
{
    Ref<SocialSuccessCallback> held(callback);
    Run([&](ParseCloud& component) { return component.ParseGift(CloudAction::IGNOREGIFT, requestId, held); });
}
}  // namespace Tollfen

// Cloud finds ParseCloud with GetComponent and runs its work with StartCoroutine, so it has to
// stay a MonoBehaviour.
TOLLFEN_CLASS(Tollfen::ParseCloud, MoxelEngine::MonoBehaviour) {}
TOLLFEN_CLASS(Tollfen::Cloud, ostrac::Object) { OSTRAC_STATIC_FIELD(_cloud).Private(); }
TOLLFEN_CLASS(Tollfen::UserInfo, ostrac::Object) { OSTRAC_FIELDS(id, firstName, lastName, picture, score); }
TOLLFEN_CLASS(Tollfen::RequestInfo, ostrac::Object)
{
    OSTRAC_FIELDS(requestId, senderId, payload, firstName, lastName, picture);
}
TOLLFEN_CLASS(Tollfen::CloudCallback, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
TOLLFEN_CLASS(Tollfen::CloudSuccessCallback, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
TOLLFEN_CLASS(Tollfen::CloudDataCallback, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
TOLLFEN_CLASS(Tollfen::CloudRequestCallback, ostrac::MulticastDelegate)
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
