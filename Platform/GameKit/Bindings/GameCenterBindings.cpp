// The Game Center internal calls: the script's arguments read as native text
// and handed to the shell's Game Center layer.
#include "Platform/GameKit/Bindings/GameCenterBindings.h"

#include <utility>

#include "Platform/ScriptRuntime/ClassOf.h"
#include "Runtime/InternalCalls/GameCenterPlatformCalls.h"
#include "Runtime/Modules/ModuleDescriptor.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{

const GameCenterBackend* g_Backend = nullptr;

// Null and empty texts both read as "".
std::string Utf8Of(ScriptingStringPtr text) { return text != nullptr ? ScriptingStringToUTF8(text) : std::string(); }

// The texts of a string array, in order; none for null. An element that is
// no string reads as "".
std::vector<std::string> TextsOf(ScriptingArrayPtr array)
{
    std::vector<std::string> texts;
    if (array == nullptr)
        return texts;
    for (int32_t i = 0; i < array->GetLength(); ++i)
    {
        ScriptingObjectPtr element = array->GetReference(i);
        texts.push_back(element != nullptr && element->GetClass() == ostrac::ClassOf<ostrac::String>()
                            ? Utf8Of(static_cast<ScriptingStringPtr>(element))
                            : std::string());
    }
    return texts;
}

// The layer's function with the arguments; the default result (false, empty,
// null) without a layer.
template <class R, class... P, class... A>
R CallLayer(R (*GameCenterBackend::*function)(P...), A&&... arguments)
{
    if (g_Backend == nullptr)
        return R();
    return (g_Backend->*function)(std::forward<A>(arguments)...);
}

void GameCenterPlatform_Internal_Authenticate() { CallLayer(&GameCenterBackend::authenticate); }

bool GameCenterPlatform_Internal_Authenticated() { return CallLayer(&GameCenterBackend::authenticated); }

ostrac::Ref<ostrac::String> GameCenterPlatform_Internal_UserName()
{
    return CreateScriptingString(CallLayer(&GameCenterBackend::userName).c_str());
}

ostrac::Ref<ostrac::String> GameCenterPlatform_Internal_UserID()
{
    return CreateScriptingString(CallLayer(&GameCenterBackend::userID).c_str());
}

bool GameCenterPlatform_Internal_Underage() { return CallLayer(&GameCenterBackend::underage); }

ScriptingObjectRef GameCenterPlatform_Internal_UserImage() { return CallLayer(&GameCenterBackend::userImage); }

void GameCenterPlatform_Internal_LoadFriends() { CallLayer(&GameCenterBackend::loadFriends); }

void GameCenterPlatform_Internal_LoadAchievementDescriptions()
{
    CallLayer(&GameCenterBackend::loadAchievementDescriptions);
}

void GameCenterPlatform_Internal_LoadAchievements() { CallLayer(&GameCenterBackend::loadAchievements); }

void GameCenterPlatform_Internal_ReportProgress(ScriptingStringPtr identifier, double progress)
{
    CallLayer(&GameCenterBackend::reportProgress, Utf8Of(identifier), progress);
}

void GameCenterPlatform_Internal_ReportScore(int64_t score, ScriptingStringPtr leaderboard)
{
    CallLayer(&GameCenterBackend::reportScore, score, Utf8Of(leaderboard));
}

void GameCenterPlatform_Internal_LoadScores(ScriptingStringPtr leaderboard)
{
    CallLayer(&GameCenterBackend::loadScores, Utf8Of(leaderboard));
}

void GameCenterPlatform_Internal_ShowAchievementsUI() { CallLayer(&GameCenterBackend::showAchievementsUI); }

void GameCenterPlatform_Internal_ShowLeaderboardUI() { CallLayer(&GameCenterBackend::showLeaderboardUI); }

void GameCenterPlatform_Internal_LoadUsers(ScriptingArrayPtr identifiers)
{
    CallLayer(&GameCenterBackend::loadUsers, TextsOf(identifiers));
}

void GameCenterPlatform_Internal_ResetAllAchievements() { CallLayer(&GameCenterBackend::resetAllAchievements); }

void GameCenterPlatform_Internal_ShowDefaultAchievementBanner(bool value)
{
    CallLayer(&GameCenterBackend::showDefaultAchievementBanner, value);
}

void GameCenterPlatform_Internal_ShowSpecificLeaderboardUI(ScriptingStringPtr identifier, int32_t timeScope)
{
    CallLayer(&GameCenterBackend::showSpecificLeaderboardUI, Utf8Of(identifier), timeScope);
}

void GcLeaderboard_Internal_LoadScores(ScriptingObjectPtr self, ScriptingStringPtr category, int32_t from,
                                       int32_t count, int32_t playerScope, int32_t timeScope)
{
    CallLayer(&GameCenterBackend::loadLeaderboardScores, RequireScriptingArgument(self), Utf8Of(category), from, count,
              playerScope, timeScope);
}

void GcLeaderboard_Internal_LoadScoresWithUsers(ScriptingObjectPtr self, ScriptingStringPtr category, int32_t timeScope,
                                                ScriptingArrayPtr userIDs)
{
    CallLayer(&GameCenterBackend::loadLeaderboardScoresWithUsers, RequireScriptingArgument(self), Utf8Of(category),
              timeScope, TextsOf(userIDs));
}

bool GcLeaderboard_Loading(ScriptingObjectPtr self)
{
    return CallLayer(&GameCenterBackend::leaderboardLoading, RequireScriptingArgument(self));
}

void GcLeaderboard_Dispose(ScriptingObjectPtr self)
{
    if (self != nullptr)
        CallLayer(&GameCenterBackend::disposeLeaderboard, self);
}
}  // namespace

void SetGameCenterBackend(const GameCenterBackend* backend) { g_Backend = backend; }

namespace
{
void RegisterGameCenterBindings()
{
    RegisterBinding(Calls::GameCenterPlatform::Internal_Authenticate, &GameCenterPlatform_Internal_Authenticate);
    RegisterBinding(Calls::GameCenterPlatform::Internal_Authenticated, &GameCenterPlatform_Internal_Authenticated);
    RegisterBinding(Calls::GameCenterPlatform::Internal_UserName, &GameCenterPlatform_Internal_UserName);
    RegisterBinding(Calls::GameCenterPlatform::Internal_UserID, &GameCenterPlatform_Internal_UserID);
    RegisterBinding(Calls::GameCenterPlatform::Internal_Underage, &GameCenterPlatform_Internal_Underage);
    RegisterBinding(Calls::GameCenterPlatform::Internal_UserImage, &GameCenterPlatform_Internal_UserImage);
    RegisterBinding(Calls::GameCenterPlatform::Internal_LoadFriends, &GameCenterPlatform_Internal_LoadFriends);
    RegisterBinding(Calls::GameCenterPlatform::Internal_LoadAchievementDescriptions,
                    &GameCenterPlatform_Internal_LoadAchievementDescriptions);
    RegisterBinding(Calls::GameCenterPlatform::Internal_LoadAchievements,
                    &GameCenterPlatform_Internal_LoadAchievements);
    RegisterBinding(Calls::GameCenterPlatform::Internal_ReportProgress, &GameCenterPlatform_Internal_ReportProgress);
    RegisterBinding(Calls::GameCenterPlatform::Internal_ReportScore, &GameCenterPlatform_Internal_ReportScore);
    RegisterBinding(Calls::GameCenterPlatform::Internal_LoadScores, &GameCenterPlatform_Internal_LoadScores);
    RegisterBinding(Calls::GameCenterPlatform::Internal_ShowAchievementsUI,
                    &GameCenterPlatform_Internal_ShowAchievementsUI);
    RegisterBinding(Calls::GameCenterPlatform::Internal_ShowLeaderboardUI,
                    &GameCenterPlatform_Internal_ShowLeaderboardUI);
    RegisterBinding(Calls::GameCenterPlatform::Internal_LoadUsers, &GameCenterPlatform_Internal_LoadUsers);
    RegisterBinding(Calls::GameCenterPlatform::Internal_ResetAllAchievements,
                    &GameCenterPlatform_Internal_ResetAllAchievements);
    RegisterBinding(Calls::GameCenterPlatform::Internal_ShowDefaultAchievementBanner,
                    &GameCenterPlatform_Internal_ShowDefaultAchievementBanner);
    RegisterBinding(Calls::GameCenterPlatform::Internal_ShowSpecificLeaderboardUI,
                    &GameCenterPlatform_Internal_ShowSpecificLeaderboardUI);
    RegisterBinding(Calls::GcLeaderboard::Internal_LoadScores, &GcLeaderboard_Internal_LoadScores);
    RegisterBinding(Calls::GcLeaderboard::Internal_LoadScoresWithUsers, &GcLeaderboard_Internal_LoadScoresWithUsers);
    RegisterBinding(Calls::GcLeaderboard::Loading, &GcLeaderboard_Loading);
    RegisterBinding(Calls::GcLeaderboard::Dispose, &GcLeaderboard_Dispose);
}
}  // namespace

MOXEL_BINDING_MODULE(moxel_gamekit_bindings, &RegisterGameCenterBindings);
