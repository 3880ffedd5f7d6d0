/*
 * Saves a control's choice as a preference string and puts it back on enable. Awake finds a list
 * or check box on this object and hooks its change delegate, so every change goes straight to the
 * preferences under key(). OnEnable reads that same key back, so both directions must agree on it.
 * With neither control present, OnDisable does the saving by scanning the check boxes below.
 */
#include "Managed/Toolkit/Controls/UISavedOption.h"

#include "Managed/Toolkit/Controls/UICheckbox.h"
#include "Managed/Toolkit/Controls/UIPopupList.h"
#include "Managed/Toolkit/Core/ToolkitText.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
Ref<String> UISavedOption::key()
{
    if (!IsEmpty(keyName))
        return keyName;
    // An object named Music saves under "Wisp State: Music", so renaming the object loses the old
    // value, and objects with equal names share one.
    return String::Create((std::string(kKeyPrefix) + ostrac::Utf8(name())).c_str());
}

void UISavedOption::SaveSelection(String* selection) { WispTools::SetPreference(key(), selection); }

void UISavedOption::SaveState(bool state) { WispTools::SetPreference(key(), String::Create(state ? "true" : "false")); }

void UISavedOption::Awake()
{
    mList = GetComponent<UIPopupList>();
    mCheck = GetComponent<UICheckbox>();
    if (Alive(mList))
        mList->onSelectionChange = UIPopupList::OnSelectionChange::Combine(
            mList->onSelectionChange, UIPopupList::OnSelectionChange::Create(this, &UISavedOption::SaveSelection));
    if (Alive(mCheck))
        mCheck->onStateChange = UICheckbox::OnStateChange::Combine(
            mCheck->onStateChange, UICheckbox::OnStateChange::Create(this, &UISavedOption::SaveState));
}

// Builds delegates over the same object and methods as Awake; the two must stay in step, or the
// control keeps calling a destroyed component.
void UISavedOption::OnDestroy()
{
    if (Alive(mList))
        mList->onSelectionChange = UIPopupList::OnSelectionChange::Remove(
            mList->onSelectionChange, UIPopupList::OnSelectionChange::Create(this, &UISavedOption::SaveSelection));
    if (Alive(mCheck))
        mCheck->onStateChange = UICheckbox::OnStateChange::Remove(
            mCheck->onStateChange, UICheckbox::OnStateChange::Create(this, &UISavedOption::SaveState));
}

void UISavedOption::OnEnable()
{
    const Ref<String> stored = PlayerPrefs::GetString(key());
    // Nothing saved yet: the control keeps its own starting value.
    if (IsEmpty(stored))
        return;
    if (Alive(mList))
    {
        mList->set_selection(stored);
        return;
    }
    if (Alive(mCheck))
    {
        // Any stored text other than "true" unchecks the box.
        mCheck->set_isChecked(stored->Equals("true"));
        return;
    }
    ComponentArray<UICheckbox> boxes = GetComponentsInChildren<UICheckbox>(true);
    for (int32_t i = 0; boxes && i < boxes.Length(); ++i)
        boxes[i]->set_isChecked(SameText(boxes[i]->name(), stored));
}

void UISavedOption::OnDisable()
{
    if (Alive(mList) || Alive(mCheck))
        return;
    ComponentArray<UICheckbox> boxes = GetComponentsInChildren<UICheckbox>(true);
    for (int32_t i = 0; boxes && i < boxes.Length(); ++i)
    {
        // The first checked box wins. If none is checked, the previously stored name stays.
        if (boxes[i]->isChecked())
        {
            WispTools::SetPreference(key(), boxes[i]->name());
            return;
        }
    }
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UISavedOption, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(keyName);
    OSTRAC_FIELDS(mList, mCheck).Private();
}
