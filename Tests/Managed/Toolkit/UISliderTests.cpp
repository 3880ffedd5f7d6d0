// The slider: stepping, one notice a change and again when forced, the bar
// scaled from the foreground's own size and hidden at 0, a filled bar and
// its thumb (with the warning a radial fill earns), the gradient of
// UISliderColors, the interface volume of UISoundVolume, and, through the
// real event camera, a tap setting the value under the finger, the submit
// key's press leaving it and the arrow keys stepping it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/UISlider.h"
#include "Managed/Toolkit/Controls/UISliderColors.h"
#include "Managed/Toolkit/Controls/UISoundVolume.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Managed/Toolkit/Widgets/UIFilledSprite.h"
#include "SpriteFixture.h"
#include "Tests/Managed/Toolkit/InputFixture.h"
#include "Tests/Managed/Toolkit/ToolkitTolerances.h"
#include "Tests/Support/LogCapture.h"

// Hears a slider's value message, noting whether the slider named itself
// as current during it.
class SliderValueRecorder : public MoxelEngine::MonoBehaviour
{
public:
    // Hears the value under the same name the slider sends it by. The recorder shares its object
    // with the slider, which the fixture names as eventReceiver, so the tests can read what was
    // announced and in what order.
    void OnSliderChange(float value)
    {
        heard.push_back(value);
        // Compares identity with the slider found on the recorder's own object, so the recorder
        // must sit beside the slider it listens to. The flag is overwritten by each message and
        // therefore speaks for the last one alone.
        currentDuringMessage = toolkit::UISlider::current.Get() == GetComponent<toolkit::UISlider>().Get();
    }
    std::vector<float> heard;
    bool currentDuringMessage = false;
};

OSTRAC_GAME_CLASS(SliderValueRecorder, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(OnSliderChange); }

namespace
{
using MoxelEngine::Color;
using MoxelEngine::Vector2;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::UISlider;

class UISliderTest : public SpriteTest
{
protected:
    // Makes a bare slider with no bar, thumb or collider; a test that needs one adds it. The
    // recorder's class goes through ScriptFor before it is added as a component, and the receiver
    // is set last, once the recorder is in place.
    UISliderTest()
    {
        ScriptFor(ostrac::ClassOf<SliderValueRecorder>());
        m_Slider = Child(m_Panel->gameObject(), "Slider")->AddComponent<UISlider>();
        m_Recorder = m_Slider->gameObject()->AddComponent<SliderValueRecorder>();
        m_Slider->eventReceiver = m_Slider->gameObject();
    }

    // A simple bar of the test atlas of that size under the slider.
    Ref<toolkit::UISprite> AddBar(const Vector3& scale)
    {
        const Ref<toolkit::UISprite> bar = Child(m_Slider->gameObject(), "Bar")->AddComponent<toolkit::UISprite>();
        // The scale set here becomes the bar's full size, so it has to be in place before the
        // slider first draws the bar. The caller keeps the returned sprite to look at what the
        // slider did to it.
        bar->cachedTransform()->set_localScale(scale);
        bar->set_atlas(m_Atlas);
        bar->set_spriteName(ostrac::String::Create("plain"));
        m_Slider->foreground = bar->cachedTransform();
        return bar;
    }

    Ref<UISlider> m_Slider;
    Ref<SliderValueRecorder> m_Recorder;
};

TEST_F(UISliderTest, StepsSnapTheValueWithHalvesRoundingUp)
{
    m_Slider->numberOfSteps = 5;
    // Five steps leave four gaps of 0.25. 0.6 is 2.4 gaps and snaps to 2, giving 0.5. 0.625 is
    // exactly 2.5 gaps and goes up to 3, giving 0.75, where rounding halves to even would give
    // 0.5. Inputs outside 0 to 1 end at the nearer limit.
    const struct
    {
        float input;
        float value;
    } cases[] = {{0.6f, 0.5f}, {0.625f, 0.75f}, {0.0005f, 0.0f}, {1.7f, 1.0f}, {-2.0f, 0.0f}};
    for (const auto& c : cases)
    {
        m_Slider->set_sliderValue(c.input);
        EXPECT_EQ(c.value, m_Slider->sliderValue()) << c.input;
    }
}

TEST_F(UISliderTest, TheSameValueIsAnnouncedOnceAndAgainWhenForced)
{
    // The capture must begin before the first value is set, because that is when the slider can
    // first miss a bar to measure. The three updates below may raise the warning once in total.
    LogCapture log;
    m_Slider->set_sliderValue(0.5f);
    m_Slider->set_sliderValue(0.5f);
    EXPECT_EQ((std::vector<float>{0.5f}), m_Recorder->heard);
    m_Slider->ForceUpdate();
    EXPECT_EQ((std::vector<float>{0.5f, 0.5f}), m_Recorder->heard);
    // The sender is named during its message only.
    EXPECT_TRUE(m_Recorder->currentDuringMessage);
    EXPECT_FALSE(UISlider::current);
    // Nothing to measure against is told once, and the value is still kept.
    EXPECT_EQ(1u, log.Count(UISlider::kNothingToMeasureWarning));
}

TEST_F(UISliderTest, TheBarTakesItsFullSizeFromTheForegroundAndHidesAtZero)
{
    const Ref<toolkit::UISprite> bar = AddBar(Vector3(200.0f, 20.0f, 1.0f));
    m_Slider->set_sliderValue(0.25f);
    // A quarter of the 200 width is 50 and the height is untouched. The exact comparison also
    // fixes the depth, which goes from 1 to 0 when the bar is resized.
    EXPECT_EQ(Vector3(50.0f, 20.0f, 0.0f), bar->cachedTransform()->localScale());
    m_Slider->set_sliderValue(0.0f);
    EXPECT_FALSE(bar->enabled());
    m_Slider->set_sliderValue(0.01f);
    EXPECT_TRUE(bar->enabled());
    // The direction is a plain field, so it shows only when the next value is set. The result, 200
    // by half of 20, proves that the full size was remembered: by now the bar's own width has been
    // cut down by the earlier values.
    m_Slider->direction = UISlider::Direction::Vertical;
    m_Slider->set_sliderValue(0.5f);
    EXPECT_EQ(Vector3(200.0f, 10.0f, 0.0f), bar->cachedTransform()->localScale());
}

TEST_F(UISliderTest, AFilledBarFillsAndItsThumbFollowsTheFillOrWarnsOnEveryRedraw)
{
    const Ref<toolkit::UIFilledSprite> bar =
        Child(m_Slider->gameObject(), "Fill")->AddComponent<toolkit::UIFilledSprite>();
    bar->cachedTransform()->set_localScale(Vector3(200.0f, 20.0f, 1.0f));
    m_Slider->foreground = bar->cachedTransform();
    m_Slider->thumb = Child(m_Slider->gameObject(), "Thumb")->transform();
    // A horizontal fill of 0.25 on a bar 200 wide ends at 50, and an inverted one starts from the
    // other side, at 200 - 50 = 150.
    const struct
    {
        toolkit::UIFilledSprite::FillDirection fill;
        bool invert;
        Vector3 thumb;
    } cases[] = {
        {toolkit::UIFilledSprite::FillDirection::Horizontal, false, {50.0f, 0.0f, 0.0f}},
        {toolkit::UIFilledSprite::FillDirection::Horizontal, true, {150.0f, 0.0f, 0.0f}},
        {toolkit::UIFilledSprite::FillDirection::Vertical, false, {0.0f, 20.0f, 0.0f}},
        {toolkit::UIFilledSprite::FillDirection::Vertical, true, {0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        bar->set_fillDirection(c.fill);
        bar->set_invert(c.invert);
        // The thumb goes back to the origin so that an offset left on one axis by an earlier case
        // cannot show up in the next one's expected position.
        m_Slider->thumb->set_localPosition(Vector3::zero());
        // All the cases use 0.25, so from the second on the value does not change. Forcing makes
        // the slider redraw and move the thumb anyway.
        m_Slider->Set(0.25f, true);
        EXPECT_EQ(0.25f, bar->fillAmount());
        EXPECT_EQ(c.thumb, m_Slider->thumb->localPosition()) << static_cast<int>(c.fill) << " " << c.invert;
    }
    bar->set_fillDirection(toolkit::UIFilledSprite::FillDirection::Radial360);
    // Started after the direction is switched, so the count covers just the two calls below. Their
    // values differ, so both redraw without being forced, and the fill still reaches 0.75 although
    // the thumb cannot follow it.
    LogCapture log;
    m_Slider->Set(0.5f, false);
    m_Slider->Set(0.75f, false);
    EXPECT_EQ(0.75f, bar->fillAmount());
    EXPECT_EQ(2u, log.Count(UISlider::kThumbFillWarning));
}

TEST_F(UISliderTest, TheColoursRunFromRedThroughYellowToGreen)
{
    const Ref<toolkit::UISprite> bar = AddBar(Vector3(200.0f, 20.0f, 1.0f));
    // A half-transparent bar shows that recolouring replaces red, green and blue and leaves the
    // alpha as it was.
    bar->set_alpha(0.5f);
    const Ref<toolkit::UISliderColors> colors = m_Slider->gameObject()->AddComponent<toolkit::UISliderColors>();
    colors->sprite = bar;
    Frame();
    // Three colours make two spans of 0.5. The value 0.75 lies half way through the second span,
    // hence an even mix of yellow and green.
    const Color yellowGreen = Color::Lerp(Color::yellow(), Color::green(), 0.5f);
    const struct
    {
        float value;
        Color color;
    } cases[] = {{0.0f, Color::red()}, {0.5f, Color::yellow()}, {0.75f, yellowGreen}, {1.0f, Color::green()}};
    for (const auto& c : cases)
    {
        m_Slider->set_sliderValue(c.value);
        // The colour is brought up to date by the frame, not by setting the value, so it has to
        // run before the colour is read.
        Frame();
        const Color shown = bar->color();
        EXPECT_NEAR(c.color.r, shown.r, kComputedTolerance) << c.value;
        EXPECT_NEAR(c.color.g, shown.g, kComputedTolerance) << c.value;
        EXPECT_NEAR(c.color.b, shown.b, kComputedTolerance) << c.value;
        EXPECT_EQ(0.5f, shown.a) << c.value;
    }
}

TEST_F(UISliderTest, TheSoundVolumeSliderShowsAndSetsTheInterfaceVolume)
{
    // The volume is static and also stored in the preferences, so it outlives the test. The old
    // value is put back at the end, and the checks between are EXPECTs so that a failure does not
    // skip that.
    const float saved = toolkit::WispTools::soundVolume();
    toolkit::WispTools::set_soundVolume(0.25f);
    const Ref<UISlider> slider = Child(m_Panel->gameObject(), "Volume")->AddComponent<UISlider>();
    slider->gameObject()->AddComponent<toolkit::UISoundVolume>();
    // Read before any frame has run: adding the component alone must bring the slider to the
    // current volume.
    EXPECT_EQ(0.25f, slider->sliderValue());
    Frame();
    slider->set_sliderValue(0.75f);
    EXPECT_EQ(0.75f, toolkit::WispTools::soundVolume());
    // The fallback 1.0 differs from the 0.75 expected, so a preference that was never written
    // fails the check.
    EXPECT_EQ(0.75f, MoxelEngine::PlayerPrefs::GetFloat(ostrac::String::Create(toolkit::WispTools::kSoundKey), 1.0f));
    toolkit::WispTools::set_soundVolume(saved);
}

class UISliderInputTest : public InputTest
{
protected:
    // A slider over a 100 by 40 box whose centre is at screen point (300, 200).
    UISliderInputTest()
    {
        // The keyboard is switched on for the key test; the tap test does not depend on it.
        AddEventCamera("UI", 10.0f)->useKeyboard = true;
        m_Slider = AddButton("Slider", kCentreX, kCentreY)->AddComponent<UISlider>();
        TouchFrame();
    }

    static constexpr float kCentreX = 300.0f;
    static constexpr float kCentreY = 200.0f;
    // Has to agree with the width of the box AddButton makes, since the tap test turns a pixel
    // offset into a share of it.
    static constexpr float kBoxWidth = 100.0f;

    Ref<UISlider> m_Slider;
};

TEST_F(UISliderInputTest, ATapSetsTheValueUnderTheFingerAndSendsNoClick)
{
    // Drops what was logged while the fixture was set up, so the lines searched below come from
    // the tap.
    TakeLog();
    // The box begins at x = 250, so the tap lands at 312, which is 62 of its 100 pixels, or 0.62.
    Tap(kCentreX - kBoxWidth / 2.0f + 62.0f, kCentreY);
    EXPECT_NEAR(0.62f, m_Slider->sliderValue(), kComputedTolerance);
    for (const std::string& line : TakeLog())
        EXPECT_EQ(std::string::npos, line.find("onClick")) << line;
}

TEST_F(UISliderInputTest, TheSubmitKeysPressLeavesTheValueAndArrowsStepFromTheLastValueSet)
{
    m_Slider->set_sliderValue(0.5f);
    toolkit::UICamera::set_selectedObject(m_Slider->gameObject());
    // Press and release are fed in separate frames, so the camera sees both as changes of the key.
    Key(MoxelEngine::KeyCode::Return, true);
    InputFrame();
    Key(MoxelEngine::KeyCode::Return, false);
    InputFrame();
    EXPECT_EQ(0.5f, m_Slider->sliderValue());
    Key(MoxelEngine::KeyCode::RightArrow, true);
    InputFrame();
    Key(MoxelEngine::KeyCode::RightArrow, false);
    InputFrame();
    // Without steps an arrow moves the value by 0.125, from 0.5 to 0.625.
    EXPECT_EQ(0.625f, m_Slider->sliderValue());
    // With steps the arrows move one step of the raw value.
    m_Slider->numberOfSteps = 3;
    // Three steps are 0.5 apart. The raw 0.625 drops to 0.125, a quarter of a step, which snaps to
    // 0.
    m_Slider->OnKey(MoxelEngine::KeyCode::LeftArrow);
    EXPECT_EQ(0.0f, m_Slider->sliderValue());
    // Keys of the other axis do nothing.
    m_Slider->OnKey(MoxelEngine::KeyCode::UpArrow);
    EXPECT_EQ(0.0f, m_Slider->sliderValue());
}
}  // namespace
