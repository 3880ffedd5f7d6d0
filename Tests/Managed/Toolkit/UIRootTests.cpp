// Fitting the interface to the screen: the root's virtual height, pixel
// size and scale, its conflict with an ortho camera and its broadcasts, the
// anchor's reference points and the stretch's scale.
#include <gtest/gtest.h>

#include <cmath>

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Widgets/UIAnchor.h"
#include "Managed/Toolkit/Widgets/UIOrthoCamera.h"
#include "Managed/Toolkit/Widgets/UIRoot.h"
#include "Managed/Toolkit/Widgets/UIStretch.h"
#include "ToolkitFixture.h"

using MoxelEngine::GameObject;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::UIAnchor;
using toolkit::UIRoot;
using toolkit::UIStretch;

// Counts the broadcast messages that reach it.
class HeardCounter : public MoxelEngine::MonoBehaviour
{
public:
    void Heard() { ++heard; }
    // Counts every arrival, so a message delivered twice to one object would show up as 2.
    int32_t heard = 0;
};

// Broadcast is given only a string, so Heard has to be registered under its name to be found.
OSTRAC_GAME_CLASS(HeardCounter, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(Heard); }

namespace
{
// Adds the scripts for the two component types that only these tests need. Expected values depend
// on the screen height, so tests that compute with it set their own size first.
class UIRootTest : public ToolkitTest
{
protected:
    UIRootTest()
    {
        ScriptFor(ostrac::ClassOf<HeardCounter>());
        ScriptFor(ostrac::ClassOf<toolkit::UIOrthoCamera>());
    }
};

TEST_F(UIRootTest, TheVirtualHeightFollowsTheScreenWithinItsRange)
{
    struct Case
    {
        bool automatic;
        int screenHeight;
        int activeHeight;
        float pixelSize;
    };
    // With automatic on, the screen height is held between 320 and 1080; with it off, the height
    // is 800 on any screen. The pixel size is that height divided by the screen's: 1080 / 1536 =
    // 0.703125. A screen height of 0 counts as 1, which gives 800 / 1 and 320 / 1.
    const Case kCases[] = {
        {true, 640, 640, 1.0f},
        {true, 1536, 1080, 0.703125f},
        {true, 240, 320, 320.0f / 240.0f},
        {false, 640, 800, 800.0f / 640.0f},
        {false, 1536, 800, 800.0f / 1536.0f},
        // No screen yet: one pixel, never a division by zero.
        {false, 0, 800, 800.0f},
        {true, 0, 320, 320.0f},
    };
    const Ref<UIRoot> root = Create("UI Root")->AddComponent<UIRoot>();
    for (const Case& c : kCases)
    {
        root->automatic = c.automatic;
        SetScreenSize(1136, c.screenHeight);
        EXPECT_EQ(c.activeHeight, root->activeHeight()) << c.screenHeight;
        EXPECT_FLOAT_EQ(c.pixelSize, root->pixelSizeAdjustment()) << c.screenHeight;
        EXPECT_TRUE(std::isfinite(root->pixelSizeAdjustment())) << c.screenHeight;
    }
}

TEST_F(UIRootTest, TheRootScalesItsChildrenToVirtualPixels)
{
    SetScreenSize(1136, 640);
    const Ref<UIRoot> root = Create("UI Root")->AddComponent<UIRoot>();
    Frame();
    // The scale is 2 divided by the virtual height, here 2 / 640, and 2 / 800 once automatic is
    // off. The interface thus spans two world units vertically, which an orthographic size of 1
    // shows exactly.
    EXPECT_EQ(Vector3(0.003125f, 0.003125f, 0.003125f), root->transform()->localScale());
    root->automatic = false;
    Frame();
    EXPECT_EQ(Vector3(0.0025f, 0.0025f, 0.0025f), root->transform()->localScale());
}

TEST_F(UIRootTest, RootsAreListedWhileTheyLive)
{
    // The list is shared by all roots, so the test compares with the count it started from instead
    // of assuming an empty list.
    const int32_t before = UIRoot::list()->Count();
    const Ref<GameObject> object = Create("UI Root");
    object->AddComponent<UIRoot>();
    EXPECT_EQ(before + 1, UIRoot::list()->Count());
    // Destroyed immediately, so the list must shrink without waiting for a frame.
    MoxelEngine::Object::DestroyImmediate(object);
    EXPECT_EQ(before, UIRoot::list()->Count());
}

TEST_F(UIRootTest, BroadcastReachesEveryObjectBelowEveryRoot)
{
    const Ref<GameObject> first = Create("First Root");
    first->AddComponent<UIRoot>();
    // Two levels below its root, while the next counter sits on a root itself and the third is
    // under no root at all.
    const Ref<HeardCounter> deep = Child(Child(first, "Panel"), "Label")->AddComponent<HeardCounter>();
    const Ref<GameObject> second = Create("Second Root");
    second->AddComponent<UIRoot>();
    const Ref<HeardCounter> top = second->AddComponent<HeardCounter>();
    const Ref<HeardCounter> outside = Create("Elsewhere")->AddComponent<HeardCounter>();

    UIRoot::Broadcast(ostrac::String::Create("Heard"));
    EXPECT_EQ(1, deep->heard);
    EXPECT_EQ(1, top->heard);
    EXPECT_EQ(0, outside->heard);
    // First Root and Panel have no Heard method, and reaching them must not log a complaint.
    EXPECT_EQ(0u, m_Log.Count("SendMessage"));

    // Passing an explicit null parameter is refused with an error before anything is sent, so the
    // count stays at 1.
    UIRoot::Broadcast(ostrac::String::Create("Heard"), nullptr);
    EXPECT_EQ(1, deep->heard);
    EXPECT_EQ(1u, m_Log.Count(UIRoot::kNullParameterError));
}

TEST_F(UIRootTest, ARootDisablesAnOrthoCameraBelowIt)
{
    const Ref<GameObject> rootObject = Create("UI Root");
    const Ref<UIRoot> root = rootObject->AddComponent<UIRoot>();
    const Ref<GameObject> cameraObject = Child(rootObject, "Camera");
    const Ref<MoxelEngine::Camera> camera = cameraObject->AddComponent<MoxelEngine::Camera>();
    // A value the root would not choose, so that the 1 expected below must have been set by it.
    camera->set_orthographicSize(320);
    const Ref<toolkit::UIOrthoCamera> ortho = cameraObject->AddComponent<toolkit::UIOrthoCamera>();
    Frame();
    EXPECT_FALSE(ortho->enabled());
    EXPECT_EQ(1.0f, camera->orthographicSize());
    EXPECT_EQ(1u, m_Log.Count(UIRoot::kOrthoCameraWarning));
}

TEST_F(UIRootTest, AnOrthoCameraShowsOneWorldUnitAPixelTimesItsScale)
{
    SetScreenSize(1136, 640);
    const Ref<GameObject> object = Create("Camera");
    object->transform()->set_localScale(Vector3(1, 2, 1));
    const Ref<MoxelEngine::Camera> camera = object->AddComponent<MoxelEngine::Camera>();
    object->AddComponent<toolkit::UIOrthoCamera>();
    Frame();
    EXPECT_TRUE(camera->orthographic());
    // Half the screen height times the object's y scale: 320 * 2 = 640. An orthographic size
    // measures half the visible height.
    EXPECT_EQ(640.0f, camera->orthographicSize());
}

TEST_F(UIRootTest, AnAnchorOnACameraTakesItsSideOfTheCamerasRectangle)
{
    const Ref<MoxelEngine::Camera> camera = Create("Camera")->AddComponent<MoxelEngine::Camera>();
    const Ref<UIAnchor> anchor = Create("Corner")->AddComponent<UIAnchor>();
    anchor->uiCamera = camera;
    // Becomes the z of every expected point.
    anchor->depthOffset = 2;
    const MoxelEngine::Rect rect = camera->pixelRect();
    // With an empty rectangle all the expected points would fall together and the cases would
    // prove nothing.
    ASSERT_GT(rect.width(), 0.0f);
    const float w = rect.width();
    const float h = rect.height();
    struct Case
    {
        UIAnchor::Side side;
        // A fraction of the rectangle's size, added to the side's own point: for Center, 0.5w +
        // 0.1w = 0.6w.
        Vector2 relativeOffset;
        Vector3 point;
    };
    // A tenth of the width in from the top-right corner; the centre of the top edge half the height down; ...
    const Case kCases[] = {
        {UIAnchor::Side::TopRight, {-0.1f, 0}, {0.9f * w, h, 2}},
        {UIAnchor::Side::BottomLeft, {0, 0}, {0, 0, 2}},
        {UIAnchor::Side::Top, {0, -0.5f}, {0.5f * w, 0.5f * h, 2}},
        {UIAnchor::Side::Right, {0, 0}, {w, 0.5f * h, 2}},
        {UIAnchor::Side::Center, {0.1f, 0.1f}, {0.6f * w, 0.6f * h, 2}},
    };
    for (const Case& c : kCases)
    {
        anchor->side = c.side;
        anchor->relativeOffset = c.relativeOffset;
        Vector3 point;
        ASSERT_TRUE(anchor->AnchorPoint(point));
        EXPECT_EQ(c.point, point) << static_cast<int>(c.side);
    }
    // With neither a camera nor a container there is nothing to anchor to: AnchorPoint returns
    // false and must leave the caller's vector as it was, which the sevens show.
    anchor->uiCamera = nullptr;
    Vector3 unchanged(7, 7, 7);
    EXPECT_FALSE(anchor->AnchorPoint(unchanged));
    EXPECT_EQ(Vector3(7, 7, 7), unchanged);
}

TEST_F(UIRootTest, AnAnchorOnAWidgetFindsItsCentreWhateverItsPivot)
{
    // A plain object without a UIRoot component, so nothing scales the widget and its units match
    // world units.
    const Ref<GameObject> root = Create("UI Root");
    const Ref<TestQuad> quad = AddQuad(Child(root, "Panel"), "Card", NewMaterial("Atlas"));
    quad->transform()->set_localScale(Vector3(100, 50, 1));
    quad->transform()->set_localPosition(Vector3(10, 20, 0));
    const Ref<UIAnchor> anchor = Create("Badge")->AddComponent<UIAnchor>();
    anchor->widgetContainer = quad;
    struct Case
    {
        toolkit::UIWidget::Pivot pivot;
        Vector3 centre;
    };
    // The card measures 100 by 50 and its pivot sits at (10, 20). From a top-left pivot the centre
    // is 50 to the right and 25 down, giving (60, -5); from a bottom-right one it is 50 to the
    // left and 25 up, giving (-40, 45).
    const Case kCases[] = {
        {toolkit::UIWidget::Pivot::TopLeft, {60, -5, 0}},
        {toolkit::UIWidget::Pivot::Center, {10, 20, 0}},
        {toolkit::UIWidget::Pivot::BottomRight, {-40, 45, 0}},
    };
    for (const Case& c : kCases)
    {
        quad->set_pivot(c.pivot);
        Frame();
        // Reads the transform instead of calling AnchorPoint, so this also covers the anchor
        // moving its own object during the frame.
        EXPECT_EQ(c.centre, anchor->transform()->position()) << static_cast<int>(c.pivot);
    }
}

TEST_F(UIRootTest, AHorizontalStretchLeavesHeightAndDepth)
{
    const Ref<TestQuad> quad = AddQuad(Child(Create("UI Root"), "Panel"), "Card", NewMaterial("Atlas"));
    quad->transform()->set_localScale(Vector3(100, 50, 1));
    const Ref<UIStretch> stretch = Create("Bar")->AddComponent<UIStretch>();
    // The 7 and 3 are there to be recognised: a horizontal stretch may replace only the x.
    stretch->transform()->set_localScale(Vector3(1, 7, 3));
    stretch->widgetContainer = quad;
    stretch->style = UIStretch::Style::Horizontal;
    stretch->relativeSize = Vector2(0.5f, 2);
    Frame();
    // Half the container's width of 100; the relative height of 2 is ignored in this style.
    EXPECT_EQ(Vector3(50, 7, 3), stretch->transform()->localScale());
    stretch->style = UIStretch::Style::BasedOnHeight;
    Frame();
    // Both axes now come from the container's height of 50: 50 * 0.5 = 25 and 50 * 2 = 100. The
    // depth still stays at 3.
    EXPECT_EQ(Vector3(25, 100, 3), stretch->transform()->localScale());
}
}  // namespace
