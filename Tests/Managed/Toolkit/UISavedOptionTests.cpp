// Saved options in the preferences: a popup list under "Wisp State: " and
// its object's name (restored before the list's Start, which announces it
// once), a single check box, a radio group saved when disabled and restored
// when enabled, a group with none checked, and an option name the
// preferences file refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/UICheckbox.h"
#include "Managed/Toolkit/Controls/UIPopupList.h"
#include "Managed/Toolkit/Controls/UISavedOption.h"
#include "Platform/Host/PlayerPrefsFormat.h"
#include "Tests/Support/LogCapture.h"
#include "ToolkitFixture.h"

// Hears a popup list's selection messages.
class SelectionRecorder : public MoxelEngine::MonoBehaviour
{
public:
    void OnSelectionChange(ostrac::String* item) { heard.push_back(ostrac::Utf8(item)); }
    // Keeps every message in order, repeats included, so a second announcement would fail the
    // comparison.
    std::vector<std::string> heard;
};

OSTRAC_GAME_CLASS(SelectionRecorder, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(OnSelectionChange); }

namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::PlayerPrefs;
using ostrac::Ref;
using ostrac::String;
using toolkit::UICheckbox;
using toolkit::UISavedOption;

// Works on the real PlayerPrefs, reading them directly to see what an option saved and writing
// them directly to see what it restores. Switching an object off and on stands in for leaving a
// screen and coming back.
class UISavedOptionTest : public ToolkitTest
{
protected:
    // The key an option builds from an object name that contains a line break.
    static constexpr char kOddKey[] = "Wisp State: Quality\nSound 1 0";

    // Preferences outlive a test's objects, so a key left behind would be restored by a later
    // test. A test that saves under a new name must add its key here.
    ~UISavedOptionTest() override
    {
        for (const char* key : {"Wisp State: Quality", "Wisp State: Music", "Wisp State: Detail", kOddKey})
            PlayerPrefs::DeleteKey(String::Create(key));
    }

    static std::string Stored(const char* key)
    {
        // The fallback tells a missing key apart from one that holds an empty string.
        return ostrac::Utf8(PlayerPrefs::GetString(String::Create(key), String::Create("(none)")));
    }

    // Low, Mid and High under one object, the one named checked.
    Ref<GameObject> AddGroup(const char* checkedName)
    {
        const Ref<GameObject> group = Create("Detail");
        for (const char* name : {"Low", "Mid", "High"})
        {
            const Ref<UICheckbox> box = Child(group, name)->AddComponent<UICheckbox>();
            // The shared root is what makes the three boxes one radio group.
            box->radioButtonRoot = group->transform();
            // The null check comes first because comparing a std::string with a null pointer is
            // undefined.
            box->startsChecked = checkedName != nullptr && std::string(name) == checkedName;
        }
        // Added last, so the boxes already exist when the option is first enabled.
        group->AddComponent<UISavedOption>();
        return group;
    }

    static std::string Checked(const Ref<GameObject>& group)
    {
        std::string names;
        // The argument includes inactive objects, so switched-off boxes are counted too.
        auto boxes = group->GetComponentsInChildren<UICheckbox>(true);
        // Each name is followed by a space, so a lone checked Mid reads "Mid " and two checked
        // boxes would show as two names.
        for (int32_t i = 0; i < boxes.Length(); ++i)
            names += boxes[i]->isChecked() ? ostrac::Utf8(boxes[i]->name()) + " " : "";
        return names;
    }
};

TEST_F(UISavedOptionTest, APopupListSavesUnderItsObjectsNameAndSelectsTheItemAgain)
{
    const Ref<GameObject> go = Create("Quality");
    const Ref<toolkit::UIPopupList> list = go->AddComponent<toolkit::UIPopupList>();
    for (const char* item : {"Low", "Mid", "High"})
        list->items->Add(String::Create(item));
    const Ref<UISavedOption> saved = go->AddComponent<UISavedOption>();
    EXPECT_EQ("Wisp State: Quality", ostrac::Utf8(saved->key()));
    Frame();
    list->set_selection(String::Create("High"));
    // No frame has run since the selection changed: the option saves at once, not on a later
    // update.
    EXPECT_EQ("High", Stored("Wisp State: Quality"));
    PlayerPrefs::SetString(String::Create("Wisp State: Quality"), String::Create("Mid"));
    // The list still has High selected. Getting Mid back shows both that switching off did not
    // write High over the stored value and that switching on read it again.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ("Mid", ostrac::Utf8(list->selection()));
}

TEST_F(UISavedOptionTest, AStoredSelectionIsRestoredBeforeTheListsStartWhichAnnouncesItOnce)
{
    // Stored before the objects exist, as if left by an earlier session.
    PlayerPrefs::SetString(String::Create("Wisp State: Quality"), String::Create("Mid"));
    const Ref<GameObject> go = Create("Quality");
    const Ref<toolkit::UIPopupList> list = go->AddComponent<toolkit::UIPopupList>();
    for (const char* item : {"Low", "Mid", "High"})
        list->items->Add(String::Create(item));
    go->AddComponent<UISavedOption>();
    EXPECT_EQ("Mid", ostrac::Utf8(list->selection())) << "restored when enabled, before Start";
    // Connected only after the restore, so whatever it hears comes from the list's Start.
    const Ref<SelectionRecorder> recorder = Create("Receiver")->AddComponent<SelectionRecorder>();
    list->eventReceiver = recorder->gameObject();
    Frame();
    EXPECT_EQ(std::vector<std::string>{"Mid"}, recorder->heard) << "Start announces the stored item, not the first";
    // Announcing the selection must not change what is stored.
    EXPECT_EQ("Mid", Stored("Wisp State: Quality"));
}

TEST_F(UISavedOptionTest, ASingleCheckBoxSavesFalseAndStaysUnchecked)
{
    const Ref<GameObject> go = Create("Music");
    const Ref<UICheckbox> box = go->AddComponent<UICheckbox>();
    go->AddComponent<UISavedOption>();
    Frame();
    // Nothing has checked the box explicitly; its starting state is stored within the first frame.
    EXPECT_EQ("true", Stored("Wisp State: Music"));
    box->set_isChecked(false);
    EXPECT_EQ("false", Stored("Wisp State: Music"));
    // The stored false has to win over the checked state the box started with.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FALSE(box->isChecked());
}

TEST_F(UISavedOptionTest, ARadioGroupStoresItsCheckedMemberWhenDisabledAndChecksOnlyItAgain)
{
    const Ref<GameObject> group = AddGroup("Mid");
    Frame();
    group->SetActive(false);
    // A group stores the name of its checked box, under a key made from the group object's name.
    EXPECT_EQ("Mid", Stored("Wisp State: Detail"));
    // Changed while away, the stored choice comes back.
    group->transform()->FindChild(String::Create("High"))->GetComponent<UICheckbox>()->set_isChecked(true);
    group->SetActive(true);
    // High was checked while the group was inactive, so restoring must clear it as well as check
    // Mid.
    EXPECT_EQ("Mid ", Checked(group));
}

TEST_F(UISavedOptionTest, ARadioGroupWithNoneCheckedStoresNothing)
{
    const Ref<GameObject> group = AddGroup(nullptr);
    Frame();
    group->SetActive(false);
    // Asks for the key itself: not even an empty value may be written.
    EXPECT_FALSE(PlayerPrefs::HasKey(String::Create("Wisp State: Detail")));
}
TEST_F(UISavedOptionTest, NamesWithLineBreaksAndSelectionsTooLargeToStoreLeaveThePreferencesWhole)
{
    // Written out raw, this name would spill onto a second line of the preferences.
    const Ref<GameObject> go = Create("Quality\nSound 1 0");
    const Ref<toolkit::UIPopupList> list = go->AddComponent<toolkit::UIPopupList>();
    go->AddComponent<UISavedOption>();
    list->set_selection(String::Create("Mid"));
    EXPECT_EQ("Mid", Stored(kOddKey));
    // The name must not be cut at its line break, which would save under another object's key.
    EXPECT_EQ("(none)", Stored("Wisp State: Quality"));
    LogCapture log;
    // The value alone is as long as the whole preferences file may be, so it cannot fit. The
    // refusal is logged and the earlier Mid must survive it.
    list->set_selection(String::Create(std::string(kMaxPlayerPrefsFileSize, 'x').c_str()));
    EXPECT_TRUE(log.Contains("was not stored"));
    EXPECT_EQ("Mid", Stored(kOddKey));
}
}  // namespace
