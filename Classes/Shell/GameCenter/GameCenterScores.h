// Score loads of the Game Center layer. In score-loader mode (a board's top
// score by identifier) the scores go straight to the platform; in
// leaderboard mode they go to the owning script GcLeaderboard, whose native
// part (InternalLeaderboard) lives in its m_InternalLeaderboard from its load
// until its Dispose. A script's m_InternalLeaderboard is script data, so it
// is used only when it names a live native part made here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingTypes.h"

class GameKit;
struct GKLeaderboard;

struct InternalLeaderboard
{
    std::shared_ptr<GKLeaderboard> leaderboard;
    // The owning script object; plain, since the platform's list keeps it alive.
    ScriptingObjectPtr owner = nullptr;
};

// The top score of the all-time board, to ScoreLoaderCallbackWrapper.
void LoadTopScore(GameKit& kit, const std::string& category);
// A new native part for the script leaderboard (replacing any it had), loaded.
void LoadLeaderboardScores(GameKit& kit, ScriptingObjectPtr owner, std::shared_ptr<GKLeaderboard> leaderboard);
// Whether the script leaderboard's load still runs; false without a native part.
bool IsLeaderboardLoading(ScriptingObjectPtr owner);
// Frees the native part and clears the field; nothing when it is already clear.
void DisposeLeaderboard(ScriptingObjectPtr owner);
// How many native parts live (tests).
size_t GetLiveInternalLeaderboardCount();
