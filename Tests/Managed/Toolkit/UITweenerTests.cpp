// The tween base: the step in each style and direction, the delay on real
// time, the end's notifications and self-disable, playback control, Begin
// on a running tween, the easing curves, and the safe handling of a delay
// or factor that is not a number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Managed/Engine/Time.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/TweenPosition.h"
#include "Managed/Toolkit/Controls/UITweener.h"
#include "Tests/Managed/Toolkit/ToolkitTolerances.h"
#include "ToolkitFixture.h"

using ostrac::Ref;
using toolkit::UITweener;
using Direction = toolkit::AnimationOrTween::Direction;

// Keeps every sample the base hands it.
class SampleRecorder : public UITweener
{
public:
    // What the tween hands to its property, which is not the same as tweenFactor(): the sample is
    // clamped and shaped, while the factor may lie outside 0 to 1, as in a loop played back.
    struct Shaped
    {
        float value;
        bool finished;
    };
    std::vector<Shaped> samples;

protected:
    void OnUpdate(float factor, bool isFinished) override { samples.push_back({factor, isFinished}); }
};

// Hears a tween's end through the delegate and the message, in order, and
// may turn the tween around when it ends.
class EndListener : public MoxelEngine::MonoBehaviour
{
public:
    // Runs inside the tween's own Update. The turn happens while the tween is still ending, which
    // is the moment the reversing test is about.
    void Finished(UITweener* tween)
    {
        heard.push_back("delegate");
        if (reverseOnFinish)
            tween->Play(false);
    }
    // Reached by its name through callWhenFinished, unlike Finished, which the delegate is bound
    // to directly.
    void TweenDone(UITweener*) { heard.push_back("message"); }

    std::vector<std::string> heard;
    bool reverseOnFinish = false;
};

OSTRAC_GAME_CLASS(SampleRecorder, toolkit::UITweener) {}
OSTRAC_GAME_CLASS(EndListener, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(Finished);
    // ListenTo passes this name as a string, which the compiler does not check against the method,
    // so the two must be renamed together.
    OSTRAC_METHOD(TweenDone);
}

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Tests drive a tween in one of two ways. Step moves real time and calls Update on that tween
// alone, which gives exact step sizes; Frame runs the whole frame, for tests that need Start or
// the scaled frame time.
class UITweenerTest : public ToolkitTest
{
protected:
    UITweenerTest()
    {
        ScriptFor(ostrac::ClassOf<SampleRecorder>());
        ScriptFor(ostrac::ClassOf<EndListener>());
    }
    // The time scale is global and would outlive the test that halves it. Restoring it here also
    // covers a test that leaves early through a failed ASSERT.
    ~UITweenerTest() override { MoxelEngine::Time::set_timeScale(1.0f); }

    // A one-second linear tween, enabled now; tests step it themselves.
    Ref<SampleRecorder> Tween(UITweener::Style style = UITweener::Style::Once)
    {
        // Duration, curve and delay are left at the tween's defaults, and the expected numbers
        // rest on them: a step of 0.25 seconds moves the factor by 0.25.
        const Ref<SampleRecorder> tween = Create("Tweened")->AddComponent<SampleRecorder>();
        tween->style = style;
        return tween;
    }
    // Real time moves on and the tween takes one step.
    void Step(const Ref<SampleRecorder>& tween, double seconds)
    {
        // Time has to move before Update, which would otherwise see no time passed and leave the
        // factor where it was.
        AdvanceRealTime(seconds);
        tween->Update();
    }
    Ref<EndListener> ListenTo(const Ref<SampleRecorder>& tween)
    {
        const Ref<EndListener> listener = Create("Listener")->AddComponent<EndListener>();
        // Delegate and message both end at the same listener, so its single list shows the order
        // in which they came.
        tween->onFinished = UITweener::OnFinished::Create(listener.Get(), &EndListener::Finished);
        tween->eventReceiver = listener->gameObject();
        tween->callWhenFinished = ostrac::String::Create("TweenDone");
        return listener;
    }
};

TEST_F(UITweenerTest, EachStyleStepsAndEndsAsItShouldBothWays)
{
    struct Case
    {
        const char* what;
        UITweener::Style style;
        bool forward;
        // The factor after each step of a quarter second, the last beyond the end.
        float factors[5];
        // True only for the Once style: loops and ping-pongs pass their ends without reporting a
        // finish.
        bool finishedLast;
        bool enabledAfter;
        // Differs from the starting direction only for a ping-pong, which turns around in the
        // fifth step.
        Direction directionAfter;
    };
    // The fifth step goes a quarter beyond the end. Forward that is 1.25: Once holds it at 1, Loop
    // takes off a whole turn and gives 0.25, and PingPong mirrors it to 2 - 1.25 = 0.75. Played
    // back it is -0.25, which PingPong mirrors to 0.25.
    const Case kCases[] = {
        {"once forward",
         UITweener::Style::Once,
         true,
         {0.25f, 0.5f, 0.75f, 1.0f, 1.0f},
         true,
         false,
         Direction::Forward},
        {"once back", UITweener::Style::Once, false, {0.75f, 0.5f, 0.25f, 0.0f, 0.0f}, true, false, Direction::Reverse},
        {"loop forward",
         UITweener::Style::Loop,
         true,
         {0.25f, 0.5f, 0.75f, 1.0f, 0.25f},
         false,
         true,
         Direction::Forward},
        // Below 0 a loop is not wrapped: played back it stays at its start.
        {"loop back",
         UITweener::Style::Loop,
         false,
         {0.75f, 0.5f, 0.25f, 0.0f, -0.25f},
         false,
         true,
         Direction::Reverse},
        {"ping-pong forward",
         UITweener::Style::PingPong,
         true,
         {0.25f, 0.5f, 0.75f, 1.0f, 0.75f},
         false,
         true,
         Direction::Reverse},
        {"ping-pong back",
         UITweener::Style::PingPong,
         false,
         {0.75f, 0.5f, 0.25f, 0.0f, 0.25f},
         false,
         true,
         Direction::Forward},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        const Ref<SampleRecorder> tween = Tween(c.style);
        tween->Play(c.forward);
        // Reset goes to the start of the current direction, 0 forward and 1 back, so it must
        // follow Play; the other way round, a tween played back would begin at 0.
        tween->Reset();
        // Reset hands out a sample of its own. Dropping it makes samples[i] belong to step i of
        // the loop below.
        tween->samples.clear();
        for (float expected : c.factors)
        {
            Step(tween, 0.25);
            EXPECT_NEAR(expected, tween->tweenFactor(), kComputedTolerance);
        }
        // An ASSERT, because the lines below index the fourth and fifth samples and fewer would
        // mean reading past the vector's end.
        ASSERT_EQ(5u, tween->samples.size());
        // Landing exactly on an end is not yet the end.
        EXPECT_FALSE(tween->samples[3].finished);
        EXPECT_EQ(c.finishedLast, tween->samples[4].finished);
        // The property gets the clamped value even where the factor is not clamped: for the loop
        // played back the factor is -0.25 and the sample 0.
        EXPECT_NEAR(std::clamp(c.factors[4], 0.0f, 1.0f), tween->samples[4].value, kComputedTolerance);
        EXPECT_EQ(c.enabledAfter, tween->enabled());
        EXPECT_EQ(c.directionAfter, tween->direction());
    }
}

TEST_F(UITweenerTest, APingPongPastItsEndTurnsBackByTheOvershoot)
{
    const Ref<SampleRecorder> tween = Tween(UITweener::Style::PingPong);
    Step(tween, 0.9);
    // The sum is 1.3, that is 0.3 past the end, so the tween comes back to 1 - 0.3 = 0.7 instead
    // of stopping at 1.
    Step(tween, 0.4);
    EXPECT_NEAR(0.7f, tween->samples.back().value, kComputedTolerance);
    EXPECT_EQ(Direction::Reverse, tween->direction());
}

TEST_F(UITweenerTest, TheDelayRunsOnRealTimeAndTheFirstMoveUsesOnlyItsFrame)
{
    // Half speed makes the two clocks tell apart: the delay has to follow real time, the movement
    // scaled time, as ignoreTimeScale is off.
    MoxelEngine::Time::set_timeScale(0.5f);
    const Ref<SampleRecorder> tween = Create("Tweened")->AddComponent<SampleRecorder>();
    tween->ignoreTimeScale = false;
    tween->delay = 0.5f;
    // Start takes the start time again; the delay counts from there.
    Frame();
    const float started = MoxelEngine::Time::realtimeSinceStartup();
    EXPECT_EQ(0.0f, tween->tweenFactor());
    bool moved = false;
    // The bound keeps a tween that never moves from hanging the test; the ASSERT after the loop
    // then reports it.
    for (int frame = 0; frame < 30 && !moved; ++frame)
    {
        Frame();
        moved = tween->tweenFactor() > 0.0f;
    }
    ASSERT_TRUE(moved);
    const float waited = MoxelEngine::Time::realtimeSinceStartup() - started;
    // The wait may exceed the delay by less than one frame. A delay counted in scaled time would
    // last about a second of real time and fail here or at the loop's bound.
    EXPECT_GE(waited, 0.5f - kComputedTolerance);
    EXPECT_LT(waited, 0.5f + static_cast<float>(kFrameSeconds));
    // Half the frame's real time, as the time scale says.
    EXPECT_NEAR(MoxelEngine::Time::deltaTime(), tween->tweenFactor(), kComputedTolerance);
    // Had the wait been counted as movement too, the factor would be at least 0.25, half a second
    // at half speed.
    EXPECT_NEAR(0.5f * static_cast<float>(kFrameSeconds), tween->tweenFactor(), 1e-3f);
}

TEST_F(UITweenerTest, ADelayThatIsNotANumberCountsAsNone)
{
    for (float delay : {kNaN, kInfinity, -kInfinity})
    {
        SCOPED_TRACE(delay);
        const Ref<SampleRecorder> tween = Tween();
        tween->delay = delay;
        // The tween was already enabled when the delay was set, so it is switched off and on to
        // start over with the bad value.
        tween->set_enabled(false);
        tween->set_enabled(true);
        Step(tween, 0.25);
        // The first step already moves by its full quarter, so no wait was added; an endless delay
        // taken at its word would hold the factor at 0.
        EXPECT_NEAR(0.25f, tween->tweenFactor(), kComputedTolerance);
        EXPECT_FALSE(Reports().empty());
    }
}

TEST_F(UITweenerTest, NoNaNReachesTheProperty)
{
    const Ref<SampleRecorder> tween = Tween();
    tween->Sample(kNaN, false);
    // A duration so short that its amount is infinite, stepped by 0.
    tween->duration = std::numeric_limits<float>::denorm_min();
    // No time is advanced, so the step is 0 times infinity, which is NaN in floating point.
    tween->Update();
    // Comparing with 0 is enough to catch a NaN, as it equals no number, itself included.
    for (const SampleRecorder::Shaped& sample : tween->samples)
        EXPECT_EQ(0.0f, sample.value);
    // The stored factor matters as much as the samples: a NaN kept there would stay NaN through
    // every later addition.
    EXPECT_EQ(0.0f, tween->tweenFactor());
}

TEST_F(UITweenerTest, TheEndIsAnnouncedByDelegateThenMessageBeforeTheTweenStops)
{
    const Ref<SampleRecorder> tween = Tween();
    const Ref<EndListener> listener = ListenTo(tween);
    Step(tween, 0.6);
    EXPECT_TRUE(listener->heard.empty());
    // The total of 1.2 goes clearly past the end, since landing exactly on 1 would not yet finish
    // the tween.
    Step(tween, 0.6);
    // Comparing the whole list also rules out a handler being called twice.
    EXPECT_EQ((std::vector<std::string>{"delegate", "message"}), listener->heard);
    EXPECT_FALSE(tween->enabled());
}

TEST_F(UITweenerTest, AHandlerThatReversesTheEndingTweenKeepsItRunning)
{
    const Ref<SampleRecorder> tween = Tween();
    ListenTo(tween)->reverseOnFinish = true;
    Step(tween, 0.6);
    Step(tween, 0.6);
    // A Once tween disables itself at its end, as the test above shows. That must not undo the
    // Play(false) made by the handler just before.
    EXPECT_TRUE(tween->enabled());
    EXPECT_EQ(Direction::Reverse, tween->direction());
    Step(tween, 0.5);
    // The factor was held at 1 at the end, so half a second back gives 0.5. Had the overshoot to
    // 1.2 been kept, it would be 0.7.
    EXPECT_NEAR(0.5f, tween->tweenFactor(), kComputedTolerance);
}

TEST_F(UITweenerTest, ResetAndToggleFollowTheDirection)
{
    const Ref<SampleRecorder> tween = Tween();
    tween->Reset();
    // No Update has run: Reset itself passes the starting value on, so the property does not keep
    // its old one until the next step.
    EXPECT_EQ(0.0f, tween->samples.back().value);
    tween->Play(false);
    tween->Reset();
    EXPECT_EQ(1.0f, tween->samples.back().value);

    // At 0 a toggle always plays forward.
    const Ref<SampleRecorder> fresh = Tween();
    fresh->Play(false);
    fresh->Toggle();
    EXPECT_EQ(Direction::Forward, fresh->direction());
    // Midway it turns the tween around.
    Step(fresh, 0.5);
    // A toggle changes only the direction and leaves the factor at 0.5, so a second one with no
    // step between turns the tween back again.
    fresh->Toggle();
    EXPECT_EQ(Direction::Reverse, fresh->direction());
    fresh->Toggle();
    EXPECT_EQ(Direction::Forward, fresh->direction());
}

TEST_F(UITweenerTest, BeginRestartsARunningTweenAtOnceWithNoSubscribers)
{
    const Ref<MoxelEngine::GameObject> go = Create("Curtain");
    const Ref<toolkit::TweenPosition> running =
        toolkit::TweenPosition::Begin(go.Get(), 1.0f, MoxelEngine::Vector3(10, 0, 0));
    // Delay, style and handler are set to what a former user might leave behind; Begin has to
    // clear them, as it takes over the component already on the object.
    running->delay = 0.3f;
    running->style = UITweener::Style::Loop;
    running->onFinished =
        UITweener::OnFinished::Create(Create("Listener")->AddComponent<EndListener>().Get(), &EndListener::Finished);
    // Past its delay and moving.
    for (int frame = 0; frame < 12; ++frame)
        Frame();
    // Makes sure the tween has really left 0; otherwise the check that Begin puts the factor back
    // to 0 would prove nothing.
    ASSERT_GT(running->tweenFactor(), 0.0f);
    const Ref<toolkit::TweenPosition> again =
        toolkit::TweenPosition::Begin(go.Get(), 1.0f, MoxelEngine::Vector3(20, 0, 0));
    EXPECT_EQ(running->GetInstanceID(), again->GetInstanceID());
    EXPECT_EQ(0.0f, again->tweenFactor());
    EXPECT_EQ(UITweener::Style::Once, again->style);
    EXPECT_FALSE(again->onFinished);
    // No new delay: the next step moves, from where the object stands.
    const MoxelEngine::Vector3 before = go->transform()->localPosition();
    Frame();
    // With the old delay of 0.3 seconds still in force, the factor would be 0 after this frame.
    EXPECT_NEAR(static_cast<float>(kFrameSeconds), again->tweenFactor(), 1e-3f);
    // The object stands between 0 and 10 and now heads for 20, so a step from its present place
    // can only raise x.
    EXPECT_GT(go->transform()->localPosition().x, before.x);
}

TEST_F(UITweenerTest, TheCurvesShapeTheFactor)
{
    using Method = UITweener::Method;
    struct Case
    {
        Method method;
        // For the sine curves this squares the distance from an end: EaseIn at 0.5 goes from
        // 0.2929 to 0.2929 squared, 0.0858, and EaseOut from 0.7071 to 1 - 0.0858 = 0.9142. Linear
        // gives the same value either way.
        bool steeper;
        float v;
        float expected;
    };
    // The expected values can be worked out by hand. EaseIn at 0.5 is 1 - sin(45°) = 0.2929 and
    // EaseOut is sin(45°) = 0.7071. EaseInOut at 0.25 is 0.25 - 1 / (2π) = 0.0908. BounceIn at 0.2
    // lies on the first arc, 7.5625 * 0.04 = 0.3025, and BounceOut is 1 minus BounceIn: 1 -
    // 0.765625 = 0.234375 at 0.5.
    const Case kCases[] = {
        {Method::Linear, false, 0.25f, 0.25f},         {Method::Linear, true, 0.25f, 0.25f},
        {Method::EaseIn, false, 0.5f, 0.2928932f},     {Method::EaseIn, true, 0.5f, 0.0857864f},
        {Method::EaseOut, false, 0.5f, 0.7071068f},    {Method::EaseOut, true, 0.5f, 0.9142136f},
        {Method::EaseInOut, false, 0.25f, 0.0908451f}, {Method::EaseInOut, false, 0.5f, 0.5f},
        {Method::EaseInOut, true, 0.0f, 0.0f},         {Method::EaseInOut, true, 0.5f, 0.5f},
        {Method::EaseInOut, true, 1.0f, 1.0f},         {Method::EaseInOut, true, 0.25f, 0.0165056f},
        {Method::BounceIn, false, 0.0f, 0.0f},         {Method::BounceIn, false, 0.545454f, 0.75f},
        {Method::BounceIn, false, 1.0f, 1.0f},         {Method::BounceIn, true, 0.2f, 0.3025f},
        {Method::BounceOut, false, 0.5f, 0.234375f},   {Method::BounceOut, false, 0.0f, 0.0f},
        {Method::BounceOut, false, 1.0f, 1.0f},
    };
    for (const Case& c : kCases)
        EXPECT_NEAR(c.expected, UITweener::Shape(c.method, c.steeper, c.v), 1e-4f)
            << static_cast<int>(c.method) << " steeper " << c.steeper << " at " << c.v;

    // Sample clamps before shaping.
    const Ref<SampleRecorder> tween = Tween();
    // EaseOut shows a missing clamp at the top end, because its sine falls again beyond 1: an
    // unclamped 1.5 would give sin(135°) = 0.7071 and not 1, and -0.5 would give -0.7071 and not
    // 0.
    tween->method = Method::EaseOut;
    tween->Sample(1.5f, false);
    tween->Sample(-0.5f, false);
    EXPECT_NEAR(1.0f, tween->samples[0].value, kComputedTolerance);
    EXPECT_NEAR(0.0f, tween->samples[1].value, kComputedTolerance);
}
}  // namespace
