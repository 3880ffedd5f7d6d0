// The backend facade: Tollfen.Cloud turns each request into a coroutine of
// the backend component Tollfen.ParseCloud (on "TollfenObject"), which
// builds one backend query, waits a frame at a time for its task, turns the
// backend's objects into the framework's records and reports through a
// callback. The backend classes: "UserInfo", "Score" and "Save" (one per
// player and network) and "Gift" (one per gift sent).
#pragma once

#include <utility>
#include <vector>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Framework/CloudRecords.h"
#include "Managed/Framework/Social.h"
#include "Platform/ScriptRuntime/DateTime.h"
#include "Platform/ScriptRuntime/Enumerator.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"
#include "Platform/ScriptRuntime/String.h"

namespace Tollfen
{
enum class CloudAction : int32_t
{
    SUBMITUSER = 0,
    SUBMITSCORE = 1,
    GETTOPFRIEND = 2,
    GETTOPWORLD = 3,
    SAVEPROFILE = 4,
    LOADPROFILE = 5,
    ACCEPTGIFT = 6,
    IGNOREGIFT = 7,
};
// "SUBMITUSER" and the others: what the coroutines log.
const char* CloudActionName(CloudAction action);

class CloudCallback : public MoxelEngine::Events::TypedDelegate<CloudCallback>
{
};
class CloudSuccessCallback : public MoxelEngine::Events::TypedDelegate<CloudSuccessCallback, bool>
{
};
class CloudDataCallback : public MoxelEngine::Events::TypedDelegate<CloudDataCallback, ostrac::List<UserInfo*>*>
{
};
// Success, and the seconds still to wait when a gift was refused.
class CloudRequestCallback : public MoxelEngine::Events::TypedDelegate<CloudRequestCallback, bool, int32_t>
{
};

// The keys of a submitted record in the order they are set.
using CloudFieldMap = std::vector<std::pair<ostrac::Ref<ostrac::String>, ostrac::Ref<ostrac::String>>>;

class ParseCloud : public MoxelEngine::MonoBehaviour
{
public:
    ostrac::Enumerator ParseSubmit(ostrac::Ref<ostrac::String> uid, ostrac::Ref<ostrac::String> network,
                                   CloudFieldMap fields, CloudAction action);
    ostrac::Enumerator ParseGetTop(ostrac::Ref<ostrac::String> network, CloudAction action, int32_t limit,
                                   ostrac::Ref<CloudDataCallback> callback);
    ostrac::Enumerator ParseSaveLoadProfile(CloudAction action, ostrac::Ref<CloudSuccessCallback> callback);
    ostrac::Enumerator ParseSendGift(ostrac::Ref<ostrac::String> receiverId, ostrac::Ref<ostrac::String> network,
                                     ostrac::Ref<ostrac::String> payload, ostrac::Ref<CloudRequestCallback> callback);
    ostrac::Enumerator ParseGetGift(ostrac::Ref<ostrac::List<RequestInfo*>> requestInfoList,
                                    ostrac::Ref<SocialCallback> callback);
    ostrac::Enumerator ParseGift(CloudAction action, ostrac::Ref<ostrac::String> requestId,
                                 ostrac::Ref<SocialSuccessCallback> callback);
};

class Cloud : public ostrac::Object
{
public:
    // 1970-01-01 00:00:00.
    static const ostrac::DateTime unixTime;

    // The component of "TollfenObject", found on first use and kept; null
    // (logged) while the framework's bootstrap has not made it.
    static ostrac::Ref<ParseCloud> cloud();
    static bool IsConnectingInternet();
    // Whole seconds from unixTime to now in universal time.
    static int32_t GetTimestamp();

    static void LoadProfile(CloudSuccessCallback* callback);
    static void SaveProfile(CloudSuccessCallback* callback);
    static void SubmitUser(const ostrac::Ref<ostrac::String>& uId, SocialNetwork network,
                           const ostrac::Ref<ostrac::String>& first_name, const ostrac::Ref<ostrac::String>& last_name,
                           const ostrac::Ref<ostrac::String>& real_name, const ostrac::Ref<ostrac::String>& email,
                           const ostrac::Ref<ostrac::String>& address, int32_t tel,
                           const ostrac::Ref<ostrac::String>& country);
    static void SubmitScore(const ostrac::Ref<ostrac::String>& uid, SocialNetwork network,
                            const ostrac::Ref<ostrac::String>& first_name, const ostrac::Ref<ostrac::String>& last_name,
                            int32_t score);
    static void GetTopFriends(SocialNetwork network, int32_t limit, CloudDataCallback* callback);
    static void GetTopWorld(SocialNetwork network, int32_t limit, CloudDataCallback* callback);
    static void SendGift(const ostrac::Ref<ostrac::String>& receiverId, SocialNetwork network,
                         const ostrac::Ref<ostrac::String>& payload, CloudRequestCallback* callback);
    static void GetGift(const ostrac::Ref<ostrac::List<RequestInfo*>>& requestInfoList, SocialCallback* callback);
    static void AcceptGift(const ostrac::Ref<ostrac::String>& requestId, SocialSuccessCallback* callback);
    static void IgnoreGift(const ostrac::Ref<ostrac::String>& requestId, SocialSuccessCallback* callback);

    // Forgets the component, so a test's next request finds its own.
    static void ResetForTests() { _cloud = nullptr; }

private:
    OSTRAC_REGISTRATION_ACCESS;

    static ostrac::Ref<ParseCloud> _cloud;
};
}  // namespace Tollfen
