// ControlsSampler: the behaviour of the toolkit's sampler scene. It writes
// what the sampler's controls report into a text list: the option a radio
// group checked, the slider's value and the language picked. The data
// builder keeps the keys "atlas" and "sprite" for textures and sprites, so
// the scene cannot give the popup list its atlas or the slider's colours
// their sprite by those names: the sampler hands both over at Awake. The
// player writes the preferences before it takes the scene down, so on quit
// the sampler puts its radio group away first: the group's saved option
// records the choice while it can still reach the file.
#pragma once

#include <string>

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIAtlas;
class UIPopupList;
class UISlider;
class UISliderColors;
class UISprite;
class UITextList;

class ControlsSampler : public MonoBehaviour
{
public:
    Ref<UITextList> log;
    Ref<UISlider> slider;
    Ref<UIPopupList> languageList;
    Ref<UIAtlas> listAtlas;
    Ref<UISliderColors> sliderColors;
    Ref<UISprite> tintedBar;
    Ref<GameObject> putAwayOnQuit;

    void Awake();
    void Start();
    void OnApplicationQuit();
    // The radio options send their state here.
    void OnActivate(bool isChecked);
    void OnSliderValue(float value);
    void OnLanguage(String* language);

private:
    OSTRAC_REGISTRATION_ACCESS;

    void Write(const std::string& line);
};
}  // namespace toolkit
