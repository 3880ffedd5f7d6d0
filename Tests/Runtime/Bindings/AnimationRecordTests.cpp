// The records scripts get from animation: an event's checked information
// getters and its hash, a curve's native keys, and a device camera's flags.
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <string>
#include <vector>

#include "BindingTestFixture.h"
#include "Managed/Engine/AnimationEvent.h"
#include "Managed/Engine/NativeWrappers.h"
#include "Managed/Engine/WebCamDevice.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/InternalCalls/AnimationCalls.h"
#include "Runtime/Numerics/AnimationCurve.h"

using namespace ostrac::literals;
using MoxelEngine::AnimationEvent;
using MoxelEngine::AnimationEventSource;
using ostrac::Ref;

namespace
{
// These texts are compared whole with the log, so they must match the getters' messages to the
// letter.
constexpr char kNotFiredByAnimation[] =
    "AnimationEvent was not fired by Animation component, you shouldn't use AnimationEvent.animationState";
constexpr char kStateInfoNotByAnimator[] =
    "AnimationEvent was not fired by Animator component, you shouldn't use AnimationEvent.animatorStateInfo";
constexpr char kClipInfoNotByAnimator[] =
    "AnimationEvent was not fired by Animator component, you shouldn't use AnimationEvent.animatorClipInfo";

using AnimationRecords = BindingTest;

TEST_F(AnimationRecords, AnEventStartsEmpty)
{
    Ref<AnimationEvent> event = ostrac::New<AnimationEvent>();
    EXPECT_EQ(0.0f, event->time());
    EXPECT_TRUE(event->functionName()->Equals(""));
    EXPECT_TRUE(event->stringParameter()->Equals(""));
    EXPECT_EQ(nullptr, event->objectReferenceParameter().Get());
    EXPECT_EQ(MoxelEngine::SendMessageOptions::RequireReceiver, event->messageOptions());
    EXPECT_FALSE(event->isFiredByLegacy());
    EXPECT_FALSE(event->isFiredByAnimator());
    // set_data and stringParameter work on the same stored string.
    event->set_data("step"_str);
    EXPECT_TRUE(event->stringParameter()->Equals("step"));
}

// Each getter logs, as a script error, when the event came from the other
// kind of component or from none, and returns what is stored either way.
TEST_F(AnimationRecords, InformationGettersLogForTheOtherSource)
{
    struct Case
    {
        AnimationEventSource source;
        // In the order the getters are called below: animation state, animator state info,
        // animator clip info.
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {AnimationEventSource::NoSource, {kNotFiredByAnimation, kStateInfoNotByAnimator, kClipInfoNotByAnimator}},
        {AnimationEventSource::Legacy, {kStateInfoNotByAnimator, kClipInfoNotByAnimator}},
        {AnimationEventSource::Animator, {kNotFiredByAnimation}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.source));
        Ref<AnimationEvent> event = ostrac::New<AnimationEvent>();
        event->m_Source = c.source;
        // Values other than the defaults, so a getter that logged and returned an empty record
        // would be noticed.
        event->m_AnimatorStateInfo.m_Name = 17;
        event->m_AnimatorClipInfo.m_Weight = 0.25f;
        // Drops the reports of the case before, since the comparison below takes the whole log.
        m_Log.Clear();
        EXPECT_EQ(nullptr, event->animationState().Get());
        EXPECT_EQ(17, event->animatorStateInfo().shortNameHash());
        EXPECT_EQ(0.25f, event->animatorClipInfo().m_Weight);
        EXPECT_EQ(c.logged, Reports());
        for (const LogCapture::Entry& entry : m_Log.Entries())
            EXPECT_EQ(kLogModeScriptError, entry.mode);
    }
}

TEST_F(AnimationRecords, TheHashMixesTheFunctionNameAndTheTime)
{
    Ref<AnimationEvent> event = ostrac::New<AnimationEvent>();
    event->set_functionName("Ab"_str);
    event->set_time(1.5f);
    // "Ab": 'A' × 31 + 'b'; then × 33 plus the time's bits, wrapping.
    const uint32_t name = 65u * 31u + 98u;
    EXPECT_EQ(static_cast<int32_t>(name * 33u + std::bit_cast<uint32_t>(1.5f)), event->GetHash());
    // A null name is not hashed as an empty one: GetHash raises.
    event->set_functionName(nullptr);
    EXPECT_EQ(kNullReference, RaisedBy([&] { event->GetHash(); }));
}

TEST_F(AnimationRecords, ACurveOwnsItsNativeKeysSortedByTime)
{
    auto keys = ostrac::Array<MoxelEngine::Keyframe>::Create(3);
    // Given as 2, 0, 1. Once sorted, each key's time equals its index, which is what the loop
    // below compares.
    keys[0] = {2.0f, 20.0f, 0.0f, 0.0f};
    keys[1] = {0.0f, 0.0f, 0.0f, 0.0f};
    keys[2] = {1.0f, 10.0f, 0.0f, 0.0f};
    Ref<MoxelEngine::AnimationCurve> curve = MoxelEngine::AnimationCurve::Create(keys);
    ASSERT_TRUE(curve && curve->m_Ptr != nullptr);
    // m_Ptr is untyped and holds the global ::AnimationCurve, a different type from the script
    // wrapper of the same name.
    const ::AnimationCurve& native = *static_cast<::AnimationCurve*>(curve->m_Ptr);
    ASSERT_EQ(3, native.GetKeyCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<float>(i), native.GetKey(i).time);

    // Without keys the wrapper still gets a native curve, one with no keys, rather than a null
    // pointer.
    Ref<MoxelEngine::AnimationCurve> empty = MoxelEngine::AnimationCurve::Create();
    ASSERT_TRUE(empty && empty->m_Ptr != nullptr);
    EXPECT_EQ(0, static_cast<::AnimationCurve*>(empty->m_Ptr)->GetKeyCount());
}

// Keys of equal time keep the order the script gave them; a key whose time
// is NaN has no place in the order and is left out with an error.
TEST_F(AnimationRecords, ACurveKeepsEveryOrderableKeyStablySorted)
{
    // NaN compares false with every number, so it would break the ordering a sort relies on. The
    // infinities compare normally and stay, at the two ends.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto keys = ostrac::Array<MoxelEngine::Keyframe>::Create(5);
    keys[0] = {1.0f, 10.0f, 0.0f, 0.0f};
    keys[1] = {nan, 99.0f, 0.0f, 0.0f};
    keys[2] = {1.0f, 11.0f, 0.0f, 0.0f};
    keys[3] = {inf, 30.0f, 0.0f, 0.0f};
    keys[4] = {-inf, -30.0f, 0.0f, 0.0f};
    Ref<MoxelEngine::AnimationCurve> curve = MoxelEngine::AnimationCurve::Create(keys);
    ASSERT_TRUE(curve && curve->m_Ptr != nullptr);
    const ::AnimationCurve& native = *static_cast<::AnimationCurve*>(curve->m_Ptr);
    // Of the five keys the NaN one (99) goes. The rest sort to -inf, 1, 1, inf, and the two at
    // time 1 keep 10 before 11.
    const std::vector<float> expectedValues = {-30.0f, 10.0f, 11.0f, 30.0f};
    // An assertion that stops the test, because the loop indexes expectedValues by the native
    // count.
    ASSERT_EQ(static_cast<int>(expectedValues.size()), native.GetKeyCount());
    for (int i = 0; i < native.GetKeyCount(); ++i)
        EXPECT_EQ(expectedValues[static_cast<size_t>(i)], native.GetKey(i).value) << i;
    EXPECT_EQ(kWrapClamp, native.GetPreInfinity());
    EXPECT_EQ(kWrapClamp, native.GetPostInfinity());
    EXPECT_EQ(std::vector<std::string>{"AnimationCurve: 1 key(s) with a time that is not a number left out"},
              Reports());
}

// Init again on one object gives its curve the new keys (the old curve is
// not left behind, which the leak check at exit sees); Cleanup frees once.
TEST_F(AnimationRecords, InitAgainReplacesTheKeysAndCleanupFreesOnce)
{
    auto first = ostrac::Array<MoxelEngine::Keyframe>::Create(2);
    first[0] = {0.0f, 1.0f, 0.0f, 0.0f};
    first[1] = {1.0f, 2.0f, 0.0f, 0.0f};
    Ref<MoxelEngine::AnimationCurve> curve = MoxelEngine::AnimationCurve::Create(first);
    ASSERT_TRUE(curve && curve->m_Ptr != nullptr);
    // Remembered to show below that a second Init refills this same native object instead of
    // making another.
    void* const native = curve->m_Ptr;
    // A sample fills the cache, which the new keys must not reuse.
    EXPECT_EQ(1.5f, static_cast<::AnimationCurve*>(native)->Evaluate(0.5f));

    auto second = ostrac::Array<MoxelEngine::Keyframe>::Create(1);
    second[0] = {3.0f, 7.0f, 0.0f, 0.0f};
    // Calls the internal function directly, as Create would only make a new wrapper.
    MoxelEngine::Calls::AnimationCurve::Init(curve.Get(), second.GetObject());
    ASSERT_EQ(native, curve->m_Ptr);
    auto& replaced = *static_cast<::AnimationCurve*>(native);
    ASSERT_EQ(1, replaced.GetKeyCount());
    // An infinite time marks the cache as empty, since no ordinary sample time matches it. Checked
    // before Evaluate, which may fill the cache again.
    EXPECT_EQ(std::numeric_limits<float>::infinity(), replaced.GetCache().time);
    // The only key is at time 3, so a sample before it is clamped to its value, 7. A cache left
    // from the old keys would give 1.5 for this same time.
    EXPECT_EQ(7.0f, replaced.Evaluate(0.5f));

    MoxelEngine::Calls::AnimationCurve::Cleanup(curve.Get());
    EXPECT_EQ(nullptr, curve->m_Ptr);
    // The first call set m_Ptr to null, so the second finds nothing to free.
    MoxelEngine::Calls::AnimationCurve::Cleanup(curve.Get());
    EXPECT_EQ(nullptr, curve->m_Ptr);
}

TEST_F(AnimationRecords, InitWithoutAnObjectRaisesOnlyWhenGivenKeys)
{
    auto keys = ostrac::Array<MoxelEngine::Keyframe>::Create(1);
    // Given keys, Init needs the object to hold the curve and raises when there is none. With
    // neither object nor keys it returns quietly, as does Cleanup without an object.
    EXPECT_EQ((RaisedException{"System.NullReferenceException", "GetRef"}),
              RaisedBy([&] { MoxelEngine::Calls::AnimationCurve::Init(nullptr, keys.GetObject()); }));
    EXPECT_EQ(kNothingRaised, RaisedBy([&] { MoxelEngine::Calls::AnimationCurve::Init(nullptr, nullptr); }));
    EXPECT_EQ(kNothingRaised, RaisedBy([&] { MoxelEngine::Calls::AnimationCurve::Cleanup(nullptr); }));
}

TEST(WebCamDevices, BitOneOfTheFlagsMeansFrontFacing)
{
    // 2 and 3 settle that the lowest bit alone is tested: 2 is nonzero yet not front facing, and 3
    // is front facing though not equal to 1.
    const std::pair<int32_t, bool> cases[] = {{0, false}, {1, true}, {2, false}, {3, true}};
    for (const auto& [flags, front] : cases)
    {
        MoxelEngine::WebCamDevice device;
        device.m_Flags = flags;
        EXPECT_EQ(front, device.isFrontFacing()) << flags;
    }
}
}  // namespace
