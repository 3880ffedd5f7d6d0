/*
 * Awake puts the stored volume on the slider and names this object as its receiver; each later
 * slider message writes the volume back.
 */
#include "Managed/Toolkit/Controls/UISoundVolume.h"

#include "Managed/Toolkit/Controls/UISlider.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
void UISoundVolume::Awake()
{
    mSlider = GetComponent<UISlider>();
    if (!Alive(mSlider))
    {
        Debug::LogWarning(String::Create("UISoundVolume needs a UISlider on its object").Get(), this);
        return;
    }
    // Setting the value before the receiver means the assignment below does not cause this change
    // to be written straight back.
    mSlider->set_sliderValue(WispTools::soundVolume());
    // The slider's default message reaches this behaviour.
    mSlider->eventReceiver = gameObject();
}

void UISoundVolume::OnSliderChange(float val) { WispTools::set_soundVolume(val); }
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UISoundVolume, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(OnSliderChange); }
