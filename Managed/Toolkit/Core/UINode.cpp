/*
 * Records a transform's local placement and activity and compares them on request, with the
 * visible flag kept by the widget when there is one.
 */
#include "Managed/Toolkit/Core/UINode.h"

#include "Managed/Toolkit/Core/UIWidget.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
UINode::UINode(const Ref<Transform>& t)
    : trans(t), lastPos(t->localPosition()), lastRot(t->localRotation()), lastScale(t->localScale()),
      mGo(t->gameObject())
{}

int32_t UINode::visibleFlag() const { return widget ? widget->visibleFlag() : mVisibleFlag; }

void UINode::set_visibleFlag(int32_t value)
{
    if (widget)
        widget->set_visibleFlag(value);
    else
        mVisibleFlag = value;
}

// lastActive starts false, so an active node reports a change on its first check, while an
// inactive one reports none.
bool UINode::HasChanged()
{
    const bool isActive =
        WispTools::GetActive(mGo) && (!widget || (widget->enabled() && widget->color().a > kActiveAlpha));
    if (lastActive == isActive)
    {
        // Moves made while inactive are not recorded; the placement is stored afresh below when
        // the activity flips.
        if (!isActive)
            return false;
        const Vector3 position = trans->localPosition();
        const Quaternion rotation = trans->localRotation();
        const Vector3 scale = trans->localScale();
        if (lastPos == position && lastRot == rotation && lastScale == scale)
            return false;
        lastPos = position;
        lastRot = rotation;
        lastScale = scale;
        return true;
    }
    lastActive = isActive;
    lastPos = trans->localPosition();
    lastRot = trans->localRotation();
    lastScale = trans->localScale();
    return true;
}
}  // namespace toolkit
