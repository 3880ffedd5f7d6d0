// The entrance of the built data, culled by its main camera: the daylight is
// the main light, the counter lamp an on-screen point light, the shelf's
// books get their lights ranked, and what the lightmap and the probes light
// does not get their baked lights again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/ObjectLightSelection.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Renderers/Renderer.h"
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

        // The daylight and the counter lamp are baked into the floor's
        // lightmap: the floor takes them from there only, never again in
        // real time. Every other visible renderer is lit by the daylight
        // first: it is important, so it ranks above the lamps.
        const PerObjectLights& lists = results.perObjectLights;
        ASSERT_EQ(results.visibleRenderers.size() + 1, lists.offsets.size());
        ASSERT_FALSE(results.visibleRenderers.empty());
        std::vector<std::string> lightmapped;
        for (size_t node = 0; node < results.visibleRenderers.size(); ++node)
        {
            const BaseRenderer& renderer = *results.visibleRenderers[node].renderer;
            const char* name = dynamic_cast<const Renderer&>(renderer).GetGameObject().GetName();
            if (renderer.GetLightmapIndexInt() < kFirstNonLightmapIndex)
            {
                for (int32_t entry = lists.offsets[node]; entry < lists.offsets[node + 1]; ++entry)
                {
                    const size_t lightIndex = static_cast<size_t>(lists.entries[static_cast<size_t>(entry)].lightIndex);
                    const std::string light = LightName(set.lights[lightIndex]);
                    EXPECT_TRUE(light != "Daylight" && light != "Counter Lamp") << name << " lit again by " << light;
                }
                lightmapped.push_back(name);
                continue;
            }
            ASSERT_LT(lists.offsets[node], lists.offsets[node + 1]) << name;
            EXPECT_EQ(0, lists.entries[static_cast<size_t>(lists.offsets[node])].lightIndex) << name;
        }
        EXPECT_EQ(std::vector<std::string>{"Floor Surface"}, lightmapped);
        StopEngine();
    });
}
}  // namespace
