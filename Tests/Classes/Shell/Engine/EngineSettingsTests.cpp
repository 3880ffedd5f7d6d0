// Engine entry points that need no engine: the orientation a setting asks
// for, and a failed save of the preferences.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/Shell/Engine/EngineInterface.h"
#include "Classes/Shell/Engine/PlayerPrefsSave.h"
#include "Platform/Host/PlayerPrefs.h"
#include "Tests/Support/LogCapture.h"

TEST(EngineSettings, DefaultScreenOrientationSelectsTheFirstRequestedOrientation)
{
    const int cases[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 5}, {5, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], OrientationForDefaultScreenOrientation(c[0])) << c[0];
}

TEST(EngineSettings, PausingSavesThroughTheStoreAndAFailedSaveIsReportedWhilePausingGoesOn)
{
    LogCapture log;
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "engine-settings-prefs";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string stored = (folder / "prefs").string();

    PlayerPrefs::SetStorePath(stored);
    PlayerPrefs::SetInt("volume", 7);
    EngineSetPaused(true);
    EXPECT_TRUE(std::filesystem::exists(stored)) << "pausing writes the store";

    // A store whose folder is a file cannot be written.
    std::ofstream(folder / "file") << "x";
    PlayerPrefs::SetStorePath((folder / "file" / "prefs").string());
    PlayerPrefs::SetInt("volume", 8);
    EXPECT_FALSE(SavePlayerPrefs());
    EngineSetPaused(false);
    EXPECT_FALSE(log.Text().empty()) << "the store logs the failed write";

    PlayerPrefs::SetStorePath("");
    std::filesystem::remove_all(folder);
}
