// The store's stockroom in the built data: its contents are the static
// objects of the scene's occlusion data, absent from the main camera's
// visible lists while the stockroom's door is closed and present once the
// door is opened, and so is the lamp that lights only the stockroom.
#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/UmbraModule.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
struct Seen
{
    std::vector<std::string> renderers;
    std::vector<std::string> lights;

    bool HasRenderer(const char* name) const
    {
        return std::find(renderers.begin(), renderers.end(), name) != renderers.end();
    }
    bool HasLight(const char* name) const { return std::find(lights.begin(), lights.end(), name) != lights.end(); }
};

// One cull of the camera, as the render manager runs it.
Seen Cull(Camera& camera)
{
    GetRendererScene().PrepareForCulling();
    CullResults results;
    camera.Cull(results);
    Seen seen;
    for (const VisibleNode& node : results.visibleRenderers)
    {
        if (Moxel::GameObject* gameObject = node.renderer->GetRendererGameObject())
            seen.renderers.emplace_back(gameObject->GetName());
    }
    for (const VisibleLight& light : results.lights.lights)
        seen.lights.emplace_back(light.light->GetGameObject().GetName());
    return seen;
}

const char* const kStockroomContents[] = {"Stockroom Back Wall", "Stockroom Shelf", "Stock Box 1", "Stock Box 2"};

class ContentOcclusionTest : public StartupTest
{
};

TEST_F(ContentOcclusionTest, TheStockroomIsSeenOnlyThroughItsOpenDoor)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        InstallUmbraModule();
        ASSERT_TRUE(StartEngine(folder));
        LoadSceneOperation* operation = LoadSceneAsync("Store", -1, false, false);
        ASSERT_NE(nullptr, operation);
        GetPreloadManager().WaitForAllOperationsToComplete();
        operation->Release();

        ASSERT_NE(nullptr, GetSceneSettings());
        ASSERT_TRUE(GetSceneSettings()->HasData());
        Moxel::GameObject* cameraObject = FindGameObject("Main Camera");
        Moxel::GameObject* door = FindGameObject("Stockroom Door");
        ASSERT_NE(nullptr, cameraObject);
        ASSERT_NE(nullptr, door);
        Camera& camera = *cameraObject->QueryComponent<Camera>();

        const Seen closed = Cull(camera);
        EXPECT_EQ(4, GetRendererScene().GetStaticNodeCount());
        EXPECT_TRUE(closed.HasRenderer("Counter"));
        EXPECT_TRUE(closed.HasRenderer("Stockroom Door"));
        for (const char* content : kStockroomContents)
            EXPECT_FALSE(closed.HasRenderer(content)) << content;
        EXPECT_TRUE(closed.HasLight("Ceiling Lamp Counter"));
        EXPECT_FALSE(closed.HasLight("Stockroom Lamp"));

        // Opening the door: the door leaves, its portal opens.
        door->Deactivate(0);
        const Seen open = Cull(camera);
        for (const char* content : kStockroomContents)
            EXPECT_TRUE(open.HasRenderer(content)) << content;
        EXPECT_FALSE(open.HasRenderer("Stockroom Door"));
        EXPECT_TRUE(open.HasLight("Stockroom Lamp"));

        door->Activate();
        const Seen closedAgain = Cull(camera);
        for (const char* content : kStockroomContents)
            EXPECT_FALSE(closedAgain.HasRenderer(content)) << content;
        StopEngine();
    });
}
}  // namespace
