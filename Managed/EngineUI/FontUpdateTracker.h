// FontUpdateTracker: the register of which UI texts draw with which font,
// so that a font's glyph texture rebuild reaches the texts using it. The
// first text of a font subscribes the register to the engine's rebuild
// event, once per font for the run; fonts stay in the register, their
// lists may empty.
#pragma once

#include "Managed/Engine/Font.h"
#include "Platform/ScriptRuntime/Dictionary.h"
#include "Platform/ScriptRuntime/List.h"

namespace MoxelEngine::UI
{
class Text;

class FontUpdateTracker : public ostrac::Object
{
public:
    using TextList = ostrac::List<ostrac::Ref<Text>>;

    // Nothing for a text without a font; a text already listed stays once.
    static void TrackText(Text* t);
    static void UntrackText(Text* t);
    // Tells every text of the font, in the order they were tracked.
    static void RebuildForFont(Font* f);
    // The texts listed for the font; null for a font never tracked.
    static TextList* TextsUsing(Font* f);

private:
    OSTRAC_REGISTRATION_ACCESS;
    using FontTexts = ostrac::Dictionary<ostrac::Ref<Font>, ostrac::Ref<TextList>>;
    static FontTexts& Tracked();

    static inline ostrac::Ref<FontTexts> m_Tracked;
};
}  // namespace MoxelEngine::UI
