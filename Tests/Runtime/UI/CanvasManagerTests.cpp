// The canvas manager's submission of world-space and camera-space canvases
// as intermediate draws: which list each goes to, the distance sorting
// order counted across the canvases of one pass, the sorting key, and the
// depth test the UI shaders read.
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/ShaderProperties/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderProperties/ShaderKeywords.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Support/FastPropertyName.h"
#include "Runtime/UI/CanvasManager.h"
#include "Tests/Runtime/UI/CanvasTestSupport.h"

namespace
{
using UI::Canvas;

// Submits canvases through the manager and reads back the intermediate draws that land in the
// scene's list and in the cameras' lists. TwoBatchCanvas gives each canvas two draws, so an
// unbroken run of orders shows one counter running across canvases. The lists outlast a
// submission, so the fixture empties them when a test ends.
class CanvasManagerTest : public CanvasTest
{
protected:
    ~CanvasManagerTest() override
    {
        // This body runs before the base destructors, so the draws are dropped while the fixture's
        // material and shader still exist. The scene's list is shared, and leftovers would be
        // counted by the next test.
        GetSceneIntermediateRenderers().Resize(0);
        if (m_Camera != nullptr)
            m_Camera->GetIntermediateRenderers().Resize(0);
        DestroyObjectWithChecks(&m_Other, false);
    }

    // A canvas of two batches: two elements of two materials apart.
    Canvas& TwoBatchCanvas(const char* name, int mode, int sortingOrder)
    {
        Transform& root = CanvasNode(name);
        Canvas& canvas = CanvasOn(root);
        // The settings are changed while the canvas is disabled, so it joins the manager with them
        // already in place.
        canvas.SetEnabled(false);
        canvas.SetRenderMode(mode);
        canvas.SetSortingOrder(sortingOrder);
        if (mode == Canvas::kScreenSpaceCamera)
            canvas.SetCamera(&CameraNode());
        canvas.SetEnabled(true);
        Element("A", &root);
        Transform& b = Element("B", &root);
        // Quads are 10 wide, so at 100 B is well clear of A; its own material keeps it out of A's
        // batch.
        b.SetLocalPosition(Vector3f(100.0f, 0.0f, 0.0f));
        RendererOf(b).SetMaterial(&m_Other, nullptr);
        return canvas;
    }

    // Creates the camera on first use and then returns the same one, so the canvases and the
    // test's checks share it.
    Camera& CameraNode()
    {
        if (m_Camera == nullptr)
            m_Camera = &Get<Camera>(Node("Camera", nullptr, "Camera"));
        return *m_Camera;
    }

    // Keeps the order of the list, so a comparison checks both the numbers and the sequence they
    // were added in.
    static std::vector<int> Orders(const IntermediateRenderers& list)
    {
        std::vector<int> orders;
        for (int i = 0; i < list.GetCount(); ++i)
            orders.push_back(list.GetNodes()[i].renderer->GetDistanceSortingOrder());
        return orders;
    }

    // The base constructor has already made m_Material by the time this initializer copies it.
    Material& m_Other = *Material::CreateMaterialCopy(*m_Material, 0);
    Camera* m_Camera = nullptr;
};

// Two world canvases of two batches give 1 to 4 in the scene's list. The camera pass starts again
// at 1 and leaves the scene's four draws alone.
TEST_F(CanvasManagerTest, WorldCanvasesGoToEveryCameraWithOneCounterPerPass)
{
    TwoBatchCanvas("First", Canvas::kWorldSpace, 0);
    TwoBatchCanvas("Second", Canvas::kWorldSpace, 0);
    TwoBatchCanvas("Camera Canvas", Canvas::kScreenSpaceCamera, 0);
    UI::CanvasManager& manager = *UI::GetCanvasManagerPtr();
    manager.SubmitWorldSpaceCanvases();
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), Orders(GetSceneIntermediateRenderers()));
    EXPECT_EQ(0, CameraNode().GetIntermediateRenderers().GetCount());

    manager.SubmitCameraSpaceCanvases();
    EXPECT_EQ((std::vector<int>{1, 2}), Orders(CameraNode().GetIntermediateRenderers()));
    EXPECT_EQ(4, GetSceneIntermediateRenderers().GetCount());
    const float* mode = GetDefaultPassContext().properties.FindFloat(GetPropertyNameIndex(UI::kGUIZTestModeName));
    // The lookup gives a pointer, so a missing property has to stop the test before it is read.
    ASSERT_NE(nullptr, mode);
    EXPECT_EQ(UI::kGUIZTestLessEqual, *mode);
}

// Here one counter covers both kinds: the two world draws and the camera canvas's two make 1 to 4.
// The other camera gets only the world draws.
TEST_F(CanvasManagerTest, ACameraRenderedAloneGetsTheWorldCanvasesAndItsOwn)
{
    TwoBatchCanvas("World", Canvas::kWorldSpace, 0);
    TwoBatchCanvas("Camera Canvas", Canvas::kScreenSpaceCamera, 0);
    Camera& other = Get<Camera>(Node("Other Camera", nullptr, "Camera"));
    UI::GetCanvasManagerPtr()->SubmitCanvasesForCamera(other);
    EXPECT_EQ((std::vector<int>{1, 2}), Orders(other.GetIntermediateRenderers()));
    UI::GetCanvasManagerPtr()->SubmitCanvasesForCamera(CameraNode());
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), Orders(CameraNode().GetIntermediateRenderers()));
    // The destructor knows only m_Camera, so this list is emptied here.
    other.GetIntermediateRenderers().Resize(0);
}

TEST_F(CanvasManagerTest, SubmittedDrawsCarryTheCanvasSortingKey)
{
    TwoBatchCanvas("World", Canvas::kWorldSpace, 10);
    UI::GetCanvasManagerPtr()->SubmitWorldSpaceCanvases();
    const IntermediateRenderers& list = GetSceneIntermediateRenderers();
    ASSERT_EQ(2, list.GetCount());
    // The key is signed and the renderer returns it unsigned; the cast keeps the bits. For layer 0
    // and order 10, -2147450870 becomes 2147516426.
    EXPECT_EQ(static_cast<uint32_t>(UI::MakeCanvasSortingKey(0, 10)), list.GetNodes()[0].renderer->GetSortKey());
}
}  // namespace
