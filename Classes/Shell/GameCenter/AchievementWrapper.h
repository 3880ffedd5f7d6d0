// AchievementWrapper: achievement descriptions with their images, the local
// player's achievements, progress reports and the achievement view. A
// progress report answers the script once: with the cached achievement
// when the cache exists, else once the achievements have loaded (a failed
// load answers false).
#pragma once

#include <memory>
#include <string>

class GameKit;

class AchievementWrapper
{
public:
    static void loadAchievementDescriptions(GameKit& kit);
    static void loadAchievements(GameKit& kit);
    // Progress in percent.
    static void reportProgress(GameKit& kit, const std::string& identifier, double progress, bool hasBanner);

    // The one live wrapper while its view shows; made when there is none.
    static AchievementWrapper& Shown();
    static bool IsShown();
    void showAchievementsUI(GameKit& kit);
    // The view finished: the wrapper goes and the view is dismissed.
    static void achievementViewControllerDidFinish();

    // The view this wrapper presented, as the service recorded it (its index).
    int m_AchievementsView = -1;
};
