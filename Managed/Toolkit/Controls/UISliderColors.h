// UISliderColors: tints a sprite along a gradient of evenly spaced colours
// as the slider on the same object moves; the sprite keeps its own alpha.
#pragma once

#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Managed/Toolkit/Widgets/UISprite.h"
#include "Platform/ScriptRuntime/Array.h"

namespace toolkit
{
class UISlider;

class UISliderColors : public MonoBehaviour
{
public:
    Ref<UISprite> sprite;
    // Red, yellow and green unless set.
    ostrac::Array<Color> colors = DefaultColors();

    // The gradient's colour at a value from 0 to 1.
    Color Evaluate(float value) const;

    void Start();
    void Update();

private:
    OSTRAC_REGISTRATION_ACCESS;

    static ostrac::Array<Color> DefaultColors();

    Ref<UISlider> mSlider;
};
}  // namespace toolkit
