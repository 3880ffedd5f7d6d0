// The slider on real objects: its stored value (clamped, whole numbers,
// one event per change), the fill and handle anchors in each direction, a
// filled image, the pointer's grab offset and track jump, moves along and
// across its axis, a right press, and numbers that are not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Managed/Engine/Events/MoxelAction.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/EngineUI/EventSystems/EventSystem.h"
#include "Managed/EngineUI/Image.h"
#include "Managed/EngineUI/Slider.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Tests/Managed/EngineUI/Controls/AxisControlInput.h"
#include "Tests/Managed/EngineUI/UIElementFixture.h"
#include "Tests/Support/LogCapture.h"

namespace slidertest
{
namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::RectTransform;
using MoxelEngine::Vector2;
using MoxelEngine::EventSystems::MoveDirection;
using MoxelEngine::EventSystems::PointerEventData;
using MoxelEngine::UI::Image;
using MoxelEngine::UI::Navigation;
using MoxelEngine::UI::Selectable;
using MoxelEngine::UI::Slider;
using ostrac::Ref;

// The slider and both of its areas share this width, so a fraction of the track converts to units
// directly: 0.1 is 20 units.
constexpr float kTrackWidth = 200.0f;
// The listener is a free function, so what it hears is kept in a static that outlives each test;
// the fixture empties it at the end of its set-up.
std::vector<float> s_Heard;
void Heard(float value) { s_Heard.push_back(value); }

// A 200 by 20 slider whose fill and handle areas are its track.
class Sliders : public UIElementTest
{
protected:
    // Fill and handle each sit in an area as wide as the track, and their anchors are fractions of
    // that area. An anchor at x = 0.25 therefore lies a quarter of the way along the track, 50
    // units from its left end.
    Sliders() : m_Canvas(AddCanvas("Canvas"))
    {
        ScriptFor(ostrac::ClassOf<Image>());
        ScriptFor(ostrac::ClassOf<Slider>());
        Ref<GameObject> go = Element("PriceSlider", m_Canvas->gameObject().Get(), nullptr, {kTrackWidth, 20});
        Ref<GameObject> fillArea = Element("Fill Area", go.Get(), nullptr, {kTrackWidth, 20});
        Ref<GameObject> handleArea = Element("Handle Area", go.Get(), nullptr, {kTrackWidth, 20});
        // With a size of zero the fill is exactly as large as its anchors span. The handle below
        // is 20 wide, reaching 10 units to either side of its centre, which the grab test relies
        // on.
        m_Fill = RectOf(Element("Fill", fillArea.Get(), "CanvasRenderer", {0, 0}).Get());
        m_Handle = RectOf(Element("Handle", handleArea.Get(), nullptr, {20, 0}).Get());
        m_Slider = go->AddComponent<Slider>();
        m_Slider->set_fillRect(m_Fill);
        m_Slider->set_handleRect(m_Handle);
        m_Slider->onValueChanged()->AddListener(MoxelEngine::Events::MoxelAction<float>::Create(&Heard));
        // Cleared last, so that neither the set-up nor an earlier test leaves a value in the list.
        s_Heard.clear();
    }

    // The fraction is measured along the handle's parent area, not the handle itself, so a point
    // stays where it is when the handle moves.
    Vector2 Along(float fraction) const
    {
        return axiscontrolinput::ScreenPointAlong(*RectOf(m_Handle->parent()->gameObject().Get()), fraction);
    }
    void Move(MoveDirection direction) { m_Slider->OnMove(axiscontrolinput::MoveTowards(direction).Get()); }

    Ref<MoxelEngine::Canvas> m_Canvas;
    Ref<RectTransform> m_Fill;
    Ref<RectTransform> m_Handle;
    Ref<Slider> m_Slider;
};

TEST_F(Sliders, ANewSliderIsFullAndFillsItsTrack)
{
    EXPECT_EQ(0.0f, m_Slider->minValue());
    EXPECT_EQ(1.0f, m_Slider->maxValue());
    // The starting value is the top of the range. Fill and handle follow from it: the fill spans 0
    // to 1, and the handle's anchor is at x = 1.
    EXPECT_EQ(1.0f, m_Slider->value());
    EXPECT_EQ(1.0f, m_Slider->normalizedValue());
    EXPECT_EQ(Vector2(0, 0), m_Fill->anchorMin());
    EXPECT_EQ(Vector2(1, 1), m_Fill->anchorMax());
    EXPECT_EQ(Vector2(1, 0), m_Handle->anchorMin());
    EXPECT_TRUE(s_Heard.empty());
}

TEST_F(Sliders, TheStoredValueIsClampedRoundedAndReportedOncePerChange)
{
    m_Slider->set_maxValue(10.0f);
    m_Slider->set_wholeNumbers(true);
    // The range and rounding changes above may report values of their own; only the cases below
    // are to be counted.
    s_Heard.clear();
    struct Case
    {
        float set;
        float stored;
    };
    // A half rounds up here, 2.5 to 3, and 2.4 goes down to 2. The last two cases are pulled to
    // the ends of the range, 0 and 10. Each stored value differs from the one before, so each case
    // must report exactly once.
    for (const Case& c : {Case{2.5f, 3.0f}, Case{2.4f, 2.0f}, Case{-4.0f, 0.0f}, Case{12.0f, 10.0f}})
    {
        m_Slider->set_value(c.set);
        EXPECT_EQ(c.stored, m_Slider->value()) << c.set;
    }
    // The value is already 10 from the case before, so this call must add no fifth entry.
    m_Slider->set_value(10.0f);
    EXPECT_EQ((std::vector<float>{3.0f, 2.0f, 0.0f, 10.0f}), s_Heard) << "an equal value reports nothing";
    s_Heard.clear();
    m_Slider->set_maxValue(4.0f);
    EXPECT_EQ(4.0f, m_Slider->value());
    EXPECT_EQ((std::vector<float>{4.0f}), s_Heard) << "a lowered maximum reports the clamped value";
}

TEST_F(Sliders, AnEmptyRangeReadsAsZeroAndEmptiesTheFill)
{
    // The maximum goes up first, so the minimum can follow to 5 without passing it. The value,
    // still 1, is then pushed up to 5.
    m_Slider->set_maxValue(5.0f);
    m_Slider->set_minValue(5.0f);
    EXPECT_EQ(5.0f, m_Slider->value());
    // With a range of zero width the fraction would be 0 divided by 0; it is defined as 0 instead,
    // and the fill's right anchor follows it.
    EXPECT_EQ(0.0f, m_Slider->normalizedValue());
    EXPECT_EQ(0.0f, m_Fill->anchorMax().x);
}

TEST_F(Sliders, AFilledImageFollowsTheValueWithItsFillAmount)
{
    Ref<Image> image = m_Fill->gameObject()->AddComponent<Image>();
    image->set_type(Image::Type::Filled);
    // The image was added after the fixture assigned the fill rect. Taking the rect away and
    // assigning it again makes the slider look for an image on it once more.
    m_Slider->set_fillRect(nullptr);
    m_Slider->set_fillRect(m_Fill);
    m_Slider->set_value(0.3f);
    EXPECT_FLOAT_EQ(0.3f, image->fillAmount());
    // The fill amount does the shortening, so the anchors stay at full extent. Moving both would
    // cut the fill twice.
    EXPECT_EQ(Vector2(0, 0), m_Fill->anchorMin());
    EXPECT_EQ(Vector2(1, 1), m_Fill->anchorMax());
}

TEST_F(Sliders, EachDirectionPlacesTheFillAndHandleFromItsStart)
{
    struct Case
    {
        Slider::Direction direction;
        Vector2 fillMin, fillMax, handleMin, handleMax;
    };
    // At 0.25 a reversed direction measures from the far end: 1 - 0.25 = 0.75, so the fill runs
    // from 0.75 to 1. The handle's two anchors meet at the value along the axis and span 0 to 1
    // across it. These fractions are exact in binary, which allows comparing with EXPECT_EQ.
    const Case cases[] = {
        {Slider::Direction::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}, {0.25f, 1}},
        {Slider::Direction::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}, {0.75f, 1}},
        {Slider::Direction::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}, {1, 0.25f}},
        {Slider::Direction::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}, {1, 0.75f}},
    };
    m_Slider->set_value(0.25f);
    for (const Case& c : cases)
    {
        // The same slider goes through all the cases, so a change of axis must also reset the old
        // one: from the second case to the third, the fill's x anchors return to 0 and 1.
        m_Slider->set_direction(c.direction);
        const int shown = static_cast<int>(c.direction);
        EXPECT_EQ(c.fillMin, m_Fill->anchorMin()) << shown;
        EXPECT_EQ(c.fillMax, m_Fill->anchorMax()) << shown;
        EXPECT_EQ(c.handleMin, m_Handle->anchorMin()) << shown;
        EXPECT_EQ(c.handleMax, m_Handle->anchorMax()) << shown;
    }
}

TEST_F(Sliders, GrabbingTheHandleKeepsItsOffsetAndATrackPressJumps)
{
    m_Slider->set_value(0.5f);
    // Five units right of the handle's centre line.
    const float grabbed = 0.5f + 5.0f / kTrackWidth;
    // The press lands at 0.525 of the track, inside the handle, so the slider remembers the
    // distance of 0.025 and leaves the value alone.
    m_Slider->OnPointerDown(axiscontrolinput::PointerAt(Along(grabbed)).Get());
    EXPECT_FLOAT_EQ(0.5f, m_Slider->value()) << "grabbing the handle does not move it";
    // The pointer is now at 0.625; less the remembered 0.025 this gives 0.6. Without the offset
    // the handle would jump to the pointer.
    m_Slider->OnDrag(axiscontrolinput::PointerAt(Along(grabbed + 0.1f)).Get());
    EXPECT_NEAR(0.6f, m_Slider->value(), 1e-5f) << "the handle keeps the grab offset";
    // The handle is centred at 120 units and covers 110 to 130. The press at 180 misses it, so the
    // value goes straight to the pointer.
    m_Slider->OnPointerDown(axiscontrolinput::PointerAt(Along(0.9f)).Get());
    EXPECT_NEAR(0.9f, m_Slider->value(), 1e-5f) << "a press on the track jumps there";
    // At 0.1 the press is far from the handle, so it would show at once as a jump if the right
    // button were obeyed.
    m_Slider->OnPointerDown(axiscontrolinput::PointerAt(Along(0.1f), PointerEventData::InputButton::Right).Get());
    m_Slider->OnDrag(axiscontrolinput::PointerAt(Along(0.1f), PointerEventData::InputButton::Right).Get());
    EXPECT_NEAR(0.9f, m_Slider->value(), 1e-5f) << "a right press neither moves the value";
}

TEST_F(Sliders, MovesAlongTheAxisStepAndMovesAcrossNavigate)
{
    Ref<GameObject> aboveObject = Element("Restock", m_Canvas->gameObject().Get(), nullptr, {50, 20});
    // Placed straight above the slider, this is the neighbour an upward search should find.
    RectOf(aboveObject.Get())->set_anchoredPosition(Vector2(0, 100));
    Ref<Selectable> above = aboveObject->AddComponent<Selectable>();
    m_Slider->set_value(0.5f);
    // One step is a tenth of the range: 0.5 goes to 0.4, then the two moves to the right bring it
    // to 0.6.
    Move(MoveDirection::Left);
    EXPECT_NEAR(0.4f, m_Slider->value(), 1e-5f);
    Move(MoveDirection::Right);
    Move(MoveDirection::Right);
    EXPECT_NEAR(0.6f, m_Slider->value(), 1e-5f);
    m_Slider->set_direction(Slider::Direction::RightToLeft);
    Move(MoveDirection::Left);
    EXPECT_NEAR(0.7f, m_Slider->value(), 1e-5f) << "reversed, left raises the value";
    // The searches along the slider's own axis come back empty, which leaves those moves free to
    // step the value.
    EXPECT_EQ(nullptr, m_Slider->FindSelectableOnLeft().Get()) << "nothing to navigate to along the axis";
    EXPECT_EQ(above.Get(), m_Slider->FindSelectableOnUp().Get()) << "across the axis the neighbour is found";
    Navigation explicitLeft;
    explicitLeft.m_Mode = Navigation::Mode::Explicit;
    explicitLeft.m_SelectOnLeft = above;
    // Only the left has a neighbour now. In the reversed direction a move to the right lowers the
    // value from 0.7 to 0.6, while the move to the left must leave it there.
    m_Slider->set_navigation(explicitLeft);
    Move(MoveDirection::Right);
    EXPECT_NEAR(0.6f, m_Slider->value(), 1e-5f) << "no explicit neighbour that way: the value steps";
    Move(MoveDirection::Left);
    EXPECT_NEAR(0.6f, m_Slider->value(), 1e-5f) << "an explicit neighbour that way: the move navigates";
}

TEST_F(Sliders, NumbersThatAreNotFiniteAreRefusedAndToldOnce)
{
    m_Slider->set_value(0.5f);
    s_Heard.clear();
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // NaN fails every ordered comparison, so a clamp built on comparisons can let it through; it
    // has to be refused before it reaches the value or the anchors.
    m_Slider->set_value(nan);
    m_Slider->set_normalizedValue(nan);
    m_Slider->set_minValue(-infinity);
    m_Slider->set_maxValue(nan);
    EXPECT_EQ(0.5f, m_Slider->value());
    EXPECT_EQ(0.0f, m_Slider->minValue());
    EXPECT_EQ(1.0f, m_Slider->maxValue());
    EXPECT_EQ(0.5f, m_Fill->anchorMax().x);
    EXPECT_FALSE(std::isnan(m_Handle->anchorMin().x));
    EXPECT_TRUE(s_Heard.empty());
    // Four calls were refused above but only one message is logged, so a control fed bad numbers
    // repeatedly doesn't flood the log.
    EXPECT_EQ(1u, log.Messages().size()) << "told once for the control";
}

TEST_F(Sliders, StoredNumbersThatAreNotFiniteReadAsTheDefaultsOnEnabling)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    m_Slider->set_enabled(false);
    // Writing the fields by name goes past the setters and their checks, as stored data would. The
    // names must match the slider's fields exactly, so renaming one there means changing it here.
    for (const char* field : {"m_MinValue", "m_MaxValue", "m_Value"})
        ostrac::ClassOf<Slider>()->FindField(field)->SetValue(m_Slider.Get(), &nan);
    // Enabling is the point where the stored numbers are checked; the range, the value and the
    // fill below must all come out repaired from this one call.
    m_Slider->set_enabled(true);
    EXPECT_EQ(0.0f, m_Slider->minValue());
    EXPECT_EQ(1.0f, m_Slider->maxValue());
    EXPECT_EQ(1.0f, m_Slider->value());
    EXPECT_EQ(Vector2(1, 1), m_Fill->anchorMax());
}
}  // namespace
}  // namespace slidertest
