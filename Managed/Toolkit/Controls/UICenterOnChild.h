// UICenterOnChild: on the object whose children are a draggable panel's
// items, springs the panel after every drag so that the child nearest to
// where the panel's momentum would carry it comes to the clip window's
// centre.
#pragma once

#include "Managed/Toolkit/Controls/SpringPanel.h"
#include "Managed/Toolkit/Controls/UIDraggablePanel.h"

namespace toolkit
{
class UICenterOnChild : public MonoBehaviour
{
public:
    // The spring towards the chosen child.
    static constexpr float kCenterStrength = 8.0f;

    Ref<SpringPanel::OnFinished> onFinished;

    const Ref<GameObject>& centeredObject() const { return mCenteredObject; }

    void OnEnable();
    void OnDragFinished();
    void Recenter();

private:
    OSTRAC_REGISTRATION_ACCESS;

    Ref<UIDraggablePanel> mDrag;
    Ref<GameObject> mCenteredObject;
};
}  // namespace toolkit
