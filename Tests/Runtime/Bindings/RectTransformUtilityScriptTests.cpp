// RectTransformUtility as the UI library uses it: rays through screen
// points with and without a camera, points on a rectangle's plane (and
// rectangles the ray cannot meet), containment in screen space and through
// a camera, pixel snapping with the ancestors' sub-pixel offsets, and
// flipping layouts on one axis or swapping both.
#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Canvas.h"
#include "Managed/Engine/Quaternion.h"
#include "Managed/Engine/RectTransformUtility.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/UI/Canvas.h"
#include "UICanvasTestFixture.h"

namespace
{
using MoxelEngine::Quaternion;
using MoxelEngine::Rect;
using MoxelEngine::RectTransform;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using ostrac::Ref;
using Utility = MoxelEngine::RectTransformUtility;

// Every test runs with a window of this size, so the screen centre the camera test aims at is
// (320, 240).
constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 480.0f;
// A quarter turn about y: the rectangle's plane then holds the z axis.
constexpr Quaternion kEdgeOn(0.0f, 0.70710677f, 0.0f, 0.70710677f);

// The fixture gives each test a fixed window and builds the objects the tests share. Camera rays
// are derived from screen points, so their results would otherwise depend on whatever window was
// set before.
class RectTransformUtilityTest : public UICanvasTest
{
protected:
    // The old window is read in the initializer list, before the body replaces it. Reading it any
    // later would make the destructor put the test's own window back.
    RectTransformUtilityTest() : m_PreviousWindow(GetRenderManager().GetWindowRect())
    {
        GetRenderManager().SetWindowRect(RenderWindowRect{0, 0, kScreenWidth, kScreenHeight});
    }
    ~RectTransformUtilityTest() override { GetRenderManager().SetWindowRect(m_PreviousWindow); }

    // A perspective camera at the origin looking along +z.
    Ref<MoxelEngine::Camera> MakeCamera()
    {
        // The nullptr ends the list of component names. The new object's ID goes into
        // m_GameObjects, as the fixture's list of what a test created.
        Moxel::GameObject& gameObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        m_GameObjects.push_back(gameObject.GetInstanceID());
        return Script<MoxelEngine::Camera>(gameObject.QueryComponent<::Camera>());
    }

    // A 100 x 100 root rectangle centred on the position.
    Ref<RectTransform> Square(Vector3 position)
    {
        // Neither size nor pivot is set here: the 100 x 100 extent and the centred pivot are what
        // Element gives by default. A square at (200, 200) therefore covers 150 to 250 on both
        // axes, which the containment cases count on.
        Ref<RectTransform> rect = Element("Square", nullptr);
        rect->set_position(position);
        return rect;
    }

    // An overlay canvas whose rectangle starts at (0, 0), scaled as asked.
    Ref<MoxelEngine::Canvas> OverlayCanvas(float scaleFactor, int renderMode = UI::Canvas::kScreenSpaceOverlay)
    {
        // With the pivot at (0, 0) the rectangle grows up and right from its origin, so canvas
        // coordinates and pixels start at the same corner. The mode is set on the native canvas
        // and the scale through the script object. Passing another mode makes a canvas that is not
        // an overlay, which the snapping test uses for world space.
        Ref<RectTransform> rect = Element("Canvas", nullptr, "Canvas");
        rect->set_pivot(Vector2(0.0f, 0.0f));
        rect->set_sizeDelta(Vector2(kScreenWidth, kScreenHeight));
        Ref<MoxelEngine::Canvas> canvas = ComponentOf<MoxelEngine::Canvas, UI::Canvas>(rect.Get());
        Native<UI::Canvas>(canvas.Get()).SetRenderMode(renderMode);
        canvas->set_scaleFactor(scaleFactor);
        return canvas;
    }

    // A child placed with its pivot at the parent rectangle's corner plus the offset.
    Ref<RectTransform> CornerChild(const char* name, MoxelEngine::Transform* parent, Vector2 offset, Vector2 size)
    {
        // Both anchors lie on one point, so the size delta is the size itself and does not stretch
        // with the parent. The zero pivot makes the child's own coordinates start at its lower
        // left corner, so a point (0, 0) in the child is exactly the offset in the parent.
        Ref<RectTransform> child = Element(name, parent);
        child->set_anchorMin(Vector2(0.0f, 0.0f));
        child->set_anchorMax(Vector2(0.0f, 0.0f));
        child->set_pivot(Vector2(0.0f, 0.0f));
        child->set_sizeDelta(size);
        child->set_anchoredPosition(offset);
        return child;
    }

    // Goes from the script canvas to the native one, takes the transform from its game object and
    // returns that transform's script wrapper, ready to be passed as a parent.
    static MoxelEngine::Transform* TransformOf(MoxelEngine::Canvas* canvas)
    {
        return Script<MoxelEngine::Transform>(Native<UI::Canvas>(canvas).GetGameObject().QueryTransform()).Get();
    }

private:
    // Holds the window as it was before the constructor changed it, for the destructor to restore.
    RenderWindowRect m_PreviousWindow;
};

TEST_F(RectTransformUtilityTest, WithoutALiveCameraTheRayStartsInFrontOfTheScreen)
{
    // With no camera, the screen point's x and y are used as world x and y. The ray starts at z =
    // -100 and runs along +z, so it meets a rectangle at z = 0 after 100 units.
    const MoxelEngine::Ray ray = Utility::ScreenPointToRay(nullptr, Vector2(10.0f, 20.0f));
    ExpectNear(Vector3(10.0f, 20.0f, -100.0f), ray.origin());
    ExpectNear(Vector3(0.0f, 0.0f, 1.0f), ray.direction());

    // With a camera, the result must equal the camera's own ray for the same point at z = 0.
    Ref<MoxelEngine::Camera> camera = MakeCamera();
    const MoxelEngine::Ray throughCamera = Utility::ScreenPointToRay(camera.Get(), Vector2(10.0f, 20.0f));
    const MoxelEngine::Ray expected = camera->ScreenPointToRay(Vector3(10.0f, 20.0f, 0.0f));
    ExpectNear(expected.origin(), throughCamera.origin());
    ExpectNear(expected.direction(), throughCamera.direction());

    // The script object is still there after its native camera is destroyed, so the pointer passed
    // is not null. It must still count as no camera and give the same start at z = -100.
    MoxelEngine::Object::DestroyImmediate(camera.Get());
    ExpectNear(Vector3(10.0f, 20.0f, -100.0f), Utility::ScreenPointToRay(camera.Get(), Vector2(10.0f, 20.0f)).origin());
}

TEST_F(RectTransformUtilityTest, AScreenPointLandsOnTheRectangleInItsOwnSpace)
{
    // The ray through (110, 60) meets the plane z = 0 at (110, 60, 0). Taking off the square's
    // position (100, 50) leaves (10, 10) in its own space, measured from the centred pivot.
    Ref<RectTransform> square = Square(Vector3(100.0f, 50.0f, 0.0f));
    Vector3 world;
    EXPECT_TRUE(Utility::ScreenPointToWorldPointInRectangle(square.Get(), Vector2(110.0f, 60.0f), nullptr, world));
    ExpectNear(Vector3(110.0f, 60.0f, 0.0f), world);
    Vector2 local(9.0f, 9.0f);
    EXPECT_TRUE(Utility::ScreenPointToLocalPointInRectangle(square.Get(), Vector2(110.0f, 60.0f), nullptr, local));
    ExpectNear(Vector2(10.0f, 10.0f), local);
}

TEST_F(RectTransformUtilityTest, ARectangleTheRayCannotMeetGivesFalseAndZero)
{
    struct Case
    {
        const char* what;
        Vector3 position;
        Quaternion rotation;
    };
    // In the first case the ray runs inside the rectangle's plane direction and never crosses it.
    // In the second the plane is at z = -200 while the ray starts at z = -100 and moves towards
    // +z, so a crossing would need a distance of -100.
    const Case cases[] = {
        {"edge-on to the ray", Vector3(0.0f, 0.0f, 0.0f), kEdgeOn},
        {"behind the ray's start", Vector3(0.0f, 0.0f, -200.0f), Quaternion(0.0f, 0.0f, 0.0f, 1.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Ref<RectTransform> square = Square(c.position);
        square->set_rotation(c.rotation);
        // Both outputs start at 5, so reading zero afterwards proves that a failed call clears
        // them instead of leaving the caller's old values.
        Vector3 world(5.0f, 5.0f, 5.0f);
        EXPECT_FALSE(Utility::ScreenPointToWorldPointInRectangle(square.Get(), Vector2(3.0f, 4.0f), nullptr, world));
        ExpectNear(Vector3(0.0f, 0.0f, 0.0f), world);
        Vector2 local(5.0f, 5.0f);
        EXPECT_FALSE(Utility::ScreenPointToLocalPointInRectangle(square.Get(), Vector2(3.0f, 4.0f), nullptr, local));
        ExpectNear(Vector2(0.0f, 0.0f), local);
    }
}

TEST_F(RectTransformUtilityTest, ContainmentInScreenSpaceCountsTheEdges)
{
    // A null rectangle is no limit: even a point far outside the screen counts as contained.
    EXPECT_TRUE(Utility::RectangleContainsScreenPoint(nullptr, Vector2(-1e6f, 1e6f), nullptr));
    Ref<RectTransform> square = Square(Vector3(200.0f, 200.0f, 0.0f));
    struct Case
    {
        Vector2 point;
        bool inside;
    };
    // The square spans 150 to 250 on each axis. A point at exactly 150 or 250 is inside, while
    // 149.5 and 250.5, half a pixel further out, are not.
    const Case cases[] = {
        {{200.0f, 200.0f}, true}, {{150.0f, 220.0f}, true},  {{250.0f, 250.0f}, true},
        {{149.5f, 220.0f}, false}, {{200.0f, 250.5f}, false}, {{0.0f, 0.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, Utility::RectangleContainsScreenPoint(square.Get(), c.point, nullptr)) << c.point.x << ", " << c.point.y;
}

TEST_F(RectTransformUtilityTest, ContainmentThroughACameraFollowsItsRay)
{
    Ref<MoxelEngine::Camera> camera = MakeCamera();
    Ref<RectTransform> square = Square(Vector3(0.0f, 0.0f, 100.0f));
    // The ray through the screen's centre runs straight along the camera's axis and hits the
    // middle of the square 100 units ahead. The ray through the corner (0, 0) leaves at an angle
    // and passes beside it.
    const Vector2 centre(kScreenWidth * 0.5f, kScreenHeight * 0.5f);
    EXPECT_TRUE(Utility::RectangleContainsScreenPoint(square.Get(), centre, camera.Get()));
    EXPECT_FALSE(Utility::RectangleContainsScreenPoint(square.Get(), Vector2(0.0f, 0.0f), camera.Get()));
    // Turned away from the camera, both faces still count.
    square->set_rotation(Quaternion(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Utility::RectangleContainsScreenPoint(square.Get(), centre, camera.Get()));
    // Behind the camera nothing is hit.
    square->set_position(Vector3(0.0f, 0.0f, -100.0f));
    EXPECT_FALSE(Utility::RectangleContainsScreenPoint(square.Get(), centre, camera.Get()));
}

TEST_F(RectTransformUtilityTest, PointsSnapToTheCanvasPixelGrid)
{
    struct Case
    {
        float scaleFactor;
        int renderMode;
        Vector2 expected;
    };
    // At scale 1, 10.3 rounds to 10 and 20.6 to 21. At scale 2 the grid is half a unit wide: 10.3
    // becomes 20.6 pixels, rounds to 21 and goes back to 10.5, and 20.6 becomes 41.2, then 41,
    // then 20.5. A world space canvas has no pixel grid to snap to, so the point stays as it was.
    const Case cases[] = {
        {1.0f, UI::Canvas::kScreenSpaceOverlay, {10.0f, 21.0f}},
        {2.0f, UI::Canvas::kScreenSpaceOverlay, {10.5f, 20.5f}},
        {1.0f, UI::Canvas::kWorldSpace, {10.3f, 20.6f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.scaleFactor);
        Ref<MoxelEngine::Canvas> canvas = OverlayCanvas(c.scaleFactor, c.renderMode);
        // A zero offset keeps the parent chain free of sub-pixel parts, so only the scale and the
        // mode decide the result.
        Ref<RectTransform> element = CornerChild("Element", TransformOf(canvas.Get()), Vector2(0, 0), Vector2(10, 10));
        ExpectNear(c.expected, Utility::PixelAdjustPoint(Vector2(10.3f, 20.6f), element.Get(), canvas.Get()));
    }
    // Without an element and a canvas the point comes back unchanged.
    ExpectNear(Vector2(10.3f, 20.6f), Utility::PixelAdjustPoint(Vector2(10.3f, 20.6f), nullptr, nullptr));
}

TEST_F(RectTransformUtilityTest, AnAncestorsHalfPixelIsTakenOutBeforeSnapping)
{
    Ref<MoxelEngine::Canvas> canvas = OverlayCanvas(1.0f);
    // Only the holder is off the grid, and only in x. The element has no offset of its own, so the
    // -0.5 expected below can come from nowhere but its ancestor, and y stays 0.
    Ref<RectTransform> holder = CornerChild("Holder", TransformOf(canvas.Get()), Vector2(0.5f, 0.0f), Vector2(10, 10));
    Ref<RectTransform> element = CornerChild("Element", holder.Get(), Vector2(0, 0), Vector2(10, 10));
    // The holder's 0.5 gives floor(0.9999) - 0.5 = -0.5: the element's origin
    // sits on the canvas's pixel 0, half a pixel left of it in its own space.
    ExpectNear(Vector2(-0.5f, 0.0f), Utility::PixelAdjustPoint(Vector2(0.0f, 0.0f), element.Get(), canvas.Get()));
}

TEST_F(RectTransformUtilityTest, RectanglesSnapByTheirEdges)
{
    Ref<MoxelEngine::Canvas> canvas = OverlayCanvas(1.0f);
    // The element reaches from 0.3 to 10.7 in x and from 0.3 to 20.7 in y. The edges snap
    // separately, to 0 and 11 and to 0 and 21, which gives a start of -0.3 in its own space and a
    // size of 11 x 21. Rounding the size alone would give 10 x 20.
    Ref<RectTransform> element =
        CornerChild("Element", TransformOf(canvas.Get()), Vector2(0.3f, 0.3f), Vector2(10.4f, 20.4f));
    const Rect snapped = Utility::PixelAdjustRect(element.Get(), canvas.Get());
    EXPECT_NEAR(-0.3f, snapped.x(), kTolerance);
    EXPECT_NEAR(-0.3f, snapped.y(), kTolerance);
    EXPECT_NEAR(11.0f, snapped.width(), kTolerance);
    EXPECT_NEAR(21.0f, snapped.height(), kTolerance);

    // A null rectangle gives an empty one, while a null canvas gives the element's own rectangle
    // without snapping.
    const Rect none = Utility::PixelAdjustRect(nullptr, canvas.Get());
    EXPECT_EQ(0.0f, none.width());
    const Rect unsnapped = Utility::PixelAdjustRect(element.Get(), nullptr);
    EXPECT_NEAR(10.4f, unsnapped.width(), kTolerance);
}

TEST_F(RectTransformUtilityTest, FlippingOnOneAxisMirrorsPivotPositionAndAnchors)
{
    struct Case
    {
        int axis;
        bool keepPositioning;
        Vector2 pivot, anchorMin, anchorMax, anchoredPosition;
    };
    // Mirroring takes each value v on the chosen axis to 1 - v and negates the position. Anchors 0
    // and 0.5 become 1 and 0.5 and must also trade places, so that the minimum stays below the
    // maximum: 0.5 to 1. On axis 1 the pivot at 0.5 and the anchors 0 and 1 map onto themselves,
    // so only the position shows the flip. Keeping the positioning leaves anchors and position
    // alone and mirrors just the pivot.
    const Case cases[] = {
        {0, false, {0.75f, 0.5f}, {0.5f, 0.0f}, {1.0f, 1.0f}, {-10.0f, 5.0f}},
        {1, false, {0.25f, 0.5f}, {0.0f, 0.0f}, {0.5f, 1.0f}, {10.0f, -5.0f}},
        {0, true, {0.75f, 0.5f}, {0.0f, 0.0f}, {0.5f, 1.0f}, {10.0f, 5.0f}},
    };
    for (const Case& c : cases)
    {
        // Gives each case its own trace number: 0, 2 and 1 in the order of the table.
        SCOPED_TRACE(c.axis * 2 + c.keepPositioning);
        Ref<RectTransform> rect = Element("Flipped", nullptr);
        rect->set_pivot(Vector2(0.25f, 0.5f));
        rect->set_anchorMin(Vector2(0.0f, 0.0f));
        rect->set_anchorMax(Vector2(0.5f, 1.0f));
        rect->set_anchoredPosition(Vector2(10.0f, 5.0f));
        Utility::FlipLayoutOnAxis(rect.Get(), c.axis, c.keepPositioning, false);
        ExpectNear(c.pivot, rect->pivot());
        ExpectNear(c.anchorMin, rect->anchorMin());
        ExpectNear(c.anchorMax, rect->anchorMax());
        ExpectNear(c.anchoredPosition, rect->anchoredPosition());
    }
}

TEST_F(RectTransformUtilityTest, FlippingBothAxesSwapsXAndY)
{
    for (bool keepPositioning : {false, true})
    {
        SCOPED_TRACE(keepPositioning);
        Ref<RectTransform> rect = Element("Swapped", nullptr);
        // The two values in each pair differ, so a swap that did not happen cannot pass unnoticed.
        // Pivot and size swap in both runs; anchors and position swap only when the positioning is
        // not kept.
        rect->set_pivot(Vector2(0.2f, 0.8f));
        rect->set_sizeDelta(Vector2(100.0f, 50.0f));
        rect->set_anchorMin(Vector2(0.1f, 0.3f));
        rect->set_anchorMax(Vector2(0.4f, 0.9f));
        rect->set_anchoredPosition(Vector2(7.0f, -3.0f));
        Utility::FlipLayoutAxes(rect.Get(), keepPositioning, false);
        ExpectNear(Vector2(0.8f, 0.2f), rect->pivot());
        ExpectNear(Vector2(50.0f, 100.0f), rect->sizeDelta());
        ExpectNear(keepPositioning ? Vector2(0.1f, 0.3f) : Vector2(0.3f, 0.1f), rect->anchorMin());
        ExpectNear(keepPositioning ? Vector2(0.4f, 0.9f) : Vector2(0.9f, 0.4f), rect->anchorMax());
        ExpectNear(keepPositioning ? Vector2(7.0f, -3.0f) : Vector2(-3.0f, 7.0f), rect->anchoredPosition());
    }
}

TEST_F(RectTransformUtilityTest, ChildrenFlipWithTheirPositioningAndPlainChildrenAreSkipped)
{
    Ref<RectTransform> parent = Element("Parent", nullptr);
    Ref<RectTransform> child = Element("Child", parent.Get());
    child->set_anchoredPosition(Vector2(10.0f, 5.0f));
    child->set_sizeDelta(Vector2(30.0f, 20.0f));
    // This child has a plain Transform and so no pivot, anchors or size to flip. The walk over the
    // children has to pass over it without failing.
    Moxel::GameObject& plain = CreateGameObject("Plain", "Transform", nullptr);
    m_GameObjects.push_back(plain.GetInstanceID());
    Script<MoxelEngine::Transform>(plain.QueryTransform())->SetParent(parent.Get(), false);

    // Keeping the positioning applies to the parent alone: the child still moves from (10, 5) to
    // (-10, 5). The second call starts from that result, so swapping gives (5, -10), and the size
    // goes from 30 x 20 to 20 x 30.
    Utility::FlipLayoutOnAxis(parent.Get(), 0, true, true);
    ExpectNear(Vector2(-10.0f, 5.0f), child->anchoredPosition());
    Utility::FlipLayoutAxes(parent.Get(), true, true);
    ExpectNear(Vector2(5.0f, -10.0f), child->anchoredPosition());
    ExpectNear(Vector2(20.0f, 30.0f), child->sizeDelta());

    // A null rectangle is accepted by both calls; the test passes when they simply return.
    Utility::FlipLayoutOnAxis(nullptr, 0, false, true);
    Utility::FlipLayoutAxes(nullptr, false, true);
}
}  // namespace
