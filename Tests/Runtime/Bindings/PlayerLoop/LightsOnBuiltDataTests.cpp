// The entrance of the built data, culled by its main camera: the daylight is
// the main light, the counter lamp an on-screen point light, and the shelf's
// books get their lights ranked.
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Threading/JobScheduling.h"
#include "Tests/Runtime/Bindings/PlayerLoop/BuiltDataFrame.h"

namespace
{
using LightsOnBuiltData = StartupTest;

const char* LightName(const VisibleLight& light) { return light.light->GetGameObject().GetName(); }

TEST_F(LightsOnBuiltData, TheEntrancesCameraSeesItsDaylightAndLamps)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartAndRunOneFrame(folder));
        const RenderManager::CameraList& cameras = GetRenderManager().GetOnscreenCameras();
        ASSERT_FALSE(cameras.empty());
        auto* camera = dynamic_cast<Camera*>(Object::IDToPointer(cameras.front()));
        ASSERT_NE(nullptr, camera);

        CullResults results;
        camera->Cull(results);
        SyncJobFence(results.perObjectLightsFence);
        const VisibleLightSet& set = results.lights;
        ASSERT_TRUE(set.hasMainLight);
        EXPECT_STREQ("Daylight", LightName(set.lights[0]));
        EXPECT_EQ(1, set.directionalCount);
        EXPECT_GE(set.onScreenPointCount, 1);
        bool sawCounterLamp = false;
        for (const VisibleLight& light : set.lights)
            sawCounterLamp = sawCounterLamp || std::string(LightName(light)) == "Counter Lamp";
        EXPECT_TRUE(sawCounterLamp);

        // Every visible renderer is lit by the daylight first: it is
        // important, so it ranks above the lamps.
        const PerObjectLights& lists = results.perObjectLights;
        ASSERT_EQ(results.visibleRenderers.size() + 1, lists.offsets.size());
        ASSERT_FALSE(results.visibleRenderers.empty());
        for (size_t node = 0; node < results.visibleRenderers.size(); ++node)
        {
            ASSERT_LT(lists.offsets[node], lists.offsets[node + 1]) << node;
            EXPECT_EQ(0, lists.entries[static_cast<size_t>(lists.offsets[node])].lightIndex) << node;
        }
        StopEngine();
    });
}
}  // namespace
