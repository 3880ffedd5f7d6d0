// MoxelEngine.RectTransform: a transform placed by a rectangle within its
// parent's: anchors, an anchored position, a size delta and a pivot. A value
// that differs from the stored one only by rounding (8e-5 near zero)
// changes nothing. On top of the engine's values it gives the rectangle's
// corners, two layout conveniences, and the event through which layout
// components re-apply what they drive.
#pragma once

#include <cstdint>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Engine/Vector2.h"
#include "Managed/Engine/Vector3.h"
#include "Platform/ScriptRuntime/Array.h"

namespace MoxelEngine
{
class RectTransform : public Transform
{
public:
    enum class Edge : int32_t
    {
        Left = 0,
        Right = 1,
        Top = 2,
        Bottom = 3,
    };
    // Used directly as the Vector2 component index.
    enum class Axis : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };

    class ReapplyDrivenProperties : public Events::TypedDelegate<ReapplyDrivenProperties, RectTransform*>
    {
    };

    MOXEL_RECT_TRANSFORM_PROPERTIES(MOXEL_PROPERTY_ACCESSORS)

    // The first four elements become the rectangle's corners, clockwise from
    // the bottom left. A null or shorter array is left alone and an error
    // is logged.
    void GetLocalCorners(const ostrac::Array<Vector3>& fourCornersArray) const;
    void GetWorldCorners(const ostrac::Array<Vector3>& fourCornersArray) const;

    // Anchors the rectangle to one edge of the parent, inset from it, with
    // the size along that edge's axis. An unknown edge counts as Left.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // The size along the axis, the anchors staying where they are. An axis
    // other than 0 or 1 raises the Vector2 index exception.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The handlers run in the order they were added.
    static void add_reapplyDrivenProperties(ReapplyDrivenProperties* value);
    static void remove_reapplyDrivenProperties(ReapplyDrivenProperties* value);
    // The engine calls this after a rect transform was loaded, woken or
    // deactivated; nothing happens without handlers.
    static void SendReapplyDrivenProperties(RectTransform* driven);

    static ostrac::Ref<ReapplyDrivenProperties> reapplyDrivenProperties;

private:
    // The parent's rectangle size; (0, 0) under a plain transform or none.
    Vector2 GetParentSize() const;
};
}  // namespace MoxelEngine
