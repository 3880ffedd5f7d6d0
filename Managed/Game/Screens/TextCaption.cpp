/*
 * Puts the text of a key on the label beside it. Start does this for a caption that wakes with the
 * data loaded; a screen that loads or switches the texts later calls ApplyUnder, which runs Apply
 * on each caption below a root.
 */
#include "Managed/Game/Screens/TextCaption.h"

#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Toolkit/Widgets/UILabel.h"

namespace bookstore
{
void TextCaption::Start()
{
    if (DataManager::IsLoaded)
        Apply();
}

void TextCaption::Apply()
{
    const Ref<toolkit::UILabel> label = GetComponent<toolkit::UILabel>();
    if (!Object::Exists(label.Get()))
    {
        // Apply can run again at each language change, so the flag keeps the log to one error per
        // caption.
        if (!mReportedMissingLabel)
            Debug::LogError(String::Create("TextCaption: no label on the object; the caption shows nothing.").Get(),
                            this);
        mReportedMissingLabel = true;
        return;
    }
    label->set_text(TextManager::GetText(key ? key : String::Create("")));
}

void TextCaption::ApplyUnder(const Ref<GameObject>& root)
{
    if (!Object::Exists(root.Get()))
        return;
    const auto captions = root->GetComponentsInChildren<TextCaption>(true);
    for (int32_t i = 0; captions && i < captions.Length(); ++i)
        captions[i]->Apply();
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::TextCaption, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(key); }
