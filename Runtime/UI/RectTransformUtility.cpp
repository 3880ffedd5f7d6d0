// RectTransformUtility's natives: the screen-point hit test of a UI
// rectangle and pixel snapping on the root canvas's grid.
#include "Runtime/UI/RectTransformUtility.h"

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Numerics/Ray.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/UI/Canvas.h"

namespace UI
{
namespace
{
// Below this absolute w a projected point has no meaningful place.
constexpr float kMinimumDivisor = 1e-7f;
// Ancestors round their offset with this instead of 0.5, so a position half
// a pixel off rounds down.
constexpr float kAncestorRounding = 0.4999f;

// Goes round the rectangle from the minimum corner: (min x, min y), (min x, max y), (max x, max
// y), (max x, min y). Neighbouring entries share an edge, which the edge tests and the split into
// two triangles rely on.
void WorldCorners(RectTransform& rect, Vector3f (&corners)[4])
{
    const Rectf r = rect.GetRect();
    corners[0] = Vector3f(r.x, r.y, 0.0f);
    corners[1] = Vector3f(r.x, r.y + r.height, 0.0f);
    corners[2] = Vector3f(r.x + r.width, r.y + r.height, 0.0f);
    corners[3] = Vector3f(r.x + r.width, r.y, 0.0f);
    for (Vector3f& corner : corners)
        corner = rect.TransformPoint(corner);
}

// Even-odd crossing test of (x, y) against the polygon's x and y.
bool InsidePolygonXY(const Vector3f (&polygon)[4], float x, float y)
{
    bool inside = false;
    // j trails i by one and starts at 3, so the closing edge from the last corner to the first is
    // covered as well.
    for (int i = 0, j = 3; i < 4; j = i++)
    {
        const Vector3f& a = polygon[i];
        const Vector3f& b = polygon[j];
        // An edge counts when its ends lie on different sides of y and the crossing is to the
        // right of x. Horizontal edges fail the first test, so the division never has a zero
        // divisor. For a square from 0 to 10 and the point (4, 5), only the edge at x = 10 flips
        // the result, giving inside.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

float SquaredDistanceToSegment(const Vector3f& point, const Vector3f& a, const Vector3f& b)
{
    const Vector3f ab = b - a;
    const float lengthSquared = Dot(ab, ab);
    // A segment of zero length uses t = 0 and so measures the distance to a.
    float t = lengthSquared > 0.0f ? Dot(point - a, ab) / lengthSquared : 0.0f;
    // Clamping keeps the nearest point on the segment. For (12, 0) against (0, 0) to (10, 0), t is
    // 1.2, becomes 1, and the result is 4.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const Vector3f d = point - (a + ab * t);
    return Dot(d, d);
}

// Complements InsidePolygonXY, which leaves out points on the maximum x and y edges of an upright
// rectangle. The comparison is with exactly 0, so there is no tolerance around the edge.
bool OnAnEdge(const Vector3f (&corners)[4], const Vector3f& point)
{
    for (int i = 0; i < 4; ++i)
    {
        if (SquaredDistanceToSegment(point, corners[i], corners[(i + 1) % 4]) == 0.0f)
            return true;
    }
    return false;
}

Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    // Written as a negated comparison so that a NaN w also ends up at the origin.
    if (!(std::fabs(w) > kMinimumDivisor))
        return Vector3f(0.0f, 0.0f, 0.0f);
    return m.MultiplyPoint3(p) / w;
}

// What snapping needs of the canvas; `canvasRect` is null when the
// conditions for snapping do not hold.
struct PixelGrid
{
    RectTransform* canvasRect = nullptr;
    float scale = 0.0f;
};

PixelGrid GridOf(Transform* element, Canvas* canvas)
{
    PixelGrid grid;
    if (element == nullptr || canvas == nullptr || canvas->GetRenderMode() == Canvas::kWorldSpace)
        return grid;
    const float scale = canvas->GetScaleFactor();
    // Snapping divides by the scale, so a scale of 0 means no grid.
    if (scale == 0.0f)
        return grid;
    grid.canvasRect = IsRectTransform(canvas->GetGameObject().QueryTransform());
    grid.scale = scale;
    return grid;
}

// The sub-pixel parts of the ancestors' positions between the element and
// the canvas, which snapping the element alone would leave in.
Vector3f AncestorOffset(Transform& element, const PixelGrid& grid)
{
    float x = 0.0f;
    float y = 0.0f;
    const float s = grid.scale;
    for (Transform* t = element.GetParent(); t != nullptr && t != grid.canvasRect; t = t->GetParent())
    {
        const Vector3f& local = t->GetLocalPosition();
        // Adds up, in pixels, how far each ancestor is from its rounded position. With local x
        // 10.3 and scale 2, 20.6 rounds to 21 and adds 0.4; with 10.25, 20.5 rounds down to 20 and
        // adds -0.5.
        x += std::floor(local.x * s + kAncestorRounding) - local.x * s;
        y += std::floor(local.y * s + kAncestorRounding) - local.y * s;
    }
    // Back from pixels to canvas units, so 0.4 pixels at scale 2 become 0.2.
    return Vector3f(x / s, y / s, 0.0f);
}

struct Snapper
{
    // The grid's canvasRect must not be null, as it is dereferenced here; callers check it first.
    // The matrix goes from the element's space through the world to the canvas's.
    Snapper(Transform& element, const PixelGrid& inGrid) : grid(inGrid), offset(AncestorOffset(element, inGrid))
    {
        toCanvas = grid.canvasRect->GetWorldToLocalMatrix() * element.GetLocalToWorldMatrix();
        invertible = InvertMatrix4x4Full(toCanvas, fromCanvas);
        canvasRect = grid.canvasRect->GetRect();
    }

    // Valid only when `invertible` is set, because the result comes back through fromCanvas.
    Vector2f Snap(float qx, float qy) const
    {
        const Vector3f p = ProjectPoint(toCanvas, Vector3f(qx + offset.x, qy + offset.y, 0.0f));
        const float s = grid.scale;
        // Rounds to whole steps counted from the canvas rectangle's edge. With scale 2, edge -100
        // and p.x 3.3, floor(6.6 + 100 + 0.5) is 107, which gives (-100 + 107) / 2 = 3.5.
        const float x = (canvasRect.x + std::floor(s * p.x - canvasRect.x + 0.5f)) / s;
        const float y = (canvasRect.y + std::floor(s * p.y - canvasRect.y + 0.5f)) / s;
        // The point keeps its canvas depth on the way back, so a tilted element returns to the
        // right place in its own space.
        const Vector3f back = ProjectPoint(fromCanvas, Vector3f(x, y, p.z));
        return Vector2f(back.x, back.y);
    }

    PixelGrid grid;
    Vector3f offset;
    Matrix4x4f toCanvas;
    Matrix4x4f fromCanvas;
    // A transform scaled to 0 has no way back from the canvas: nothing snaps.
    bool invertible = false;
    Rectf canvasRect;
};
}  // namespace

bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2f& screenPoint, Camera* camera)
{
    // Without a rectangle there is nothing to restrict the hit, so every point counts as inside.
    if (rect == nullptr)
        return true;
    Vector3f corners[4];
    WorldCorners(*rect, corners);
    if (camera == nullptr)
    {
        // With no camera, the corners' world x and y are compared directly with screen pixels.
        return InsidePolygonXY(corners, screenPoint.x, screenPoint.y) ||
               OnAnEdge(corners, Vector3f(screenPoint.x, screenPoint.y, 0.0f));
    }
    const Ray ray = camera->ScreenPointToRay(Vector3f(screenPoint.x, screenPoint.y, 0.0f));
    // The two triangles share the diagonal from corner 0 to corner 2 and together cover the
    // rectangle.
    return IntersectRayTriangle(ray, corners[0], corners[1], corners[2]) ||
           IntersectRayTriangle(ray, corners[0], corners[2], corners[3]);
}

Vector2f PixelAdjustPoint(const Vector2f& point, Transform* elementTransform, Canvas* canvas)
{
    const PixelGrid grid = GridOf(elementTransform, canvas);
    if (grid.canvasRect == nullptr)
        return point;
    const Snapper snapper(*elementTransform, grid);
    return snapper.invertible ? snapper.Snap(point.x, point.y) : point;
}

Rectf PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas)
{
    if (rectTransform == nullptr)
        return Rectf();
    const Rectf r = rectTransform->GetRect();
    const PixelGrid grid = GridOf(rectTransform, canvas);
    if (grid.canvasRect == nullptr)
        return r;
    const Snapper snapper(*rectTransform, grid);
    if (!snapper.invertible)
        return r;
    // Each edge is snapped at its midpoint and gives just one coordinate. The size is the
    // difference of snapped edges, not a rounded size: at scale 1 with no offsets, x 0.4 and width
    // 10.4 snap to 0 and 11, so the width becomes 11.
    const Vector2f left = snapper.Snap(r.x, r.y + r.height * 0.5f);
    const Vector2f bottom = snapper.Snap(r.x + r.width * 0.5f, r.y);
    const Vector2f right = snapper.Snap(r.x + r.width, r.y + r.height * 0.5f);
    const Vector2f top = snapper.Snap(r.x + r.width * 0.5f, r.y + r.height);
    return Rectf{left.x, bottom.y, right.x - left.x, top.y - bottom.y};
}
}  // namespace UI
