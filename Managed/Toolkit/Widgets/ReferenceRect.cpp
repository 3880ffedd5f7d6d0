/*
 * Turns whichever reference is alive, tried in the order panel, widget, camera, into one rectangle
 * tagged with its source. The tag matters because the rectangles lie in different spaces; with no
 * reference the source is None.
 */
#include "Managed/Toolkit/Widgets/ReferenceRect.h"

#include "Managed/Engine/Screen.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Core/UIWidget.h"

namespace toolkit
{
ReferenceRect ReferenceRect::Of(UIPanel* panel, UIWidget* widget, Camera* camera, float screenRatio)
{
    if (Alive(panel))
    {
        if (panel->clipping() != UIDrawCall::Clipping::None)
        {
            // The range holds a centre in x and y and a size in z and w: (10, 20, 100, 40) gives a
            // corner at (-40, 0).
            const Vector4 range = panel->clipRange();
            return {Source::Panel, Rect(range.x - range.z * 0.5f, range.y - range.w * 0.5f, range.z, range.w)};
        }
        const float halfWidth = static_cast<float>(Screen::width()) * screenRatio;
        const float halfHeight = static_cast<float>(Screen::height()) * screenRatio;
        return {Source::Panel, Rect(-halfWidth, -halfHeight, halfWidth * 2.0f, halfHeight * 2.0f)};
    }
    if (Alive(widget))
    {
        const Ref<Transform> t = widget->cachedTransform();
        const Vector3 scale = t->localScale();
        const Vector3 position = t->localPosition();
        const Vector2 size = widget->relativeSize();
        Vector2 offset = widget->pivotOffset();
        // Moves the offset from the top edge to the bottom one. With offset (-0.5, 0.5), size 1
        // and scale 100 by 50, the corner lies 50 left of and 25 below the position.
        offset.y -= 1.0f;
        offset.x *= size.x * scale.x;
        offset.y *= size.y * scale.y;
        return {Source::Widget, Rect(position.x + offset.x, position.y + offset.y, size.x * scale.x, size.y * scale.y)};
    }
    if (Alive(camera))
        return {Source::Camera, camera->pixelRect()};
    return {};
}
}  // namespace toolkit
