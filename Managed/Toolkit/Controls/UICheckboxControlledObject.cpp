/*
 * Switches a target object on or off with a check box's state. OnActivate does the work, called by
 * message or by OnEnable with the box's present state.
 */
#include "Managed/Toolkit/Controls/UICheckboxControlledObject.h"

#include "Managed/Toolkit/Controls/UICheckbox.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
void UICheckboxControlledObject::OnEnable()
{
    if (const Ref<UICheckbox> box = GetComponent<UICheckbox>(); Alive(box))
        OnActivate(box->isChecked());
}

void UICheckboxControlledObject::OnActivate(bool isActive)
{
    if (!Alive(target))
        return;
    // Comes before the refresh, which is to find the new active state. With inverse, an unchecked
    // box activates the target.
    WispTools::SetActive(target.Get(), inverse ? !isActive : isActive);
    // The panel rebuilds with the widgets that came or went.
    if (const Ref<UIPanel> panel = WispTools::FindInParents<UIPanel>(target.Get()); Alive(panel))
        panel->Refresh();
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UICheckboxControlledObject, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(target, inverse); }
