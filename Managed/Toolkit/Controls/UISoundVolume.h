// UISoundVolume: binds the slider on its object to the toolkit's interface
// sound volume (the preference "Sound"), which the toolkit's one-shot
// sounds play at; the game's own sound switch is apart from it.
#pragma once

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UISlider;

class UISoundVolume : public MonoBehaviour
{
public:
    void Awake();
    void OnSliderChange(float val);

private:
    OSTRAC_REGISTRATION_ACCESS;

    Ref<UISlider> mSlider;
};
}  // namespace toolkit
