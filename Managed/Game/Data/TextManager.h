// TextManager: the one table of every text the screens show, built from the
// seven text sheets, and its lookup by key in the current language.
#pragma once

#include "Managed/Game/Data/LocalizeData.h"
#include "Platform/ScriptRuntime/Dictionary.h"

namespace bookstore
{
class TextManager : public MoxelEngine::MonoBehaviour
{
public:
    // Reads the sheets in order and adds each entry under its key; a key
    // already in the table (or an entry without one) keeps the first entry
    // and logs "TextManager: Init: Duplicate key". A missing or unreadable
    // sheet ends the call with its error; the sheets before it stay added.
    static void Init();
    // Logs every key in the order it was added, between two frame lines.
    static void PrintAllKey();
    // The key's text in currentLang: its EN or TH text (null when the entry
    // has none), the empty text for any other language. In "EN" or "TH" a
    // key the table does not hold gives the empty text, and an error naming
    // the key the first time it is asked for.
    static Ref<String> GetText(const Ref<String>& key);

    // "EN", "TH", "CN" or "JP"; "EN" from the class's first use on.
    static Ref<String> currentLang;

private:
    OSTRAC_REGISTRATION_ACCESS;

    // The statics are made at the class's first use, once the runtime runs,
    // not while the program's static objects are made.
    static void EnsureCreated();

    static Ref<List<Ref<String>>> textFiles;
    static Ref<ostrac::Dictionary<Ref<String>, Ref<Text>>> allText;
    // The keys asked for that the table lacks, each reported once.
    static Ref<ostrac::Dictionary<Ref<String>, bool>> missingKeys;
};
}  // namespace bookstore
