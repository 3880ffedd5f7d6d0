// The Game Center layer's operations behind the internal calls, over the
// local service.
#include "Classes/Shell/GameCenter/GameCenterLayer.h"

#include <string>
#include <vector>

#include "Classes/Shell/GameCenter/AchievementWrapper.h"
#include "Classes/Shell/GameCenter/GameCenterCalls.h"
#include "Classes/Shell/GameCenter/GameCenterScores.h"
#include "Classes/Shell/GameCenter/GameCenterState.h"
#include "Classes/Shell/GameCenter/GameCenterTextures.h"
#include "Classes/Shell/GameCenter/LeaderboardWrapper.h"
#include "Classes/Shell/GameCenter/PlayerWrapper.h"
#include "Platform/GameKit/Bindings/GameCenterBindings.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"

namespace
{
// Answers the scripts' Game Center calls: the functions here are gathered in one backend table,
// which start-up registers after the engine's own bindings. A request first asks the shared state
// for the service, then starts work on it directly or passes it to the achievement, player, score
// or leaderboard code. Results that need the service come back in its completions and reach
// scripts as named platform callbacks. At shutdown the service is stopped before the layer's state
// is cleared.
GameCenterState& State() { return GameCenterState::Get(); }

// The null test comes first, so an unavailable service counts as not signed in and the pointer is
// not followed.
bool LocalPlayerAuthenticated(GameKit* kit) { return kit != nullptr && kit->IsAuthenticated(); }

// The outcome goes to AuthenticateCallbackWrapper as 1 or 0: called directly when it is known at
// once, queued when it comes from one of the service's completions.
void Authenticate()
{
    GameKit* kit = State().Available();
    if (kit == nullptr)
    {
        CallGameCenterPlatform("AuthenticateCallbackWrapper", 0);
        return;
    }
    if (kit->IsAuthenticated())
    {
        // A player who is already signed in gets the answer without a new sign-in or photo load,
        // so the held image stays as it is.
        CallGameCenterPlatform("AuthenticateCallbackWrapper", 1);
        return;
    }
    // Read once and captured, so the completion works with the value from the time of the request.
    const bool hasPhotos = State().HasPhotos();
    kit->Authenticate([kit, hasPhotos](const GKError*) {
        // The error argument is not used; the service's own signed-in state decides the outcome.
        if (!kit->IsAuthenticated())
        {
            QueueGameCenterPlatform("AuthenticateCallbackWrapper", 0);
            return;
        }
        if (!hasPhotos)
        {
            // The image is stored before the callback is queued, so a script that asks for it on
            // hearing of the success finds it in place.
            State().SetLocalUserImage(GameCenterTextureObject(CreateGameCenterBlankTexture()));
            QueueGameCenterPlatform("AuthenticateCallbackWrapper", 1);
            return;
        }
        kit->LoadPhoto(kit->LocalPlayer().playerID, [](std::vector<uint8_t> photo, const GKError* error) {
            // A photo that fails does not fail the sign-in: GameCenterPhotoResult then gives the
            // blank texture, and 1 is still reported.
            State().SetLocalUserImage(GameCenterTextureObject(GameCenterPhotoResult(photo, error != nullptr)));
            QueueGameCenterPlatform("AuthenticateCallbackWrapper", 1);
        });
    });
}

bool Authenticated() { return LocalPlayerAuthenticated(State().Available()); }

std::string UserName()
{
    GameKit* kit = State().Available();
    // Only the service is required, not a signed-in player; without the service the text is empty.
    return kit != nullptr ? kit->LocalPlayer().alias : std::string();
}

std::string UserID()
{
    GameKit* kit = State().Available();
    return kit != nullptr ? kit->LocalPlayer().playerID : std::string();
}

bool Underage()
{
    GameKit* kit = State().Available();
    // An unavailable service gives false, the same answer as for a player who is not underage.
    return kit != nullptr && kit->LocalPlayer().isUnderage;
}

ScriptingObjectRef UserImage()
{
    if (LocalPlayerAuthenticated(State().Available()))
    {
        // The held image counts only while the player is signed in. With nobody signed in, each
        // call goes on to make a new blank texture.
        if (ScriptingObjectRef held = State().LocalUserImage())
            return held;
    }
    ScriptingObjectRef blank = GameCenterTextureObject(CreateGameCenterBlankTexture());
    // Keeping the blank means that later calls by a signed-in player return this same object
    // instead of making a texture each time.
    State().SetLocalUserImage(blank);
    return blank;
}

void LoadFriends()
{
    GameKit* kit = State().Available();
    // Friends need a signed-in player, while LoadUsers needs only the service. Without one, the
    // script hears 0 at once.
    if (!LocalPlayerAuthenticated(kit))
    {
        CallGameCenterPlatform("TriggerFriendsCallbackWrapper", 0);
        return;
    }
    PlayerWrapper::loadFriends(*kit, State().HasPhotos());
}

void LoadAchievementDescriptions()
{
    if (GameKit* kit = State().Available())
        AchievementWrapper::loadAchievementDescriptions(*kit);
}

void LoadAchievements()
{
    if (GameKit* kit = State().Available())
        AchievementWrapper::loadAchievements(*kit);
}

void ReportProgress(const std::string& identifier, double progress)
{
    // HasPhotos is passed because the same system version that brings photos also brings the
    // completion banner.
    if (GameKit* kit = State().Available())
        AchievementWrapper::reportProgress(*kit, identifier, progress, State().HasPhotos());
}

void ReportScore(int64_t score, const std::string& leaderboard)
{
    if (GameKit* kit = State().Available())
        kit->ReportScore(leaderboard, score, [](const GKError* error) {
            // A null error means success, so the script gets 1 for a reported score and 0 for a
            // failed one.
            QueueGameCenterPlatform("ScoreCallbackWrapper", error == nullptr ? 1 : 0);
        });
}

void LoadScores(const std::string& leaderboard)
{
    if (GameKit* kit = State().Available())
        LoadTopScore(*kit, leaderboard);
}

void ShowAchievementsUI()
{
    if (GameKit* kit = State().Available())
        AchievementWrapper::Shown().showAchievementsUI(*kit);
}

void ShowSpecificLeaderboardUI(const std::string& identifier, int32_t timeScope)
{
    if (GameKit* kit = State().Available())
        LeaderboardWrapper::Shown().showLeaderboardUI(*kit, identifier, timeScope);
}

// Shares the path of the specific view; the empty identifier stands for no particular board.
void ShowLeaderboardUI() { ShowSpecificLeaderboardUI(std::string(), kGKTimeScopeAllTime); }

void LoadUsers(const std::vector<std::string>& identifiers)
{
    // The false marks a request for users rather than friends, which decides the script methods
    // that receive the results.
    if (GameKit* kit = State().Available())
        PlayerWrapper::loadUsers(*kit, identifiers, false, State().HasPhotos());
}

void ResetAllAchievements()
{
    if (GameKit* kit = State().Available())
        kit->ResetAchievements([](const GKError* error) {
            QueueGameCenterPlatform("TriggerResetAchievementCallback", error == nullptr ? 1 : 0);
        });
}

// Set without asking for the service, so the choice is kept even while Game Center is unavailable.
void ShowDefaultAchievementBanner(bool value) { State().showsCompletionBanner = value; }

void StartLeaderboardLoad(ScriptingObjectPtr owner, std::shared_ptr<GKLeaderboard> leaderboard)
{
    // Without the service the request ends here, before a native part is made for the owner.
    if (GameKit* kit = State().Available())
        LoadLeaderboardScores(*kit, owner, std::move(leaderboard));
}

void LoadLeaderboardScoresOf(ScriptingObjectPtr owner, const std::string& category, int32_t from, int32_t count,
                             int32_t playerScope, int32_t timeScope)
{
    auto leaderboard = std::make_shared<GKLeaderboard>();
    leaderboard->category = category;
    leaderboard->timeScope = timeScope;
    leaderboard->playerScope = playerScope;
    // The range is a start and a length, not a start and an end: from 11 with count 10 covers
    // positions 11 to 20.
    leaderboard->rangeLocation = from;
    leaderboard->rangeLength = count;
    StartLeaderboardLoad(owner, std::move(leaderboard));
}

void LoadLeaderboardScoresWithUsers(ScriptingObjectPtr owner, const std::string& category, int32_t timeScope,
                                    const std::vector<std::string>& userIDs)
{
    auto leaderboard = std::make_shared<GKLeaderboard>();
    leaderboard->category = category;
    leaderboard->playerIDs = userIDs;
    leaderboard->timeScope = timeScope;
    // The call brings neither a player scope nor a range with its list of players, so both are
    // fixed here: the global scope, and ten entries from position 1.
    leaderboard->playerScope = kGKPlayerScopeGlobal;
    leaderboard->rangeLocation = 1;
    leaderboard->rangeLength = 10;
    StartLeaderboardLoad(owner, std::move(leaderboard));
}

// The entries are matched by position, so their order must follow the fields of GameCenterBackend.
// Swapping two functions of the same type, such as ShowAchievementsUI and ShowLeaderboardUI, would
// still compile but answer the wrong call.
const GameCenterBackend kShellGameCenter = {
    &Authenticate,
    &Authenticated,
    &UserName,
    &UserID,
    &Underage,
    &UserImage,
    &LoadFriends,
    &LoadAchievementDescriptions,
    &LoadAchievements,
    &ReportProgress,
    &ReportScore,
    &LoadScores,
    &ShowAchievementsUI,
    &ShowLeaderboardUI,
    &LoadUsers,
    &ResetAllAchievements,
    &ShowDefaultAchievementBanner,
    &ShowSpecificLeaderboardUI,
    &LoadLeaderboardScoresOf,
    &LoadLeaderboardScoresWithUsers,
    &IsLeaderboardLoading,
    &DisposeLeaderboard,
};
}  // namespace

void RegisterShellBindings()
{
    RegisterAllBindings();
    // Only the table's address is handed over; the table has static storage, so it stays valid
    // while the program runs.
    SetGameCenterBackend(&kShellGameCenter);
    InstallGameCenterCallbackInvoker();
}

void InstallShellBindings() { SetBindingsRegistration(&RegisterShellBindings); }

void ResetGameCenterLayer()
{
    State().Reset();
    if (AchievementWrapper::IsShown())
        AchievementWrapper::achievementViewControllerDidFinish();
    if (LeaderboardWrapper::IsShown())
        LeaderboardWrapper::leaderboardViewControllerDidFinish();
    // Comes last, so that callbacks queued up to this point, including during the steps above, are
    // dropped too.
    ClearGameCenterCallbacks();
}

void StopGameCenter()
{
    // The service goes first: a completion running after the reset could store an image or queue a
    // callback again.
    GameKit::Reset();
    ResetGameCenterLayer();
}
