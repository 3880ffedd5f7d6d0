// The built data's hinge and character controller under the player loop:
// the entrance sign swings out in a gust within its hinge's limits and
// comes back to rest, and the store's stocker climbs the delivery bay's
// step and ramp, stays below the steep loading board and reports the
// bay's wall once for each move that touches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Numerics/MathConstants.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformPaths.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Tests/Runtime/Bindings/PlayerLoop/BuiltDataFrame.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
using JointsAndControllersOnBuiltData = StartupTest;

// The sign's first gust blows from 0.3 s to 1.8 s; by 4 s it has died down.
constexpr int kGustEndFrame = 90;
constexpr int kRestFrame = 200;
constexpr float kRestTolerance = 2.0f;
constexpr float kLimitTolerance = 1.0f;

// The sign's turn about its hinge axis (world Z), in degrees.
float SignTilt(const Transform& sign)
{
    const Quaternionf q = sign.GetRotation();
    return 2.0f * std::atan2(q.z, q.w) * 180.0f / kPI;
}

TEST_F(JointsAndControllersOnBuiltData, TheSignSwingsOutInAGustWithinItsLimitsAndComesBackToRest)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        Transform* sign = FindTransformWithAbsolutePath("Entrance/Sign");
        ASSERT_NE(nullptr, sign);
        auto* hinge = sign->GetGameObject().QueryComponent<HingeJoint>();
        ASSERT_NE(nullptr, hinge);
        ASSERT_NE(nullptr, hinge->GetKitJoint());
        EXPECT_TRUE(hinge->GetUseD6ForSpring());
        float widest = 0.0f;
        for (int frame = 0; frame < kGustEndFrame; ++frame)
        {
            RunFrames(1);
            widest = std::max(widest, std::fabs(SignTilt(*sign)));
        }
        EXPECT_GT(widest, 5.0f) << "the gust swings the sign out";
        EXPECT_LT(widest, hinge->GetLimits().max + kLimitTolerance);
        RunFrames(kRestFrame - kGustEndFrame);
        EXPECT_NEAR(0.0f, SignTilt(*sign), kRestTolerance);
        StopEngine();
    });
}

TEST_F(JointsAndControllersOnBuiltData, TheStockerClimbsTheStepAndRampButNotTheBoardAndReportsTheWall)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        LoadSceneOperation* load = LoadSceneAsync("Store", -1, false, false);
        ASSERT_NE(nullptr, load);
        GetPreloadManager().WaitForAllOperationsToComplete();
        load->Release();
        Transform* stocker = FindTransformWithAbsolutePath("Stocker");
        ASSERT_NE(nullptr, stocker);
        auto* controller = stocker->GetGameObject().QueryComponent<CharacterController>();
        ASSERT_NE(nullptr, controller);
        ASSERT_NE(nullptr, controller->GetController());
        LogCapture log(LogCaptureHooks::kConsole);
        // The highest the feet got in each lane of the route, by the lane's z.
        float stepHeight = 0.0f, rampHeight = 0.0f, boardHeight = 0.0f;
        int wallMoves = 0;
        size_t wallLines = 0;
        for (int frame = 0; frame < 30 * 50; ++frame)
        {
            const size_t before = log.Count("The stocker touches Bay Wall");
            RunFrames(1);
            const Vector3f feet = stocker->GetPosition() - Vector3f(0.0f, 1.0f + controller->GetSkinWidth(), 0.0f);
            float& lane = feet.z < 1.8f ? stepHeight : (feet.z < 3.4f ? rampHeight : boardHeight);
            lane = std::max(lane, feet.y);
            const size_t after = log.Count("The stocker touches Bay Wall");
            wallLines = after;
            if (after != before)
            {
                ++wallMoves;
                EXPECT_EQ(before + 1, after) << "one line per move at frame " << frame;
            }
        }
        EXPECT_GT(stepHeight, 0.15f);
        EXPECT_GT(rampHeight, 0.4f);
        EXPECT_LT(boardHeight, 0.15f);
        EXPECT_GT(wallMoves, 0);
        EXPECT_EQ(static_cast<size_t>(wallMoves), wallLines);
        StopEngine();
    });
}
}  // namespace
