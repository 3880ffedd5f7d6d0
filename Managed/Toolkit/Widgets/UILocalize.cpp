/*
 * Looks up a key in Localization and hands the result to the widget on the same object, a label
 * being served before a sprite. Start does the first lookup; OnEnable and OnLocalize repeat it
 * later. mLanguage holds the language last applied, so OnLocalize skips an announcement that
 * changes nothing.
 */
#include "Managed/Toolkit/Widgets/UILocalize.h"

#include "Managed/Toolkit/Core/ToolkitText.h"
#include "Managed/Toolkit/Widgets/Localization.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Managed/Toolkit/Widgets/UISprite.h"

namespace toolkit
{
void UILocalize::Localize()
{
    const Ref<Localization> loc = Localization::instance();
    // The first read loads a language, so the lookup below finds its text
    // also for a widget under no UI root, which hears no announcement.
    const Ref<String> language = loc->currentLanguage();
    const Ref<UIWidget> widget = GetComponent<UIWidget>();
    const Ref<UILabel> label = As<UILabel>(widget);
    const Ref<UISprite> sprite = As<UISprite>(widget);
    // Taken only while no language has been applied: after that the label holds a translation,
    // which would be a wrong key.
    if (IsEmpty(mLanguage) && IsEmpty(key) && Alive(label))
        key = label->text();
    const Ref<String> value = loc->Get(IsEmpty(key) ? name() : key);
    if (Alive(label))
    {
        label->set_text(value);
    }
    else if (Alive(sprite))
    {
        sprite->set_spriteName(value);
        sprite->MakePixelPerfect();
    }
    mLanguage = language;
}

void UILocalize::OnLocalize(Localization* loc)
{
    if (!SameText(mLanguage, loc->currentLanguage()))
        Localize();
}

void UILocalize::Start()
{
    mStarted = true;
    Localize();
}

void UILocalize::OnEnable()
{
    // An enable that comes before Start is skipped, since Start localizes anyway.
    if (mStarted)
        Localize();
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UILocalize, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(key);
    OSTRAC_FIELDS(mLanguage, mStarted).Private();
    OSTRAC_METHOD(OnLocalize);
}
