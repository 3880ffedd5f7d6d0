// The check box through the real event camera: a radio group of three
// options tapped on screen, a group that may have none checked, a disabled
// box, the state recorded before Start, the announcement at start to its own
// object, the sender kept after its message, the mark's fade, and the two
// companions switching a behaviour and an object by the state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/UICheckbox.h"
#include "Managed/Toolkit/Controls/UICheckboxControlledComponent.h"
#include "Managed/Toolkit/Controls/UICheckboxControlledObject.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Tests/Managed/Toolkit/InputFixture.h"
#include "Tests/Managed/Toolkit/ToolkitTolerances.h"

// Hears the state messages of the check box on its object, with the
// sender the check box names as current during the message.
class CheckboxStateRecorder : public MoxelEngine::MonoBehaviour
{
public:
    void OnActivate(bool state)
    {
        const ostrac::Ref<toolkit::UICheckbox>& sender = toolkit::UICheckbox::current;
        const std::string from = sender ? ostrac::Utf8(sender->name()) : "(none)";
        heard.push_back(ostrac::Utf8(name()) + (state ? " on" : " off") + " from " + from);
    }
    static inline std::vector<std::string> heard;
};

OSTRAC_GAME_CLASS(CheckboxStateRecorder, MoxelEngine::MonoBehaviour) {}

namespace
{
using MoxelEngine::GameObject;
using ostrac::Ref;
using toolkit::UICheckbox;
using Log = std::vector<std::string>;

class UICheckboxTest : public InputTest
{
protected:
    UICheckboxTest()
    {
        ScriptFor(ostrac::ClassOf<CheckboxStateRecorder>());
        AddEventCamera("UI", 10.0f);
        CheckboxStateRecorder::heard.clear();
    }
    ~UICheckboxTest() override { UICheckbox::current = nullptr; }

    // Options side by side, 120 pixels apart, on one row of the screen.
    static float OptionX(int index) { return 200.0f + 120.0f * static_cast<float>(index); }
    static constexpr float kRowY = 320.0f;

    // A tappable check box that records its own messages.
    Ref<UICheckbox> AddBox(const char* name, int index, bool startsChecked, const Ref<GameObject>& group = nullptr)
    {
        const Ref<GameObject> go = AddButton(name, OptionX(index), kRowY);
        if (group)
            go->transform()->set_parent(group->transform().Get());
        go->AddComponent<CheckboxStateRecorder>();
        const Ref<UICheckbox> box = go->AddComponent<UICheckbox>();
        box->startsChecked = startsChecked;
        if (group)
            box->radioButtonRoot = group->transform();
        return box;
    }

    // Options 1 to 3 under one root, the second checked; their start-up
    // messages are heard and forgotten.
    std::vector<Ref<UICheckbox>> AddGroupOfThree(bool optionCanBeNone = false)
    {
        const Ref<GameObject> group = Create("Options");
        std::vector<Ref<UICheckbox>> boxes;
        const char* names[] = {"Option1", "Option2", "Option3"};
        for (int i = 0; i < 3; ++i)
        {
            boxes.push_back(AddBox(names[i], i, i == 1, group));
            boxes.back()->optionCanBeNone = optionCanBeNone;
        }
        TouchFrame();
        CheckboxStateRecorder::heard.clear();
        TakeLog();
        return boxes;
    }

    void TapOption(int index) { Tap(OptionX(index), kRowY); }

    static std::vector<bool> States(const std::vector<Ref<UICheckbox>>& boxes)
    {
        std::vector<bool> states;
        for (const Ref<UICheckbox>& box : boxes)
            states.push_back(box->isChecked());
        return states;
    }
};

TEST_F(UICheckboxTest, ARadioGroupKeepsOneOptionCheckedAndUnchecksTheOldOneFirst)
{
    const std::vector<Ref<UICheckbox>> boxes = AddGroupOfThree();
    TapOption(1);
    EXPECT_EQ((std::vector<bool>{false, true, false}), States(boxes));
    EXPECT_EQ(Log{}, CheckboxStateRecorder::heard);
    TapOption(2);
    EXPECT_EQ((std::vector<bool>{false, false, true}), States(boxes));
    EXPECT_EQ((Log{"Option2 off from Option2", "Option3 on from Option3"}), CheckboxStateRecorder::heard);
    // The sender stays named after its message.
    EXPECT_EQ(boxes[2].Get(), UICheckbox::current.Get());
}

TEST_F(UICheckboxTest, AGroupThatMayHaveNoneLetsTheCheckedOptionBeUnchecked)
{
    const std::vector<Ref<UICheckbox>> boxes = AddGroupOfThree(true);
    TapOption(1);
    EXPECT_EQ((std::vector<bool>{false, false, false}), States(boxes));
    EXPECT_EQ((Log{"Option2 off from Option2"}), CheckboxStateRecorder::heard);
}

TEST_F(UICheckboxTest, EveryBoxAnnouncesItsFirstStateAtStartToItsOwnObject)
{
    AddBox("Sound", 0, false);
    AddBox("Music", 1, true);
    TouchFrame();
    EXPECT_EQ((Log{"Sound off from Sound", "Music on from Music"}), CheckboxStateRecorder::heard);
}

TEST_F(UICheckboxTest, ADisabledBoxIgnoresTapsWhileItsStateCanStillBeWritten)
{
    const Ref<UICheckbox> box = AddBox("Sound", 0, true);
    TouchFrame();
    box->set_enabled(false);
    TapOption(0);
    EXPECT_TRUE(box->isChecked());
    box->set_isChecked(false);
    EXPECT_FALSE(box->isChecked());
}

TEST_F(UICheckboxTest, UncheckingARadioOptionBeforeStartOnlyRecordsTheState)
{
    const Ref<GameObject> group = Create("Options");
    const Ref<UICheckbox> first = AddBox("Option1", 0, true, group);
    const Ref<UICheckbox> second = AddBox("Option2", 1, false, group);
    first->set_isChecked(false);
    EXPECT_FALSE(first->isChecked());
    EXPECT_FALSE(first->startsChecked);
    EXPECT_EQ(Log{}, CheckboxStateRecorder::heard);
    TouchFrame();
    EXPECT_EQ((std::vector<bool>{false, false}), States({first, second}));
}

TEST_F(UICheckboxTest, TheMarkShowsTheRecordedStateAtOnceAndFadesAfterStart)
{
    const Ref<UICheckbox> box = AddBox("Sound", 0, true);
    const Ref<toolkit::UISprite> mark = Child(box->gameObject(), "Mark")->AddComponent<toolkit::UISprite>();
    box->checkSprite = mark;
    box->Set(false);
    EXPECT_EQ(0.0f, mark->alpha());
    TouchFrame();
    TapOption(0);
    ASSERT_TRUE(box->isChecked());
    // The fade takes a fifth of a second of real time.
    EXPECT_LT(mark->alpha(), 1.0f);
    for (int frame = 0; frame < 8; ++frame)
        TouchFrame();
    EXPECT_NEAR(1.0f, mark->alpha(), kComputedTolerance);
}

TEST_F(UICheckboxTest, TheControlledObjectFollowsTheBoxInverseAndAgainWhenEnabled)
{
    const Ref<UICheckbox> box = AddBox("ShowList", 0, true);
    const Ref<GameObject> list = Create("List");
    const Ref<toolkit::UICheckboxControlledObject> controlled =
        box->gameObject()->AddComponent<toolkit::UICheckboxControlledObject>();
    controlled->target = list;
    controlled->inverse = true;
    TouchFrame();
    EXPECT_FALSE(list->activeSelf());
    TapOption(0);
    EXPECT_TRUE(list->activeSelf());
    // Someone else switches the list on; enabling the companion applies the box again.
    controlled->set_enabled(false);
    box->Set(true);
    list->SetActive(true);
    controlled->set_enabled(true);
    EXPECT_FALSE(list->activeSelf());
}

TEST_F(UICheckboxTest, TheControlledComponentSwitchesItsBehaviourByTheDelegate)
{
    const Ref<UICheckbox> box = AddBox("Recording", 0, false);
    const Ref<CheckboxStateRecorder> target = Create("Target")->AddComponent<CheckboxStateRecorder>();
    const Ref<toolkit::UICheckboxControlledComponent> controlled =
        box->gameObject()->AddComponent<toolkit::UICheckboxControlledComponent>();
    controlled->target = target;
    TouchFrame();
    // The box's first announcement reached the companion as a message, before it subscribed.
    EXPECT_FALSE(target->enabled());
    TapOption(0);
    EXPECT_TRUE(target->enabled());
    TapOption(0);
    EXPECT_FALSE(target->enabled());
    // The message form does nothing more while the delegate is subscribed.
    controlled->OnActivate(true);
    EXPECT_FALSE(target->enabled());
}
}  // namespace
