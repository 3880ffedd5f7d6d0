// The scrollbar on real objects: its stepped value, the handle in each
// direction, the clamped size, paging one handle size a frame towards a
// track press (a second press replacing the paging), a drag after a press,
// moves along and across its axis, and numbers that are not finite.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/EngineUI/Scrollbar.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Tests/Managed/EngineUI/Controls/AxisControlInput.h"
#include "Tests/Managed/EngineUI/UIElementFixture.h"
#include "Tests/Support/LogCapture.h"

namespace scrollbartest
{
namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::RectTransform;
using MoxelEngine::Vector2;
using MoxelEngine::EventSystems::MoveDirection;
using MoxelEngine::EventSystems::PointerEventData;
using MoxelEngine::UI::Scrollbar;
using ostrac::Ref;

// Room for float rounding in values and anchors that are built up from fractions such as 0.2 and
// 0.8.
constexpr float kNear = 1e-5f;
std::vector<float> s_Reported;
void BarMoved(float value) { s_Reported.push_back(value); }

// A 200 by 20 bar whose sliding area is its track.
class Scrollbars : public UIElementTest
{
protected:
    Scrollbars() : m_Canvas(AddCanvas("Canvas"))
    {
        ScriptFor(ostrac::ClassOf<Scrollbar>());
        Ref<GameObject> go = Element("TitlesBar", m_Canvas->gameObject().Get(), nullptr, {200, 20});
        Ref<GameObject> track = Element("Sliding Area", go.Get(), nullptr, {200, 20});
        // The handle has no size of its own, so its extent comes entirely from the anchors the bar
        // sets, and the tests read those.
        m_Handle = RectOf(Element("Handle", track.Get(), nullptr, {0, 0}).Get());
        m_Bar = go->AddComponent<Scrollbar>();
        m_Bar->set_handleRect(m_Handle);
        m_Bar->onValueChanged()->AddListener(MoxelEngine::Events::MoxelAction<float>::Create(&BarMoved));
        s_Reported.clear();
    }

    Vector2 Along(float fraction) const
    {
        // Measured on the track, the handle's parent, and not on the handle, so a fraction names
        // the same place wherever the handle is.
        return axiscontrolinput::ScreenPointAlong(*RectOf(m_Handle->parent()->gameObject().Get()), fraction);
    }
    void Move(MoveDirection direction) { m_Bar->OnMove(axiscontrolinput::MoveTowards(direction).Get()); }
    // Hands over the reports since the last call and leaves the list empty. Tests also call it for
    // that effect alone, to drop what their set-up reported.
    static std::vector<float> TakeReported()
    {
        std::vector<float> reported;
        reported.swap(s_Reported);
        return reported;
    }
    static void ExpectValues(const std::vector<float>& expected, const std::vector<float>& reported,
                             const char* what = "")
    {
        // The sizes are asserted first because the loop indexes both lists by the expected count.
        // The assertion leaves just this helper, and the calling test carries on.
        ASSERT_EQ(expected.size(), reported.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(expected[i], reported[i], kNear) << what << " " << i;
    }

    Ref<MoxelEngine::Canvas> m_Canvas;
    Ref<RectTransform> m_Handle;
    Ref<Scrollbar> m_Bar;
};

TEST_F(Scrollbars, ANewBarSitsAtItsEndWithAFifthOfTheTrack)
{
    EXPECT_EQ(1.0f, m_Bar->value());
    EXPECT_EQ(0.2f, m_Bar->size());
    // A handle of 0.2 leaves 0.8 of the track free, and the value 1 uses all of it, so the handle
    // spans 0.8 to 1.0.
    EXPECT_NEAR(0.8f, m_Handle->anchorMin().x, kNear);
    EXPECT_NEAR(1.0f, m_Handle->anchorMax().x, kNear);
    m_Bar->set_size(1.5f);
    EXPECT_EQ(1.0f, m_Bar->size()) << "the size is clamped";
}

TEST_F(Scrollbars, StepsHoldTheReadValueButNotTheStoredOne)
{
    m_Bar->set_numberOfSteps(3);
    TakeReported();
    m_Bar->set_value(0.3f);
    // Three steps allow 0, 0.5 and 1. The stored 0.3 becomes 0.3 * 2 = 0.6, rounds to 1 and reads
    // as 1 / 2 = 0.5.
    EXPECT_EQ(0.5f, m_Bar->value());
    ExpectValues({0.5f}, TakeReported());
    struct Case
    {
        int32_t steps;
        float read;
    };
    // The value is not set again, so reading 0.3 once more shows that it was kept unrounded.
    // Counts of 0 and 1 do no stepping, 11 gives tenths, and 5 gives quarters: 0.3 * 4 = 1.2
    // rounds to 1, which reads as 0.25.
    for (const Case& c : {Case{0, 0.3f}, Case{1, 0.3f}, Case{11, 0.3f}, Case{5, 0.25f}})
    {
        m_Bar->set_numberOfSteps(c.steps);
        EXPECT_NEAR(c.read, m_Bar->value(), kNear) << c.steps;
    }
}

TEST_F(Scrollbars, TopToBottomPutsTheHandleAtTheTopForZero)
{
    m_Bar->set_direction(Scrollbar::Direction::TopToBottom);
    m_Bar->set_size(0.25f);
    m_Bar->set_value(0.0f);
    EXPECT_NEAR(0.75f, m_Handle->anchorMin().y, kNear);
    EXPECT_NEAR(1.0f, m_Handle->anchorMax().y, kNear);
}

TEST_F(Scrollbars, APressOnTheTrackPagesOneSizeAFrameUntilTheHandleCoversIt)
{
    m_Bar->set_value(0.0f);
    TakeReported();
    Ref<PointerEventData> press = axiscontrolinput::PointerAt(Along(0.9f));
    m_Bar->OnPointerDown(press.Get());
    for (int frame = 0; frame < 6; ++frame)
        Frame();
    // The press pages once itself and each frame once more, so the fourth frame reaches 1.0. At
    // 0.8 the handle spans 0.64 to 0.84 and misses the press at 0.9; at 1.0 it spans 0.8 to 1.0
    // and covers it, so the last two frames report nothing.
    ExpectValues({0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, TakeReported());
    m_Bar->OnPointerUp(press.Get());

    m_Bar->set_direction(Scrollbar::Direction::RightToLeft);
    TakeReported();
    Ref<PointerEventData> before = axiscontrolinput::PointerAt(Along(0.5f));
    m_Bar->OnPointerDown(before.Get());
    Frame();
    m_Bar->OnPointerUp(before.Get());
    ExpectValues({0.8f, 0.6f}, TakeReported(), "reversed, a press left of the handle pages towards it too");
}

TEST_F(Scrollbars, ASecondPressReplacesThePagingOfTheFirst)
{
    m_Bar->set_value(0.0f);
    TakeReported();
    Ref<PointerEventData> press = axiscontrolinput::PointerAt(Along(0.95f));
    m_Bar->OnPointerDown(press.Get());
    m_Bar->OnPointerDown(press.Get());
    Frame();
    m_Bar->OnPointerUp(press.Get());
    // Each press pages once at once, to 0.2 and 0.4, and the frame adds 0.6. Had the first paging
    // lived on, the frame would have reported a fourth value.
    ExpectValues({0.2f, 0.4f, 0.6f}, TakeReported(), "one page a frame, not two");
}

TEST_F(Scrollbars, ADragAfterAPressEndsThePagingAndKeepsTheGrab)
{
    m_Bar->set_value(0.5f);
    TakeReported();
    // Pressed on the handle (0.4 to 0.6 of the track), ten units right of its centre.
    Ref<PointerEventData> pointer = axiscontrolinput::PointerAt(Along(0.55f));
    m_Bar->OnPointerDown(pointer.Get());
    m_Bar->OnBeginDrag(pointer.Get());
    EXPECT_EQ(0.5f, m_Bar->value()) << "neither the press nor the drag start moves it";
    // The pointer moves 0.16 of the track, and the handle has 0.8 of it to move in, so the value
    // rises by 0.16 / 0.8 = 0.2, from 0.5 to 0.7. The frame that follows would reveal any paging
    // still running.
    pointer->position = Along(0.55f + 0.16f);
    m_Bar->OnDrag(pointer.Get());
    Frame();
    m_Bar->OnPointerUp(pointer.Get());
    ExpectValues({0.7f}, TakeReported(), "the handle followed by the moved fraction of its free room");
}

TEST_F(Scrollbars, MovesAlongTheAxisStepAndMovesAcrossNavigate)
{
    m_Bar->set_direction(Scrollbar::Direction::BottomToTop);
    m_Bar->set_value(0.5f);
    Move(MoveDirection::Up);
    EXPECT_NEAR(0.6f, m_Bar->value(), kNear);
    Move(MoveDirection::Left);
    EXPECT_NEAR(0.6f, m_Bar->value(), kNear) << "a move across the axis navigates";
    m_Bar->set_numberOfSteps(5);
    Move(MoveDirection::Down);
    // The stored 0.6 reads as 0.5 with five steps, and a move then goes by one step of 1 / 4.
    // Without steps the move above went by 0.1.
    EXPECT_NEAR(0.25f, m_Bar->value(), kNear) << "a quarter down from the stepped half";
}

TEST_F(Scrollbars, NumbersThatAreNotFiniteAreRefusedAndToldOnce)
{
    m_Bar->set_value(0.5f);
    TakeReported();
    LogCapture log;
    m_Bar->set_value(std::numeric_limits<float>::quiet_NaN());
    m_Bar->set_size(std::numeric_limits<float>::infinity());
    EXPECT_EQ(0.5f, m_Bar->value());
    EXPECT_EQ(0.2f, m_Bar->size());
    EXPECT_NEAR(0.4f, m_Handle->anchorMin().x, kNear);
    EXPECT_TRUE(TakeReported().empty());
    // Two numbers were refused but a single message is logged, so the second refusal stays silent.
    EXPECT_EQ(1u, log.Messages().size());
}

TEST_F(Scrollbars, StoredNumbersThatAreNotFiniteReadAsTheDefaultsOnEnabling)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    m_Bar->set_enabled(false);
    for (const char* field : {"m_Value", "m_Size"})
        ostrac::ClassOf<Scrollbar>()->FindField(field)->SetValue(m_Bar.Get(), &nan);
    m_Bar->set_enabled(true);
    EXPECT_EQ(1.0f, m_Bar->value());
    EXPECT_EQ(0.2f, m_Bar->size());
    EXPECT_NEAR(0.8f, m_Handle->anchorMin().x, kNear);
}
}  // namespace
}  // namespace scrollbartest
