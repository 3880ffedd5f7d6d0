// TweenColor: tweens the colour of its object's widget (on the object or a
// child), renderer material and light, whichever of them it has; the light
// is switched off while the colour is all but black.
#pragma once

#include "Managed/Engine/Light.h"
#include "Managed/Toolkit/Controls/UITweener.h"

namespace toolkit
{
class UIWidget;

class TweenColor : public UITweener
{
public:
    // At or below this sum of red, green and blue the light is off.
    static constexpr float kLightOffSum = 0.01f;

    Color from = Color::white();
    Color to = Color::white();

    // The widget's, else the light's, else the material's; black without any.
    Color color() const;
    void set_color(const Color& value);
    Color currentValue() const { return color(); }

    static Ref<TweenColor> Begin(GameObject* go, float duration, const Color& color);

    void Awake();

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    OSTRAC_REGISTRATION_ACCESS;

    Ref<UIWidget> mWidget;
    Ref<Material> mMat;
    Ref<MoxelEngine::Light> mLight;
};
}  // namespace toolkit
