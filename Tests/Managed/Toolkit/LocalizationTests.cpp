// The toolkit's localisation on two language assets: which language the
// first read, Start, and no preference load; an unknown language; labels
// keyed by their scene text, a sprite's missing key, a widget enabled after
// a change; the instance made on demand and kept across loads; a missing
// first asset; and the popup list and language selection over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/TextAsset.h"
#include "Managed/Toolkit/Controls/UIPopupList.h"
#include "Managed/Toolkit/Widgets/LanguageSelection.h"
#include "Managed/Toolkit/Widgets/Localization.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Managed/Toolkit/Widgets/UILocalize.h"
#include "Managed/Toolkit/Widgets/UIRoot.h"
#include "Managed/Toolkit/Widgets/UISprite.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Player/LoadedSceneRecord.h"
#include "Runtime/Scripting/TextAsset.h"
#include "TextFixture.h"

namespace
{
using MoxelEngine::GameObject;
using ostrac::Ref;
using toolkit::Localization;
using ScriptTextAsset = MoxelEngine::TextAsset;

// Serves both as the value in the Thai asset and as the expected label text, so the two cannot
// drift apart.
constexpr char kThaiTitle[] = "\xE0\xB8\x81\xE0\xB8\xB4";

// Starts each test with no saved language and two assets. English has the keys Title and Greeting,
// Thai has Title only.
class LocalizationTest : public TextTest
{
protected:
    LocalizationTest()
    {
        // Preferences are not tied to a test's objects, so the key is deleted both before and
        // after. A value left behind would decide which language the next test loads first.
        MoxelEngine::PlayerPrefs::DeleteKey(S(Localization::kLanguageKey));
        m_English = Language("English", "Title = Controls\nGreeting = Hello\n");
        m_Thai = Language("Thai", (std::string("Title = ") + kThaiTitle + "\n").c_str());
    }
    ~LocalizationTest() override
    {
        MoxelEngine::PlayerPrefs::DeleteKey(S(Localization::kLanguageKey));
        // An instance made on demand is kept across scene loads, so it is looked up by its name
        // and destroyed here. Otherwise a later test would find it.
        if (const Ref<GameObject> made = GameObject::Find(S(Localization::kInstanceName)))
            MoxelEngine::Object::DestroyImmediate(made);
    }

    Ref<ScriptTextAsset> Language(const char* name, const char* lines)
    {
        ::TextAsset& asset = Produce<::TextAsset>(name);
        // The lines have the form "key = value". The text is set on the native asset; the returned
        // reference is its script object, the type that the languages array holds.
        asset.SetText(lines);
        return ostrac::CastTo<ScriptTextAsset>(GetScriptingWrapper(&asset));
    }

    // A localisation over the assets, first read or Start still to come.
    Ref<Localization> AddLocalization(std::initializer_list<Ref<ScriptTextAsset>> assets,
                                      const char* startingLanguage = nullptr)
    {
        const Ref<Localization> loc = Create("Localization")->AddComponent<Localization>();
        // The component is already attached, but the list still counts because nothing is loaded
        // before the first read or Start. Callers must not read a language before this returns. A
        // null entry stands for a missing asset.
        loc->languages = ostrac::Array<Ref<ScriptTextAsset>>::Create(static_cast<int32_t>(assets.size()));
        int32_t i = 0;
        for (const Ref<ScriptTextAsset>& asset : assets)
            loc->languages[i++] = asset;
        loc->startingLanguage = S(startingLanguage);
        return loc;
    }

    static std::string Preference()
    {
        // The default makes an absent preference differ from a stored empty one.
        return Text(MoxelEngine::PlayerPrefs::GetString(S(Localization::kLanguageKey), S("(none)")));
    }

    // A label showing that scene text under a UI root, localised by its text.
    Ref<toolkit::UILabel> AddLocalizedLabel(const char* sceneText)
    {
        // The first label makes the root and later ones share it.
        if (!m_Root)
            m_Root = Create("UI Root")->AddComponent<toolkit::UIRoot>();
        const Ref<toolkit::UILabel> label = Child(m_Root->gameObject(), "Caption")->AddComponent<toolkit::UILabel>();
        label->set_font(m_Font);
        // Set before UILocalize is added: that component gets no key here and takes the text it
        // finds on the label as its key.
        label->set_text(S(sceneText));
        label->gameObject()->AddComponent<toolkit::UILocalize>();
        return label;
    }

    Ref<ScriptTextAsset> m_English;
    Ref<ScriptTextAsset> m_Thai;
    Ref<toolkit::UIRoot> m_Root;
};

TEST_F(LocalizationTest, WhichLanguageComesFirstDependsOnThePreferenceStartAndTheFirstRead)
{
    const struct
    {
        const char* what;
        const char* preference;
        const char* startingLanguage;
        // An early read makes the choice itself and writes the result to startingLanguage. In the
        // third case it takes the first asset, English, and overwrites "Thai", so Start no longer
        // switches. In the second case Start comes first and its Thai beats the stored English.
        bool readBeforeStart;
        const char* loaded;
        const char* startingAfter;
    } cases[] = {
        {"a preference, read first", "Thai", nullptr, true, "Thai", "Thai"},
        {"Start before any read, over the preference", "English", "Thai", false, "Thai", "Thai"},
        {"no preference, read first", nullptr, "Thai", true, "English", "English"},
    };
    for (const auto& c : cases)
    {
        // Stored before the component exists, so the first read or Start finds it.
        if (c.preference)
            MoxelEngine::PlayerPrefs::SetString(S(Localization::kLanguageKey), S(c.preference));
        const Ref<Localization> loc = AddLocalization({m_English, m_Thai}, c.startingLanguage);
        if (c.readBeforeStart)
        {
            EXPECT_EQ(c.loaded, Text(loc->currentLanguage())) << c.what;
        }
        // Start runs in this frame. In the cases that have read already, the language must come
        // out unchanged.
        Frame();
        EXPECT_EQ(c.loaded, Text(loc->currentLanguage())) << c.what;
        EXPECT_EQ(c.loaded, Preference()) << c.what;
        EXPECT_EQ(c.startingAfter, Text(loc->startingLanguage)) << c.what;
        // Loading a language also stores it as the preference, so both the object and the key go
        // before the next case. Otherwise the third case would find the second one's "Thai".
        MoxelEngine::Object::DestroyImmediate(loc->gameObject());
        MoxelEngine::PlayerPrefs::DeleteKey(S(Localization::kLanguageKey));
    }
}

TEST_F(LocalizationTest, AnUnknownLanguageEmptiesTheTableAndForgetsThePreferenceButKeepsTheName)
{
    const Ref<Localization> loc = AddLocalization({m_English, m_Thai});
    // This read also loads English, so the table is filled before the unknown language is set.
    ASSERT_EQ("English", Text(loc->currentLanguage()));
    EXPECT_EQ("Hello", Text(loc->Get(S("Greeting"))));
    loc->set_currentLanguage(S("Klingon"));
    // A key without an entry reads as itself, which shows that the table is now empty.
    EXPECT_EQ("Greeting", Text(loc->Get(S("Greeting"))));
    EXPECT_FALSE(MoxelEngine::PlayerPrefs::HasKey(S(Localization::kLanguageKey)));
    // The old name remains although its entries are gone, so the name alone does not prove that a
    // table is loaded.
    EXPECT_EQ("English", Text(loc->currentLanguage()));
}

TEST_F(LocalizationTest, AMissingFirstAssetFallsBackToTheNextOne)
{
    const Ref<Localization> loc = AddLocalization({nullptr, m_Thai});
    EXPECT_EQ("Thai", Text(loc->currentLanguage()));
    // Destroyed first, so that the second part runs with a single localisation.
    MoxelEngine::Object::DestroyImmediate(loc->gameObject());
    // With no asset at all nothing is loaded, and a key reads as itself.
    const Ref<Localization> empty = AddLocalization({nullptr});
    EXPECT_EQ("", Text(empty->currentLanguage()));
    EXPECT_EQ("Title", Text(empty->Get(S("Title"))));
}

TEST_F(LocalizationTest, ALabelKeyedByItsSceneTextFollowsTheLanguage)
{
    const Ref<Localization> loc = AddLocalization({m_English, m_Thai});
    const Ref<toolkit::UILabel> label = AddLocalizedLabel("Title");
    // No language has been read yet, so this frame loads the first asset, English, and the label's
    // key "Title" turns into "Controls".
    Frame();
    EXPECT_EQ("Controls", Text(label->text()));
    // No frame follows: the setter itself updates the active labels before it returns.
    loc->set_currentLanguage(S("Thai"));
    EXPECT_EQ(kThaiTitle, Text(label->text()));
    // Disabled during a change, it catches up when enabled.
    label->gameObject()->SetActive(false);
    loc->set_currentLanguage(S("English"));
    // An inactive label is passed over and keeps the Thai text.
    EXPECT_EQ(kThaiTitle, Text(label->text()));
    // Activation alone refreshes the label, again without a frame.
    label->gameObject()->SetActive(true);
    EXPECT_EQ("Controls", Text(label->text()));
}

TEST_F(LocalizationTest, ASpritesMissingKeyBecomesItsSpriteName)
{
    AddLocalization({m_English});
    const Ref<toolkit::UISprite> sprite = Create("Flag")->AddComponent<toolkit::UISprite>();
    // The sprite's key is given explicitly and before the frame that applies it. The English asset
    // has no such entry, so the key itself becomes the sprite name.
    sprite->gameObject()->AddComponent<toolkit::UILocalize>()->key = S("FlagSprite");
    Frame();
    EXPECT_EQ("FlagSprite", Text(sprite->spriteName()));
}

TEST_F(LocalizationTest, TheInstanceIsMadeOnDemandAndKeptAcrossSceneLoads)
{
    // Makes sure that the instance below is really made by the call and not left over from another
    // test.
    ASSERT_FALSE(GameObject::Find(S(Localization::kInstanceName)));
    const Ref<Localization> loc = Localization::instance();
    const Ref<GameObject> made = GameObject::Find(S(Localization::kInstanceName));
    ASSERT_TRUE(made);
    // Raw pointers are compared, so a second component on the same object would not pass.
    EXPECT_EQ(loc.Get(), made->GetComponent<Localization>().Get());
    EXPECT_EQ(loc.Get(), Localization::instance().Get());
    const auto& kept = GetLoadedSceneRecord().m_DontDestroyOnLoad;
    // The record lists the kept objects by instance id, here the game object's and not the
    // component's.
    EXPECT_NE(kept.end(), std::find(kept.begin(), kept.end(), made->GetInstanceID()));
}

TEST_F(LocalizationTest, APopupListShowsTheLocalisedSelectionAndTheLanguageSelectionSwitches)
{
    const Ref<Localization> loc = AddLocalization({m_English, m_Thai});
    const Ref<GameObject> holder = Create("Languages");
    const Ref<toolkit::UIPopupList> list = holder->AddComponent<toolkit::UIPopupList>();
    // The test gives this list no items. The two names expected below come from the language
    // selection, in the order of the localisation's assets.
    holder->AddComponent<toolkit::LanguageSelection>();
    const Ref<toolkit::UIPopupList> titles = Create("Titles")->AddComponent<toolkit::UIPopupList>();
    // Localising affects only what is shown: the selection stays the key "Title" while the text
    // label reads "Controls".
    titles->isLocalized = true;
    titles->textLabel = Create("Shown")->AddComponent<toolkit::UILabel>();
    titles->items->Add(S("Title"));
    Frame();
    // Stops the test before the items are indexed if the list was not filled.
    ASSERT_EQ(2, list->items->Count());
    EXPECT_EQ("English", Text((*list->items)[0]));
    EXPECT_EQ("Thai", Text((*list->items)[1]));
    EXPECT_EQ("English", Text(list->selection()));
    EXPECT_EQ("Title", Text(titles->selection()));
    EXPECT_EQ("Controls", Text(titles->textLabel->text()));

    // Selecting an item switches the language and stores it as the preference at once, with no
    // frame between.
    list->set_selection(S("Thai"));
    EXPECT_EQ("Thai", Text(loc->currentLanguage()));
    EXPECT_EQ("Thai", Preference());
}
}  // namespace
