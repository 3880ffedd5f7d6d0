// The shell's start on the built data with its own graphics device: the
// preloaded shader variant collections are warmed up at graphics start-up,
// and their draws reach the statistics that the first frame's present
// carries, and only the first frame's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Shell/App/AppController.h"
#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Classes/Shell/Display/ContextGlueGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GraphicsSettings/GraphicsSettings.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"
#include "Tests/Classes/Shell/App/ShellLaunchSupport.h"
#include "Tests/Classes/Shell/App/ShellTestSupport.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
// Frames the launch and the ticks run; the first two tell the warm-up's
// draws from the scene's.
constexpr int kTicks = 2;

// The draw calls in the device's record when the first frame starts, and
// in each record the device presents with.
struct DrawCounts
{
    int beforeFirstFrame = -1;
    std::vector<int> presented;
};

DrawCounts& Counts()
{
    static DrawCounts s_Counts;
    return s_Counts;
}

void RecordPresentedDraws(const PlayerLoopFrameStats* frameStats, const GfxDeviceStats& deviceStats)
{
    Counts().presented.push_back(deviceStats.counters.draws.calls);
    PresentContextGLES(frameStats, deviceStats);
}

// The shell installs its present callback while graphics start; the first
// frame's own step comes after, so the recording one goes in there.
void RecordCallAndDraws(const char* name)
{
    RecordedShellCalls().push_back(name);
    if (std::string(name) != "EngineRunFrame" || Counts().beforeFirstFrame >= 0)
        return;
    Counts().beforeFirstFrame = GetGfxDevice().GetFrameStats().counters.draws.calls;
    SetGfxPresentCallback(&RecordPresentedDraws);
}

// The variants of every preloaded collection, and whether each is warmed up.
int ListedVariants(bool& allWarmedUp)
{
    int variants = 0;
    allWarmedUp = true;
    for (const PPtr<ShaderVariantCollection>& reference : GetGraphicsSettings()->m_PreloadedShaders)
    {
        const auto* collection =
            DynamicObjectCast<ShaderVariantCollection>(InstanceIDToObject(reference.GetInstanceID()));
        if (collection == nullptr)
            continue;
        allWarmedUp = allWarmedUp && collection->IsWarmedUp();
        for (const auto& [shader, info] : collection->m_Shaders)
            variants += static_cast<int>(info.variants.size());
    }
    return variants;
}

class ShellFirstFrameStatistics : public StartupTest
{
};
}  // namespace

TEST_F(ShellFirstFrameStatistics, CountTheWarmUpDrawsOfEveryListedVariantInTheFirstFrameOnly)
{
    // The collection lists variants of the built-in and the shared shaders.
    // The entrance's dust shows its first mote in the second frame, so its
    // renderer stays off: the second frame then draws only what the first
    // drew of the scene.
    const std::string bundle = MakeBundleFolder(MainDataContent::kWithoutParticleRenderers, BundleData::kEveryFile);
    EXPECT_IN_CHILD_PROCESS({
        ShellRecording recording;
        SetShellCallRecorder(&RecordCallAndDraws);
        MoxelAppController controller;
        LaunchAndActivate(controller, bundle, 1);
        for (int tick = 0; tick < kTicks; ++tick)
            Tick(controller);
        ASSERT_NE(nullptr, GetGraphicsSettings());
        bool allWarmedUp = false;
        const int listed = ListedVariants(allWarmedUp);
        EXPECT_TRUE(allWarmedUp);
        ASSERT_LT(0, listed) << "the content preloads a collection";
        const DrawCounts& counts = Counts();
        EXPECT_EQ(listed, counts.beforeFirstFrame) << "one draw per listed variant, all at start-up";
        ASSERT_LE(2u, counts.presented.size());
        // What the first frame alone draws of the scene adds to the difference.
        EXPECT_LE(listed, counts.presented[0] - counts.presented[1])
            << "the first frame carries the warm-up's draws beside the scene's; the second only the scene's";
        controller.applicationWillTerminate();
    });
}
