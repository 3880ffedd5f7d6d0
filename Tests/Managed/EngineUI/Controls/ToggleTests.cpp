// Toggles and toggle groups on real objects: the values and events of a
// radio group that forbids or allows switching off, turning all off, an
// inactive member, moving a member between groups, the checkmark's fade,
// and a listener that turns the whole group off during a notification.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Managed/Engine/CanvasRenderer.h"
#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/EngineUI/Graphic.h"
#include "Managed/EngineUI/Toggle.h"
#include "Managed/EngineUI/ToggleGroup.h"
#include "Tests/Managed/EngineUI/UIElementFixture.h"

namespace toggletest
{
namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::EventSystems::PointerEventData;
using MoxelEngine::UI::Graphic;
using MoxelEngine::UI::Toggle;
using MoxelEngine::UI::ToggleGroup;
using ostrac::Ref;

// "Name:on" or "Name:off" for each value a toggle reported, in order.
std::vector<std::string> s_Heard;
// An extra action run from inside Fiction's listener, which lets a test call back into the group
// while it is still notifying its members. Empty means nothing extra happens.
std::function<void()> s_AlsoOnFiction;
void HeardFiction(bool on)
{
    // The value is noted before the extra action runs, so events which that action causes come
    // after it in the list.
    s_Heard.push_back(std::string("Fiction:") + (on ? "on" : "off"));
    if (s_AlsoOnFiction)
        s_AlsoOnFiction();
}
void HeardComics(bool on) { s_Heard.push_back(std::string("Comics:") + (on ? "on" : "off")); }
void HeardTravel(bool on) { s_Heard.push_back(std::string("Travel:") + (on ? "on" : "off")); }

// Three toggles share a group that forbids switching off, and Fiction starts as the one member on.
// Tests change a toggle, compare Values() with the expected states in the order Fiction, Comics,
// Travel, and take the reports with TakeHeard().
class Toggles : public UIElementTest
{
protected:
    Toggles() : m_Canvas(AddCanvas("Canvas"))
    {
        ScriptFor(ostrac::ClassOf<Graphic>());
        ScriptFor(ostrac::ClassOf<Toggle>());
        ScriptFor(ostrac::ClassOf<ToggleGroup>());
        m_Group = Element("Genres", m_Canvas->gameObject().Get(), nullptr)->AddComponent<ToggleGroup>();
        using Heard = MoxelEngine::Events::MoxelAction<bool>;
        m_Fiction = Member("Fiction", m_Group.Get(), Heard::Create(&HeardFiction));
        m_Comics = Member("Comics", m_Group.Get(), Heard::Create(&HeardComics));
        m_Travel = Member("Travel", m_Group.Get(), Heard::Create(&HeardTravel));
        // Turned on only after all three have joined the group. The report this causes is dropped
        // by the clear below, so each test starts with an empty list.
        m_Fiction->set_isOn(true);
        s_Heard.clear();
        s_AlsoOnFiction = nullptr;
    }
    // The action may capture a test's fixture by reference, so it must not stay in the static
    // after that fixture is gone.
    ~Toggles() override { s_AlsoOnFiction = nullptr; }

    // A toggle with a checkmark graphic in the group.
    Ref<Toggle> Member(const char* name, ToggleGroup* group, Ref<MoxelEngine::Events::MoxelAction<bool>> heard)
    {
        // The toggle's object is a child of the canvas, not of the group's object: membership
        // comes from set_group() alone.
        Ref<GameObject> go = Element(name, m_Canvas->gameObject().Get(), nullptr);
        Ref<GameObject> mark = Element("Checkmark", go.Get(), "CanvasRenderer");
        Ref<Toggle> toggle = go->AddComponent<Toggle>();
        toggle->graphic = mark->AddComponent<Graphic>();
        toggle->set_group(group);
        toggle->onValueChanged->AddListener(heard);
        return toggle;
    }
    static void Click(Toggle& toggle)
    {
        Ref<PointerEventData> pointer = ostrac::New<PointerEventData>();
        toggle.OnPointerClick(pointer.Get());
    }
    std::vector<bool> Values() const { return {m_Fiction->isOn(), m_Comics->isOn(), m_Travel->isOn()}; }
    // Taking the list also empties it, so each check sees only what was reported since the one
    // before.
    static std::vector<std::string> TakeHeard()
    {
        std::vector<std::string> heard;
        heard.swap(s_Heard);
        return heard;
    }
    // The checkmark is shown and hidden through its renderer's alpha, 1 for on and 0 for off, with
    // values between during a fade.
    static float MarkAlpha(Toggle& toggle) { return toggle.graphic->canvasRenderer()->GetColor().a; }

    Ref<MoxelEngine::Canvas> m_Canvas;
    Ref<ToggleGroup> m_Group;
    Ref<Toggle> m_Fiction, m_Comics, m_Travel;
};

TEST_F(Toggles, AGroupThatForbidsSwitchingOffKeepsOneMemberOn)
{
    Click(*m_Comics);
    EXPECT_EQ((std::vector<bool>{false, true, false}), Values());
    // The old member reports off before the new one reports on, so a listener to Comics already
    // finds Fiction off.
    EXPECT_EQ((std::vector<std::string>{"Fiction:off", "Comics:on"}), TakeHeard());
    // Comics is the only member on, so the click can't switch it off. The attempt ends in a single
    // "on" report, with no "off" before it.
    Click(*m_Comics);
    EXPECT_EQ((std::vector<bool>{false, true, false}), Values()) << "the last member on stays on";
    EXPECT_EQ((std::vector<std::string>{"Comics:on"}), TakeHeard()) << "and reports on again";
    m_Comics->set_isOn(false);
    EXPECT_TRUE(m_Comics->isOn()) << "a script cannot switch the only member off";
    EXPECT_EQ((std::vector<std::string>{"Comics:on"}), TakeHeard());
    // Unlike the refused switch-off above, setting the value it already has stops early and tells
    // nobody.
    m_Comics->set_isOn(true);
    EXPECT_TRUE(TakeHeard().empty()) << "an equal value reports nothing";
}

TEST_F(Toggles, AGroupThatAllowsSwitchingOffLetsTheLastMemberGo)
{
    m_Group->set_allowSwitchOff(true);
    Click(*m_Fiction);
    EXPECT_EQ((std::vector<bool>{false, false, false}), Values());
    EXPECT_EQ((std::vector<std::string>{"Fiction:off"}), TakeHeard());
    EXPECT_FALSE(m_Group->AnyTogglesOn());
}

TEST_F(Toggles, TurningAllOffReportsOnlyTheMembersThatWereOn)
{
    // The group forbids switching off, yet this call gets Fiction off, so the ban is lifted for
    // its duration and restored afterwards. Comics and Travel were off already and report nothing.
    m_Group->SetAllTogglesOff();
    EXPECT_EQ((std::vector<bool>{false, false, false}), Values());
    EXPECT_EQ((std::vector<std::string>{"Fiction:off"}), TakeHeard());
    EXPECT_FALSE(m_Group->allowSwitchOff()) << "switching off is forbidden again";
}

TEST_F(Toggles, AListenerTurningTheGroupOffDuringANotificationLeavesTheWalkWhole)
{
    s_AlsoOnFiction = [&] { m_Group->SetAllTogglesOff(); };
    // Comics turns on and the group switches Fiction off. Fiction's listener then turns the whole
    // group off, which gives the first "Comics:off". Back in the click, Comics makes its own
    // report with the value it has by now, which gives the second.
    Click(*m_Comics);
    EXPECT_EQ((std::vector<bool>{false, false, false}), Values());
    EXPECT_EQ((std::vector<std::string>{"Fiction:off", "Comics:off", "Comics:off"}), TakeHeard());
}

TEST_F(Toggles, AnInactiveToggleDoesNotTouchItsGroup)
{
    m_Travel->gameObject()->SetActive(false);
    // Once inactive, Travel has left the group's members, so turning it on doesn't switch Fiction
    // off and both end up on.
    m_Travel->set_isOn(true);
    EXPECT_EQ((std::vector<bool>{true, false, true}), Values());
    const std::vector<Ref<Toggle>> on = m_Group->ActiveToggles();
    ASSERT_EQ(1u, on.size()) << "an inactive toggle is no member";
    EXPECT_EQ(m_Fiction.Get(), on[0].Get());
}

TEST_F(Toggles, AToggleMovedToAnotherGroupTurnsItsNewMembersOff)
{
    Ref<ToggleGroup> other = Element("Formats", m_Canvas->gameObject().Get(), nullptr)->AddComponent<ToggleGroup>();
    // Paperback borrows Travel's listener because its reports are thrown away; only its value
    // matters here.
    Ref<Toggle> paperback =
        Member("Paperback", other.Get(), MoxelEngine::Events::MoxelAction<bool>::Create(&HeardTravel));
    paperback->set_isOn(true);
    TakeHeard();
    // Both toggles are on when Fiction joins. The newcomer wins: it announces itself to its new
    // group, and Paperback gives way.
    m_Fiction->set_group(other.Get());
    EXPECT_FALSE(paperback->isOn()) << "the new group's member turned off";
    EXPECT_TRUE(m_Fiction->isOn());
    EXPECT_TRUE(m_Group->ActiveToggles().empty()) << "the toggle left its old group";
    EXPECT_EQ(1u, other->ActiveToggles().size());
    // A group only accepts notifications from its own members and throws for a stranger, so a
    // toggle has to be registered before it can notify.
    EXPECT_THROW(m_Group->NotifyToggleOn(m_Fiction.Get()), ostrac::ThrownException) << "no longer a member";
}

TEST_F(Toggles, TheCheckmarkJumpsWithoutATransitionAndFadesWithOne)
{
    m_Group->set_allowSwitchOff(true);
    // Turning Fiction on in the fixture started a fade; it has to finish first, or it would still
    // be changing the alpha during the checks below.
    for (int i = 0; i < 4; ++i)
        Frame();
    ASSERT_EQ(1.0f, MarkAlpha(*m_Fiction)) << "the fade in of the fixture's first value";
    m_Fiction->toggleTransition = Toggle::ToggleTransition::None;
    m_Fiction->set_isOn(false);
    // No frame has run since the change, so only an immediate jump can give zero here.
    EXPECT_EQ(0.0f, MarkAlpha(*m_Fiction)) << "no transition";

    m_Fiction->toggleTransition = Toggle::ToggleTransition::Fade;
    m_Fiction->set_isOn(true);
    // One frame covers about a third of the fade, which puts the alpha strictly between its ends;
    // the three frames below complete it.
    Frame();
    EXPECT_GT(MarkAlpha(*m_Fiction), 0.0f);
    EXPECT_LT(MarkAlpha(*m_Fiction), 1.0f) << "a fade is under way";
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(1.0f, MarkAlpha(*m_Fiction));
}
}  // namespace
}  // namespace toggletest
