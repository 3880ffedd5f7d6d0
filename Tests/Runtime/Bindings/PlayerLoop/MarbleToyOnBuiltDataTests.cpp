// The shop's marble toy in the built data under the player loop: its three
// marbles drop through the pegs, the flipper, the conveyor, the plunger and
// the fan's chute and come to rest in the tray's cups, asleep, at the same
// places in two runs of the program's start-up.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "BuiltDataFrame.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformPaths.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/SceneLoadRequests.h"

namespace
{
using MarbleToyOnBuiltData = StartupTest;

// Eight seconds of frames at the fixed step: the fan's chute sends a marble
// round more than once before it settles.
constexpr int kMarbleFrames = 400;
const char* const kMarbles[] = {"Marble Red", "Marble Blue", "Marble Green"};
// The three cups side by side on the tray's floor, up to their rims.
constexpr float kCupCentres[] = {0.69f, 0.85f, 1.01f};
constexpr float kCupHalfWidth = 0.075f;
constexpr float kTrayFloor = 1.08f;
constexpr float kCupRim = 1.18f;

bool InACup(float x)
{
    for (float centre : kCupCentres)
    {
        if (x > centre - kCupHalfWidth && x < centre + kCupHalfWidth)
            return true;
    }
    return false;
}

// Runs the toy in a process of its own and returns where each marble rests,
// written exactly, one line each.
std::string RunTheToy(const std::string& folder, const std::string& record)
{
    EXPECT_IN_CHILD_PROCESS({
        InstallPhysics2DModule();
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        LoadSceneOperation* load = LoadSceneAsync("Store", -1, false, false);
        ASSERT_NE(nullptr, load);
        GetPreloadManager().WaitForAllOperationsToComplete();
        load->Release();
        RunFrames(kMarbleFrames);
        std::FILE* file = std::fopen(record.c_str(), "w");
        ASSERT_NE(nullptr, file);
        for (const char* name : kMarbles)
        {
            Transform* marble = FindTransformWithAbsolutePath(name);
            ASSERT_NE(nullptr, marble) << name;
            auto* body = marble->GetGameObject().QueryComponent<Rigidbody2D>();
            ASSERT_NE(nullptr, body) << name;
            const Vector3f position = marble->GetPosition();
            EXPECT_TRUE(body->IsSleeping()) << name << " at " << position.x << ", " << position.y;
            EXPECT_TRUE(InACup(position.x)) << name << " at " << position.x;
            EXPECT_GT(position.y, kTrayFloor) << name;
            EXPECT_LT(position.y, kCupRim) << name;
            std::fprintf(file, "%s %a %a\n", name, static_cast<double>(position.x), static_cast<double>(position.y));
        }
        std::fclose(file);
        StopEngine();
    });
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(MarbleToyOnBuiltData, TheMarblesComeToRestInTheCupsAtTheSamePlacesEveryRun)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    const std::string first = RunTheToy(folder, folder + "/marbles-first.txt");
    const std::string second = RunTheToy(folder, folder + "/marbles-second.txt");
    EXPECT_NE("", first);
    EXPECT_EQ(first, second);
}
}  // namespace
