/*
 * Keeps one shared instance and the text table of its current language. A language change goes
 * through set_currentLanguage, which finds the asset by name and passes it to Load; Load replaces
 * the table and then tells the widgets. Awake, OnEnable and OnDestroy keep the static mInst
 * pointing at one living object.
 */
#include "Managed/Toolkit/Widgets/Localization.h"

#include "Managed/Engine/Resources.h"
#include "Managed/Toolkit/Core/ToolkitText.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Managed/Toolkit/Widgets/ByteReader.h"
#include "Managed/Toolkit/Widgets/UIRoot.h"

namespace toolkit
{
Ref<Localization> Localization::mInst;

Ref<Localization> Localization::instance()
{
    if (Alive(mInst))
        return mInst;
    // An object in the scene may be asked for before its own Awake has run, so it is searched for
    // before a new one is made.
    mInst = MoxelEngine::Object::FindObjectOfType<Localization>();
    if (Alive(mInst))
        return mInst;
    const Ref<GameObject> go = GameObject::Create(String::Create(kInstanceName));
    MoxelEngine::Object::DontDestroyOnLoad(go);
    // Its Awake makes it the instance.
    return go->AddComponent<Localization>();
}

Ref<String> Localization::currentLanguage()
{
    if (!IsEmpty(mLanguage))
        return mLanguage;
    set_currentLanguage(PlayerPrefs::GetString(String::Create(kLanguageKey)));
    if (IsEmpty(mLanguage))
        set_currentLanguage(startingLanguage);
    // The first asset there is: an array whose first entry is missing still has a language.
    for (int32_t i = 0; IsEmpty(mLanguage) && languages && i < languages.Length(); ++i)
    {
        if (Alive(languages[i]))
        {
            set_currentLanguage(languages[i]->name());
            break;
        }
    }
    return mLanguage;
}

void Localization::set_currentLanguage(const Ref<String>& value)
{
    if (SameText(value, mLanguage))
        return;
    startingLanguage = value;
    if (!IsEmpty(value))
    {
        // The listed assets come first, so one of them hides a resource of the same name.
        for (int32_t i = 0; languages && i < languages.Length(); ++i)
        {
            if (Alive(languages[i]) && SameText(languages[i]->name(), value))
            {
                Load(languages[i].Get());
                return;
            }
        }
        // Resources are looked up by table entry, never as a file path.
        const Ref<MoxelEngine::TextAsset> asset = ostrac::CastTo<MoxelEngine::TextAsset>(
            MoxelEngine::Resources::Load(value, ostrac::TypeOf<MoxelEngine::TextAsset>()));
        if (Alive(asset))
        {
            Load(asset.Get());
            return;
        }
    }
    mDictionary->Clear();
    PlayerPrefs::DeleteKey(String::Create(kLanguageKey));
}

Ref<String> Localization::Get(const Ref<String>& key) const
{
    // A key stored with an empty value returns that empty text; only an unknown key returns
    // itself, and a null key returns null.
    Ref<String> value;
    if (key && mDictionary->TryGetValue(key, value))
        return value;
    return key;
}

void Localization::Load(MoxelEngine::TextAsset* asset)
{
    MOXEL_ASSERT(Alive(asset));
    mLanguage = asset->name();
    WispTools::SetPreference(String::Create(kLanguageKey), mLanguage);
    mDictionary = ostrac::New<ByteReader>(asset)->ReadDictionary();
    // Sent last: a widget that answers by calling Get must already find the new name and
    // dictionary.
    UIRoot::Broadcast(String::Create(kLocalizeMessage), this);
}

void Localization::Awake()
{
    if (!Alive(mInst))
    {
        mInst = this;
        MoxelEngine::Object::DontDestroyOnLoad(gameObject());
        return;
    }
    // mInst is already this object when instance() found it before Awake; only another one is a
    // duplicate, and its whole game object goes.
    if (mInst.Get() != this)
        MoxelEngine::Object::Destroy(gameObject());
}

void Localization::OnEnable()
{
    if (!Alive(mInst))
        mInst = this;
}

void Localization::Start()
{
    if (!IsEmpty(startingLanguage))
        set_currentLanguage(startingLanguage);
}

void Localization::OnDestroy()
{
    // A destroyed duplicate must not clear the reference to the instance that stays.
    if (mInst.Get() == this)
        mInst = nullptr;
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::Localization, MoxelEngine::MonoBehaviour)
{
    OSTRAC_STATIC_FIELD(mInst).Private();
    OSTRAC_FIELDS(startingLanguage, languages);
    OSTRAC_FIELDS(mDictionary, mLanguage).Private();
}
