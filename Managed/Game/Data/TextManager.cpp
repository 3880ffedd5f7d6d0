/*
 * Merges the text sheets into one table and answers lookups from it in the current language. Init
 * has to run before the first lookup, because the other calls only make an empty table and do not
 * read the sheets. The state is static, so all callers share one language and one table.
 */
#include "Managed/Game/Data/TextManager.h"

#include "Managed/Engine/Debug.h"
#include "Managed/Game/Data/TextResource.h"
#include "Platform/ScriptRuntime/Exception.h"

namespace bookstore
{
namespace
{
// The order matters: when two sheets hold the same key, the earlier sheet's entry wins, so
// Interface takes precedence over Social.
Ref<List<Ref<String>>> SheetNames()
{
    Ref<List<Ref<String>>> names = List<Ref<String>>::Create();
    for (const char* sheet :
         {"Interface", "DialogTutorial", "DialogStoreAcc", "DialogDaily", "DialogStory", "DialogItemDetail", "Social"})
        names->Add(String::Create(sheet));
    return names;
}
}  // namespace

Ref<String> TextManager::currentLang;
Ref<List<Ref<String>>> TextManager::textFiles;
Ref<ostrac::Dictionary<Ref<String>, Ref<Text>>> TextManager::allText;
Ref<ostrac::Dictionary<Ref<String>, bool>> TextManager::missingKeys;

void TextManager::EnsureCreated()
{
    if (allText)
        return;
    allText = ostrac::Dictionary<Ref<String>, Ref<Text>>::Create();
    missingKeys = ostrac::Dictionary<Ref<String>, bool>::Create();
    textFiles = SheetNames();
    // A language assigned before the first call is kept.
    if (!currentLang)
        currentLang = String::Create("EN");
}

void TextManager::Init()
{
    EnsureCreated();
    for (int32_t i = 0; i < textFiles->Count(); ++i)
    {
        Ref<LocalizeData> sheet = New<LocalizeData>();
        sheet->Init(ReadTextResource(String::Create(("Text/" + ostrac::Utf8((*textFiles)[i])).c_str())));
        for (int32_t entry = 0; entry < sheet->textList->Count(); ++entry)
        {
            const Ref<Text> text = (*sheet->textList)[entry];
            // A repeated Init finds every keyed entry already present, so it logs each as a
            // duplicate and changes no text.
            if (!text || !text->ID || allText->ContainsKey(text->ID))
            {
                Debug::Log("TextManager: Init: Duplicate key");
                continue;
            }
            allText->set_Item(text->ID, text);
        }
    }
}

void TextManager::PrintAllKey()
{
    EnsureCreated();
    Debug::Log("=== Start printing all key in TextManager");
    for (const auto& [key, text] : allText->Entries())
        Debug::Log(key.Get());
    Debug::Log("=== End printing all key in TextManager");
}

Ref<String> TextManager::GetText(const Ref<String>& key)
{
    EnsureCreated();
    const bool english = currentLang && currentLang->Equals("EN");
    // This comes before the key check, so with "CN" even a null key gives the empty text instead
    // of raising.
    if (!english && !(currentLang && currentLang->Equals("TH")))
        return String::Create("");
    if (!key)
        ostrac::RaiseArgumentNull("key");
    Ref<Text> text;
    if (!allText->TryGetValue(key, text))
    {
        // Ending the caller's step would leave a dialog's pause on for ever:
        // the caller gets the empty text, and the key is reported once.
        if (!missingKeys->ContainsKey(key))
        {
            // Init does not clear this mark, so a key asked for too early stays recorded as
            // reported even after its sheet is read.
            missingKeys->set_Item(key, true);
            Debug::LogError(("TextManager: no text has the key '" + ostrac::Utf8(key) + "'").c_str());
        }
        return String::Create("");
    }
    return english ? text->EN : text->TH;
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::TextManager, MoxelEngine::MonoBehaviour)
{
    OSTRAC_STATIC_FIELD(currentLang);
    OSTRAC_STATIC_FIELD(textFiles).Private();
    OSTRAC_STATIC_FIELD(allText).Private();
    OSTRAC_STATIC_FIELD(missingKeys).Private();
}
