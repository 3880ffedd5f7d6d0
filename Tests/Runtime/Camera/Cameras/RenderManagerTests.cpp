// The render manager's camera lists: depth order, off-screen cameras first,
// changes made while a list renders taking effect when it is done, the
// viewport kept across the off-screen pass, and cameras destroyed while
// listed or while rendering.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "Runtime/Interfaces/DisplayManagerAccess.h"
#include "Runtime/ObjectOperations/DestroyObject.h"

namespace
{
using RenderManagerCameras = CameraTest;

// Runs one frame in the order the tests rely on: the off-screen list first, then the on-screen
// list. Drawn() gathers camera IDs over several frames, so a test that renders twice clears it in
// between.
void RenderFrame()
{
    GetRenderManager().RenderOffscreenCameras();
    GetRenderManager().RenderCameras();
}

TEST_F(RenderManagerCameras, CamerasRenderInDepthOrderEqualDepthsInAddingOrder)
{
    Camera& firstOne = MakeCamera("First1", 1.0f);
    // Added second but drawn first because of its depth, while the two cameras of depth 1 keep the
    // order in which they were made.
    Camera& minusOne = MakeCamera("Minus1", -1.0f);
    Camera& secondOne = MakeCamera("Second1", 1.0f);
    RenderFrame();
    EXPECT_EQ((std::vector<int32_t>{minusOne.GetInstanceID(), firstOne.GetInstanceID(), secondOne.GetInstanceID()}),
              Drawn());
}

TEST_F(RenderManagerCameras, ACameraThatDisablesItselfInOnPreCullIsCulledButNotRendered)
{
    Camera& camera = MakeCamera("Camera");
    int preCulls = 0;
    // The callback runs inside the pass, when the camera is already being culled. Disabling it
    // there stops the drawing at once, but its removal from the list waits until the pass is over.
    AddProbe(camera.GetGameObject()).onPreCull = [&] {
        ++preCulls;
        camera.SetEnabled(false);
    };
    RenderFrame();
    EXPECT_EQ(1, preCulls);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_TRUE(GetRenderManager().GetOnscreenCameras().empty()) << "it leaves the list once the pass is done";
}

TEST_F(RenderManagerCameras, ACameraEnabledWhileCamerasRenderFirstRendersInTheNextFrame)
{
    Camera& first = MakeCamera("First");
    // Depth 5 puts this camera after the first one, so if enabling it changed the running list at
    // once, it would already be drawn in the same frame.
    Camera& late = MakeCamera("Late", 5.0f);
    late.SetEnabled(false);
    OnRenderLoop() = [&](Camera& drawn) {
        if (&drawn == &first)
            late.SetEnabled(true);
    };
    RenderFrame();
    EXPECT_EQ((std::vector<int32_t>{first.GetInstanceID()}), Drawn());
    OnRenderLoop() = nullptr;
    Drawn().clear();
    RenderFrame();
    EXPECT_EQ((std::vector<int32_t>{first.GetInstanceID(), late.GetInstanceID()}), Drawn());
}

TEST_F(RenderManagerCameras, ATargetTextureMovesACameraToTheOffscreenListRenderedFirst)
{
    // With depths of -10 and 10 the screen camera would go first if both shared one list. The
    // opposite order in Drawn() therefore comes from the off-screen pass and not from the depth.
    Camera& screen = MakeCamera("Screen", -10.0f);
    Camera& toTexture = MakeCamera("ToTexture", 10.0f);
    toTexture.SetTargetTexture(MakeTexture(64, 64));
    const RenderManager& manager = GetRenderManager();
    EXPECT_EQ((RenderManager::CameraList{toTexture.GetInstanceID()}), manager.GetOffscreenCameras());
    EXPECT_EQ((RenderManager::CameraList{screen.GetInstanceID()}), manager.GetOnscreenCameras());
    RenderFrame();
    EXPECT_EQ((std::vector<int32_t>{toTexture.GetInstanceID(), screen.GetInstanceID()}), Drawn());
}

TEST_F(RenderManagerCameras, TheViewportBeforeTheOffscreenPassComesBack)
{
    Camera& toTexture = MakeCamera("ToTexture");
    toTexture.SetTargetTexture(MakeTexture(32, 16));
    RenderManager& manager = GetRenderManager();
    // These values differ from the 32 by 16 target, so a viewport left over from the texture
    // camera would show. The check on Drawn() makes sure that the pass really rendered something.
    manager.SetCurrentViewport(RectInt{1, 2, 3, 4});
    manager.RenderOffscreenCameras();
    ASSERT_EQ(1u, Drawn().size());
    const RectInt viewport = manager.GetCurrentViewport();
    EXPECT_EQ(1, viewport.x);
    EXPECT_EQ(2, viewport.y);
    EXPECT_EQ(3, viewport.width);
    EXPECT_EQ(4, viewport.height);
}

TEST_F(RenderManagerCameras, ACameraDestroyedWhileCamerasRenderLeavesNoIDBehind)
{
    Camera& first = MakeCamera("First");
    Camera& doomed = MakeCamera("Doomed", 1.0f);
    Camera& last = MakeCamera("Last", 2.0f);
    // The ID is taken now because the camera no longer exists when it is compared.
    const int32_t doomedID = doomed.GetInstanceID();
    // The destruction happens while the doomed camera is still waiting its turn in the list being
    // rendered. The pass has to skip it and go on to the last camera.
    OnRenderLoop() = [&](Camera& drawn) {
        if (&drawn == &first)
            DestroyObjectWithChecks(&doomed.GetGameObject(), false);
    };
    RenderFrame();
    EXPECT_EQ((std::vector<int32_t>{first.GetInstanceID(), last.GetInstanceID()}), Drawn());
    EXPECT_EQ((RenderManager::CameraList{first.GetInstanceID(), last.GetInstanceID()}),
              GetRenderManager().GetOnscreenCameras());
    EXPECT_NE(doomedID, GetRenderManager().GetCurrentCameraID());
}

TEST_F(RenderManagerCameras, ACurrentCameraRemovedHandsTheRoleToTheFirstOnscreenCamera)
{
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second", 1.0f);
    RenderManager& manager = GetRenderManager();
    manager.SetCurrentCameraID(second.GetInstanceID());
    second.SetEnabled(false);
    EXPECT_EQ(first.GetInstanceID(), manager.GetCurrentCameraID());
    EXPECT_EQ(&first, manager.GetCurrentCamera());
}

TEST_F(RenderManagerCameras, ACameraOnAnotherDisplayRendersOnlyWhileThatDisplayIsActive)
{
    Camera& main = MakeCamera("Main");
    Camera& external = MakeCamera("External", 1.0f);
    external.SetTargetDisplay(1);
    RenderFrame();
    EXPECT_EQ((std::vector<int32_t>{main.GetInstanceID()}), Drawn());

    // Registered by address, hence static. The last entry answers true for whichever display is
    // asked about, which makes display 1 count as active.
    static const DisplayManagerAccess kAllActive = {nullptr, nullptr, nullptr, nullptr, [](int) {
                                                        return true;
                                                    }};
    SetDisplayManagerAccess(&kAllActive);
    Drawn().clear();
    RenderFrame();
    // Unregistered before the comparison, so that the access does not stay behind for later tests.
    SetDisplayManagerAccess(nullptr);
    EXPECT_EQ((std::vector<int32_t>{main.GetInstanceID(), external.GetInstanceID()}), Drawn());
}

TEST_F(RenderManagerCameras, CameraRenderablesAreKeptInQueueOrder)
{
    RenderManager& manager = GetRenderManager();
    Camera& a = MakeCamera("A");
    Camera& b = MakeCamera("B");
    // The highest queue is added first to show the sorting. Within queue 2501, `b` precedes `a`
    // because it was added earlier, and one camera may hold entries in several queues.
    manager.AddCameraRenderable(&a, 3000);
    manager.AddCameraRenderable(&b, 2501);
    manager.AddCameraRenderable(&a, 2501);
    std::vector<Object*> order;
    for (const auto& [queue, renderable] : manager.GetCameraRenderables())
        order.push_back(renderable);
    EXPECT_EQ((std::vector<Object*>{&b, &a, &a}), order);
    // Removal goes by object and not by queue: both entries of `a` disappear and the one of `b`
    // stays.
    manager.RemoveCameraRenderable(&a);
    ASSERT_EQ(1u, manager.GetCameraRenderables().size());
    // The manager holds plain pointers, so this entry must not outlast the camera.
    manager.RemoveCameraRenderable(&b);
}
}  // namespace
