// MoxelEngine.RectTransform: a transform placed by a rectangle within its
// parent's: anchors, an anchored position, a size delta and a pivot. A value
// that differs from the stored one only by rounding (8e-5 near zero)
// changes nothing.
#pragma once

#include "Managed/Engine/Rect.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Engine/Vector2.h"

namespace MoxelEngine
{
class RectTransform : public Transform
{
public:
    // The engine calls this after a rect transform's values were driven or
    // restored; the scripting API gives it its listeners.
    static void SendReapplyDrivenProperties(RectTransform* driven);

    // In the transform's own space, computed from the parent's rectangle.
    Rect rect() const;
    Vector2 anchorMin() const;
    void set_anchorMin(Vector2 value);
    Vector2 anchorMax() const;
    void set_anchorMax(Vector2 value);
    Vector2 anchoredPosition() const;
    void set_anchoredPosition(Vector2 value);
    Vector2 sizeDelta() const;
    void set_sizeDelta(Vector2 value);
    Vector2 pivot() const;
    void set_pivot(Vector2 value);
};
}  // namespace MoxelEngine
