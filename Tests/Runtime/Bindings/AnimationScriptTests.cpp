// The legacy Animation component as scripts drive it: the overload defaults
// of cross-fade and queue, play by name and of the default clip, the state
// enumerator, state references and their values, and the states' timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BindingTestFixture.h"
#include "EngineClassesForScripts.h"
#include "Managed/Engine/Animation.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"

using namespace ostrac::literals;
using MoxelEngine::PlayMode;
using MoxelEngine::QueueMode;
using ostrac::Ref;
using ScriptAnimation = MoxelEngine::Animation;
using ScriptState = MoxelEngine::AnimationState;

namespace
{
constexpr float kFadeTolerance = 1e-4f;
constexpr float kDefaultFade = 0.3f;
constexpr char kJumpNotFound[] =
    "The animation state jump could not be played because it couldn't be found!\nPlease attach an animation clip "
    "with the name 'jump' or call this function only for existing animations.";

std::string NameOf(const Ref<ScriptState>& state) { return ostrac::StringToUtf8(state->name().Get()).c_str(); }

class AnimationScripts : public BindingTest
{
protected:
    // A game object with an Animation component, its states "idle" (looping),
    // "walk" (1 s, once) and "wave" (5 s, once, on layer 1), "idle" playing.
    void SetUp() override
    {
        RegisterEngineClassesForScripts({&RegisterClassInfoOf<::Animation>});
        Ref<MoxelEngine::GameObject> hero = Create("Hero");
        m_Script = hero->AddComponent<ScriptAnimation>();
        ASSERT_TRUE(m_Script) << testing::PrintToString(Reports());
        m_Native = NativeOf<::Animation>(m_Script.Get());
        ASSERT_NE(nullptr, m_Native);
        m_Native->AddClipState("idle", 2.0f, kWrapModeLoop);
        m_Native->AddClipState("walk", 1.0f, kWrapModeOnce);
        m_Native->AddClipState("wave", 5.0f, kWrapModeOnce).SetLayer(1);
        m_Native->Play("idle", ::Animation::kStopSameLayer);
    }

    AnimationState& State(const char* name) { return *m_Native->GetState(name); }
    // The weight after `seconds`, from which the fade length follows.
    float WeightAfter(AnimationState& state, float seconds)
    {
        m_Native->UpdateAnimation(seconds);
        return state.GetWeight();
    }

    Ref<ScriptAnimation> m_Script;
    ::Animation* m_Native = nullptr;
};

// Each overload leaves out arguments; what the engine was given shows in
// how the states fade and whether the wave on layer 1 keeps playing.
TEST_F(AnimationScripts, CrossFadeDefaultsToAShortFadeOnTheSameLayer)
{
    struct Case
    {
        const char* call;
        std::function<void(ScriptAnimation&)> run;
        float fadeLength;
        bool stopsOtherLayers;
    };
    const Case cases[] = {
        {"CrossFade(name)", [](ScriptAnimation& a) { a.CrossFade("walk"_str); }, kDefaultFade, false},
        {"CrossFade(name, 0.5)", [](ScriptAnimation& a) { a.CrossFade("walk"_str, 0.5f); }, 0.5f, false},
        {"CrossFade(name, 0.5, StopAll)",
         [](ScriptAnimation& a) { a.CrossFade("walk"_str, 0.5f, PlayMode::StopAll); }, 0.5f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        m_Native->Stop();
        m_Native->Play("idle", ::Animation::kStopSameLayer);
        m_Native->Play("wave", ::Animation::kStopSameLayer);
        c.run(*m_Script);
        // Halfway through the fade the weights have crossed half-way.
        EXPECT_NEAR(0.5f, WeightAfter(State("walk"), c.fadeLength / 2), kFadeTolerance);
        EXPECT_NEAR(0.5f, State("idle").GetWeight(), kFadeTolerance);
        m_Native->UpdateAnimation(c.fadeLength / 2 + kFadeTolerance);
        EXPECT_FALSE(State("idle").IsEnabled());
        EXPECT_EQ(!c.stopsOtherLayers, State("wave").IsEnabled());
    }
}

TEST_F(AnimationScripts, QueuedCopiesWaitForTheOthersByDefault)
{
    struct Case
    {
        const char* call;
        std::function<Ref<ScriptState>(ScriptAnimation&)> run;
        float fadeLength;
        bool waits;
    };
    const Case cases[] = {
        {"CrossFadeQueued(name)", [](ScriptAnimation& a) { return a.CrossFadeQueued("walk"_str); }, kDefaultFade,
         true},
        {"PlayQueued(name)", [](ScriptAnimation& a) { return a.PlayQueued("walk"_str); }, 0.0f, true},
        {"CrossFadeQueued(name, 0.2, PlayNow)",
         [](ScriptAnimation& a) { return a.CrossFadeQueued("walk"_str, 0.2f, QueueMode::PlayNow); }, 0.2f, false},
        {"PlayQueued(name, PlayNow)", [](ScriptAnimation& a) { return a.PlayQueued("walk"_str, QueueMode::PlayNow); },
         0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        m_Native->Stop();
        m_Native->Play("walk", ::Animation::kStopSameLayer);
        Ref<ScriptState> copy = c.run(*m_Script);
        ASSERT_TRUE(copy);
        EXPECT_EQ("walk - Queued Clone", NameOf(copy));
        AnimationState& native = State("walk - Queued Clone");
        EXPECT_EQ(!c.waits, native.IsEnabled());
        if (c.waits)
        {
            // The walk it waits for ends after one second.
            m_Native->UpdateAnimation(1.0f);
            ASSERT_TRUE(native.IsEnabled());
        }
        const float expected = c.fadeLength > 0.0f ? 0.5f : 1.0f;
        EXPECT_NEAR(expected, WeightAfter(native, c.fadeLength / 2), kFadeTolerance);
        EXPECT_TRUE(m_Script->IsPlaying("walk"_str));
    }
}

TEST_F(AnimationScripts, PlayByNameAndOfTheDefaultClip)
{
    EXPECT_FALSE(m_Script->Play());
    EXPECT_TRUE(Reports().empty());

    m_Native->SetDefaultClip("walk");
    EXPECT_TRUE(m_Script->Play());
    EXPECT_TRUE(State("walk").IsEnabled());
    EXPECT_FALSE(State("idle").IsEnabled());

    m_Native->SetDefaultClip("jump");
    EXPECT_FALSE(m_Script->Play(PlayMode::StopAll));
    EXPECT_TRUE(Reported("Default clip could not be found in attached animations list.", m_Native->GetInstanceID()));

    EXPECT_TRUE(m_Script->Play("idle"_str));
    EXPECT_TRUE(m_Script->IsPlaying("idle"_str));
    EXPECT_FALSE(m_Script->IsPlaying("walk"_str));
    EXPECT_TRUE(m_Script->isPlaying());
}

// A missing state is reported with its name in both places and changes
// nothing; Play says it did not play.
TEST_F(AnimationScripts, AMissingStateIsReportedAndChangesNothing)
{
    const std::function<void()> calls[] = {
        [&] { EXPECT_FALSE(m_Script->Play("jump"_str)); },
        [&] { m_Script->CrossFade("jump"_str); },
        [&] { EXPECT_FALSE(m_Script->CrossFadeQueued("jump"_str)); },
        [&] { EXPECT_FALSE(m_Script->PlayQueued("jump"_str)); },
    };
    for (const auto& call : calls)
    {
        m_Log.Clear();
        call();
        EXPECT_EQ(std::vector<std::string>{kJumpNotFound}, Reports());
        EXPECT_TRUE(State("idle").IsEnabled());
        EXPECT_EQ(3, m_Native->GetStateCount());
    }
}

TEST_F(AnimationScripts, TheEnumeratorWalksTheStatesInOrder)
{
    std::vector<std::string> names;
    Ref<ScriptAnimation::Enumerator> states = m_Script->GetEnumerator();
    while (states->MoveNext())
        names.push_back(NameOf(ostrac::CastTo<ScriptState>(states->get_Current())));
    EXPECT_EQ((std::vector<std::string>{"idle", "walk", "wave"}), names);
    EXPECT_EQ((RaisedException{"MoxelEngine.MoxelException", "Animation State out of bounds!"}),
              RaisedBy([&] { states->get_Current(); }));

    // The count is asked on every step: a state added meanwhile is reached.
    states->Reset();
    ASSERT_TRUE(states->MoveNext());
    m_Native->AddClipState("run", 0.8f, kWrapModeLoop);
    int32_t remaining = 0;
    while (states->MoveNext())
        ++remaining;
    EXPECT_EQ(3, remaining);
}

TEST_F(AnimationScripts, AComponentWithoutStatesEnumeratesNothing)
{
    Ref<ScriptAnimation> empty = Create("Prop")->AddComponent<ScriptAnimation>();
    Ref<ScriptAnimation::Enumerator> states = empty->GetEnumerator();
    EXPECT_FALSE(states->MoveNext());
    EXPECT_EQ((RaisedException{"MoxelEngine.MoxelException", "Animation State out of bounds!"}),
              RaisedBy([&] { states->get_Current(); }));
}

TEST_F(AnimationScripts, StateReferencesStandForTheEngineStates)
{
    Ref<ScriptState> walk = m_Script->get_Item("walk"_str);
    Ref<ScriptState> again = m_Script->GetState("walk"_str);
    Ref<ScriptState> idle = m_Script->GetStateAtIndex(0);
    ASSERT_TRUE(walk && idle);
    EXPECT_TRUE(ScriptState::op_Equality(walk.Get(), again.Get()));
    EXPECT_TRUE(walk->Equals(again.Get()));
    EXPECT_FALSE(ScriptState::op_Equality(walk.Get(), idle.Get()));
    EXPECT_FALSE(walk->Equals(m_Script.Get()));
    EXPECT_EQ(nullptr, m_Script->GetState("Walk"_str).Get());

    walk->set_speed(2.0f);
    walk->set_time(0.25f);
    EXPECT_EQ(2.0f, walk->speed());
    EXPECT_EQ(0.25f, walk->time());
    EXPECT_EQ(1.0f, walk->length());
    EXPECT_EQ(0.25f, State("walk").GetTime());

    // Wrap modes change the shown time at once; Default gives the clip's mode back.
    walk->set_time(2.5f);
    const std::pair<MoxelEngine::WrapMode, float> wraps[] = {
        {MoxelEngine::WrapMode::Loop, 0.5f},
        {MoxelEngine::WrapMode::PingPong, 0.5f},
        {MoxelEngine::WrapMode::ClampForever, 1.0f},
        {MoxelEngine::WrapMode::Default, 1.0f},
    };
    for (const auto& [mode, shown] : wraps)
    {
        walk->set_wrapMode(mode);
        EXPECT_EQ(shown, State("walk").GetWrappedTime()) << static_cast<int>(mode);
        EXPECT_EQ(2.5f, walk->time());
    }
}

// A queued copy goes when it has finished; a reference to it then equals
// null and reaching it raises "GetRef".
TEST_F(AnimationScripts, AReferenceToAStateThatIsGoneEqualsNull)
{
    Ref<ScriptState> copy = m_Script->PlayQueued("walk"_str, QueueMode::PlayNow);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(ScriptState::op_Equality(copy.Get(), nullptr));
    m_Native->UpdateAnimation(1.5f);
    EXPECT_EQ(nullptr, m_Native->GetState("walk - Queued Clone"));
    EXPECT_TRUE(ScriptState::op_Equality(copy.Get(), nullptr));
    EXPECT_TRUE(ScriptState::op_Equality(nullptr, copy.Get()));
    EXPECT_EQ((RaisedException{"System.NullReferenceException", "GetRef"}), RaisedBy([&] { copy->time(); }));
}

TEST_F(AnimationScripts, StatesPlayOnceOrLoopAndStopEmptiesTheQueue)
{
    m_Script->Play("walk"_str);
    m_Native->UpdateAnimation(0.6f);
    EXPECT_TRUE(m_Script->IsPlaying("walk"_str));
    m_Native->UpdateAnimation(0.6f);
    EXPECT_FALSE(m_Script->IsPlaying("walk"_str));
    EXPECT_EQ(0.0f, State("walk").GetTime());

    m_Script->Play("idle"_str);
    m_Native->UpdateAnimation(5.0f);
    EXPECT_TRUE(m_Script->IsPlaying("idle"_str));
    EXPECT_EQ(5.0f, State("idle").GetTime());
    EXPECT_EQ(1.0f, State("idle").GetWrappedTime());

    m_Script->Sample();
    ASSERT_EQ(1u, m_Native->GetLastSample().size());
    EXPECT_EQ("idle", m_Native->GetLastSample()[0].name);
    EXPECT_EQ(1.0f, m_Native->GetLastSample()[0].time);

    m_Script->PlayQueued("walk"_str);
    EXPECT_EQ(4, m_Native->GetStateCount());
    m_Script->Stop();
    EXPECT_FALSE(m_Script->isPlaying());
    EXPECT_EQ(3, m_Native->GetStateCount());
    m_Native->UpdateAnimation(1.0f);
    EXPECT_FALSE(m_Script->isPlaying());
}

// The frame advances the components that are enabled on active game objects.
TEST_F(AnimationScripts, TheFrameAdvancesOnlyActiveComponents)
{
    UpdateAnimationManager(0.5f);
    EXPECT_EQ(0.5f, State("idle").GetTime());
    m_Script->set_enabled(false);
    UpdateAnimationManager(0.5f);
    EXPECT_EQ(0.5f, State("idle").GetTime());
    m_Script->set_enabled(true);
    UpdateAnimationManager(0.25f);
    EXPECT_EQ(0.75f, State("idle").GetTime());
}

// Destroying the component takes its states with it.
TEST_F(AnimationScripts, ADestroyedComponentRaisesTheNullReference)
{
    Ref<ScriptState> idle = m_Script->GetState("idle"_str);
    MoxelEngine::Object::DestroyImmediate(m_Script);
    EXPECT_EQ(kNullReference, RaisedBy([&] { m_Script->Play("idle"_str); }));
    EXPECT_EQ(kNullReference, RaisedBy([&] { m_Script->GetEnumerator()->MoveNext(); }));
    EXPECT_TRUE(ScriptState::op_Equality(idle.Get(), nullptr));
}
}  // namespace
