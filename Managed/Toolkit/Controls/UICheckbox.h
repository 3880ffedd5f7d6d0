// UICheckbox: a toggle. A click flips the state, the check mark fades in or
// out, an optional animation plays forward or back, and the new state goes
// to a delegate and to a named message. Check boxes naming the same radio
// root form a group in which checking one unchecks the others first.
#pragma once

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Managed/Toolkit/Widgets/UISprite.h"

namespace toolkit
{
class UICheckbox : public MonoBehaviour
{
public:
    class OnStateChange : public MoxelEngine::Events::TypedDelegate<OnStateChange, bool>
    {
    };

    // How long the check mark takes to fade in or out.
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr char kDefaultFunctionName[] = "OnActivate";

    // The check box whose state message was sent last; kept after the message.
    static Ref<UICheckbox> current;

    Ref<UISprite> checkSprite;
    Ref<Animation> checkAnimation;
    bool startsChecked = true;
    Ref<Transform> radioButtonRoot;
    bool optionCanBeNone = false;
    Ref<GameObject> eventReceiver;
    Ref<String> functionName = String::Create(kDefaultFunctionName);
    Ref<OnStateChange> onStateChange;

    bool isChecked() const { return mChecked; }
    // Unchecking the checked option of a radio group is ignored once
    // started, unless the group may have none checked.
    void set_isChecked(bool value);
    // Before Start only records the state and shows it at once.
    void Set(bool state);

    void Awake();
    void Start();
    void OnClick();

private:
    OSTRAC_REGISTRATION_ACCESS;

    void ShowAlpha(float alpha);

    // The older way of marking a radio option: the parent becomes the root.
    bool option = false;
    bool mChecked = true;
    bool mStarted = false;
    Ref<Transform> mTrans;
};
}  // namespace toolkit
