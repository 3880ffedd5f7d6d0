// The script filter's unit over the kit, with stand-in scripting hooks: made
// bypassed and never with audio disabled, found again from its unit, a
// block it does not process passed through, and, with the kit mixing on a
// thread of its own, no call of its callback once Cleanup has returned.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioScriptingHooks.h"
#include "Runtime/Core/ThreadId.h"
#include "Tests/Runtime/Audio/AudioManagerTestFixture.h"
#include "Tests/Support/BoundedWait.h"

namespace
{
// The hooks' view of a behaviour: enabled or not, and the calls it got.
struct StandInScript
{
    // Atomic because the kit's thread runs the hooks while the test's thread polls the counter or
    // changes the flag.
    std::atomic<bool> enabled{true};
    std::atomic<bool> calledOffTheMainThread{false};
    std::atomic<int> calls{0};
};
// The result is only a token: the hooks below cast it back to StandInScript, and nothing may use
// it as a real MonoBehaviour.
MonoBehaviour* BehaviourOf(StandInScript& script) { return reinterpret_cast<MonoBehaviour*>(&script); }

class ScriptFilterUnits : public AudioManagerTest
{
protected:
    void SetUp() override
    {
        AudioManagerTest::SetUp();
        AudioScriptingHooks hooks;
        // The plus turns the lambda into a plain function pointer. That allows no captures, which
        // is why the arrays live in static members.
        hooks.createFloatArray = +[](int32_t length) {
            std::lock_guard<std::mutex> lock(s_ArraysMutex);
            // Counting up before use makes the first handle 1. A map does not move its elements on
            // insertion, so the data pointers handed out earlier stay valid.
            std::vector<float>& elements = s_Arrays[++s_LastHandle];
            elements.assign(static_cast<size_t>(length), 0.0f);
            return AudioScriptArray{s_LastHandle, elements.data(), length};
        };
        hooks.releaseFloatArray = +[](AudioScriptArray& array) {
            std::lock_guard<std::mutex> lock(s_ArraysMutex);
            s_Arrays.erase(array.handle);
            array = {};
        };
        hooks.isBehaviourEnabled = +[](MonoBehaviour& behaviour) {
            return reinterpret_cast<StandInScript&>(behaviour).enabled.load();
        };
        hooks.invokeFilterRead = +[](MonoBehaviour& behaviour, const AudioScriptArray& samples, int) {
            // Negating the samples in place makes a processed block easy to tell from one passed
            // through.
            auto& script = reinterpret_cast<StandInScript&>(behaviour);
            ++script.calls;
            if (!CurrentThreadIsMainThread())
                script.calledOffTheMainThread = true;
            for (int32_t i = 0; i < samples.length; ++i)
                samples.elements[i] = -samples.elements[i];
            return true;
        };
        SetAudioScriptingHooks(hooks);
    }
    void TearDown() override
    {
        // The hooks stay installed until the manager is down, since the kit may call them until
        // then.
        AudioManagerTest::TearDown();
        SetAudioScriptingHooks(AudioScriptingHooks());
    }

    // Arrays are made on the kit's thread too.
    static inline std::mutex s_ArraysMutex;
    static inline std::map<uint32_t, std::vector<float>> s_Arrays;
    static inline uint32_t s_LastHandle = 0;
    StandInScript m_Script;
};

TEST_F(ScriptFilterUnits, AUnitIsMadeBypassedOnlyWhileAudioRuns)
{
    Manager().SetDisableAudio(true);
    Start();
    {
        AudioCustomFilter filter(BehaviourOf(m_Script));
        EXPECT_EQ(nullptr, filter.GetOrCreateDSP()) << "disabled audio makes no unit";
    }
    Manager().SetDisableAudio(false);
    // Clearing the switch comes first, so that this second awake can start the kit, as the ASSERT
    // confirms.
    Manager().AwakeFromLoad(0);
    ASSERT_TRUE(Manager().IsKitRunning());
    AudioCustomFilter filter(BehaviourOf(m_Script));
    FMOD::DSP* unit = filter.GetDSP();
    ASSERT_NE(nullptr, unit);
    bool bypass = false;
    unit->getBypass(&bypass);
    EXPECT_TRUE(bypass);
    EXPECT_EQ(&filter, AudioCustomFilter::FromDSP(unit));
    FMOD::DSP* builtIn = nullptr;
    ASSERT_EQ(FMOD_OK, Manager().GetFMODSystem()->createDSPByType(FMOD_DSP_TYPE_ECHO, &builtIn));
    EXPECT_EQ(nullptr, AudioCustomFilter::FromDSP(builtIn)) << "another unit belongs to no script filter";
    builtIn->release();
    filter.Cleanup();
    EXPECT_EQ(nullptr, filter.GetDSP());
}

TEST_F(ScriptFilterUnits, ABlockTheScriptDoesNotProcessPassesThrough)
{
    Start();
    AudioCustomFilter filter(BehaviourOf(m_Script));
    // A hand-made state lets the test call the callback directly, with known blocks and no mixing.
    FMOD_DSP_STATE state{filter.GetDSP(), nullptr, 0};
    std::vector<float> in(512);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<float>(i) / 512.0f;
    // The ramp stays below 1, so a 9 left in the output means that the callback did not write
    // there.
    std::vector<float> out(in.size(), 9.0f);
    ASSERT_EQ(FMOD_OK, AudioCustomFilter::ReadCallback(&state, in.data(), out.data(), 256, 2, 2));
    // Sample 3 is 3/512 and must come out as -3/512. Sample 0 would prove nothing, as negating
    // zero compares equal to zero.
    EXPECT_EQ(-in[3], out[3]) << "the script's output";
    m_Script.enabled = false;
    std::fill(out.begin(), out.end(), 9.0f);
    ASSERT_EQ(FMOD_OK, AudioCustomFilter::ReadCallback(&state, in.data(), out.data(), 256, 2, 2));
    EXPECT_EQ(in, out) << "a disabled script's block passes unchanged, not the stale buffer";
    // Still the one call from the first block: the disabled script was not invoked for the second.
    EXPECT_EQ(1, m_Script.calls.load());
}

// The kit's own thread mixes; releasing the unit from this thread waits for
// the block in progress, after which the callback is never called again.
TEST_F(ScriptFilterUnits, NoCallbackRunsOnceCleanupHasReturned)
{
    // The clock is removed before Start, so that the kit mixes on its own thread from the
    // beginning.
    FMOD_SetMixClock(nullptr);
    Start();
    ASSERT_TRUE(Manager().IsKitRunning());
    AudioCustomFilter filter(BehaviourOf(m_Script));
    ASSERT_NE(nullptr, filter.GetDSP());
    // A new unit is bypassed, so without this the script would not be called.
    filter.GetDSP()->setBypass(false);
    ASSERT_EQ(FMOD_OK, Manager().GetChannelGroup_FX_UseVolume()->addDSP(filter.GetDSP(), nullptr));
    const auto deadline = std::chrono::steady_clock::now() + kBoundedWait;
    while (m_Script.calls.load() < 4 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(m_Script.calls.load(), 4) << "the kit's thread calls the script";
    // The hook counts a call before it sets this flag. Waiting for four calls means that earlier
    // ones have run to their end, so the flag can be relied on here.
    EXPECT_TRUE(m_Script.calledOffTheMainThread.load());
    filter.Cleanup();
    // Taken only after Cleanup has returned, since a block still in progress during the call may
    // add to the count. The sleep then gives a late callback time to show itself.
    const int afterCleanup = m_Script.calls.load();
    std::this_thread::sleep_for(kStaysBlocked);
    EXPECT_EQ(afterCleanup, m_Script.calls.load());
}
}  // namespace
