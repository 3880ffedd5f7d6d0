// The shop's crate of the built data, instantiated in a started engine: its
// renderer waits on the pending list and is in the renderer scene once the
// first frame has run.
#include <gtest/gtest.h>

#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Resources.h"
#include "Runtime/Bindings/BindingRegistration.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectCloning.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Tests/Support/StartupTestSupport.h"

using namespace ostrac::literals;

namespace
{
using RendererSceneOnBuiltData = StartupTest;

// The prefab is loaded through the script API, but only its instance ID leaves the inner block, so
// the script reference is gone before the native object is looked up by that ID and cloned. The
// copy is placed at z = 5, and the same 5 is expected as the z of its box's centre in the scene,
// which shows that the clone's position reached the bounds.
TEST_F(RendererSceneOnBuiltData, AnInstantiatedCratesRendererIsInTheSceneAfterTheFirstFrame)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    // IsInScene is checked on both sides of the single PlayerLoop call, so that frame has to be
    // the one that adds the renderer. The scene handle is read only after the second check passes,
    // because it indexes both the nodes and the bounding boxes.
    EXPECT_IN_CHILD_PROCESS({
        InstallBindings();
        ASSERT_TRUE(StartEngine(folder));
        UseManualClock();
        int32_t prefabID = 0;
        {
            ostrac::Ref<MoxelEngine::Object> crate = MoxelEngine::Resources::Load("Props/Crate"_str.Get());
            ASSERT_TRUE(crate);
            prefabID = crate->GetInstanceID();
        }
        Object* prefab = InstanceIDToObject(prefabID);
        ASSERT_NE(nullptr, prefab);
        auto* copy = dynamic_cast<Moxel::GameObject*>(
            InstantiateObject(*prefab, Vector3f(0.0f, 0.0f, 5.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)));
        ASSERT_NE(nullptr, copy);
        MeshRenderer* renderer = copy->QueryComponent<MeshRenderer>();
        ASSERT_NE(nullptr, renderer);
        EXPECT_FALSE(renderer->IsInScene());
        EXPECT_NE(0, renderer->GetMaterial(0).GetInstanceID());

        AdvanceManualClock(1.0 / 30.0);
        PlayerLoop();
        ASSERT_TRUE(renderer->IsInScene());
        const RendererScene& scene = GetRendererScene();
        EXPECT_EQ(static_cast<BaseRenderer*>(renderer), scene.GetNode(renderer->GetSceneHandle()).renderer);
        EXPECT_EQ(5.0f, scene.GetBoundingBoxes()[renderer->GetSceneHandle()].center.z);
        StopEngine();
    });
}
}  // namespace
