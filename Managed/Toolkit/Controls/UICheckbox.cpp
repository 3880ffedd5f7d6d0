/*
 * Holds a checked state and carries each change to the mark, the delegate, the message and the
 * animation, in that order. Clicks go through set_isChecked, which guards the radio rule, to Set,
 * which makes the change. Awake shows the mark and settles the radio root; Start then pushes the
 * first state through Set.
 */
#include "Managed/Toolkit/Controls/UICheckbox.h"

#include <vector>

#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/ActiveAnimation.h"
#include "Managed/Toolkit/Controls/TweenColor.h"
#include "Managed/Toolkit/Input/EventArgument.h"

namespace toolkit
{
Ref<UICheckbox> UICheckbox::current;

void UICheckbox::ShowAlpha(float alpha)
{
    if (!Alive(checkSprite))
        return;
    Color c = checkSprite->color();
    c.a = alpha;
    checkSprite->set_color(c);
}

void UICheckbox::set_isChecked(bool value)
{
    // The guard sits here and not in Set, because a box being checked turns its neighbours off
    // through Set.
    if (!Alive(radioButtonRoot) || value || optionCanBeNone || !mStarted)
        Set(value);
}

void UICheckbox::Set(bool state)
{
    if (!mStarted)
    {
        mChecked = state;
        // Start reads startsChecked for its first announcement, so a state set early has to be
        // stored there too.
        startsChecked = state;
        ShowAlpha(state ? 1.0f : 0.0f);
        return;
    }
    // An unchanged state ends here, so group members that are already unchecked stay silent.
    if (mChecked == state)
        return;
    if (Alive(radioButtonRoot) && state)
    {
        // Each other option unchecks and announces itself before this one changes.
        ComponentArray<UICheckbox> group = radioButtonRoot->GetComponentsInChildren<UICheckbox>(true);
        // Collected first, because each Set(false) runs listeners that may destroy boxes; the loop
        // below therefore tests each one again. A box under the root that names another root is
        // left out.
        std::vector<Ref<UICheckbox>> others;
        for (int32_t i = 0; group && i < group.Length(); ++i)
        {
            if (group[i].Get() != this && group[i]->radioButtonRoot.Get() == radioButtonRoot.Get())
                others.push_back(group[i]);
        }
        for (const Ref<UICheckbox>& other : others)
        {
            if (Alive(other))
                other->Set(false);
        }
    }
    mChecked = state;
    if (Alive(checkSprite))
    {
        Color goal = checkSprite->color();
        goal.a = mChecked ? 1.0f : 0.0f;
        TweenColor::Begin(checkSprite->gameObject().Get(), kFadeSeconds, goal);
    }
    if (onStateChange)
        onStateChange->Invoke(mChecked);
    if (Alive(eventReceiver) && functionName && functionName->GetLength() > 0)
    {
        // Set after the delegate has run, so delegate listeners still see the box that sent the
        // message before.
        current = this;
        eventReceiver->SendMessage(functionName, EventArgument(mChecked).Get(),
                                   MoxelEngine::SendMessageOptions::DontRequireReceiver);
    }
    if (Alive(checkAnimation))
    {
        ActiveAnimation::Play(checkAnimation.Get(), nullptr,
                              mChecked ? AnimationOrTween::Direction::Forward : AnimationOrTween::Direction::Reverse,
                              AnimationOrTween::EnableCondition::DoNothing,
                              AnimationOrTween::DisableCondition::DoNotDisable);
    }
}

void UICheckbox::Awake()
{
    mTrans = transform();
    ShowAlpha(startsChecked ? 1.0f : 0.0f);
    if (option)
    {
        // Cleared once converted. A root that was set explicitly wins over the parent.
        option = false;
        if (!Alive(radioButtonRoot))
            radioButtonRoot = mTrans->parent();
    }
}

void UICheckbox::Start()
{
    if (!Alive(eventReceiver))
        eventReceiver = gameObject();
    // The state differs by construction, so every check box announces its first state.
    mChecked = !startsChecked;
    // Must come before Set, which otherwise would only store the state. With startsChecked true,
    // mChecked is false here, so Set(true) sees a change and announces it.
    mStarted = true;
    Set(startsChecked);
}

void UICheckbox::OnClick()
{
    if (enabled())
        set_isChecked(!isChecked());
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UICheckbox::OnStateChange, ostrac::MulticastDelegate, "UICheckbox/OnStateChange")
{
    MoxelEngine::Events::DelegateBase::DescribeFields(klass);
}
OSTRAC_GAME_CLASS(toolkit::UICheckbox, MoxelEngine::MonoBehaviour)
{
    OSTRAC_STATIC_FIELD(current);
    OSTRAC_FIELDS(checkSprite, checkAnimation, startsChecked, radioButtonRoot, optionCanBeNone, eventReceiver,
                  functionName, onStateChange);
    OSTRAC_FIELDS(option).Private().Attribute<MoxelEngine::SerializeField>();
}
