/*
 * Start adds handlers to the slider and the popup list, and each handler turns a report into one
 * line of text that Write appends to the log. OnActivate is not attached here and learns which
 * option spoke from the shared UICheckbox::current. A control that is not there is skipped.
 */
#include "Managed/Toolkit/Controls/ControlsSampler.h"

#include <cstdio>
#include <string>

#include "Managed/Toolkit/Controls/UICheckbox.h"
#include "Managed/Toolkit/Controls/UIPopupList.h"
#include "Managed/Toolkit/Controls/UISlider.h"
#include "Managed/Toolkit/Controls/UISliderColors.h"
#include "Managed/Toolkit/Widgets/UIAtlas.h"
#include "Managed/Toolkit/Widgets/UITextList.h"

namespace toolkit
{
namespace
{
// "Option2" reads "Option 2".
std::string Spaced(std::string name)
{
    // Walks back over the trailing digits: "Option12" stops at index 6 and becomes "Option 12".
    size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    // A name without trailing digits, or made of digits alone, stays as it is.
    if (digits > 0 && digits < name.size())
        name.insert(digits, " ");
    return name;
}
}  // namespace

void ControlsSampler::Awake()
{
    if (Alive(languageList))
        languageList->atlas = listAtlas;
    if (Alive(sliderColors))
        sliderColors->sprite = tintedBar;
}

void ControlsSampler::Start()
{
    // Combine keeps the handlers that are already attached, where a plain assignment would drop
    // them.
    if (Alive(slider))
        slider->onValueChange = UISlider::OnValueChange::Combine(
            slider->onValueChange, UISlider::OnValueChange::Create(this, &ControlsSampler::OnSliderValue));
    if (Alive(languageList))
        languageList->onSelectionChange = UIPopupList::OnSelectionChange::Combine(
            languageList->onSelectionChange,
            UIPopupList::OnSelectionChange::Create(this, &ControlsSampler::OnLanguage));
}

void ControlsSampler::OnApplicationQuit()
{
    if (Alive(putAwayOnQuit))
        putAwayOnQuit->SetActive(false);
}

void ControlsSampler::OnActivate(bool isChecked)
{
    // A report of false writes nothing, so only the option that gained the check is logged.
    if (isChecked && Alive(UICheckbox::current))
        Write(Spaced(ostrac::Utf8(UICheckbox::current->name())) + " checked");
}

void ControlsSampler::OnSliderValue(float value)
{
    char text[32];
    // Two decimals, so 0.5 reads "Slider 0.50"; the size limit cuts a longer text instead of
    // overrunning the buffer.
    std::snprintf(text, sizeof(text), "Slider %.2f", static_cast<double>(value));
    Write(text);
}

void ControlsSampler::OnLanguage(String* language) { Write("Language " + ostrac::Utf8(language)); }

void ControlsSampler::Write(const std::string& line)
{
    if (Alive(log))
        log->Add(String::Create(line.c_str()));
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::ControlsSampler, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(log, slider, languageList, listAtlas, sliderColors, tintedBar, putAwayOnQuit);
}
