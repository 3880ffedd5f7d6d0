/*
 * Switches another behaviour on or off with a check box's state. Start subscribes to the box on
 * the same object; without a box there, OnActivate messages do the switching.
 */
#include "Managed/Toolkit/Controls/UICheckboxControlledComponent.h"

#include "Managed/Toolkit/Controls/UICheckbox.h"

namespace toolkit
{
void UICheckboxControlledComponent::Start()
{
    const Ref<UICheckbox> box = GetComponent<UICheckbox>();
    if (!Alive(box))
        return;
    mUsingDelegates = true;
    // Combine keeps the handlers the box already has, which a plain assignment would drop.
    box->onStateChange = UICheckbox::OnStateChange::Combine(
        box->onStateChange,
        UICheckbox::OnStateChange::Create(this, &UICheckboxControlledComponent::OnActivateDelegate));
}

void UICheckboxControlledComponent::OnActivateDelegate(bool isActive)
{
    // With inverse set, a checked box disables the target.
    if (enabled() && Alive(target))
        target->set_enabled(inverse ? !isActive : isActive);
}

void UICheckboxControlledComponent::OnActivate(bool isActive)
{
    // With the delegate subscribed the change has been made already.
    if (!mUsingDelegates)
        OnActivateDelegate(isActive);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UICheckboxControlledComponent, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(target, inverse);
}
