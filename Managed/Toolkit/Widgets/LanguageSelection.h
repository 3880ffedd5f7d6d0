// LanguageSelection: fills the popup list on its object with the names of
// the localisation's language assets and switches the language to the one
// the player picks.
#pragma once

#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIPopupList;

class LanguageSelection : public MonoBehaviour
{
public:
    static constexpr char kSelectionMessage[] = "OnLanguageSelection";

    void Start();
    void UpdateList();
    void OnLanguageSelection(String* language);

private:
    OSTRAC_REGISTRATION_ACCESS;

    Ref<UIPopupList> mList;
};
}  // namespace toolkit
