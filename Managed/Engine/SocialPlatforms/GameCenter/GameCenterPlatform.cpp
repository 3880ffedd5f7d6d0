// GameCenterPlatform: requests, the result methods and registration.
#include "Managed/Engine/SocialPlatforms/GameCenter/GameCenterPlatform.h"

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/GameCenterPlatformCalls.h"

namespace MoxelEngine::SocialPlatforms::GameCenter
{
namespace
{
using ostrac::Ref;

// Turns script requests to Game Center into engine calls and hands the results back through
// callbacks kept in static slots. A request stores its callback and starts the engine call; a
// static result method later converts or collects the data and invokes the stored callback. There
// is one slot per kind of request, so a newer request replaces the callback of an older one still
// waiting. Friends, users and achievement descriptions arrive piece by piece: the array is sized
// first, then entries are set, then their images, and a trigger method delivers the whole.
constexpr int32_t kDefaultImageSize = 76;

// Loads refused for lack of a signed-in user answer with this instead of null, so a callback can
// loop over the result without a null check.
template <class T>
ostrac::Array<T> EmptyArray()
{
    return ostrac::Array<T>::Create(0);
}

// Scripts may pass no callback; the result is then dropped without a message.
template <class Callback, class Value>
void Answer(const Ref<Callback>& callback, const Value& value)
{
    if (callback)
        callback->Invoke(value);
}
}  // namespace

// The slots are not emptied after an answer, so a further result of the same kind reaches the same
// callback again.
Ref<BoolCallback> GameCenterPlatform::s_AuthenticateCallback;
Ref<BoolCallback> GameCenterPlatform::s_FriendsCallback;
Ref<AchievementDescriptionsCallback> GameCenterPlatform::s_AchievementDescriptionLoaderCallback;
Ref<AchievementsCallback> GameCenterPlatform::s_AchievementLoaderCallback;
Ref<BoolCallback> GameCenterPlatform::s_ProgressCallback;
Ref<BoolCallback> GameCenterPlatform::s_ScoreCallback;
Ref<ScoresCallback> GameCenterPlatform::s_ScoreLoaderCallback;
Ref<BoolCallback> GameCenterPlatform::s_LeaderboardCallback;
Ref<UsersCallback> GameCenterPlatform::s_UsersCallback;
// These three arrays are null until the matching Clear method has sized them.
ostrac::Array<Ref<Impl::AchievementDescription>> GameCenterPlatform::s_adCache;
GameCenterPlatform::UserProfiles GameCenterPlatform::s_friends;
GameCenterPlatform::UserProfiles GameCenterPlatform::s_users;
Ref<BoolCallback> GameCenterPlatform::s_ResetAchievements;
// Created on first use and then kept: later updates write into the same object, so a script
// holding it sees them.
Ref<Impl::LocalUser> GameCenterPlatform::m_LocalUser;
// Null until the first load through a board object. It holds a reference to the boards while their
// loads run.
Ref<ostrac::List<Ref<GcLeaderboard>>> GameCenterPlatform::m_GcBoards;

// Asks through CurrentLocalUser, so the check itself can fill in a user who has signed in since
// the last call.
bool GameCenterPlatform::VerifyAuthentication()
{
    if (CurrentLocalUser()->authenticated())
        return true;
    Debug::Log("Must authenticate first");
    return false;
}

Ref<Impl::LocalUser> GameCenterPlatform::localUser() { return CurrentLocalUser(); }

// Creates the user on first use and fills it from the engine when a player is signed in but the id
// is still "0", which counts here as not filled in yet. With any other id the stored data is
// returned without asking for it again.
Ref<Impl::LocalUser> GameCenterPlatform::CurrentLocalUser()
{
    if (!m_LocalUser)
        m_LocalUser = Impl::LocalUser::Create();
    const Ref<ostrac::String> id = m_LocalUser->id();
    // A null id is ruled out before the conversion to UTF-8 and does not cause a fill.
    if (Calls::GameCenterPlatform::Internal_Authenticated() && id && ostrac::StringToUtf8(id.Get()) == "0")
        PopulateLocalUser();
    return m_LocalUser;
}

// Overwrites the stored data, including the signed-in flag, so a call while nobody is signed in
// records false.
void GameCenterPlatform::PopulateLocalUser()
{
    if (!m_LocalUser)
        m_LocalUser = Impl::LocalUser::Create();
    m_LocalUser->SetAuthenticated(Calls::GameCenterPlatform::Internal_Authenticated());
    m_LocalUser->SetUserName(Calls::GameCenterPlatform::Internal_UserName());
    m_LocalUser->SetUserID(Calls::GameCenterPlatform::Internal_UserID());
    m_LocalUser->SetUnderage(Calls::GameCenterPlatform::Internal_Underage());
    m_LocalUser->SetImage(ostrac::CastTo<Texture2D>(Calls::GameCenterPlatform::Internal_UserImage()));
}

// The user argument is ignored, since there is one local user for the platform. No sign-in check
// is made because this is the request that signs in.
void GameCenterPlatform::Authenticate(Impl::LocalUser*, const Ref<BoolCallback>& callback)
{
    // Stored before the engine call, so a result delivered during that call already finds its
    // callback. The other requests keep the same order.
    s_AuthenticateCallback = callback;
    Calls::GameCenterPlatform::Internal_Authenticate();
}

// The user argument is ignored here too: TriggerFriendsCallbackWrapper gives the friends to the
// user from CurrentLocalUser.
void GameCenterPlatform::LoadFriends(Impl::LocalUser*, const Ref<BoolCallback>& callback)
{
    s_FriendsCallback = callback;
    Calls::GameCenterPlatform::Internal_LoadFriends();
}

void GameCenterPlatform::LoadAchievementDescriptions(const Ref<AchievementDescriptionsCallback>& callback)
{
    // When nobody is signed in, the callback runs at once, inside this call, and the slot keeps
    // whatever callback it held.
    if (!VerifyAuthentication())
    {
        Answer(callback, EmptyArray<Ref<Impl::AchievementDescription>>());
        return;
    }
    s_AchievementDescriptionLoaderCallback = callback;
    Calls::GameCenterPlatform::Internal_LoadAchievementDescriptions();
}

void GameCenterPlatform::LoadAchievements(const Ref<AchievementsCallback>& callback)
{
    if (!VerifyAuthentication())
    {
        Answer(callback, EmptyArray<Ref<Impl::Achievement>>());
        return;
    }
    s_AchievementLoaderCallback = callback;
    Calls::GameCenterPlatform::Internal_LoadAchievements();
}

void GameCenterPlatform::ReportProgress(const Ref<ostrac::String>& achievementID, double progress,
                                        const Ref<BoolCallback>& callback)
{
    if (!VerifyAuthentication())
    {
        Answer(callback, false);
        return;
    }
    s_ProgressCallback = callback;
    Calls::GameCenterPlatform::Internal_ReportProgress(achievementID.Get(), progress);
}

void GameCenterPlatform::ReportScore(int64_t score, const Ref<ostrac::String>& board, const Ref<BoolCallback>& callback)
{
    if (!VerifyAuthentication())
    {
        Answer(callback, false);
        return;
    }
    s_ScoreCallback = callback;
    Calls::GameCenterPlatform::Internal_ReportScore(score, board.Get());
}

// This overload delivers the scores themselves to the callback; the one taking a board object
// reports just success or failure.
void GameCenterPlatform::LoadScores(const Ref<ostrac::String>& leaderboardID, const Ref<ScoresCallback>& callback)
{
    if (!VerifyAuthentication())
    {
        Answer(callback, EmptyArray<Ref<Impl::Score>>());
        return;
    }
    s_ScoreLoaderCallback = callback;
    Calls::GameCenterPlatform::Internal_LoadScores(leaderboardID.Get());
}

void GameCenterPlatform::LoadScores(ostrac::Object* board, const Ref<BoolCallback>& callback)
{
    if (!VerifyAuthentication())
    {
        Answer(callback, false);
        return;
    }
    s_LeaderboardCallback = callback;
    Ref<Impl::Leaderboard> leaderboard = ostrac::CastTo<Impl::Leaderboard>(board);
    // Raised before the list is touched, so a missing board leaves no entry behind.
    if (!leaderboard)
        ostrac::Raise<ostrac::NullReferenceException>();
    if (!m_GcBoards)
        m_GcBoards = ostrac::List<Ref<GcLeaderboard>>::Create();
    // Must run before the new board is added: that board is not loading yet, and the sweep would
    // dispose of it as finished.
    ForgetFinishedBoards();
    Ref<GcLeaderboard> gcBoard = GcLeaderboard::Create(leaderboard.Get());
    // Listed before the load starts, so GetLoading can find it as soon as the engine is at work.
    m_GcBoards->Add(gcBoard);
    const ostrac::Array<Ref<ostrac::String>> filter = leaderboard->GetUserFilter();
    // A user filter takes the place of range and user scope. With two IDs in it, just those IDs
    // and the time scope are sent; with a null or empty filter, a range from 1 with count 10 is
    // sent along with both scopes.
    if (filter && filter.Length() > 0)
        gcBoard->Internal_LoadScoresWithUsers(leaderboard->id, static_cast<int32_t>(leaderboard->timeScope), filter);
    else
        gcBoard->Internal_LoadScores(leaderboard->id, leaderboard->range.from, leaderboard->range.count,
                                     static_cast<int32_t>(leaderboard->userScope),
                                     static_cast<int32_t>(leaderboard->timeScope));
}

// False also covers a board that was never loaded, one already swept from the list, and a user who
// is not signed in.
bool GameCenterPlatform::GetLoading(ostrac::Object* board)
{
    if (!VerifyAuthentication())
        return false;
    Ref<Impl::Leaderboard> leaderboard = ostrac::CastTo<Impl::Leaderboard>(board);
    if (!m_GcBoards)
        return false;
    // A board loaded again answers for its newest load.
    for (int32_t i = m_GcBoards->Count() - 1; i >= 0; --i)
    {
        GcLeaderboard* entry = (*m_GcBoards)[i].Get();
        // The native part is checked first, so Loading is not asked of a board that has lost it.
        if (entry->Contains(leaderboard.Get()))
            return entry->HasNativePart() && entry->Loading();
    }
    return false;
}

// Disposes of and unlists the boards that are no longer loading, those without a native part
// included. It runs when a new board load begins and when a result arrives, which keeps the list
// from growing with finished loads.
void GameCenterPlatform::ForgetFinishedBoards()
{
    if (!m_GcBoards)
        return;
    // Runs backwards because RemoveAt moves later entries down. With entries 0, 1 and 2, removing
    // 1 puts the old 2 in its place, and that one has already been looked at.
    for (int32_t i = m_GcBoards->Count() - 1; i >= 0; --i)
    {
        Ref<GcLeaderboard> entry = (*m_GcBoards)[i];
        if (entry->HasNativePart() && entry->Loading())
            continue;
        entry->Dispose();
        m_GcBoards->RemoveAt(i);
    }
}

// Counts finished boards as well until the next sweep removes them.
int32_t GameCenterPlatform::LoadingBoardCount() { return m_GcBoards ? m_GcBoards->Count() : 0; }

void GameCenterPlatform::ShowAchievementsUI() { Calls::GameCenterPlatform::Internal_ShowAchievementsUI(); }

void GameCenterPlatform::ShowLeaderboardUI() { Calls::GameCenterPlatform::Internal_ShowLeaderboardUI(); }

void GameCenterPlatform::LoadUsers(const ostrac::Array<Ref<ostrac::String>>& userIDs, const Ref<UsersCallback>& callback)
{
    if (!VerifyAuthentication())
    {
        Answer(callback, EmptyArray<Ref<Impl::UserProfile>>());
        return;
    }
    s_UsersCallback = callback;
    Calls::GameCenterPlatform::Internal_LoadUsers(userIDs.GetObject());
}

Ref<Impl::Leaderboard> GameCenterPlatform::CreateLeaderboard() { return Impl::Leaderboard::Create(); }

// Comes with the id "unknown" and no progress; the caller fills in the public members.
Ref<Impl::Achievement> GameCenterPlatform::CreateAchievement() { return ostrac::New<Impl::Achievement>(); }

void GameCenterPlatform::ResetAllAchievements(const Ref<BoolCallback>& callback)
{
    s_ResetAchievements = callback;
    Calls::GameCenterPlatform::Internal_ResetAllAchievements();
}

void GameCenterPlatform::ShowDefaultAchievementCompletionBanner(bool value)
{
    Calls::GameCenterPlatform::Internal_ShowDefaultAchievementBanner(value);
}

// The scope crosses to the engine as its number, so the values of the enum are part of the
// agreement with it.
void GameCenterPlatform::ShowLeaderboardUI(const Ref<ostrac::String>& leaderboardID, TimeScope timeScope)
{
    Calls::GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(leaderboardID.Get(), static_cast<int32_t>(timeScope));
}

void GameCenterPlatform::AuthenticateCallbackWrapper(int32_t result)
{
    if (!s_AuthenticateCallback)
        return;
    // Refreshed before the callback runs, so a script reading the local user inside it sees the
    // new state.
    PopulateLocalUser();
    // A result of 1 means success; other values are reported as false.
    s_AuthenticateCallback->Invoke(result == 1);
}

// Keeps an array that already has the right length, together with its entries. Going from size 3
// to 3 leaves the old profiles until new ones overwrite them; going from 3 to 5 gives a new array.
void GameCenterPlatform::SafeClearArray(UserProfiles& array, int32_t size)
{
    if (!array || array.Length() != size)
        array = UserProfiles::Create(size);
}

void GameCenterPlatform::SafeSetUserImage(UserProfiles& array, const Ref<Texture2D>& texture, int32_t number)
{
    Ref<Texture2D> image = texture;
    if (!image)
    {
        Debug::Log("Invalid texture when setting user image");
        image = Texture2D::Create(kDefaultImageSize, kDefaultImageSize);
    }
    // A number outside the array is logged and ignored, not raised as an exception.
    if (!array || number < 0 || number >= array.Length())
    {
        Debug::Log("User number out of bounds when setting image");
        return;
    }
    // An image for an entry without a profile is dropped, so the profile must be set before its
    // image.
    if (array[number])
        array[number]->SetImage(image);
}

void GameCenterPlatform::ClearFriends(int32_t size) { SafeClearArray(s_friends, size); }

void GameCenterPlatform::SetFriends(GcUserProfileData data, int32_t number) { data.AddToArray(s_friends, number); }

void GameCenterPlatform::SetFriendImage(const Ref<Texture2D>& texture, int32_t number)
{
    SafeSetUserImage(s_friends, texture, number);
}

// The friends are attached to the local user before the callback runs, so a script can read them
// there. Without an earlier ClearFriends there is no array, and the user's friends stay as they
// were.
void GameCenterPlatform::TriggerFriendsCallbackWrapper(int32_t result)
{
    if (s_friends)
        CurrentLocalUser()->SetFriends(s_friends);
    Answer(s_FriendsCallback, result == 1);
}

void GameCenterPlatform::ClearUsers(int32_t size) { SafeClearArray(s_users, size); }

void GameCenterPlatform::SetUser(GcUserProfileData data, int32_t number) { data.AddToArray(s_users, number); }

void GameCenterPlatform::SetUserImage(const Ref<Texture2D>& texture, int32_t number)
{
    SafeSetUserImage(s_users, texture, number);
}

// Passes the array as it stands, which is null when ClearUsers has not run.
void GameCenterPlatform::TriggerUsersCallbackWrapper() { Answer(s_UsersCallback, s_users); }

// Follows the same rule as SafeClearArray: a cache of the right length is kept with its old
// descriptions, and another length gives a new one.
void GameCenterPlatform::ClearAchievementDescriptions(int32_t size)
{
    if (!s_adCache || s_adCache.Length() != size)
        s_adCache = ostrac::Array<Ref<Impl::AchievementDescription>>::Create(size);
}

void GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData data, int32_t number)
{
    // ClearAchievementDescriptions has to come first to create the cache.
    if (!s_adCache)
        ostrac::Raise<ostrac::NullReferenceException>();
    // Outside the cache raises the array's index exception.
    s_adCache[number] = data.ToAchievementDescription();
}

// A null texture is passed on and clears the image; there is no replacement picture as for user
// profiles.
void GameCenterPlatform::SetAchievementDescriptionImage(const Ref<Texture2D>& texture, int32_t number)
{
    // A wrong number is just logged here, whereas SetAchievementDescription raises for it.
    if (!s_adCache || number < 0 || number >= s_adCache.Length())
    {
        Debug::Log("Achievement description number out of bounds when setting image");
        return;
    }
    if (s_adCache[number])
        s_adCache[number]->SetImage(texture);
}

// Nothing is delivered when the cache was never created. An empty cache is logged but still
// delivered, so the script learns that its request has ended.
void GameCenterPlatform::TriggerAchievementDescriptionCallback()
{
    if (!s_AchievementDescriptionLoaderCallback || !s_adCache)
        return;
    if (s_adCache.Length() == 0)
        Debug::Log("No achivevement descriptions returned");
    s_AchievementDescriptionLoaderCallback->Invoke(s_adCache);
}

// Converts the engine's records into Achievement objects, in the same order and number. An empty
// result is logged and still reaches the callback as an empty array.
void GameCenterPlatform::AchievementCallbackWrapper(const ostrac::Array<GcAchievementData>& result)
{
    if (!s_AchievementLoaderCallback)
        return;
    if (result.Length() == 0)
        Debug::Log("No achivevements returned");
    ostrac::Array<Ref<Impl::Achievement>> achievements = ostrac::Array<Ref<Impl::Achievement>>::Create(result.Length());
    for (int32_t i = 0; i < result.Length(); ++i)
        achievements[i] = result[i].ToAchievement();
    s_AchievementLoaderCallback->Invoke(achievements);
}

void GameCenterPlatform::ProgressCallbackWrapper(bool success) { Answer(s_ProgressCallback, success); }

void GameCenterPlatform::ScoreCallbackWrapper(bool success) { Answer(s_ScoreCallback, success); }

// Works like AchievementCallbackWrapper, but an empty result passes without a message.
void GameCenterPlatform::ScoreLoaderCallbackWrapper(const ostrac::Array<GcScoreData>& result)
{
    if (!s_ScoreLoaderCallback)
        return;
    ostrac::Array<Ref<Impl::Score>> scores = ostrac::Array<Ref<Impl::Score>>::Create(result.Length());
    for (int32_t i = 0; i < result.Length(); ++i)
        scores[i] = result[i].ToScore();
    s_ScoreLoaderCallback->Invoke(scores);
}

// The sweep comes before the callback, so a script that calls GetLoading or starts another load
// inside it meets a list without finished boards.
void GameCenterPlatform::LeaderboardCallbackWrapper(bool success)
{
    // The load this answers has finished: its board no longer needs its native part.
    ForgetFinishedBoards();
    Answer(s_LeaderboardCallback, success);
}

void GameCenterPlatform::TriggerResetAchievementCallback(bool result) { Answer(s_ResetAchievements, result); }
}  // namespace MoxelEngine::SocialPlatforms::GameCenter

namespace GameCenter = MoxelEngine::SocialPlatforms::GameCenter;
using GameCenterPlatformClass = GameCenter::GameCenterPlatform;

// The class is spelled through an alias here, so its runtime name is given separately as the last
// argument.
OSTRAC_CLASS_IN(::MoxelEngine::kGameCenterScope, GameCenterPlatformClass, ostrac::Object, "GameCenterPlatform")
{
    using namespace MoxelEngine::SocialPlatforms;
    OSTRAC_STATIC_FIELD(s_AuthenticateCallback).Private();
    OSTRAC_STATIC_FIELD(s_FriendsCallback).Private();
    OSTRAC_STATIC_FIELD(s_AchievementDescriptionLoaderCallback).Private();
    OSTRAC_STATIC_FIELD(s_AchievementLoaderCallback).Private();
    OSTRAC_STATIC_FIELD(s_ProgressCallback).Private();
    OSTRAC_STATIC_FIELD(s_ScoreCallback).Private();
    OSTRAC_STATIC_FIELD(s_ScoreLoaderCallback).Private();
    OSTRAC_STATIC_FIELD(s_LeaderboardCallback).Private();
    OSTRAC_STATIC_FIELD(s_UsersCallback).Private();
    OSTRAC_STATIC_FIELD(s_adCache).Private();
    OSTRAC_STATIC_FIELD(s_friends).Private();
    OSTRAC_STATIC_FIELD(s_users).Private();
    OSTRAC_STATIC_FIELD(s_ResetAchievements).Private();
    // Static like the slots above, despite the different prefix.
    OSTRAC_STATIC_FIELD(m_LocalUser).Private();
    OSTRAC_STATIC_FIELD(m_GcBoards).Private();

    // Registered under the name C# gives a property getter, which differs from the C++ name.
    klass.Method("get_localUser", &GameCenterPlatformClass::localUser);
    klass.Method("ReportProgress", &GameCenterPlatformClass::ReportProgress);
    klass.Method("ReportScore", &GameCenterPlatformClass::ReportScore);
    klass.Method("Authenticate", &GameCenterPlatformClass::Authenticate);
    klass.Method("LoadFriends", &GameCenterPlatformClass::LoadFriends);
    klass.Method("LoadAchievementDescriptions", &GameCenterPlatformClass::LoadAchievementDescriptions);
    klass.Method("LoadAchievements", &GameCenterPlatformClass::LoadAchievements);
    // The cast picks one of two overloads. Both are registered under the same name and differ in
    // their parameter types.
    klass.Method("LoadScores", static_cast<void (GameCenterPlatformClass::*)(const ostrac::Ref<ostrac::String>&,
                                                                             const ostrac::Ref<ScoresCallback>&)>(
                                   &GameCenterPlatformClass::LoadScores));
    klass.Method("LoadScores", static_cast<void (GameCenterPlatformClass::*)(ostrac::Object*,
                                                                             const ostrac::Ref<BoolCallback>&)>(
                                   &GameCenterPlatformClass::LoadScores));
    klass.Method("GetLoading", &GameCenterPlatformClass::GetLoading);
    klass.Method("ShowAchievementsUI", &GameCenterPlatformClass::ShowAchievementsUI);
    klass.Method("ShowLeaderboardUI", static_cast<void (GameCenterPlatformClass::*)()>(
                                          &GameCenterPlatformClass::ShowLeaderboardUI));
    // This overload is static, so its cast is to a plain function pointer, while the one without
    // parameters is an instance method.
    klass.Method("ShowLeaderboardUI", static_cast<void (*)(const ostrac::Ref<ostrac::String>&, TimeScope)>(
                                          &GameCenterPlatformClass::ShowLeaderboardUI));
    klass.Method("LoadUsers", &GameCenterPlatformClass::LoadUsers);
    klass.Method("CreateLeaderboard", &GameCenterPlatformClass::CreateLeaderboard);
    klass.Method("CreateAchievement", &GameCenterPlatformClass::CreateAchievement);
    OSTRAC_METHOD(ResetAllAchievements);
    OSTRAC_METHOD(ShowDefaultAchievementCompletionBanner);

    // From here on come the static methods that receive results; they are registered under their
    // own names, so renaming one changes the name it is found by.
    OSTRAC_METHOD(AuthenticateCallbackWrapper);
    OSTRAC_METHOD(ClearFriends);
    OSTRAC_METHOD(SetFriends);
    OSTRAC_METHOD(SetFriendImage);
    OSTRAC_METHOD(TriggerFriendsCallbackWrapper);
    OSTRAC_METHOD(ClearUsers);
    OSTRAC_METHOD(SetUser);
    OSTRAC_METHOD(SetUserImage);
    OSTRAC_METHOD(TriggerUsersCallbackWrapper);
    OSTRAC_METHOD(ClearAchievementDescriptions);
    OSTRAC_METHOD(SetAchievementDescription);
    OSTRAC_METHOD(SetAchievementDescriptionImage);
    OSTRAC_METHOD(TriggerAchievementDescriptionCallback);
    OSTRAC_METHOD(AchievementCallbackWrapper);
    OSTRAC_METHOD(ProgressCallbackWrapper);
    OSTRAC_METHOD(ScoreCallbackWrapper);
    OSTRAC_METHOD(ScoreLoaderCallbackWrapper);
    OSTRAC_METHOD(LeaderboardCallbackWrapper);
    OSTRAC_METHOD(TriggerResetAchievementCallback);
}
