// The managed half of RectTransform: its rectangle's values through
// internal calls by full name, the corners and the layout helpers computed
// here from them, and the driven-properties event.
#include "Managed/Engine/RectTransform.h"

#include "Managed/Engine/Debug.h"
#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/ValuePropertyCalls.h"
#include "Platform/ScriptRuntime/Cast.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Runtime/InternalCalls/TransformCalls.h"

namespace MoxelEngine
{
// Places a rectangle within its parent by writing anchors, size delta and anchored position, and
// derives the corners from the resulting rect. Along each axis the size is the size delta plus the
// parent's size times the distance between the anchors, and the two layout helpers solve that for
// the size delta. The static chain of handlers is shared by all rect transforms and may be null.
ostrac::Ref<RectTransform::ReapplyDrivenProperties> RectTransform::reapplyDrivenProperties;

namespace
{
constexpr int32_t kCornerCount = 4;

bool HoldsFourCorners(const ostrac::Array<Vector3>& corners)
{
    // The null test comes first, so Length() is not asked of a null array. A longer array passes,
    // and its elements past the fourth are not touched.
    return corners && corners.Length() >= kCornerCount;
}
}  // namespace

void RectTransform::add_reapplyDrivenProperties(ReapplyDrivenProperties* value)
{
    // Combine returns the chain instead of changing the field, so the result has to be stored
    // back, as with Remove below.
    reapplyDrivenProperties =
        ReapplyDrivenProperties::Combine(reapplyDrivenProperties, ostrac::Ref<ReapplyDrivenProperties>(value));
}

void RectTransform::remove_reapplyDrivenProperties(ReapplyDrivenProperties* value)
{
    reapplyDrivenProperties =
        ReapplyDrivenProperties::Remove(reapplyDrivenProperties, ostrac::Ref<ReapplyDrivenProperties>(value));
}

void RectTransform::SendReapplyDrivenProperties(RectTransform* driven)
{
    // A handler may remove itself: the chain being walked stays alive.
    const ostrac::Ref<ReapplyDrivenProperties> handlers = reapplyDrivenProperties;
    if (handlers)
        handlers->Invoke(driven);
}

void RectTransform::GetLocalCorners(const ostrac::Array<Vector3>& fourCornersArray) const
{
    if (!HoldsFourCorners(fourCornersArray))
    {
        Debug::LogError("Calling GetLocalCorners with an array that is null or has less than 4 elements.");
        return;
    }
    // A rect of (-50, -20) with size 100 by 40 gives (-50, -20), (-50, 20), (50, 20) and (50,
    // -20), all at z 0 in local space.
    const Rect r = rect();
    const float x0 = r.x();
    const float y0 = r.y();
    const float x1 = r.x() + r.width();
    const float y1 = r.y() + r.height();
    fourCornersArray[0] = Vector3(x0, y0, 0.0f);
    fourCornersArray[1] = Vector3(x0, y1, 0.0f);
    fourCornersArray[2] = Vector3(x1, y1, 0.0f);
    fourCornersArray[3] = Vector3(x1, y0, 0.0f);
}

void RectTransform::GetWorldCorners(const ostrac::Array<Vector3>& fourCornersArray) const
{
    if (!HoldsFourCorners(fourCornersArray))
    {
        Debug::LogError("Calling GetWorldCorners with an array that is null or has less than 4 elements.");
        return;
    }
    // The local corners go into the caller's array and are then converted in place, each from its
    // own element, so no second array is needed.
    GetLocalCorners(fourCornersArray);
    for (int32_t i = 0; i < kCornerCount; ++i)
        fourCornersArray[i] = TransformPoint(fourCornersArray[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    // Index 1 is y and 0 is x.
    const int32_t axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchorValue = end ? 1.0f : 0.0f;

    // Each vector is read whole, changed in one component and written back, so the other axis
    // keeps its values.
    Vector2 anchor = anchorMin();
    anchor[axis] = anchorValue;
    set_anchorMin(anchor);
    anchor = anchorMax();
    anchor[axis] = anchorValue;
    set_anchorMax(anchor);

    // Both anchors now share one value on this axis, so the parent's size drops out and the size
    // delta is the size itself.
    Vector2 size2 = sizeDelta();
    size2[axis] = size;
    set_sizeDelta(size2);

    Vector2 position = anchoredPosition();
    // The position is that of the pivot, measured from the anchor. With inset 10, size 100 and
    // pivot 0.25, a left or bottom edge gives 10 + 25 = 35; a right or top edge gives -10 - 75 =
    // -85, which puts the far side 10 inside the parent's edge.
    position[axis] = end ? -inset - (1.0f - pivot()[axis]) * size : inset + size * pivot()[axis];
    set_anchoredPosition(position);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    const int32_t index = static_cast<int32_t>(axis);
    Vector2 delta = sizeDelta();
    const Vector2 parentSize = GetParentSize();
    // In a parent 200 wide, anchors at 0.25 and 0.75 already span 100, so a size of 150 needs a
    // delta of 50. A parent size of zero makes the delta equal to the size.
    delta[index] = size - parentSize[index] * (anchorMax()[index] - anchorMin()[index]);
    set_sizeDelta(delta);
}

Vector2 RectTransform::GetParentSize() const
{
    const ostrac::Ref<RectTransform> parentRect = ostrac::As<RectTransform>(parent().Get());
    // Covers a missing parent, a parent of another type and a destroyed one, so rect() is called
    // only on a live object.
    if (!Object::Exists(parentRect.Get()))
        return Vector2(0.0f, 0.0f);
    const Rect r = parentRect->rect();
    return Vector2(r.width(), r.height());
}
}  // namespace MoxelEngine

MOXEL_ENGINE_ENUM(MoxelEngine::RectTransform::Edge, "RectTransform/Edge");
MOXEL_ENGINE_ENUM(MoxelEngine::RectTransform::Axis, "RectTransform/Axis");

MOXEL_ENGINE_CLASS(MoxelEngine::RectTransform::ReapplyDrivenProperties, ostrac::MulticastDelegate,
                   "RectTransform/ReapplyDrivenProperties")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}

MOXEL_ENGINE_CLASS(MoxelEngine::RectTransform, MoxelEngine::Transform)
{
    OSTRAC_STATIC_FIELD(reapplyDrivenProperties).Private();
    OSTRAC_METHOD(add_reapplyDrivenProperties);
    OSTRAC_METHOD(remove_reapplyDrivenProperties);
    OSTRAC_METHOD(SendReapplyDrivenProperties);
}
