// The Game Center internal calls.
#include "Classes/Shell/GameCenter/GameCenterBindings.h"

#include <string>
#include <vector>

#include "Classes/Shell/GameCenter/AchievementWrapper.h"
#include "Classes/Shell/GameCenter/GameCenterCalls.h"
#include "Classes/Shell/GameCenter/GameCenterScores.h"
#include "Classes/Shell/GameCenter/GameCenterState.h"
#include "Classes/Shell/GameCenter/GameCenterTextures.h"
#include "Classes/Shell/GameCenter/LeaderboardWrapper.h"
#include "Classes/Shell/GameCenter/PlayerWrapper.h"
#include "Platform/Host/ShellQueues.h"
#include "Runtime/Bindings/BindingConventions.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
#define MOXEL_PLATFORM_CALL(name) "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" name
#define MOXEL_LEADERBOARD_CALL(name) "MoxelEngine.SocialPlatforms.GameCenter.GcLeaderboard::" name

GameCenterState& State() { return GameCenterState::Get(); }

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

bool LocalPlayerAuthenticated(GameKit* kit) { return kit != nullptr && kit->IsAuthenticated(); }

void GameCenterPlatform_Internal_Authenticate()
{
    GameKit* kit = State().Available();
    if (kit == nullptr)
    {
        CallGameCenterPlatform("AuthenticateCallbackWrapper", 0);
        return;
    }
    if (kit->IsAuthenticated())
    {
        CallGameCenterPlatform("AuthenticateCallbackWrapper", 1);
        return;
    }
    const bool hasPhotos = State().HasPhotos();
    kit->Authenticate([kit, hasPhotos](const GKError*) {
        if (!kit->IsAuthenticated())
        {
            QueueGameCenterPlatform("AuthenticateCallbackWrapper", 0);
            return;
        }
        if (!hasPhotos)
        {
            State().SetLocalUserImage(GameCenterTextureObject(CreateGameCenterBlankTexture()));
            QueueGameCenterPlatform("AuthenticateCallbackWrapper", 1);
            return;
        }
        kit->LoadPhoto(kit->LocalPlayer().playerID, [](std::vector<uint8_t> photo, const GKError* error) {
            State().SetLocalUserImage(GameCenterTextureObject(GameCenterPhotoResult(photo, error != nullptr)));
            QueueGameCenterPlatform("AuthenticateCallbackWrapper", 1);
        });
    });
}

bool GameCenterPlatform_Internal_Authenticated() { return LocalPlayerAuthenticated(State().Available()); }

ostrac::Ref<ostrac::String> GameCenterPlatform_Internal_UserName()
{
    GameKit* kit = State().Available();
    return CreateScriptingString(kit != nullptr ? kit->LocalPlayer().alias.c_str() : "");
}

ostrac::Ref<ostrac::String> GameCenterPlatform_Internal_UserID()
{
    GameKit* kit = State().Available();
    return CreateScriptingString(kit != nullptr ? kit->LocalPlayer().playerID.c_str() : "");
}

bool GameCenterPlatform_Internal_Underage()
{
    GameKit* kit = State().Available();
    return kit != nullptr && kit->LocalPlayer().isUnderage;
}

ScriptingObjectRef GameCenterPlatform_Internal_UserImage()
{
    if (LocalPlayerAuthenticated(State().Available()))
    {
        if (ScriptingObjectRef held = State().LocalUserImage())
            return held;
    }
    ScriptingObjectRef blank = GameCenterTextureObject(CreateGameCenterBlankTexture());
    State().SetLocalUserImage(blank);
    return blank;
}

void GameCenterPlatform_Internal_LoadFriends()
{
    GameKit* kit = State().Available();
    if (!LocalPlayerAuthenticated(kit))
    {
        CallGameCenterPlatform("TriggerFriendsCallbackWrapper", 0);
        return;
    }
    PlayerWrapper::loadFriends(*kit, State().HasPhotos());
}

void GameCenterPlatform_Internal_LoadAchievementDescriptions()
{
    if (GameKit* kit = State().Available())
        AchievementWrapper::loadAchievementDescriptions(*kit);
}

void GameCenterPlatform_Internal_LoadAchievements()
{
    if (GameKit* kit = State().Available())
        AchievementWrapper::loadAchievements(*kit);
}

void GameCenterPlatform_Internal_ReportProgress(ScriptingStringPtr identifier, double progress)
{
    if (GameKit* kit = State().Available())
        AchievementWrapper::reportProgress(*kit, Utf8Of(identifier), progress, State().HasPhotos());
}

void GameCenterPlatform_Internal_ReportScore(int64_t score, ScriptingStringPtr leaderboard)
{
    if (GameKit* kit = State().Available())
        kit->ReportScore(Utf8Of(leaderboard), score, [](const GKError* error) {
            QueueGameCenterPlatform("ScoreCallbackWrapper", error == nullptr ? 1 : 0);
        });
}

void GameCenterPlatform_Internal_LoadScores(ScriptingStringPtr leaderboard)
{
    if (GameKit* kit = State().Available())
        LoadTopScore(*kit, Utf8Of(leaderboard));
}

void GameCenterPlatform_Internal_ShowAchievementsUI()
{
    if (GameKit* kit = State().Available())
        AchievementWrapper::Shown().showAchievementsUI(*kit);
}

void ShowLeaderboard(ScriptingStringPtr identifier, int32_t timeScope)
{
    if (GameKit* kit = State().Available())
        LeaderboardWrapper::Shown().showLeaderboardUI(*kit, Utf8Of(identifier), timeScope);
}

void GameCenterPlatform_Internal_ShowLeaderboardUI() { ShowLeaderboard(nullptr, kGKTimeScopeAllTime); }

void GameCenterPlatform_Internal_LoadUsers(ScriptingArrayPtr identifiers)
{
    if (GameKit* kit = State().Available())
        PlayerWrapper::loadUsers(*kit, TextsOf(identifiers), false, State().HasPhotos());
}

void GameCenterPlatform_Internal_ResetAllAchievements()
{
    if (GameKit* kit = State().Available())
        kit->ResetAchievements([](const GKError* error) {
            QueueGameCenterPlatform("TriggerResetAchievementCallback", error == nullptr ? 1 : 0);
        });
}

void GameCenterPlatform_Internal_ShowDefaultAchievementBanner(bool value) { State().showsCompletionBanner = value; }

void GameCenterPlatform_Internal_ShowSpecificLeaderboardUI(ScriptingStringPtr identifier, int32_t timeScope)
{
    ShowLeaderboard(identifier, timeScope);
}

void StartLeaderboardLoad(ScriptingObjectPtr self, std::shared_ptr<GKLeaderboard> leaderboard)
{
    RequireScriptingArgument(self);
    if (GameKit* kit = State().Available())
        LoadLeaderboardScores(*kit, self, std::move(leaderboard));
}

void GcLeaderboard_Internal_LoadScores(ScriptingObjectPtr self, ScriptingStringPtr category, int32_t from,
                                       int32_t count, int32_t playerScope, int32_t timeScope)
{
    auto leaderboard = std::make_shared<GKLeaderboard>();
    leaderboard->category = Utf8Of(category);
    leaderboard->timeScope = timeScope;
    leaderboard->playerScope = playerScope;
    leaderboard->rangeLocation = from;
    leaderboard->rangeLength = count;
    StartLeaderboardLoad(self, std::move(leaderboard));
}

void GcLeaderboard_Internal_LoadScoresWithUsers(ScriptingObjectPtr self, ScriptingStringPtr category,
                                                int32_t timeScope, ScriptingArrayPtr userIDs)
{
    auto leaderboard = std::make_shared<GKLeaderboard>();
    leaderboard->category = Utf8Of(category);
    leaderboard->playerIDs = TextsOf(userIDs);
    leaderboard->timeScope = timeScope;
    leaderboard->playerScope = kGKPlayerScopeGlobal;
    leaderboard->rangeLocation = 1;
    leaderboard->rangeLength = 10;
    StartLeaderboardLoad(self, std::move(leaderboard));
}

bool GcLeaderboard_Loading(ScriptingObjectPtr self) { return IsLeaderboardLoading(RequireScriptingArgument(self)); }

void GcLeaderboard_Dispose(ScriptingObjectPtr self) { DisposeLeaderboard(self); }
}  // namespace

void RegisterGameCenterBindings()
{
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_Authenticate"), &GameCenterPlatform_Internal_Authenticate);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_Authenticated"), &GameCenterPlatform_Internal_Authenticated);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_UserName"), &GameCenterPlatform_Internal_UserName);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_UserID"), &GameCenterPlatform_Internal_UserID);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_Underage"), &GameCenterPlatform_Internal_Underage);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_UserImage"), &GameCenterPlatform_Internal_UserImage);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_LoadFriends"), &GameCenterPlatform_Internal_LoadFriends);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_LoadAchievementDescriptions"),
                    &GameCenterPlatform_Internal_LoadAchievementDescriptions);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_LoadAchievements"), &GameCenterPlatform_Internal_LoadAchievements);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_ReportProgress"), &GameCenterPlatform_Internal_ReportProgress);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_ReportScore"), &GameCenterPlatform_Internal_ReportScore);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_LoadScores"), &GameCenterPlatform_Internal_LoadScores);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_ShowAchievementsUI"), &GameCenterPlatform_Internal_ShowAchievementsUI);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_ShowLeaderboardUI"), &GameCenterPlatform_Internal_ShowLeaderboardUI);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_LoadUsers"), &GameCenterPlatform_Internal_LoadUsers);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_ResetAllAchievements"),
                    &GameCenterPlatform_Internal_ResetAllAchievements);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_ShowDefaultAchievementBanner"),
                    &GameCenterPlatform_Internal_ShowDefaultAchievementBanner);
    RegisterBinding(MOXEL_PLATFORM_CALL("Internal_ShowSpecificLeaderboardUI"),
                    &GameCenterPlatform_Internal_ShowSpecificLeaderboardUI);
    RegisterBinding(MOXEL_LEADERBOARD_CALL("Internal_LoadScores"), &GcLeaderboard_Internal_LoadScores);
    RegisterBinding(MOXEL_LEADERBOARD_CALL("Internal_LoadScoresWithUsers"), &GcLeaderboard_Internal_LoadScoresWithUsers);
    RegisterBinding(MOXEL_LEADERBOARD_CALL("Loading"), &GcLeaderboard_Loading);
    RegisterBinding(MOXEL_LEADERBOARD_CALL("Dispose"), &GcLeaderboard_Dispose);
    InstallGameCenterCallbackInvoker();
}

void RegisterShellBindings()
{
    RegisterAllBindings();
    RegisterGameCenterBindings();
}

void InstallShellBindings() { SetBindingsRegistration(&RegisterShellBindings); }

void ResetGameCenterLayer()
{
    State().Reset();
    if (AchievementWrapper::IsShown())
        AchievementWrapper::achievementViewControllerDidFinish();
    if (LeaderboardWrapper::IsShown())
        LeaderboardWrapper::leaderboardViewControllerDidFinish();
    ClearGameCenterCallbacks();
}

void StopGameCenter()
{
    GameKit::Reset();
    ResetGameCenterLayer();
}
