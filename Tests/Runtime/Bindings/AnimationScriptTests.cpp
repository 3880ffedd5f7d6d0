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
#include "Runtime/InternalCalls/AnimationCalls.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/Animation/LegacyClipFixtures.h"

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
    // A game object with an Animation component, its states "idle" (2 s,
    // looping, moving the hero along x by 1 a second), "walk" (1 s, once) and
    // "wave" (5 s, once, on layer 1), "idle" playing.
    void SetUp() override
    {
        RegisterEngineClassesForScripts({&RegisterClassInfoOf<::Animation>, &RegisterClassInfoOf<AnimationClip>});
        InitializeAnimationClass();
        Ref<MoxelEngine::GameObject> hero = Create("Hero");
        m_Script = hero->AddComponent<ScriptAnimation>();
        ASSERT_TRUE(m_Script) << testing::PrintToString(Reports());
        m_Native = NativeOf<::Animation>(m_Script.Get());
        ASSERT_NE(nullptr, m_Native);
        StoredClip idle;
        legacyclips::SetRange(idle, "idle", 0.0f, 2.0f, kWrapModeLoop);
        idle.positionCurves.push_back(
            legacyclips::VectorTrack("", {{0.0f, Vector3f(0, 0, 0)}, {2.0f, Vector3f(2.0f, 0, 0)}}));
        m_Clips = {&legacyclips::LoadClip(idle), &legacyclips::LoadRangeClip("walk", 0.0f, 1.0f, kWrapModeOnce),
                   &legacyclips::LoadRangeClip("wave", 0.0f, 5.0f, kWrapModeOnce)};
        ::Animation::ClipList clips;
        for (AnimationClip* clip : m_Clips)
            clips.emplace_back(clip->GetInstanceID());
        m_Native->SetClips(clips);
        State("wave").SetLayer(1);
        m_Native->Play("idle", ::Animation::kStopSameLayer);
    }
    void TearDown() override
    {
        for (AnimationClip* clip : m_Clips)
            DestroySingleObject(clip);
    }

    AnimationState& State(const char* name) { return *m_Native->GetState(name); }
    // The component advanced by `seconds` of the time manager's time.
    void Advance(float seconds)
    {
        m_Now += seconds;
        SetClockTime(m_Now);
        m_Native->UpdateAnimation(m_Now);
    }
    // The weight after `seconds`, from which the fade length follows.
    float WeightAfter(AnimationState& state, float seconds)
    {
        Advance(seconds);
        return state.GetWeight();
    }

    Ref<ScriptAnimation> m_Script;
    ::Animation* m_Native = nullptr;
    std::vector<AnimationClip*> m_Clips;
    double m_Now = 0.0;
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
        Advance(c.fadeLength / 2 + kFadeTolerance);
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
        // The clones of the case before go at the next update.
        Advance(0.0f);
        m_Native->Play("walk", ::Animation::kStopSameLayer);
        Ref<ScriptState> copy = c.run(*m_Script);
        ASSERT_TRUE(copy);
        EXPECT_EQ("walk - Queued Clone", NameOf(copy));
        AnimationState& native = State("walk - Queued Clone");
        EXPECT_EQ(!c.waits, native.IsEnabled());
        if (c.waits)
        {
            // The walk it waits for ends after one second.
            Advance(1.0f);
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

    m_Native->SetDefaultClip(m_Clips[1]);
    EXPECT_TRUE(m_Script->Play());
    EXPECT_TRUE(State("walk").IsEnabled());
    EXPECT_FALSE(State("idle").IsEnabled());

    // A clip the component does not list.
    AnimationClip& jump = legacyclips::LoadRangeClip("jump", 0.0f, 1.0f);
    m_Clips.push_back(&jump);
    m_Native->SetDefaultClip(&jump);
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

    // The count is asked on every step: a state added meanwhile (a queued
    // clone) is reached.
    states->Reset();
    ASSERT_TRUE(states->MoveNext());
    m_Native->PlayQueued("walk", ::Animation::kCompleteOthers, ::Animation::kStopSameLayer);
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

    // Wrap modes change the shown time at once; Default does not wrap.
    walk->set_time(2.5f);
    const std::pair<MoxelEngine::WrapMode, float> wraps[] = {
        {MoxelEngine::WrapMode::Loop, 0.5f},
        {MoxelEngine::WrapMode::PingPong, 0.5f},
        {MoxelEngine::WrapMode::ClampForever, 1.0f},
        {MoxelEngine::WrapMode::Default, 2.5f},
    };
    for (const auto& [mode, shown] : wraps)
    {
        walk->set_wrapMode(mode);
        EXPECT_EQ(shown, State("walk").GetWrappedTime()) << static_cast<int>(mode);
        EXPECT_EQ(2.5f, walk->time());
    }
}

TEST_F(AnimationScripts, StatesByIndexLieBetweenZeroAndTheCount)
{
    const RaisedException outOfBounds{"MoxelEngine.MoxelException", "Animation State out of bounds!"};
    const std::pair<int32_t, RaisedException> cases[] = {{-1, outOfBounds}, {3, outOfBounds}, {1, kNothingRaised}};
    for (const auto& [index, raised] : cases)
    {
        Ref<ScriptState> state;
        EXPECT_EQ(raised, RaisedBy([&] { state = m_Script->GetStateAtIndex(index); })) << index;
        EXPECT_EQ(raised == kNothingRaised, static_cast<bool>(state)) << index;
    }
    EXPECT_EQ("walk", NameOf(m_Script->GetStateAtIndex(1)));
}

// The engine keeps a state's time in double precision; scripts read the
// float nearest to it.
TEST_F(AnimationScripts, AStateTimeBeyondFloatPrecisionReadsAsTheNearestFloat)
{
    constexpr double kTwoToThe25 = 33554432.0;
    Ref<ScriptState> idle = m_Script->GetState("idle"_str);
    idle->set_time(static_cast<float>(kTwoToThe25));
    Advance(1.0f);
    ASSERT_EQ(kTwoToThe25 + 1.0, State("idle").GetTime());
    EXPECT_EQ(static_cast<float>(kTwoToThe25), idle->time());
}

// Every call on an object without its engine side raises the null
// reference (the state calls with "GetRef") and leaves the engine as it was.
TEST_F(AnimationScripts, CallsOnAMissingObjectRaiseAndTouchNothing)
{
    namespace Calls = MoxelEngine::Calls;
    const RaisedException stateGone{"System.NullReferenceException", "GetRef"};
    ostrac::String* idle = "idle"_str.Get();
    const std::pair<const char*, std::function<void()>> componentCalls[] = {
        {"get_isPlaying", [] { Calls::Animation::get_isPlaying(nullptr); }},
        {"IsPlaying", [&] { Calls::Animation::IsPlaying(nullptr, idle); }},
        {"Play", [&] { Calls::Animation::Play(nullptr, idle, 0); }},
        {"PlayDefaultAnimation", [] { Calls::Animation::PlayDefaultAnimation(nullptr, 0); }},
        {"CrossFade", [&] { Calls::Animation::CrossFade(nullptr, idle, 0.1f, 0); }},
        {"CrossFadeQueued", [&] { Calls::Animation::CrossFadeQueued(nullptr, idle, 0.1f, 0, 0); }},
        {"PlayQueued", [&] { Calls::Animation::PlayQueued(nullptr, idle, 0, 0); }},
        {"GetState", [&] { Calls::Animation::GetState(nullptr, idle); }},
        {"GetStateAtIndex", [] { Calls::Animation::GetStateAtIndex(nullptr, 0); }},
        {"GetStateCount", [] { Calls::Animation::GetStateCount(nullptr); }},
        {"Stop", [] { Calls::Animation::INTERNAL_CALL_Stop(nullptr); }},
        {"Sample", [] { Calls::Animation::INTERNAL_CALL_Sample(nullptr); }},
    };
    for (const auto& [name, call] : componentCalls)
        EXPECT_EQ(kNullReference, RaisedBy(call)) << name;
    const std::pair<const char*, std::function<void()>> stateCalls[] = {
        {"set_wrapMode", [] { Calls::AnimationState::set_wrapMode(nullptr, 0); }},
        {"get_time", [] { Calls::AnimationState::get_time(nullptr); }},
        {"set_time", [] { Calls::AnimationState::set_time(nullptr, 1.0f); }},
        {"get_speed", [] { Calls::AnimationState::get_speed(nullptr); }},
        {"set_speed", [] { Calls::AnimationState::set_speed(nullptr, 1.0f); }},
        {"get_length", [] { Calls::AnimationState::get_length(nullptr); }},
        {"get_name", [] { Calls::AnimationState::get_name(nullptr); }},
    };
    for (const auto& [name, call] : stateCalls)
        EXPECT_EQ(stateGone, RaisedBy(call)) << name;
    EXPECT_TRUE(State("idle").IsEnabled());
    EXPECT_EQ(3, m_Native->GetStateCount());
    EXPECT_TRUE(Reports().empty());
}

// A queued copy goes when it has finished; a reference to it then equals
// null and reaching it raises "GetRef".
TEST_F(AnimationScripts, AReferenceToAStateThatIsGoneEqualsNull)
{
    Ref<ScriptState> copy = m_Script->PlayQueued("walk"_str, QueueMode::PlayNow);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(ScriptState::op_Equality(copy.Get(), nullptr));
    Advance(1.5f);
    EXPECT_EQ(nullptr, m_Native->GetState("walk - Queued Clone"));
    EXPECT_TRUE(ScriptState::op_Equality(copy.Get(), nullptr));
    EXPECT_TRUE(ScriptState::op_Equality(nullptr, copy.Get()));
    EXPECT_EQ((RaisedException{"System.NullReferenceException", "GetRef"}), RaisedBy([&] { copy->time(); }));
}

TEST_F(AnimationScripts, StatesPlayOnceOrLoopAndStopEmptiesTheQueue)
{
    m_Script->Play("walk"_str);
    Advance(0.6f);
    EXPECT_TRUE(m_Script->IsPlaying("walk"_str));
    Advance(0.6f);
    EXPECT_FALSE(m_Script->IsPlaying("walk"_str));
    EXPECT_EQ(0.0f, State("walk").GetTime());

    m_Script->Play("idle"_str);
    Advance(5.0f);
    EXPECT_TRUE(m_Script->IsPlaying("idle"_str));
    EXPECT_EQ(5.0f, State("idle").GetTime());
    EXPECT_EQ(1.0f, State("idle").GetWrappedTime());

    // Sampling writes the playing state's pose at its wrapped time.
    Transform& hero = *m_Native->GetGameObject().QueryTransform();
    hero.SetLocalPosition(Vector3f(0, 0, 0));
    m_Script->Sample();
    EXPECT_NEAR(1.0f, hero.GetLocalPosition().x, 1e-5f);

    // A waiting clone goes at the next update after Stop.
    m_Script->PlayQueued("walk"_str);
    EXPECT_EQ(4, m_Native->GetStateCount());
    m_Script->Stop();
    EXPECT_FALSE(m_Script->isPlaying());
    Advance(1.0f);
    EXPECT_EQ(3, m_Native->GetStateCount());
    EXPECT_FALSE(m_Script->isPlaying());
}

// The frame advances the components that are enabled on active game
// objects, to the time manager's time: time that passed while the component
// was disabled counts once it is back.
TEST_F(AnimationScripts, TheFrameAdvancesOnlyActiveComponents)
{
    UpdateAnimationManager(false, 0.5);
    EXPECT_EQ(0.5f, State("idle").GetTime());
    m_Script->set_enabled(false);
    UpdateAnimationManager(false, 1.0);
    EXPECT_EQ(0.5f, State("idle").GetTime());
    m_Script->set_enabled(true);
    UpdateAnimationManager(false, 1.25);
    EXPECT_EQ(1.25f, State("idle").GetTime());
    // The fixed step's list holds only components that animate physics.
    UpdateAnimationManager(true, 1.5);
    EXPECT_EQ(1.25f, State("idle").GetTime());
    m_Native->SetAnimatePhysics(true);
    UpdateAnimationManager(false, 1.75);
    EXPECT_EQ(1.25f, State("idle").GetTime());
    UpdateAnimationManager(true, 2.0);
    EXPECT_EQ(2.0f, State("idle").GetTime());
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
