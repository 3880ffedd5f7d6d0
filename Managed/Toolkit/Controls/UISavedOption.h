// UISavedOption: remembers a control's choice in the preferences and
// restores it when enabled: the popup list or the check box on its object
// (saved at every change), or else the radio group of check boxes below it
// (the checked one's name, saved when disabled).
#pragma once

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UICheckbox;
class UIPopupList;

class UISavedOption : public MonoBehaviour
{
public:
    static constexpr char kKeyPrefix[] = "Wisp State: ";

    // Empty: the key is made from the object's name.
    Ref<String> keyName;

    Ref<String> key();
    void SaveSelection(String* selection);
    void SaveState(bool state);

    void Awake();
    void OnDestroy();
    void OnEnable();
    void OnDisable();

private:
    OSTRAC_REGISTRATION_ACCESS;

    Ref<UIPopupList> mList;
    Ref<UICheckbox> mCheck;
};
}  // namespace toolkit
