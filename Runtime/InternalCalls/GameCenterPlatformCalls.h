// The internal calls of GameCenterPlatform and GcLeaderboard.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/InternalCall.h"
#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
// Binds two script types to their native calls. The GameCenterPlatform calls take no object, so
// they are static and any state they work on belongs to no script instance; the GcLeaderboard
// calls start with the leaderboard object. The load calls in both groups return void, so what they
// fetch does not come back as the call's result. Strings and arrays appear in the signatures just
// as pointers or inside Ref, which is why forward declarations are enough here.
class ArrayBase;
class String;
}  // namespace ostrac

namespace MoxelEngine::Calls::GameCenterPlatform
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<bool()> Internal_Authenticated{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated()"};
inline const DeclaredCall<Ref<String>()> Internal_UserName{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName()"};
inline const DeclaredCall<Ref<String>()> Internal_UserID{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID()"};
inline const DeclaredCall<bool()> Internal_Underage{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage()"};
// The image comes back as a plain Object, so the C++ type does not tell a caller which script
// class it holds.
inline const DeclaredCall<Ref<Object>()> Internal_UserImage{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage()"};
inline const DeclaredCall<void()> Internal_Authenticate{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate()"};
inline const DeclaredCall<void()> Internal_LoadFriends{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadFriends()"};
inline const DeclaredCall<void()> Internal_LoadAchievementDescriptions{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievementDescriptions()"};
inline const DeclaredCall<void()> Internal_LoadAchievements{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievements()"};
// The string comes first and the value second. Internal_ReportScore takes them the other way
// round.
inline const DeclaredCall<void(String*, double)> Internal_ReportProgress{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportProgress(System.String,System.Double)"};
// The score is 64 bits wide: 3,000,000,000 passes intact, though it is above the int32_t limit of
// 2,147,483,647.
inline const DeclaredCall<void(int64_t, String*)> Internal_ReportScore{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore(System.Int64,System.String)"};
inline const DeclaredCall<void(String*)> Internal_LoadScores{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores(System.String)"};
inline const DeclaredCall<void()> Internal_ShowAchievementsUI{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowAchievementsUI()"};
inline const DeclaredCall<void()> Internal_ShowLeaderboardUI{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowLeaderboardUI()"};
// ArrayBase* has no element type, so the compiler cannot tell a string array from another one; the
// name is where System.String[] is stated.
inline const DeclaredCall<void(ArrayBase*)> Internal_LoadUsers{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadUsers(System.String[])"};
inline const DeclaredCall<void()> Internal_ResetAllAchievements{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ResetAllAchievements()"};
inline const DeclaredCall<void(bool)> Internal_ShowDefaultAchievementBanner{
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowDefaultAchievementBanner(System.Boolean)"};
// Adjacent literals join with nothing between them, so the parameter list reads
// (System.String,System.Int32). A space added at the break would become part of the name.
inline const DeclaredCall<void(String*, int32_t)> Internal_ShowSpecificLeaderboardUI{
    ""
    "MoxelEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowSpecificLeaderboardUI(System.String,"
    "System.Int32)"};
}  // namespace MoxelEngine::Calls::GameCenterPlatform

namespace MoxelEngine::Calls::GcLeaderboard
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::Object;
using ostrac::String;

// Six C++ arguments stand against five in the name, the leaderboard being the extra one. The four
// integers share a type, so swapping two of them still compiles.
inline const DeclaredCall<void(Object*, String*, int32_t, int32_t, int32_t, int32_t)> Internal_LoadScores{
    "MoxelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores(System.String,"
    "System.Int32,System.Int32,System.Int32,System.Int32)"};
// One integer and an array of strings take the place of the four integers above.
inline const DeclaredCall<void(Object*, String*, int32_t, ArrayBase*)> Internal_LoadScoresWithUsers{
    "MoxelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScoresWithUsers(System.String,"
    "System.Int32,System.String[])"};
// Both load calls return void, so this bool is the one direct answer these leaderboard calls give.
inline const DeclaredCall<bool(Object*)> Loading{"MoxelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading()"};
inline const DeclaredCall<void(Object*)> Dispose{"MoxelEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose()"};
}  // namespace MoxelEngine::Calls::GcLeaderboard
