// The GUI layer over the element registry: elements enter and leave the set
// only when a layer renders, are drawn by ascending local z on the layers
// the camera draws, and are hit in the camera's viewport by the largest z
// (never on layer 2); destroyed elements are skipped.
#include <gtest/gtest.h>

#include "GUIDrawingFixture.h"
#include "Runtime/ObjectOperations/DestroyObject.h"

namespace
{
constexpr int32_t kHiddenLayer = 9;
constexpr int32_t kNoHitLayer = 2;

using GUILayerTest = GUIDrawingTest;

TEST_F(GUILayerTest, WithoutElementsTheDeviceIsLeftAlone)
{
    m_Layer->RenderGUILayer();
    EXPECT_EQ(0, m_GUIDevice->wireframeSwitches);
    EXPECT_TRUE(VBO().acquired.empty());
}

TEST_F(GUILayerTest, ElementsDrawByAscendingLocalZWithWireframeOff)
{
    // Made in the opposite order of their depth, so ID order is not z order.
    MakeImage("Front", Vector3f(0.5f, 0.5f, 2.0f), Vector3f(0.1f, 0.1f, 1.0f));
    MakeImage("Back", Vector3f(0.5f, 0.5f, 1.0f), Vector3f(0.5f, 0.5f, 1.0f));
    m_GUIDevice->SetWireframe(true);
    m_GUIDevice->wireframeSwitches = 0;
    m_Layer->RenderGUILayer();
    ASSERT_EQ(2u, VBO().draws.size());
    // The back image is 100 × 50 pixels on the 200 × 100 screen, the front one 20 × 10.
    EXPECT_FLOAT_EQ(100.0f, VBO().draws[0][15].position.x - VBO().draws[0][0].position.x);
    EXPECT_FLOAT_EQ(20.0f, VBO().draws[1][15].position.x - VBO().draws[1][0].position.x);
    EXPECT_EQ(2, m_GUIDevice->wireframeSwitches);
    EXPECT_TRUE(m_GUIDevice->GetWireframe()) << "the wireframe state comes back";
}

TEST_F(GUILayerTest, TheCullingMaskDecidesDrawingAndLayerTwoIsNeverHit)
{
    m_Camera->SetCullingMask(~(1u << kHiddenLayer));
    MakeImage("Hidden", Vector3f(0.5f, 0.5f, 3.0f), Vector3f(1, 1, 1), kHiddenLayer);
    GUITexture& noHit = MakeImage("No hits", Vector3f(0.5f, 0.5f, 2.0f), Vector3f(1, 1, 1), kNoHitLayer);
    GUITexture& plain = MakeImage("Plain", Vector3f(0.5f, 0.5f, 1.0f), Vector3f(1, 1, 1));
    m_Layer->RenderGUILayer();
    EXPECT_EQ(2u, VBO().draws.size()) << "layer 2 is drawn, the hidden layer is not";
    EXPECT_EQ(&plain, Hit(100, 50));
    noHit.GetGameObject().SetLayer(0);
    EXPECT_EQ(&noHit, Hit(100, 50));
}

TEST_F(GUILayerTest, HitsFollowTheViewportAndTheEdgesAndTheLargestZ)
{
    // A 40 × 20 square centred on the screen over a full-screen one.
    GUITexture& back = MakeImage("Back", Vector3f(0.5f, 0.5f, 1.0f), Vector3f(1, 1, 1));
    GUITexture& front = MakeImage("Front", Vector3f(0.5f, 0.5f, 2.0f), Vector3f(0.2f, 0.2f, 1));
    m_Layer->RenderGUILayer();
    struct Case
    {
        const char* name;
        float x, y;
        GUIElement* expected;
    };
    const Case cases[] = {
        {"inside both: the larger z", 100, 50, &front}, {"the left edge is inside", 80, 50, &front},
        {"the bottom edge is inside", 100, 40, &front}, {"the right edge is outside", 120, 50, &back},
        {"the top edge is outside", 100, 60, &back},    {"the screen's corner", 0, 0, &back},
        {"outside the viewport", 200, 50, nullptr},     {"below the viewport", 100, -1, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, Hit(c.x, c.y));
    }
}

TEST_F(GUILayerTest, APointOutsideAnOffsetViewportHitsNothingEvenUnderAnElement)
{
    // The camera draws the right half; the image fills its viewport.
    m_Camera->SetNormalizedViewportRect(Rectf{0.5f, 0.0f, 0.5f, 1.0f});
    GUITexture& image = MakeImage("Image", Vector3f(0.5f, 0.5f, 0.0f), Vector3f(1, 1, 1));
    m_Layer->RenderGUILayer();
    EXPECT_EQ(nullptr, Hit(50, 50));
    // Viewport (0.25, 0.5) is measured in the 200 × 100 window: (50, 50).
    EXPECT_EQ(&image, Hit(125, 50));
}

TEST_F(GUILayerTest, TheSetChangesOnlyWhenALayerRenders)
{
    GUITexture& image = MakeImage("Image", Vector3f(0.5f, 0.5f, 0.0f), Vector3f(1, 1, 1));
    EXPECT_EQ(nullptr, Hit(100, 50)) << "enabled before any render: not yet listed";
    m_Layer->RenderGUILayer();
    EXPECT_EQ(&image, Hit(100, 50));

    image.SetEnabled(false);
    EXPECT_EQ(&image, Hit(100, 50)) << "the set stays as the last render left it";
    image.SetEnabled(true);
    m_Layer->RenderGUILayer();
    EXPECT_EQ(&image, Hit(100, 50)) << "disabled and enabled again: present";

    GUITexture& passing = MakeImage("Passing", Vector3f(0.5f, 0.5f, 5.0f), Vector3f(1, 1, 1));
    passing.SetEnabled(false);
    image.SetEnabled(false);
    m_Layer->RenderGUILayer();
    EXPECT_EQ(nullptr, Hit(100, 50)) << "enabled and disabled between renders: absent";
    EXPECT_TRUE(GetGUIElementRegistry().IsEmpty());
}

TEST_F(GUILayerTest, AnElementDestroyedBeforeTheFlushIsSkipped)
{
    GUITexture& kept = MakeImage("Kept", Vector3f(0.5f, 0.5f, 0.0f), Vector3f(1, 1, 1));
    m_Layer->RenderGUILayer();
    VBO().draws.clear();
    GUITexture& doomed = MakeImage("Doomed", Vector3f(0.5f, 0.5f, 1.0f), Vector3f(1, 1, 1));
    // Listed while it still exists, then destroyed in the same frame.
    GetGUIElementRegistry().Flush();
    DestroyGameObjectHierarchy(doomed.GetGameObject());
    EXPECT_EQ(&kept, Hit(100, 50));
    m_Layer->RenderGUILayer();
    EXPECT_EQ(1u, VBO().draws.size());
}

TEST_F(GUILayerTest, ALayerWithoutACameraFindsNothing)
{
    // Adding a layer to a game object adds a camera too: this one is on none.
    GUILayer layer(kMemBaseObjectId, kCreateAndRegister);
    MakeImage("Image", Vector3f(0.5f, 0.5f, 0.0f), Vector3f(1, 1, 1));
    m_Layer->RenderGUILayer();
    EXPECT_EQ(nullptr, layer.HitTest(Vector2f(100, 50)));
}

TEST_F(GUILayerTest, TheCameraDrawsItsEnabledLayerAfterItsScene)
{
    MakeImage("Image", Vector3f(0.5f, 0.5f, 0.0f), Vector3f(1, 1, 1));
    CameraServices services = GetCameraServices();
    services.renderGUILayer = &RenderCameraGUILayer;
    SetCameraServices(services);
    m_Camera->Cull(m_Results);
    m_Camera->Render(m_Results, GetDefaultPassContext(), kRenderFlagSetTarget);
    EXPECT_EQ(1u, VBO().draws.size());
    m_Layer->SetEnabled(false);
    m_Camera->Render(m_Results, GetDefaultPassContext(), kRenderFlagSetTarget);
    EXPECT_EQ(1u, VBO().draws.size()) << "a disabled layer draws nothing";
}
}  // namespace
