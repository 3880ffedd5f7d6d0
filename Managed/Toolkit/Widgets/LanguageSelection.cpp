/*
 * Ties a popup list to the localisation: Start finds the list, fills it through UpdateList and
 * names this object as the receiver of its event, so that a pick arrives in OnLanguageSelection as
 * the language's name.
 */
#include "Managed/Toolkit/Widgets/LanguageSelection.h"

#include "Managed/Toolkit/Controls/UIPopupList.h"
#include "Managed/Toolkit/Widgets/Localization.h"

namespace toolkit
{
void LanguageSelection::Start()
{
    mList = GetComponent<UIPopupList>();
    if (!Alive(mList))
    {
        Debug::LogWarning(String::Create("LanguageSelection needs a UIPopupList on its object").Get(), this);
        return;
    }
    UpdateList();
    mList->eventReceiver = gameObject();
    mList->functionName = String::Create(kSelectionMessage);
}

void LanguageSelection::UpdateList()
{
    const Ref<Localization> loc = Localization::instance();
    if (!Alive(mList) || !loc->languages)
        return;
    mList->items->Clear();
    for (const Ref<MoxelEngine::TextAsset>& asset : loc->languages)
    {
        if (Alive(asset))
            mList->items->Add(asset->name());
    }
    mList->set_selection(loc->currentLanguage());
}

void LanguageSelection::OnLanguageSelection(String* language)
{
    Localization::instance()->set_currentLanguage(language);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::LanguageSelection, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(mList).Private();
    // Registered under the same name as kSelectionMessage, because the popup list is given the
    // method as text; renaming one means renaming both.
    OSTRAC_METHOD(OnLanguageSelection);
}
