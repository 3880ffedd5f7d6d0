// The shelves of the content as LOD groups: near the scene's camera each
// book is drawn on its own, further off the row's block stands in, and
// beyond that the shelf is culled.
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/LOD/LODGroupManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/LoadSceneOperation.h"
#include "Runtime/Player/Loading/PreloadManager.h"
#include "Runtime/Player/SceneLoadRequests.h"
#include "Runtime/Renderers/LODGroup.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Tests/Support/StartupTestSupport.h"

namespace
{
// Starts the engine on built content, loads a scene and checks which level of a LOD group its
// camera selects at three distances. Objects are found by name among the live game objects, and
// the first match decides, even if a later namesake has the component. Each selection depends on
// the camera's position at the time of the call, so the test moves the transform first and then
// asks for the mask.
template <class T> T* FindComponentOn(const char* gameObjectName)
{
    InstanceIDList instanceIDs;
    Object::FindAllDerivedObjectIDs(Moxel::GameObject::kClassID, &instanceIDs, true);
    for (int32_t instanceID : instanceIDs)
    {
        auto* gameObject = static_cast<Moxel::GameObject*>(Object::IDToPointer(instanceID));
        if (std::string(gameObject->GetName()) == gameObjectName)
            return gameObject->QueryComponent<T>();
    }
    return nullptr;
}

// The level mask the camera selects for the group, recomputed for the camera where it stands now.
uint8_t SelectedMask(Camera& camera, const LODGroup& group)
{
    LODGroupManager& manager = *GetLODGroupManager();
    // Removing the camera discards what the manager holds for it, so the selection owes nothing to
    // an earlier position.
    manager.RemoveCamera(&camera);
    const CameraLODData::Arrays selection = manager.UpdateCameraLODs(camera.GetLODParameters(), &camera, 0.0f);
    // The group's index picks its entry in the per-camera array, so the group must already be
    // registered; the test asserts an index above 0 first.
    return selection.lodStates[group.GetLODGroupIndex()];
}

class ContentLODGroupTest : public StartupTest
{
};

// The mask has one bit per level, with the bit after the last level for culled. With two levels,
// 0b001 is the books, 0b010 the row's block at z = -60 and 0b100 culled at z = -200. Two of the
// three cached renderers belong to level 0, which leaves one for the block. Bias and maximum level
// are set before the first mask because they affect the selection.
TEST_F(ContentLODGroupTest, TheScenesCameraSeesSingleBooksNearAndTheRowFarOff)
{
    const std::string folder = MakeDataFolder(MainDataContent::kComplete);
    EXPECT_IN_CHILD_PROCESS({
        ASSERT_TRUE(StartEngine(folder));
        LoadSceneOperation* operation = LoadSceneAsync("Entrance", -1, false, false);
        ASSERT_NE(nullptr, operation);
        GetPreloadManager().WaitForAllOperationsToComplete();
        operation->Release();

        LODGroup* arrivals = FindComponentOn<LODGroup>("Arrivals");
        Camera* camera = FindComponentOn<Camera>("Main Camera");
        ASSERT_NE(nullptr, arrivals);
        ASSERT_NE(nullptr, camera);
        ASSERT_GT(arrivals->GetLODGroupIndex(), 0);
        ASSERT_EQ(2, arrivals->GetLODCount());
        EXPECT_EQ(2u, arrivals->GetLOD(0).renderers.size());
        EXPECT_EQ(3u, arrivals->GetCachedRenderers().size());
        MeshRenderer* book = FindComponentOn<MeshRenderer>("Arrivals Book 1");
        ASSERT_NE(nullptr, book);
        EXPECT_EQ(arrivals, book->GetLODGroup());

        GetLODGroupManager()->SetLODBias(1.0f);
        GetLODGroupManager()->SetMaximumLODLevel(0);
        EXPECT_EQ(0b001, SelectedMask(*camera, *arrivals));
        Transform& cameraTransform = *camera->GetGameObject().QueryTransform();
        cameraTransform.SetPosition(Vector3f(0, 1.6f, -60));
        EXPECT_EQ(0b010, SelectedMask(*camera, *arrivals));
        cameraTransform.SetPosition(Vector3f(0, 1.6f, -200));
        EXPECT_EQ(0b100, SelectedMask(*camera, *arrivals));
        StopEngine();
    });
}
}  // namespace
