// TweenAlpha: tweens the alpha of its object's widget (on the object or a
// child), keeping its red, green and blue. Without a widget it reads 0 and
// writes nothing.
#pragma once

#include "Managed/Toolkit/Controls/UITweener.h"

namespace toolkit
{
class UIWidget;

class TweenAlpha : public UITweener
{
public:
    float from = 1.0f;
    float to = 1.0f;

    float alpha() const;
    void set_alpha(float value);
    float currentValue() const { return alpha(); }

    static Ref<TweenAlpha> Begin(GameObject* go, float duration, float alpha);

    void Awake();

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    OSTRAC_REGISTRATION_ACCESS;

    Ref<UIWidget> mWidget;
};
}  // namespace toolkit
