// UIButtonColor: tweens a target's colour when its button is hovered or
// pressed, back to the rest colour read once from the target (a widget,
// else a renderer's material, else a light). UIButton adds a disabled
// state: without an enabled collider the button shows its disabled colour
// and ignores hover and press.
#pragma once

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIButtonColor : public MonoBehaviour
{
public:
    Ref<GameObject> tweenTarget;
    Color hover = Color(0.6f, 1.0f, 0.2f, 1.0f);
    Color pressed = Color(0.5f, 0.5f, 0.5f, 1.0f);
    float duration = 0.2f;

    static constexpr char kNothingToColorWarning[] = " has nothing for UIButtonColor to color";

    Color defaultColor() const { return mColor; }
    void set_defaultColor(const Color& value) { mColor = value; }

    void Awake();
    void Start();
    virtual void OnEnable();
    void OnDisable();
    virtual void OnPress(bool isPressed);
    virtual void OnHover(bool isOver);

protected:
    OSTRAC_REGISTRATION_ACCESS;

    void Init();

    Color mColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    bool mInitDone = false;
    bool mStarted = false;
    bool mHighlighted = false;
};

class UIButton : public UIButtonColor
{
public:
    Color disabledColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    static constexpr float kEnableSeconds = 0.15f;

    // The object's collider exists and is enabled.
    bool isEnabled();
    void set_isEnabled(bool value);
    void UpdateColor(bool shouldBeEnabled, bool immediate);

    void OnEnable() override;
    void OnPress(bool isPressed) override;
    void OnHover(bool isOver) override;

private:
    OSTRAC_REGISTRATION_ACCESS;
};
}  // namespace toolkit
