// The font register's bookkeeping and registration.
#include "Managed/EngineUI/FontUpdateTracker.h"

#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Managed/EngineUI/Text.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Keeps a dictionary, made on first use, from each font to the texts drawn with it, and walks one
// font's list when its texture is rebuilt. TrackText and UntrackText both find the list through
// the text's current font, so a text has to be untracked before its font changes; afterwards the
// search would look in the new font's list.
FontUpdateTracker::FontTexts& FontUpdateTracker::Tracked()
{
    if (!m_Tracked)
        m_Tracked = FontTexts::Create();
    return *m_Tracked;
}

FontUpdateTracker::TextList* FontUpdateTracker::TextsUsing(Font* f)
{
    ostrac::Ref<TextList> texts;
    // A failed lookup leaves the reference null, which is the answer for an unknown font. The
    // dictionary keeps a found list alive, not the returned pointer.
    Tracked().TryGetValue(ostrac::Ref<Font>(f), texts);
    return texts.Get();
}

namespace
{
int32_t TrackedIndexOf(FontUpdateTracker::TextList& texts, Text* t)
{
    for (int32_t i = 0; i < texts.Count(); ++i)
        if (texts[i].Get() == t)
            return i;
    return -1;
}
}  // namespace

void FontUpdateTracker::TrackText(Text* t)
{
    ostrac::Ref<Font> font = t->font();
    if (!font)
        return;
    TextList* texts = TextsUsing(font.Get());
    if (texts == nullptr)
    {
        ostrac::Ref<TextList> made = TextList::Create();
        texts = made.Get();
        Tracked().set_Item(font, made);
        Font::add_textureRebuilt(Font::TextureRebuiltHandler::Create(&FontUpdateTracker::RebuildForFont).Get());
    }
    if (TrackedIndexOf(*texts, t) < 0)
        texts->Add(ostrac::Ref<Text>(t));
}

void FontUpdateTracker::UntrackText(Text* t)
{
    ostrac::Ref<Font> font = t->font();
    if (!font)
        return;
    TextList* texts = TextsUsing(font.Get());
    if (texts == nullptr)
        return;
    const int32_t index = TrackedIndexOf(*texts, t);
    if (index >= 0)
        texts->RemoveAt(index);
}

void FontUpdateTracker::RebuildForFont(Font* f)
{
    // Holding a reference keeps the list alive while texts are being told.
    ostrac::Ref<TextList> texts(TextsUsing(f));
    if (!texts)
        return;
    // A text that finds itself destroyed leaves the list, so the count is read at every step.
    for (int32_t i = 0; i < texts->Count(); ++i)
    {
        ostrac::Ref<Text> text = (*texts)[i];
        text->FontTextureChanged();
        // If another text now stands in this slot, the current one left and the rest moved down.
        // With A, B, C and A leaving at 0, B is in slot 0, so i drops to -1 and the loop returns
        // it to 0.
        if (i < texts->Count() && (*texts)[i].Get() != text.Get())
            --i;
    }
}
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::FontUpdateTracker, ostrac::Object) { OSTRAC_STATIC_FIELD(m_Tracked).Private(); }
