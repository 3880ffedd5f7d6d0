// Localization: the toolkit's own text table. One instance per run holds
// the key-to-text dictionary of the current language, read from a text
// asset of "key = value" lines; it remembers the language in the preference
// "Language" and tells every widget under the UI roots when it changes
// ("OnLocalize"). A missing key reads as itself.
#pragma once

#include "Managed/Engine/TextAsset.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Platform/ScriptRuntime/Array.h"
#include "Platform/ScriptRuntime/Dictionary.h"

namespace toolkit
{
class Localization : public MonoBehaviour
{
public:
    static constexpr char kLanguageKey[] = "Language";
    static constexpr char kInstanceName[] = "_Localization";
    static constexpr char kLocalizeMessage[] = "OnLocalize";

    // Found among the loaded objects, or made on an object of its own that
    // survives scene loads.
    static Ref<Localization> instance();

    // Loaded at Start; every language set later is copied here.
    Ref<String> startingLanguage;
    // Each asset's name is its language's name.
    ostrac::Array<Ref<MoxelEngine::TextAsset>> languages;

    // The first read loads the preferred language, else the starting one,
    // else the first language asset there is. An unknown name empties the
    // dictionary and forgets the preference; the name read stays the last
    // one loaded.
    Ref<String> currentLanguage();
    void set_currentLanguage(const Ref<String>& value);
    Ref<String> Get(const Ref<String>& key) const;
    void Load(MoxelEngine::TextAsset* asset);

    void Awake();
    void OnEnable();
    void Start();
    void OnDestroy();

private:
    OSTRAC_REGISTRATION_ACCESS;

    static Ref<Localization> mInst;
    Ref<ostrac::StringDictionary> mDictionary = ostrac::StringDictionary::Create();
    Ref<String> mLanguage;
};
}  // namespace toolkit
