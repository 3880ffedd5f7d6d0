#include "Managed/Toolkit/Input/UIInputSaved.h"

#include "Managed/Toolkit/Core/ToolkitText.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
void UIInputSaved::Start()
{
    if (!IsEmpty(playerPrefsField) && PlayerPrefs::HasKey(playerPrefsField))
        set_text(PlayerPrefs::GetString(playerPrefsField));
}

void UIInputSaved::OnApplicationQuit()
{
    if (!IsEmpty(playerPrefsField))
        WispTools::SetPreference(playerPrefsField, text());
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UIInputSaved, toolkit::UIInput) { OSTRAC_FIELDS(playerPrefsField); }
