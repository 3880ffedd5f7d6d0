// LeaderboardWrapper: the leaderboard view, one live wrapper while it shows.
#pragma once

#include <cstdint>
#include <string>

class GameKit;

class LeaderboardWrapper
{
public:
    static LeaderboardWrapper& Shown();
    static bool IsShown();
    // An empty identifier shows every board; the time scope counts only with an identifier.
    void showLeaderboardUI(GameKit& kit, const std::string& identifier, int32_t timeScope);
    static void leaderboardViewControllerDidFinish();

    // The view this wrapper presented, as the service recorded it (its index).
    int m_LeaderboardController = -1;
};
