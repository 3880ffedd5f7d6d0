// Canvases: the rect transform of a screen-space root, the stored scale
// limits, sorting overrides in the tree of canvases, the effective render
// mode, the canvas and group alpha reaching the vertices, and the batch
// meshes' life with the canvas's activation.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Tests/Runtime/UI/CanvasTestSupport.h"

namespace
{
using UI::Canvas;

// Checks canvases as components: the transform derived from screen or camera, the values setters
// accept, their place in the manager, and the vertices and meshes an update produces. Rejoin puts
// a canvas into the manager with given settings, and FirstVertex reads the result back out of the
// first batch mesh. Some tests change the screen manager or the window rect, which are shared, and
// put them back before they end.
class CanvasComponentTest : public CanvasTest
{
protected:
    // Leaves and rejoins the manager, as a canvas enabled with these
    // settings would join it.
    static void Rejoin(Canvas& canvas, int mode, int sortingOrder)
    {
        canvas.SetEnabled(false);
        canvas.SetRenderMode(mode);
        canvas.SetSortingOrder(sortingOrder);
        canvas.SetEnabled(true);
    }
    // Reads a whole UIVertex from the address of the position channel, so it relies on interleaved
    // vertices in that layout with the position first. There must be a batch: at(0) throws on an
    // empty list.
    static const UIVertex& FirstVertex(Canvas& canvas)
    {
        const Mesh& mesh = *canvas.GetBatchMeshes().at(0).mesh;
        return *reinterpret_cast<const UIVertex*>(mesh.GetVertexData().GetChannelPointer(kMeshChannelPosition));
    }
};

// The size is the screen divided by the scale factor: 1136 x 640 at 2 gives 568 x 320. The
// position is the middle of the screen in pixels, which at this factor happens to be the same pair
// of numbers.
TEST_F(CanvasComponentTest, AnOverlayRootCoversTheScreenAtItsScaleFactor)
{
    // Released again on the last line. The checks between are EXPECTs, which carry on after a
    // failure, so the release is still reached.
    CreateScreenManager();
    GetScreenManager().UpdateBackBufferSize(1136, 640);
    Transform& root = CanvasNode("Overlay");
    Canvas& canvas = CanvasOn(root);
    Rejoin(canvas, Canvas::kScreenSpaceOverlay, 0);
    canvas.SetScaleFactor(2.0f);
    auto& rect = static_cast<UI::RectTransform&>(root);
    EXPECT_EQ(Vector2f(568.0f, 320.0f), rect.GetSizeDelta());
    EXPECT_EQ(Vector3f(2.0f, 2.0f, 2.0f), rect.GetLocalScale());
    EXPECT_EQ(Vector2f(568.0f, 320.0f), rect.GetAnchoredPosition());
    EXPECT_EQ(Vector2f(0.5f, 0.5f), rect.GetPivot());
    ReleaseScreenManager();
}

TEST_F(CanvasComponentTest, ACameraRootFillsTheViewAtItsPlaneDistance)
{
    // The window rect belongs to the shared render manager, so it is kept here and restored at the
    // end.
    const RenderWindowRect saved = GetRenderManager().GetWindowRect();
    GetRenderManager().SetWindowRect({0, 0, 1136, 640});
    Transform& cameraNode = Node("Camera", nullptr, "Camera");
    Camera& camera = Get<Camera>(cameraNode);
    camera.SetFov(60.0f);
    cameraNode.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    Transform& root = CanvasNode("Camera Canvas");
    Canvas& canvas = CanvasOn(root);
    // The camera comes first because a camera canvas without one reports itself as an overlay.
    canvas.SetCamera(&camera);
    Rejoin(canvas, Canvas::kScreenSpaceCamera, 0);
    canvas.UpdateRectTransform(true);
    // 2 x 100 x tan(30 degrees) / 640.
    EXPECT_NEAR(0.1804f, root.GetLocalScale().x, 1e-4f);
    const Vector3f position = root.GetPosition();
    EXPECT_NEAR(1.0f, position.x, 1e-4f);
    // The camera's z of 3 plus the default plane distance of 100.
    EXPECT_NEAR(103.0f, position.z, 1e-3f);

    // A non-finite distance leaves the canvas where it was.
    canvas.SetPlaneDistance(std::numeric_limits<float>::infinity());
    canvas.UpdateRectTransform(true);
    EXPECT_NEAR(103.0f, root.GetPosition().z, 1e-3f);
    GetRenderManager().SetWindowRect(saved);
}

// The setter already holds zero and NaN at kMinimumScale, and CheckConsistency applies its own
// floor to the stored value, so 0.0005 ends as 0.001.
TEST_F(CanvasComponentTest, ScaleFactorsAreHeldAboveTheirFloors)
{
    Canvas& canvas = CanvasOn(CanvasNode("Canvas"));
    canvas.SetScaleFactor(0.0f);
    EXPECT_EQ(Canvas::kMinimumScale, canvas.GetScaleFactor());
    canvas.SetScaleFactor(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Canvas::kMinimumScale, canvas.GetScaleFactor());
    canvas.SetScaleFactor(0.0005f);
    canvas.CheckConsistency();
    EXPECT_EQ(0.001f, canvas.GetScaleFactor());
}

TEST_F(CanvasComponentTest, ANonFinitePlaneDistanceIsRefused)
{
    Canvas& canvas = CanvasOn(CanvasNode("Canvas"));
    canvas.SetPlaneDistance(std::numeric_limits<float>::infinity());
    canvas.SetPlaneDistance(std::numeric_limits<float>::quiet_NaN());
    // Still the default, since neither value was stored.
    EXPECT_EQ(100.0f, canvas.GetPlaneDistance());
}

// GetRenderMode gives the mode in effect, not the one set: no camera was assigned, so the canvas
// falls back to an overlay.
TEST_F(CanvasComponentTest, AMissingCameraMakesACameraCanvasAnOverlay)
{
    Canvas& canvas = CanvasOn(CanvasNode("Canvas"));
    canvas.SetRenderMode(Canvas::kScreenSpaceCamera);
    EXPECT_EQ(Canvas::kScreenSpaceOverlay, canvas.GetRenderMode());
}

// Root has two meanings here. The manager treats an overriding canvas as a root and its parent no
// longer lists it as a child, while the canvas's own IsRootCanvas stays false because it still
// sits below another canvas.
TEST_F(CanvasComponentTest, OverridingSortingMakesANestedCanvasARootWithoutPlaceholder)
{
    Transform& root = CanvasNode("Root");
    Transform& nested = CanvasNode("Nested", &root);
    Transform& inner = Element("Inner", &nested);
    Canvas& canvas = CanvasOn(nested);
    UI::CanvasManager& manager = *UI::GetCanvasManagerPtr();
    ASSERT_FALSE(manager.IsRootCanvas(canvas));
    canvas.SetOverrideSorting(true);
    canvas.CheckConsistency();
    EXPECT_TRUE(manager.IsRootCanvas(canvas));
    EXPECT_TRUE(CanvasOn(root).GetChildCanvases().empty());
    EXPECT_FALSE(canvas.IsRootCanvas());
    // Inner does not fall back to the outer canvas either; the outer list is simply empty.
    EXPECT_EQ((std::vector<std::string>{}), RecordNames(CanvasOn(root), {&nested, &inner}));
}

// Roots are ordered by sorting order, and equal orders keep the order of joining. Joining as 5,
// -1, 5 gives -1, then the first 5, then the later one.
TEST_F(CanvasComponentTest, OverlayRootsJoinInSortingOrder)
{
    Canvas& five = CanvasOn(CanvasNode("Five"));
    Canvas& minusOne = CanvasOn(CanvasNode("MinusOne"));
    Canvas& laterFive = CanvasOn(CanvasNode("LaterFive"));
    Rejoin(five, Canvas::kScreenSpaceOverlay, 5);
    Rejoin(minusOne, Canvas::kScreenSpaceOverlay, -1);
    Rejoin(laterFive, Canvas::kScreenSpaceOverlay, 5);
    const UI::CanvasManager& manager = *UI::GetCanvasManagerPtr();
    EXPECT_LT(manager.GetRootIndex(minusOne), manager.GetRootIndex(five));
    EXPECT_LT(manager.GetRootIndex(five), manager.GetRootIndex(laterFive));
}

// The group above the canvas acts through the canvas's alpha and the panel's through the
// element's, so each half is applied once and the vertex ends at about a quarter of 255.
TEST_F(CanvasComponentTest, GroupAndCanvasAlphaReachTheVertices)
{
    Transform& top = Node("Top", nullptr, "CanvasGroup");
    Transform& root = CanvasNode("Canvas", &top);
    Transform& panel = Node("Panel", &root, "CanvasGroup");
    Element("E", &panel);
    Get<UI::CanvasGroup>(top).SetAlpha(0.5f);
    Get<UI::CanvasGroup>(panel).SetAlpha(0.5f);
    Canvas& canvas = CanvasOn(root);
    ASSERT_TRUE(canvas.UpdateBatches());
    // 0.5 x 128/255 of 255.
    EXPECT_EQ(64, FirstVertex(canvas).color.a);

    Get<UI::CanvasGroup>(top).SetAlpha(0.0f);
    // Marked by hand so that the next update works the batches out again with the new alpha.
    canvas.GetElementList().batchesDirty = true;
    // At zero alpha nothing is left to draw, which the update reports as false.
    EXPECT_FALSE(canvas.UpdateBatches());
}

TEST_F(CanvasComponentTest, DeactivationDestroysTheBatchMeshesAndActivationRebuildsThem)
{
    Transform& root = CanvasNode("Canvas");
    Element("E", &root);
    Canvas& canvas = CanvasOn(root);
    ASSERT_TRUE(canvas.UpdateBatches());
    // The mesh is destroyed by the next call, so its ID is kept to look it up afterwards.
    const int32_t meshID = canvas.GetBatchMeshes().at(0).mesh->GetInstanceID();
    canvas.SetEnabled(false);
    EXPECT_EQ(nullptr, Object::IDToPointer(meshID));
    canvas.SetEnabled(true);
    EXPECT_TRUE(canvas.UpdateBatches());
}

// The key is layer x 65536 + order + 32768 - 2^31. Layer 0 with order 10 gives -2147450870 and
// layer 1 with order -5 gives -2147385349, so the higher layer wins despite its lower order.
TEST_F(CanvasComponentTest, SortingKeysPutTheLayerAboveTheOrderWithoutOverflow)
{
    // Worked out in 64 bits, as 2^31 does not fit a 32-bit int.
    const int64_t bias = int64_t{1} << 31;
    EXPECT_EQ(static_cast<int32_t>(10 + 32768 - bias), UI::MakeCanvasSortingKey(0, 10));
    EXPECT_EQ(static_cast<int32_t>(65536 - 5 + 32768 - bias), UI::MakeCanvasSortingKey(1, -5));
    EXPECT_LT(UI::MakeCanvasSortingKey(0, 10), UI::MakeCanvasSortingKey(1, -5));
    // Low 32 bits of the 64-bit sum where the 32-bit one would overflow.
    const int64_t wide = int64_t{-40000} * 65536 + 32768 - bias;
    // The sum is -4768890880, and its low 32 bits read as a signed number give -473923584. Going
    // through unsigned types spells out that only the low bits are kept.
    EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide))),
              UI::MakeCanvasSortingKey(-40000, 0));
}
}  // namespace
