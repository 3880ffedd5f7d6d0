// The button behaviours under real taps through the event camera: the
// scale and offset a press tweens to and back, a button disabled before its
// first press, the named message with and without the children, and the
// colour button's disabled state.
#include <gtest/gtest.h>

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/TweenColor.h"
#include "Managed/Toolkit/Controls/TweenScale.h"
#include "Managed/Toolkit/Input/UIButtonColor.h"
#include "Managed/Toolkit/Input/UIButtonMessage.h"
#include "Managed/Toolkit/Input/UIButtonMotion.h"
#include "Platform/Host/HostTouch.h"
#include "Tests/Managed/Toolkit/InputFixture.h"
#include "Tests/Managed/Toolkit/ToolkitTolerances.h"

namespace
{
using MoxelEngine::GameObject;
using MoxelEngine::Vector3;
using ostrac::Ref;
using toolkit::UICamera;

// Longer than the buttons' 0.2 s tweens at a thirtieth of a second a frame.
constexpr int kSettleFrames = 10;

class UIButtonTest : public InputTest
{
protected:
    UIButtonTest() { AddEventCamera("UI", 10.0f); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            TouchFrame();
    }
};

TEST_F(UIButtonTest, ScaleAndOffsetTweenToTheirPressedGoalsAndBackOnRelease)
{
    // A widget's object is sized by its scale, so its box is one unit square.
    Ref<GameObject> scaled = AddButton("Scaled", 300.0f, 300.0f, 1.0f, 1.0f);
    scaled->transform()->set_localScale(Vector3(100.0f, 40.0f, 1.0f));
    scaled->AddComponent<toolkit::UIButtonScale>();
    Ref<GameObject> moved = AddButton("Moved", 800.0f, 300.0f);
    const Vector3 rest = moved->transform()->localPosition();
    moved->AddComponent<toolkit::UIButtonOffset>();

    const struct
    {
        Ref<GameObject> button;
        float x;
        Vector3 pressed;
        Vector3 released;
    } cases[] = {
        {scaled, 300.0f, Vector3(105.0f, 42.0f, 1.05f), Vector3(100.0f, 40.0f, 1.0f)},
        {moved, 800.0f, rest + Vector3(2.0f, -2.0f, 0.0f), rest},
    };
    for (const auto& c : cases)
    {
        const auto value = [&] {
            return c.button.Get() == scaled.Get() ? c.button->transform()->localScale()
                                                  : c.button->transform()->localPosition();
        };
        Finger(1, kHostTouchBegan, c.x, 300.0f);
        Frames(kSettleFrames);
        ExpectNear(c.pressed, value(), kTweenedTolerance);
        // On a touch device no hover follows the release: back to rest.
        Finger(1, kHostTouchEnded, c.x, 300.0f);
        Frames(kSettleFrames);
        ExpectNear(c.released, value(), kTweenedTolerance);
    }
}

TEST_F(UIButtonTest, AScaleButtonDisabledBeforeItsFirstPressLeavesItsTargetAsItIs)
{
    Ref<GameObject> button = AddButton("Scaled", 300.0f, 300.0f, 1.0f, 1.0f);
    button->transform()->set_localScale(Vector3(100.0f, 40.0f, 1.0f));
    // A tween from elsewhere is running on the target.
    toolkit::TweenScale::Begin(button.Get(), 0.2f, Vector3(120.0f, 48.0f, 1.0f));
    Ref<toolkit::UIButtonScale> scale = button->AddComponent<toolkit::UIButtonScale>();
    Frames(1);
    scale->set_enabled(false);
    const Vector3 now = button->transform()->localScale();
    EXPECT_GT(now.x, 99.0f);
    Frames(kSettleFrames);
    ExpectNear(Vector3(120.0f, 48.0f, 1.0f), button->transform()->localScale(), kTweenedTolerance);
}

TEST_F(UIButtonTest, TheMessageGoesToTheTargetOrToEveryObjectBelowIt)
{
    Ref<GameObject> button = AddButton("Play", 300.0f, 300.0f);
    Ref<GameObject> screen = AddButton("Screen", 50.0f, 50.0f, 10.0f, 10.0f);
    Ref<GameObject> child = AddButton("Child", 60.0f, 50.0f, 10.0f, 10.0f);
    child->transform()->set_parent(screen->transform().Get());
    Ref<toolkit::UIButtonMessage> message = button->AddComponent<toolkit::UIButtonMessage>();
    message->target = screen;
    // The listeners' own message, so the log shows who heard it.
    message->functionName = ostrac::String::Create("OnClick");
    const struct
    {
        bool includeChildren;
        std::vector<std::string> heard;
    } cases[] = {
        {false,
         {"Play.onPress(true)", "Play.onPress(false)", "Play.onSelect(true)", "Play.onClick()", "Screen.onClick()"}},
        {true, {"Play.onPress(true)", "Play.onPress(false)", "Play.onClick()", "Screen.onClick()", "Child.onClick()"}},
    };
    for (const auto& c : cases)
    {
        message->includeChildren = c.includeChildren;
        AdvanceRealTime(1.0);
        Tap(300.0f, 300.0f);
        EXPECT_EQ(c.heard, TakeLog()) << c.includeChildren;
    }
}

TEST_F(UIButtonTest, AMessageOnReleaseIsSentAfterADropToo)
{
    Ref<GameObject> button = AddButton("Play", 300.0f, 300.0f);
    Ref<GameObject> screen = AddButton("Screen", 50.0f, 50.0f, 10.0f, 10.0f);
    AddButton("Elsewhere", 800.0f, 300.0f);
    Ref<toolkit::UIButtonMessage> message = button->AddComponent<toolkit::UIButtonMessage>();
    message->target = screen;
    message->trigger = toolkit::UIButtonMessage::Trigger::OnRelease;
    message->functionName = ostrac::String::Create("OnClick");
    Finger(1, kHostTouchBegan, 300.0f, 300.0f);
    TouchFrame();
    Finger(1, kHostTouchMoved, 800.0f, 300.0f);
    TouchFrame();
    Finger(1, kHostTouchEnded, 800.0f, 300.0f);
    TouchFrame();
    EXPECT_EQ((std::vector<std::string>{"Play.onPress(true)", "Play.onDrag(500,0)", "Play.onPress(false)",
                                        "Screen.onClick()", "Elsewhere.onDrop(Play)"}),
              TakeLog());
}

TEST_F(UIButtonTest, ADisabledButtonTweensToItsDisabledColourAndBack)
{
    Ref<GameObject> button = AddButton("Play", 300.0f, 300.0f);
    Ref<TestQuad> quad = AddQuad(button, "Face", NewMaterial("Face"));
    Ref<toolkit::UIButton> colour = button->AddComponent<toolkit::UIButton>();
    colour->tweenTarget = quad->gameObject();
    colour->set_defaultColor(MoxelEngine::Color::white());
    colour->set_isEnabled(false);
    Ref<toolkit::TweenColor> tween = quad->gameObject()->GetComponent<toolkit::TweenColor>();
    ASSERT_TRUE(toolkit::Alive(tween));
    EXPECT_FLOAT_EQ(toolkit::UIButton::kEnableSeconds, tween->duration);
    Frames(kSettleFrames);
    EXPECT_NEAR(0.5f, quad->color().r, kTweenedTolerance);
    EXPECT_FALSE(colour->isEnabled());
    colour->set_isEnabled(true);
    Frames(kSettleFrames);
    EXPECT_NEAR(1.0f, quad->color().r, kTweenedTolerance);
}
}  // namespace
