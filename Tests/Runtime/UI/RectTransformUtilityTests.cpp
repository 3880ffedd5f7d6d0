// RectTransformUtility's natives on real canvases: the hit test's edges and
// missing rectangle, snapping to the canvas's pixels with the ancestors'
// offset, and the cases that leave a point as it was.
#include <gtest/gtest.h>

#include "Runtime/Objects/RectTransform.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "Tests/Runtime/UI/CanvasTestSupport.h"

namespace
{
using UI::Canvas;

class RectTransformUtilityTest : public CanvasTest
{
protected:
    // An overlay canvas whose rectangle starts at (0, 0), scale factor 1.
    Transform& OverlayCanvas()
    {
        Transform& root = CanvasNode("Canvas");
        CanvasOn(root).SetRenderMode(Canvas::kScreenSpaceOverlay);
        // With the pivot in the corner, positions below the canvas aren't shifted by half its
        // size, which keeps the expected pixel values simple.
        static_cast<UI::RectTransform&>(root).SetPivot(Vector2f(0.0f, 0.0f));
        return root;
    }
};

TEST_F(RectTransformUtilityTest, NoRectangleContainsEverythingAndEdgesCountAsInside)
{
    // A null rectangle puts no limit on the hit test, so even a point far off any screen counts as
    // inside.
    EXPECT_TRUE(UI::RectangleContainsScreenPoint(nullptr, Vector2f(1e6f, -1e6f), nullptr));
    auto& rect = static_cast<UI::RectTransform&>(Node("Button", nullptr));
    // With the pivot at (0, 0) the rectangle spans 0 to 100 across and 0 to 40 up.
    rect.SetSizeDelta(Vector2f(100.0f, 40.0f));
    rect.SetPivot(Vector2f(0.0f, 0.0f));
    // x = 100 lies exactly on the far edge and counts as inside, as does the corner (0, 0); half a
    // unit further out, at x = 100.5 or y = -0.5, the point is outside.
    const std::pair<Vector2f, bool> cases[] = {
        {Vector2f(50.0f, 20.0f), true},   {Vector2f(100.0f, 20.0f), true}, {Vector2f(0.0f, 0.0f), true},
        {Vector2f(100.5f, 20.0f), false}, {Vector2f(50.0f, -0.5f), false},
    };
    for (const auto& [point, inside] : cases)
        EXPECT_EQ(inside, UI::RectangleContainsScreenPoint(&rect, point, nullptr)) << point.x << ", " << point.y;
}

TEST_F(RectTransformUtilityTest, PointsSnapToTheCanvasPixelsPastTheAncestorsOffset)
{
    Transform& root = OverlayCanvas();
    Transform& ancestor = Node("Ancestor", &root);
    Transform& element = Node("Element", &ancestor);
    Canvas& canvas = CanvasOn(root);
    // Nothing is offset yet, so each coordinate goes to its nearest whole pixel: 10.3 to 10 and
    // 20.6 to 21.
    EXPECT_EQ(Vector2f(10.0f, 21.0f), UI::PixelAdjustPoint(Vector2f(10.3f, 20.6f), &element, &canvas));

    // -0.5 rounds with 0.4999 to an offset of -0.5, not +0.5.
    ancestor.SetLocalPosition(Vector3f(-0.5f, 0.0f, 0.0f));
    // -0.5 + 0.4999 is -0.0001, which rounds down to -1, half a pixel to the left. Adding a full
    // 0.5 would give 0 and move the point to the right instead.
    EXPECT_EQ(-0.5f, UI::PixelAdjustPoint(Vector2f(0.0f, 0.0f), &element, &canvas).x);
}

TEST_F(RectTransformUtilityTest, WorldCanvasesAndFlattenedElementsLeaveThePointAlone)
{
    Transform& root = OverlayCanvas();
    Transform& element = Node("Element", &root);
    Canvas& canvas = CanvasOn(root);
    const Vector2f point(10.3f, 20.6f);
    // A scale of zero has no inverse, so a snapped position couldn't be brought back into the
    // element's space.
    element.SetLocalScale(Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(point, UI::PixelAdjustPoint(point, &element, &canvas));
    // The scale goes back to one so that the next check depends on the render mode and not on the
    // flattened element.
    element.SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
    canvas.SetRenderMode(Canvas::kWorldSpace);
    EXPECT_EQ(point, UI::PixelAdjustPoint(point, &element, &canvas));
    EXPECT_EQ(point, UI::PixelAdjustPoint(point, nullptr, &canvas));
}
}  // namespace
