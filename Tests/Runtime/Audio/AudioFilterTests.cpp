// The built-in filter components on audio sources and the listener: when
// their units exist and are bypassed, the values they push (presets, the
// echo's signed delay, the low-pass curve), their kept ranges and the order
// their units take in a chain.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/AudioKit/BuiltInEffects.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Serialize/CurveTransfers.h"
#include "Tests/Runtime/Audio/AudioSourceFixture.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{

// Reads a value back from the kit's unit, so the tests check what was really pushed and not just
// the component's field.
float ParameterOf(FMOD::DSP* unit, int index)
{
    // NaN equals nothing, itself included, so if the read fails the caller's comparison fails too.
    float value = kNaN;
    EXPECT_EQ(FMOD_OK, unit->getParameter(index, &value, nullptr, 0));
    return value;
}

// EXPECT is used in both helpers because the ASSERT forms need a function that returns void.
bool BypassOf(FMOD::DSP* unit)
{
    bool bypass = false;
    EXPECT_EQ(FMOD_OK, unit->getBypass(&bypass));
    return bypass;
}

// A low-pass filter as a version-2 file stored it: the curve over world
// distance. Without m_GameObject, so a read keeps the component's own.
struct StoredVersionTwoLowPass
{
    // The stored type passes under the real component's name, so its data can be read back into an
    // AudioLowPassFilter.
    static const char* GetTypeString() { return "AudioLowPassFilter"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The older version number is what makes the reading component convert the data, which the
        // test sees as result.converted.
        transfer.SetVersion(2);
        transfer.Transfer(enabled, "m_Enabled");
        // The enabled flag takes one byte. Without the alignment the cutoff would not start where
        // a reader of this layout looks for it.
        transfer.Align();
        transfer.Transfer(cutoff, "m_CutoffFrequency");
        transfer.Transfer(resonance, "m_LowpassResonanceQ");
        transfer.Transfer(curve, "lowpassLevelCustomCurve");
    }
    uint8_t enabled = 1;
    float cutoff = 5000.0f;
    float resonance = 1.0f;
    AnimationCurve curve;
};

class AudioFilters : public AudioSourceTest
{
protected:
    // The queries are installed after the base set-up and before a test builds a chain, since
    // sources and the listener ask for their filters' units while building.
    void SetUp() override
    {
        AudioSourceTest::SetUp();
        AudioFilter::InstallFilterUnitQueries();
    }
};

TEST_F(AudioFilters, WithAudioDisabledAFilterNeverMakesAUnit)
{
    // Set ahead of Start, so the kit is never up while the filter is added.
    Manager().SetDisableAudio(true);
    Start();
    AudioSource& source = MakeSource();
    auto& filter = Add<AudioEchoFilter>(source.GetGameObject());
    EXPECT_EQ(nullptr, filter.GetOrCreateDSP());
    // Enabling is a second way to a unit besides GetOrCreateDSP, so the test toggles it and looks
    // again with GetDSP, which only reports.
    filter.SetEnabled(false);
    filter.SetEnabled(true);
    EXPECT_EQ(nullptr, filter.GetDSP());
    Manager().SetDisableAudio(false);
}

TEST_F(AudioFilters, ADisabledFiltersUnitIsMadeBypassedAndEnablingUnbypassesIt)
{
    StartWithClips();
    AudioSource& source = MakeSource();
    auto& filter = Add<AudioHighPassFilter>(source.GetGameObject());
    // Adding the filter may already have made a unit. Releasing it while the filter is disabled
    // means that the unit found below was made in the disabled state.
    filter.SetEnabled(false);
    filter.ReleaseDSP();
    source.SetClip(&NewClip());
    // Playing builds the source's chain, and that is what brings the disabled filter's unit into
    // being.
    source.Play(0.0);
    FMOD::DSP* unit = filter.GetDSP();
    ASSERT_NE(nullptr, unit) << "the source asks for the unit when it builds its chain";
    EXPECT_TRUE(BypassOf(unit));
    filter.SetEnabled(true);
    EXPECT_FALSE(BypassOf(unit));
    EXPECT_EQ(unit, filter.GetOrCreateDSP()) << "one unit per filter";
    filter.SetEnabled(false);
    EXPECT_TRUE(BypassOf(unit)) << "disabling bypasses rather than removes";
}

TEST_F(AudioFilters, EachFilterPushesItsFieldsToItsParameters)
{
    StartWithClips();
    Moxel::GameObject& gameObject = MakeSource().GetGameObject();
    auto& chorus = Add<AudioChorusFilter>(gameObject);
    chorus.m_Delay = 12.0f;
    chorus.m_Depth = 0.5f;
    // Fields written directly reach the unit through Update; until then it keeps the earlier
    // values.
    chorus.Update();
    EXPECT_EQ(12.0f, ParameterOf(chorus.GetDSP(), FMOD_DSP_CHORUS_DELAY));
    EXPECT_EQ(0.5f, ParameterOf(chorus.GetDSP(), FMOD_DSP_CHORUS_DEPTH));
    EXPECT_EQ(0.0f, ParameterOf(chorus.GetDSP(), FMOD_DSP_CHORUS_FEEDBACK)) << "feedback keeps the kit's value";
    auto& echo = Add<AudioEchoFilter>(gameObject);
    echo.m_DryMix = 0.25f;
    echo.m_WetMix = 0.75f;
    // The echo's delay is an integer field, while the unit takes a float.
    echo.m_Delay = 80;
    echo.Update();
    EXPECT_EQ(80.0f, ParameterOf(echo.GetDSP(), FMOD_DSP_ECHO_DELAY));
    EXPECT_EQ(0.25f, ParameterOf(echo.GetDSP(), FMOD_DSP_ECHO_DRYMIX));
    EXPECT_EQ(0.75f, ParameterOf(echo.GetDSP(), FMOD_DSP_ECHO_WETMIX));
    auto& distortion = Add<AudioDistortionFilter>(gameObject);
    // No Update is called here: adding the filter is enough to make its unit and push the default
    // level.
    EXPECT_EQ(0.5f, ParameterOf(distortion.GetDSP(), FMOD_DSP_DISTORTION_LEVEL));
    auto& lowPass = Add<AudioLowPassFilter>(gameObject);
    lowPass.m_LowpassResonanceQ = 3.0f;
    lowPass.Update();
    EXPECT_EQ(3.0f, ParameterOf(lowPass.GetDSP(), FMOD_DSP_LOWPASS_RESONANCE));
}

// With a preset chosen, decay time, room and reflections level come from the preset's row, while
// dry level and reflections delay come from the component. The three fields are given unusual
// values first so that a row overwriting them would show.
TEST_F(AudioFilters, AReverbPresetReplacesItsRoomButKeepsDryLevelRolloffAndReflectionsDelay)
{
    StartWithClips();
    Moxel::GameObject& gameObject = MakeSource().GetGameObject();
    auto& reverb = Add<AudioReverbFilter>(gameObject);
    reverb.m_DryLevel = -300.0f;
    reverb.m_RoomRolloff = 4.0f;
    reverb.m_ReflectionsDelay = 0.1f;
    reverb.m_ReverbPreset = 8;
    reverb.Update();
    FMOD::DSP* unit = reverb.GetDSP();
    ASSERT_NE(nullptr, unit);
    EXPECT_FLOAT_EQ(3.92f, ParameterOf(unit, FMOD_DSP_SFXREVERB_DECAYTIME));
    EXPECT_EQ(-1000.0f, ParameterOf(unit, FMOD_DSP_SFXREVERB_ROOM));
    EXPECT_EQ(-1230.0f, ParameterOf(unit, FMOD_DSP_SFXREVERB_REFLECTIONSLEVEL));
    EXPECT_EQ(-300.0f, ParameterOf(unit, FMOD_DSP_SFXREVERB_DRYLEVEL));
    EXPECT_FLOAT_EQ(0.1f, ParameterOf(unit, FMOD_DSP_SFXREVERB_REFLECTIONSDELAY));
    // The room rolloff is checked on the component, which a preset must leave as it was set.
    EXPECT_EQ(4.0f, reverb.m_RoomRolloff);

    // Neither number selects a row, one lying just outside and one well beyond. The component's
    // own fields then go to the unit, so -2500 replaces the -1000 of preset 8.
    for (int preset : {27, 40})
    {
        SCOPED_TRACE(preset);
        reverb.m_ReverbPreset = preset;
        reverb.m_DecayTime = 7.5f;
        reverb.m_Room = -2500.0f;
        reverb.Update();
        EXPECT_EQ(7.5f, ParameterOf(unit, FMOD_DSP_SFXREVERB_DECAYTIME));
        EXPECT_EQ(-2500.0f, ParameterOf(unit, FMOD_DSP_SFXREVERB_ROOM));
    }
}

// The field is a pointer to member, so one loop can store, check and compare different fields of
// the same component.
struct KeptCase
{
    const char* name;
    float AudioReverbFilter::*field;
    float stored;
    float kept;
};

TEST_F(AudioFilters, StoredValuesAreKeptInRangeAndNonNumbersTakeTheDefault)
{
    // Limits clamp to the nearer end: a rolloff of 20 becomes 10 and a decay of 0 becomes 0.1. NaN
    // has no nearer end and takes the field's default. The last two rows show that the reflections
    // delay has no limits, yet still rejects NaN.
    const KeptCase cases[] = {
        {"room rolloff above", &AudioReverbFilter::m_RoomRolloff, 20.0f, 10.0f},
        {"LF reference kept", &AudioReverbFilter::m_LFReference, 5000.0f, 5000.0f},
        {"LF reference above", &AudioReverbFilter::m_LFReference, 20000.0f, 10000.0f},
        {"decay below", &AudioReverbFilter::m_DecayTime, 0.0f, 0.1f},
        {"decay not a number", &AudioReverbFilter::m_DecayTime, kNaN, 1.0f},
        {"room not a number", &AudioReverbFilter::m_Room, kNaN, 0.0f},
        {"reflections delay not a number", &AudioReverbFilter::m_ReflectionsDelay, kNaN, 0.0f},
        {"reflections delay unclamped", &AudioReverbFilter::m_ReflectionsDelay, 7.0f, 7.0f},
    };
    Moxel::GameObject& gameObject = MakeSource().GetGameObject();
    auto& reverb = Add<AudioReverbFilter>(gameObject);
    for (const KeptCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The component is shared by all rows. That is harmless because a row writes and compares
        // just its own field.
        reverb.*c.field = c.stored;
        reverb.CheckConsistency();
        EXPECT_EQ(c.kept, reverb.*c.field);
    }
    auto& chorus = Add<AudioChorusFilter>(gameObject);
    chorus.m_Delay = kNaN;
    chorus.m_Rate = 50.0f;
    chorus.CheckConsistency();
    // The same rules on another filter: NaN turns into the default delay of 40, and a rate of 50
    // is cut to 20.
    EXPECT_EQ(40.0f, chorus.m_Delay);
    EXPECT_EQ(20.0f, chorus.m_Rate);
}

TEST_F(AudioFilters, TheEchoDelayIsClampedAsASignedValue)
{
    // Pairs of stored and kept value for the range 10 to 5000. The last two are the point: read as
    // signed they are -2147483648 and -1, so they go up to 10, while an unsigned clamp would bring
    // them down to 5000.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {3, 10}, {9000, 5000}, {700, 700}, {0x80000000u, 10}, {0xFFFFFFFFu, 10}};
    auto& echo = Add<AudioEchoFilter>(MakeSource().GetGameObject());
    for (auto [stored, kept] : cases)
    {
        echo.m_Delay = stored;
        echo.CheckConsistency();
        EXPECT_EQ(kept, echo.m_Delay) << stored;
    }
}

TEST_F(AudioFilters, AResetLowPassFilterHasOneKeyAtItsCutoff)
{
    auto& lowPass = Add<AudioLowPassFilter>(MakeSource().GetGameObject());
    // The extra key and the cutoff of 800 make sure that Reset has something to undo.
    lowPass.GetCustomLowpassLevelCurve().AddKey(Keyframe(1.0f, 1.0f));
    lowPass.m_CutoffFrequency = 800.0f;
    lowPass.Reset();
    ASSERT_EQ(1, lowPass.GetCustomLowpassLevelCurve().GetKeyCount());
    EXPECT_EQ(0.0f, lowPass.GetCustomLowpassLevelCurve().GetKey(0).time);
    // The key follows the default cutoff and not the 800 set before: 1 - 5000 / 22000 = 0.7727,
    // whereas 800 would give about 0.9636.
    EXPECT_NEAR(0.7727f, lowPass.GetCustomLowpassLevelCurve().GetKey(0).value, 1e-4f);
    EXPECT_EQ(5000.0f, lowPass.m_CutoffFrequency);
}

// The old curve runs over world distance and the present one over a share of the source's maximum
// distance. A key at 25 with a maximum of 50 moves to 0.5. Beside a listener there is no such
// distance to divide by, and the key stays at 25.
TEST_F(AudioFilters, AVersionTwoLowPassCurveIsRescaledByItsSourcesMaximumDistance)
{
    StoredVersionTwoLowPass stored;
    stored.curve.AddKey(Keyframe(0.0f, 0.0f));
    stored.curve.AddKey(Keyframe(25.0f, 0.5f));
    for (bool withSource : {true, false})
    {
        SCOPED_TRACE(withSource);
        // A filter needs a source or the listener beside it.
        Moxel::GameObject& gameObject = withSource ? MakeSource().GetGameObject() : MakeListener().GetGameObject();
        if (withSource)
            gameObject.QueryComponent<AudioSource>()->SetMaxDistance(50.0f);
        auto& lowPass = Add<AudioLowPassFilter>(gameObject);
        const ManagerReadResult result =
            ReadSingleObjectFile(WriteSingleObjectFile(stored, AudioLowPassFilter::kClassID), lowPass);
        ASSERT_TRUE(result.read);
        EXPECT_TRUE(result.converted);
        // Reading merely marks the curve. The rescaling waits for AwakeFromLoad, because it needs
        // the source on the same game object.
        EXPECT_TRUE(lowPass.NeedsCurveNormalization());
        lowPass.AwakeFromLoad(0);
        EXPECT_EQ(withSource ? 0.5f : 25.0f, lowPass.GetCustomLowpassLevelCurve().GetKey(1).time);
    }
}

TEST_F(AudioFilters, TheSourcesDistanceDrivesTheCutoffOnlyThroughACurveOfTwoKeys)
{
    StartWithClips();
    MakeListener();
    // At 50 units from the listener with a maximum distance of 100, the curve is read at 0.5.
    AudioSource& source = PlayingSource(Vector3f(0.0f, 0.0f, 50.0f));
    source.SetMaxDistance(100.0f);
    auto& lowPass = Add<AudioLowPassFilter>(source.GetGameObject());
    lowPass.m_CutoffFrequency = 1234.0f;
    source.Update3D();
    EXPECT_EQ(1234.0f, lowPass.m_CutoffFrequency) << "one key: the stored cutoff holds";

    AnimationCurve& curve = lowPass.GetCustomLowpassLevelCurve();
    // The single key from the default state has to go first, or the curve would end up with three
    // keys.
    curve.RemoveKeys(0, curve.GetKeyCount());
    curve.AddKey(Keyframe(0.0f, 0.0f));
    curve.AddKey(Keyframe(1.0f, 1.0f));
    // A level of 0 stands for 22000 Hz and a level of 1 for 10 Hz. The level comes from Evaluate
    // because the course between two keys depends on their tangents; a level of exactly 0.5 would
    // give 11005 Hz.
    const float expected = 22000.0f - 21990.0f * curve.Evaluate(0.5f);
    source.Update3D();
    EXPECT_FLOAT_EQ(expected, lowPass.m_CutoffFrequency);
    EXPECT_FLOAT_EQ(expected, ParameterOf(lowPass.GetDSP(), FMOD_DSP_LOWPASS_CUTOFF));

    // A curve that leaves 0 … 1 would give a cutoff the unit refuses.
    curve.RemoveKeys(0, curve.GetKeyCount());
    curve.AddKey(Keyframe(0.0f, 2.0f));
    curve.AddKey(Keyframe(1.0f, 2.0f));
    source.Update3D();
    // A level of 2 would work out as 22000 - 43980 = -21980 Hz. The result is held at 10, in the
    // field as well as in the unit.
    EXPECT_EQ(10.0f, lowPass.m_CutoffFrequency);
    EXPECT_EQ(10.0f, ParameterOf(lowPass.GetDSP(), FMOD_DSP_LOWPASS_CUTOFF));
}

TEST_F(AudioFilters, UnitsTakeComponentOrderWithTheLastNearestTheOutput)
{
    StartWithClips();
    AudioListener& listener = MakeListener();
    auto& first = Add<AudioLowPassFilter>(listener.GetGameObject());
    auto& second = Add<AudioEchoFilter>(listener.GetGameObject());
    // Builds the listener's chain from its components, so it has to follow the adding of both
    // filters.
    listener.ApplyFilters();
    FMOD::DSP* head = nullptr;
    Manager().GetChannelGroup_FX_IgnoreVolume()->getDSPHead(&head);
    EXPECT_EQ(second.GetDSP(), head);
    FMOD::DSP* below = nullptr;
    // The signal flows from a unit's input towards the head. Sound therefore passes the low-pass,
    // added first, before the echo.
    ASSERT_EQ(FMOD_OK, head->getInput(0, &below, nullptr));
    EXPECT_EQ(first.GetDSP(), below);
}

TEST_F(AudioFilters, DestroyingAFilterReleasesItsUnit)
{
    StartWithClips();
    AudioListener& listener = MakeListener();
    Add<AudioDistortionFilter>(listener.GetGameObject());
    listener.ApplyFilters();
    FMOD::ChannelGroup* group = Manager().GetChannelGroup_FX_IgnoreVolume();
    FMOD::DSP* fader = nullptr;
    FMOD::DSP* head = nullptr;
    // The distortion is the listener's one filter here, so its unit is the head at this point.
    group->getDSPHead(&head);
    DestroyObjectWithChecks(listener.GetGameObject().QueryComponentDerivedFrom(AudioFilter::kClassID), false);
    group->getDSPHead(&fader);
    // The old head is compared as an address only; its unit has been released and must not be
    // called.
    EXPECT_NE(head, fader) << "the released unit leaves the chain";
}

TEST_F(AudioFilters, AKitRestartReleasesEveryFilterUnitAndTheChainsMakeThemAgain)
{
    StartWithClips();
    AudioListener& listener = MakeListener();
    auto& heard = Add<AudioReverbFilter>(listener.GetGameObject());
    AudioSource& source = PlayingSource();
    auto& played = Add<AudioLowPassFilter>(source.GetGameObject());
    listener.ApplyFilters();
    ASSERT_NE(nullptr, heard.GetDSP());
    ASSERT_NE(nullptr, played.GetDSP());
    // The units belong to the kit and go with it. Each filter has to forget its pointer, or the
    // next push would reach a unit that no longer exists.
    Manager().CloseFMOD();
    EXPECT_EQ(nullptr, heard.GetDSP());
    EXPECT_EQ(nullptr, played.GetDSP());
    Start();
    // Starting the kit again makes no listener unit by itself as far as this test relies on it:
    // the chain is rebuilt here, and the filter is asked for a new unit.
    listener.ApplyFilters();
    EXPECT_NE(nullptr, heard.GetDSP());
}
}  // namespace
