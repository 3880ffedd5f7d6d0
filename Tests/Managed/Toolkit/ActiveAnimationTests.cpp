// Animation playback on real time: the static Play with its enable and
// disable conditions, toggling, reverse from the start, no motion on the
// first frame, the same poses whatever the time scale, Reset, a clip name
// the animation does not hold, the button that plays a clip on its
// trigger event, and the check box that plays its animation by its state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Managed/Engine/Animation.h"
#include "Managed/Engine/Time.h"
#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Controls/ActiveAnimation.h"
#include "Managed/Toolkit/Controls/UICheckbox.h"
#include "Managed/Toolkit/Core/UIPanel.h"
#include "Managed/Toolkit/Input/EventArgument.h"
#include "Managed/Toolkit/Input/UIButtonPlayAnimation.h"
#include "Managed/Toolkit/Input/UICamera.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Tests/Runtime/Animation/LegacyClipFixtures.h"
#include "Tests/Runtime/Bindings/EngineClassesForScripts.h"
#include "ToolkitFixture.h"

using MoxelEngine::GameObject;
using ostrac::Ref;
using toolkit::ActiveAnimation;
using Direction = toolkit::AnimationOrTween::Direction;
using EnableCondition = toolkit::AnimationOrTween::EnableCondition;
using DisableCondition = toolkit::AnimationOrTween::DisableCondition;
using ScriptAnimation = MoxelEngine::Animation;

// Hears a play end, noting whether its object was still active then.
class PlayListener : public MoxelEngine::MonoBehaviour
{
public:
    // The two handlers write different prefixes, so a test can tell which route a notification
    // came by and in what order. Both read activeSelf at the moment of the call, which catches a
    // deactivation that came too early.
    void Finished(ActiveAnimation* anim)
    {
        heard.push_back(anim->gameObject()->activeSelf() ? "delegate, active" : "delegate, inactive");
    }
    void PlayDone(ActiveAnimation* anim)
    {
        heard.push_back(anim->gameObject()->activeSelf() ? "message, active" : "message, inactive");
    }
    std::vector<std::string> heard;
};

// A quad that keeps its material while its object is inactive, as the
// toolkit's texture widgets do.
class KeptQuad : public TestQuad
{
public:
    // Needed by the test that reactivates the board and counts the panel's draw calls at once,
    // before a frame has run.
    bool keepMaterial() override { return true; }
};

OSTRAC_GAME_CLASS(KeptQuad, TestQuad) {}
OSTRAC_GAME_CLASS(PlayListener, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(Finished);
    // ListenTo and the button test give this method as the string "PlayDone", so the registered
    // name and that string must stay equal.
    OSTRAC_METHOD(PlayDone);
}

namespace
{
// Together with the distance this gives 20 units a second, which the expected positions and
// tolerances further down are worked out from.
constexpr float kSlideLength = 0.5f;
constexpr float kSlideDistance = 10.0f;
constexpr float kTolerance = 1e-4f;

class ActiveAnimationTest : public ToolkitTest
{
protected:
    // A board with an Animation holding "slide" (0.5 s, once, x from 0 to
    // 10, its default clip) and a panel with a quad below it.
    ActiveAnimationTest()
    {
        // The script classes and the native animation classes are set up before the board is
        // built, because the AddComponent calls below use them.
        ScriptFor(ostrac::ClassOf<PlayListener>());
        ScriptFor(ostrac::ClassOf<KeptQuad>());
        RegisterEngineClassesForScripts({&RegisterClassInfoOf<::Animation>, &RegisterClassInfoOf<AnimationClip>});
        InitializeAnimationClass();
        m_Board = Create("Board");
        m_Anim = m_Board->AddComponent<ScriptAnimation>();
        StoredClip slide;
        legacyclips::SetRange(slide, "slide", 0.0f, kSlideLength, kWrapModeOnce);
        // Two keys make a straight line, so x at time t is 20 * t: 0.1 s is 2 and 0.25 s is 5.
        slide.positionCurves.push_back(
            legacyclips::VectorTrack("", {{0.0f, Vector3f(0, 0, 0)}, {kSlideLength, Vector3f(kSlideDistance, 0, 0)}}));
        m_Clip = &legacyclips::LoadClip(slide);
        ::Animation::ClipList clips;
        // The list takes the clip's instance ID, not the pointer; the fixture keeps m_Clip and
        // destroys it itself.
        clips.emplace_back(m_Clip->GetInstanceID());
        NativeOf<::Animation>(m_Anim.Get())->SetClips(clips);
        NativeOf<::Animation>(m_Anim.Get())->SetDefaultClip(m_Clip);
        m_Panel = Child(m_Board, "Panel")->AddComponent<toolkit::UIPanel>();
        Child(m_Panel->gameObject(), "Quad")->AddComponent<KeptQuad>()->set_material(NewMaterial("Atlas"));
        // One frame runs before the test body, so the components and the panel have been through
        // an update when a test starts.
        Frame();
    }
    ~ActiveAnimationTest() override
    {
        // The time scale is static and outlives the fixture. The time scale test leaves it at 2,
        // which would otherwise leak into the next test.
        MoxelEngine::Time::set_timeScale(1.0f);
        DestroySingleObject(m_Clip);
    }

    // Looks the state up afresh at each call. Time and speed are read from this state, while X()
    // reads the pose that was really applied to the board.
    Ref<MoxelEngine::AnimationState> Slide() { return m_Anim->GetState(ostrac::String::Create("slide")); }
    float X() { return m_Board->transform()->localPosition().x; }
    // A frame as the player runs it, the animations' own step included.
    void PlayerFrame()
    {
        // Scripts run first, then the engine's own animation step. Play leaves the Animation
        // component disabled, so that second step should add no motion; if it did, the positions
        // would come out wrong.
        Frame();
        UpdateAnimationManager(false, MoxelEngine::Time::time());
    }
    void RunOut(const Ref<ActiveAnimation>& aa)
    {
        // The component disables itself when its play ends, which stops the loop. The limit of 60
        // frames is four times the slide's 15 and keeps a play that never ends from hanging the
        // test.
        for (int frame = 0; frame < 60 && aa->enabled(); ++frame)
            PlayerFrame();
    }
    Ref<PlayListener> ListenTo(const Ref<ActiveAnimation>& aa)
    {
        const Ref<PlayListener> listener = Create("Listener")->AddComponent<PlayListener>();
        // Both routes lead to one listener, so the order of its entries is the order of the
        // notifications. Call this after Play and before the first frame, or a notification could
        // be missed.
        aa->onFinished = ActiveAnimation::OnFinished::Create(listener.Get(), &PlayListener::Finished);
        aa->eventReceiver = listener->gameObject();
        aa->callWhenFinished = ostrac::String::Create("PlayDone");
        return listener;
    }

    Ref<GameObject> m_Board;
    Ref<ScriptAnimation> m_Anim;
    Ref<toolkit::UIPanel> m_Panel;
    // A plain pointer that the destructor passes to DestroySingleObject; the Ref members need no
    // such step.
    AnimationClip* m_Clip = nullptr;
};

TEST_F(ActiveAnimationTest, AnInactiveObjectPlaysOnlyWhenTheConditionActivatesIt)
{
    m_Board->SetActive(false);
    Frame();
    // The baseline for the count below: with no draw call left here, the one found after Play must
    // come from that call.
    ASSERT_EQ(0, m_Panel->drawCalls().size);
    // Without an enable condition an inactive object is refused: the result is null, the board
    // stays inactive and no ActiveAnimation is added to it.
    EXPECT_FALSE(ActiveAnimation::Play(m_Anim.Get(), nullptr, Direction::Forward));
    EXPECT_FALSE(m_Board->activeSelf());
    EXPECT_FALSE(m_Board->GetComponent<ActiveAnimation>());

    const Ref<ActiveAnimation> aa = ActiveAnimation::Play(
        m_Anim.Get(), nullptr, Direction::Forward, EnableCondition::EnableThenPlay, DisableCondition::DoNotDisable);
    ASSERT_TRUE(aa);
    EXPECT_TRUE(m_Board->activeSelf());
    // The panel was rebuilt at once, before any frame.
    EXPECT_EQ(1, m_Panel->drawCalls().size);
    EXPECT_TRUE(aa->enabled());
    // ActiveAnimation moves the states itself on real time, so the engine's component is switched
    // off to keep it from advancing them as well.
    EXPECT_FALSE(m_Anim->enabled());
}

TEST_F(ActiveAnimationTest, DisableAfterForwardDeactivatesAfterTheNotificationsOnlyWhenPlayedForward)
{
    struct Case
    {
        Direction direction;
        std::vector<std::string> heard;
        bool activeAfter;
        float xAfter;
    };
    // Both cases ask for DisableAfterForward. The reverse one must end with the board still
    // active, which shows that the direction played is compared with the condition.
    const Case kCases[] = {
        {Direction::Forward, {"delegate, active", "message, active"}, false, kSlideDistance},
        {Direction::Reverse, {"delegate, active", "message, active"}, true, 0.0f},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(static_cast<int>(c.direction));
        // The forward case leaves the board inactive, so it is switched on again before the next
        // one. That case then starts from x = 10 and ends at 0.
        m_Board->SetActive(true);
        const Ref<ActiveAnimation> aa =
            ActiveAnimation::Play(m_Anim.Get(), ostrac::String::Create("slide"), c.direction,
                                  EnableCondition::EnableThenPlay, DisableCondition::DisableAfterForward);
        const Ref<PlayListener> listener = ListenTo(aa);
        RunOut(aa);
        EXPECT_FALSE(aa->enabled());
        // Even in the case that ends inactive both entries say "active", so the board is switched
        // off only after the delegate and the message have gone out.
        EXPECT_EQ(c.heard, listener->heard);
        EXPECT_EQ(c.activeAfter, m_Board->activeSelf());
        EXPECT_NEAR(c.xAfter, X(), kTolerance);
    }
}

TEST_F(ActiveAnimationTest, ToggleGoesForwardThenBack)
{
    // With nothing played before, a toggle counts as forward; the next one reverses the last
    // direction. The sign of the state's speed shows which way was chosen.
    const Ref<ActiveAnimation> aa = ActiveAnimation::Play(m_Anim.Get(), Direction::Toggle);
    EXPECT_GT(Slide()->speed(), 0.0f);
    RunOut(aa);
    EXPECT_NEAR(kSlideDistance, X(), kTolerance);
    // The result can be dropped because the play reuses the component already on the board, and aa
    // still follows it.
    ActiveAnimation::Play(m_Anim.Get(), Direction::Toggle);
    EXPECT_LT(Slide()->speed(), 0.0f);
    RunOut(aa);
    EXPECT_NEAR(0.0f, X(), kTolerance);
}

TEST_F(ActiveAnimationTest, ReverseFromTheStartJumpsToTheEndFirst)
{
    ActiveAnimation::Play(m_Anim.Get(), ostrac::String::Create("slide"), Direction::Reverse);
    // A state at time 0 has nothing to play backwards, so it is moved to 0.5 first. The pose is
    // applied within Play too: x is already 10 before any frame has run.
    EXPECT_NEAR(kSlideLength, Slide()->time(), kTolerance);
    EXPECT_NEAR(kSlideDistance, X(), kTolerance);
    PlayerFrame();
    EXPECT_LT(X(), kSlideDistance);
}

TEST_F(ActiveAnimationTest, TheFirstFrameAfterEnablingMovesNothing)
{
    const Ref<ActiveAnimation> aa = ActiveAnimation::Play(m_Anim.Get(), Direction::Forward);
    // Update is called directly so that no real time passes between Play and this step; the state
    // must stay at exactly 0. The next step then covers just the 0.1 s added by hand.
    aa->Update();
    EXPECT_EQ(0.0f, Slide()->time());
    AdvanceRealTime(0.1);
    aa->Update();
    EXPECT_NEAR(0.1f, Slide()->time(), kTolerance);
}

TEST_F(ActiveAnimationTest, ThePosesAreTheSameWhateverTheTimeScale)
{
    std::vector<float> poses[2];
    // On a scaled clock the first run would never leave 0 and the second would move at double
    // speed, so either fault would separate the two lists.
    const float kScales[] = {0.0f, 2.0f};
    for (int run = 0; run < 2; ++run)
    {
        MoxelEngine::Time::set_timeScale(kScales[run]);
        const Ref<ActiveAnimation> aa = ActiveAnimation::Play(m_Anim.Get(), Direction::Forward);
        // The second run begins with the board at the end of the first, so the state is put back
        // to the start before poses are recorded.
        aa->Reset();
        // Twenty frames last longer than the slide's 15, so the final entries also show that the
        // board holds its end position.
        for (int frame = 0; frame < 20; ++frame)
        {
            PlayerFrame();
            poses[run].push_back(X());
        }
    }
    // The same poses but for the sub-millisecond remainder the clock carries
    // from one run into the next (a millisecond moves the board 0.02); a
    // scaled clock would have moved it twice as far, or not at all.
    ASSERT_EQ(poses[0].size(), poses[1].size());
    for (size_t i = 0; i < poses[0].size(); ++i)
        EXPECT_NEAR(poses[0][i], poses[1][i], 0.021f) << i;
    // Real time: 0.5 s is 15 frames.
    EXPECT_NEAR(kSlideDistance * 10 / 15, poses[0][9], 0.05f);
    // The looser margin is not needed here: the play has ended, and the clock's remainder no
    // longer affects the position.
    EXPECT_NEAR(kSlideDistance, poses[0][19], kTolerance);
}

TEST_F(ActiveAnimationTest, ResetPutsTheStatesAtTheStartOfTheLastDirection)
{
    const Ref<ActiveAnimation> aa = ActiveAnimation::Play(m_Anim.Get(), Direction::Forward);
    RunOut(aa);
    aa->Reset();
    EXPECT_EQ(0.0f, Slide()->time());
    ActiveAnimation::Play(m_Anim.Get(), Direction::Reverse);
    // Moves the state off its end; without this frame the Reset below would have nothing to
    // restore and the check would prove little.
    PlayerFrame();
    aa->Reset();
    EXPECT_EQ(kSlideLength, Slide()->time());
}

TEST_F(ActiveAnimationTest, AClipNameTheAnimationLacksPlaysNothing)
{
    const Ref<ActiveAnimation> aa =
        ActiveAnimation::Play(m_Anim.Get(), ostrac::String::Create("missing"), Direction::Forward);
    // A missing clip still yields a component, unlike the refused inactive object, so callers
    // can't take a non-null result to mean that something plays.
    ASSERT_TRUE(aa);
    const Ref<PlayListener> listener = ListenTo(aa);
    EXPECT_FALSE(aa->enabled());
    for (int frame = 0; frame < 5; ++frame)
        PlayerFrame();
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_EQ(0.0f, X());
    // The error carries the wanted name and is reported against the ActiveAnimation's own ID, not
    // that of the Animation.
    EXPECT_TRUE(Reported(std::string(ActiveAnimation::kNoClipError) + "missing", aa->GetInstanceID()));
}

TEST_F(ActiveAnimationTest, AnAnimationButtonPlaysOnItsTriggerAndHandsOnItsReceiver)
{
    using toolkit::UICamera;
    const Ref<PlayListener> listener = Create("Listener")->AddComponent<PlayListener>();
    const Ref<toolkit::UIButtonPlayAnimation> button = m_Board->AddComponent<toolkit::UIButtonPlayAnimation>();
    button->trigger = toolkit::AnimationOrTween::Trigger::OnPress;
    button->clipName = ostrac::String::Create("slide");
    button->clearSelection = true;
    button->eventReceiver = listener->gameObject();
    button->callWhenFinished = ostrac::String::Create("PlayDone");
    Frame();

    // Another trigger's event plays nothing.
    UICamera::Notify(m_Board, "OnClick");
    EXPECT_FALSE(m_Board->GetComponent<ActiveAnimation>());

    // The board is selected first so that the empty selection after the press shows clearSelection
    // at work.
    UICamera::set_selectedObject(m_Board);
    UICamera::Notify(m_Board, "OnPress", toolkit::EventArgument(true).Get());
    EXPECT_FALSE(UICamera::selectedObject());
    const Ref<ActiveAnimation> aa = m_Board->GetComponent<ActiveAnimation>();
    ASSERT_TRUE(aa);
    RunOut(aa);
    EXPECT_NEAR(kSlideDistance, X(), kTolerance);
    // The button passes on only its receiver and method name. No delegate was set, so the message
    // is the single entry.
    EXPECT_EQ((std::vector<std::string>{"message, active"}), listener->heard);

    // The release plays back to the start.
    UICamera::Notify(m_Board, "OnPress", toolkit::EventArgument(false).Get());
    RunOut(aa);
    EXPECT_NEAR(0.0f, X(), kTolerance);
}

TEST_F(ActiveAnimationTest, ACheckBoxPlaysItsAnimationForwardWhenCheckedAndBackWhenNot)
{
    const Ref<toolkit::UICheckbox> box = Create("Box")->AddComponent<toolkit::UICheckbox>();
    // Must be set before the first frame, since the check box's Start already plays the animation.
    box->checkAnimation = m_Anim;
    // Its Start announces the checked state it starts in: the play forward.
    Frame();
    const Ref<ActiveAnimation> aa = m_Board->GetComponent<ActiveAnimation>();
    ASSERT_TRUE(aa);
    RunOut(aa);
    EXPECT_NEAR(kSlideDistance, X(), kTolerance);
    // The change of state alone starts the reverse play, on the same ActiveAnimation that the
    // first frame created.
    box->set_isChecked(false);
    RunOut(aa);
    EXPECT_NEAR(0.0f, X(), kTolerance);
}
}  // namespace
