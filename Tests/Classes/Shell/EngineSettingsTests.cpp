// Engine entry points that need no engine: the orientation a setting asks
// for, and a failed save of the preferences.
#include <gtest/gtest.h>

#include "Classes/Shell/EngineInterface.h"
#include "Classes/Shell/PlayerPrefsSave.h"
#include "Tests/Support/LogCapture.h"

TEST(EngineSettings, DefaultScreenOrientationSelectsTheFirstRequestedOrientation)
{
    const int cases[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 5}, {5, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], OrientationForDefaultScreenOrientation(c[0])) << c[0];
}

TEST(EngineSettings, AFailedSaveIsLoggedAndReportedWhilePausingGoesOn)
{
    LogCapture log;
    SetPlayerPrefsSaveFunction([] { return false; });
    EXPECT_FALSE(SavePlayerPrefs());
    EngineSetPaused(true);
    SetPlayerPrefsSaveFunction(nullptr);
    EXPECT_TRUE(SavePlayerPrefs());
    const std::string text = log.Text();
    const std::string error = "PlayerPrefs: the preferences could not be saved";
    const size_t first = text.find(error);
    ASSERT_NE(std::string::npos, first);
    EXPECT_NE(std::string::npos, text.find(error, first + 1)) << "pausing saves too";
}
