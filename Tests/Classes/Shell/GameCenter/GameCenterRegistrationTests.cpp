// Everything the two sides of Game Center find by name is there at start-up:
// every internal call the platform's call sites ask for, and every method
// of GameCenterPlatform and GcLeaderboard the native layer calls by name.
#include <gtest/gtest.h>

#include "GameCenterTestSupport.h"
#include "Managed/Engine/SocialPlatforms/GameCenter/GcLeaderboard.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/InternalCall.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/MonoManager.h"

using namespace GameCenterTesting;
using MoxelEngine::SocialPlatforms::GameCenter::GcLeaderboard;

namespace
{
// clang-format off
const char* const kInternalCalls[] = {
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate()",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated()",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName()",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID()",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage()",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage()",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadFriends()",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievementDescriptions()",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievements()",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportProgress(System.String,System.Double)",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore(System.Int64,System.String)",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores(System.String)",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowAchievementsUI()",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowLeaderboardUI()",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadUsers(System.String[])",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ResetAllAchievements()",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowDefaultAchievementBanner(System.Boolean)",
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(System.String,System.Int32)",
    "MoxelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores(System.String,System.Int32,System.Int32,System.Int32,System.Int32)",
    "MoxelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers(System.String,System.Int32,System.String[])",
    "MoxelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading()",
    "MoxelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose()",
};
// clang-format on

struct CalledByName
{
    // A bare name with no parameter list, unlike the internal call names above, which spell out
    // their parameter types and so tell overloads apart by themselves.
    const char* method;
    // Compared with the method that was found; it takes no part in finding it.
    int parameterCount;
};

// Each of these must be static, since the native layer has no platform object to call them on. Two
// entries take no argument, TriggerUsersCallbackWrapper and TriggerAchievementDescriptionCallback.
// A method renamed or given another parameter on the script side has to change here and at its
// native caller together.
const CalledByName kPlatformMethods[] = {
    {"AuthenticateCallbackWrapper", 1}, {"ClearFriends", 1},
    {"SetFriends", 2},                  {"SetFriendImage", 2},
    {"TriggerFriendsCallbackWrapper", 1}, {"ClearUsers", 1},
    {"SetUser", 2},                     {"SetUserImage", 2},
    {"TriggerUsersCallbackWrapper", 0}, {"ClearAchievementDescriptions", 1},
    {"SetAchievementDescription", 2},   {"SetAchievementDescriptionImage", 2},
    {"TriggerAchievementDescriptionCallback", 0}, {"AchievementCallbackWrapper", 1},
    {"ProgressCallbackWrapper", 1},     {"ScoreCallbackWrapper", 1},
    {"ScoreLoaderCallbackWrapper", 1},  {"LeaderboardCallbackWrapper", 1},
    {"TriggerResetAchievementCallback", 1},
};

// Unlike the platform's methods these belong to one leaderboard object, so they must be instance
// methods. The count leaves out the object itself: SetScores takes one argument besides it.
const CalledByName kLeaderboardMethods[] = {
    {"SetScores", 1}, {"SetLocalScore", 1}, {"SetMaxRange", 1}, {"SetTitle", 1},
};

// Adds nothing to the fixture but a suite name. The tests rely on its LoadedMonoManager, which has
// MoxelEngine.dll loaded before a test body runs.
class GameCenterRegistration : public GameCenterTest
{
};
}  // namespace

// The whole string is the key, class, method and parameter types together, so changing a
// System.Int32 to a System.Int64 on one side only makes the name unknown. EXPECT rather than
// ASSERT lets one run report every missing name.
TEST_F(GameCenterRegistration, EveryInternalCallOfThePlatformIsRegistered)
{
    for (const char* name : kInternalCalls)
        EXPECT_TRUE(ostrac::IsInternalCallRegistered(name)) << name;
}

TEST_F(GameCenterRegistration, EveryMethodTheNativeLayerCallsIsFoundByName)
{
    ScriptingManager* manager = GetScriptingManager();
    // Must stop here on null: the next line reads the manager's common classes.
    ASSERT_NE(nullptr, manager);
    ScriptingClassPtr platform = manager->GetCommonClasses().gameCenterPlatform;
    // The class the manager keeps for the native layer has to be the same one the script type
    // resolves to. Otherwise the lookups below could succeed on a class that scripts never use.
    ASSERT_EQ(ostrac::ClassOf<GameCenterPlatform>(), platform);
    for (const CalledByName& called : kPlatformMethods)
    {
        // The same -1 is passed whether the entry expects 0, 1 or 2 parameters, so the lookup does
        // not depend on the table's count. A method with the wrong count is therefore found and
        // reported below with both numbers, not as missing.
        ScriptingMethodPtr method = FindScriptingMethod(platform, called.method, -1, 0);
        // ASSERT, because the two checks after it read the method. A missing name ends the test,
        // and the entries after it are not checked in that run.
        ASSERT_NE(nullptr, method) << called.method;
        EXPECT_FALSE(ScriptingMethodIsInstance(method)) << called.method;
        EXPECT_EQ(called.parameterCount, ScriptingMethodGetParameterCount(method)) << called.method;
    }
    for (const CalledByName& called : kLeaderboardMethods)
    {
        // This class is taken from its script type directly; the manager's common classes are
        // consulted only for the platform.
        ScriptingMethodPtr method = FindScriptingMethod(ostrac::ClassOf<GcLeaderboard>(), called.method, -1, 0);
        ASSERT_NE(nullptr, method) << called.method;
        // The opposite of the platform's check: a static method here would have no leaderboard to
        // store its result in.
        EXPECT_TRUE(ScriptingMethodIsInstance(method)) << called.method;
        EXPECT_EQ(called.parameterCount, ScriptingMethodGetParameterCount(method)) << called.method;
    }
    // The records are looked up by assembly, namespace and name. Only their presence is checked,
    // not their fields or layout.
    for (const char* record : {"GcUserProfileData", "GcAchievementDescriptionData", "GcAchievementData", "GcScoreData"})
        EXPECT_NE(nullptr, GetScriptingClassByName("MoxelEngine.dll", "MoxelEngine.SocialPlatforms.GameCenter", record))
            << record;
}
