// The audio source's settings: the clamps of the parameter operations and
// of CheckConsistency (values that are no number included), the pitch
// rules, the curves after construction and Reset, the stored form with its
// upgrades from versions 1 and 2, and the routing of its groups.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Runtime/Serialize/CurveTransfers.h"
#include "Tests/Runtime/Audio/AudioSourceFixture.h"
#include "Tests/Runtime/Audio/StoredAudioSourceLayouts.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{
// Compared whole with the captured warning, so a change of wording in the source has to be
// repeated here.
constexpr char kNegativePitch[] =
    "Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is only supported for "
    "AudioClips which are stored in an uncompressed format or will be decompressed at load time.";

using SourceSettings = AudioSourceTest;

// One row is an operation, the getter that reads its result, and the value expected. Getters
// return float so that the integer priority fits the same table.
struct ParameterCase
{
    const char* name;
    std::function<void(AudioSource&)> set;
    std::function<float(AudioSource&)> get;
    float expected;
};

TEST_F(SourceSettings, ParameterOperationsStoreTheClampedValue)
{
    // Finite values go to the nearest limit: priority 300 becomes 256 and Doppler 9 becomes 5.
    // Values that are not finite do not: an infinite Doppler level ends at 1 and not at the limit
    // of 5, and a NaN maximum distance ends at 500.
    const ParameterCase cases[] = {
        {"volume 1.5", [](AudioSource& s) { s.SetVolume(1.5f); }, [](AudioSource& s) { return s.GetVolume(); }, 1.0f},
        {"volume NaN", [](AudioSource& s) { s.SetVolume(kNaN); }, [](AudioSource& s) { return s.GetVolume(); }, 1.0f},
        {"priority 300", [](AudioSource& s) { s.SetPriority(300); },
         [](AudioSource& s) { return float(s.GetPriority()); }, 256.0f},
        {"priority -5", [](AudioSource& s) { s.SetPriority(-5); },
         [](AudioSource& s) { return float(s.GetPriority()); }, 0.0f},
        {"pan -2", [](AudioSource& s) { s.SetPan2D(-2.0f); }, [](AudioSource& s) { return s.GetPan2D(); }, -1.0f},
        {"doppler 9", [](AudioSource& s) { s.SetDopplerLevel(9.0f); },
         [](AudioSource& s) { return s.GetDopplerLevel(); }, 5.0f},
        {"doppler infinite", [](AudioSource& s) { s.SetDopplerLevel(kInfinity); },
         [](AudioSource& s) { return s.GetDopplerLevel(); }, 1.0f},
        {"min distance -1", [](AudioSource& s) { s.SetMinDistance(-1.0f); },
         [](AudioSource& s) { return s.GetMinDistance(); }, 0.0f},
        {"max distance below min",
         [](AudioSource& s) {
             // The minimum is set first because it is the floor for the maximum: with 4 in place,
             // a maximum of 2 is raised to 4.
             s.SetMinDistance(4.0f);
             s.SetMaxDistance(2.0f);
         },
         [](AudioSource& s) { return s.GetMaxDistance(); }, 4.0f},
        {"max distance NaN", [](AudioSource& s) { s.SetMaxDistance(kNaN); },
         [](AudioSource& s) { return s.GetMaxDistance(); }, 500.0f},
        {"cone volume 2", [](AudioSource& s) { s.SetConeOutsideVolume(2.0f); },
         [](AudioSource& s) { return s.GetConeOutsideVolume(); }, 1.0f},
        {"cone angle NaN", [](AudioSource& s) { s.SetConeInsideAngle(kNaN); },
         [](AudioSource& s) { return s.GetConeInsideAngle(); }, 360.0f},
    };
    StartWithClips();
    for (const ParameterCase& test : cases)
    {
        // A new source for each row keeps a value stored by one case, such as the minimum
        // distance, from changing the limits of the next.
        AudioSource& source = MakeSource();
        test.set(source);
        EXPECT_EQ(test.expected, test.get(source)) << test.name;
    }
}

TEST_F(SourceSettings, ParametersReachEveryChannelOfTheSource)
{
    StartWithClips();
    AudioSource& source = PlayingSource();
    source.PlayOneShot(NewClip(), 0.5f);
    source.SetVolume(0.25f);
    source.SetPan2D(0.5f);
    source.SetMaxDistance(40.0f);
    // The main channel comes first; the volume check below tells it from the one-shot by that
    // position.
    std::vector<SoundChannelInstance*> channels{source.GetMainChannel().Get(),
                                                source.GetOneShots().front().GetOwner()->channel.Get()};
    for (SoundChannelInstance* channel : channels)
    {
        ASSERT_NE(nullptr, channel);
        // The channel instance holds the source's volume, 0.25 for both. The one-shot's own scale
        // of 0.5 is multiplied in only for the kit, giving 0.25 x 0.5 = 0.125 there.
        EXPECT_EQ(0.25f, channel->m_Volume);
        float volume = 0.0f, pan = 0.0f;
        channel->GetFMODChannel()->getVolume(&volume);
        channel->GetFMODChannel()->getPan(&pan);
        EXPECT_EQ(0.5f, pan);
        EXPECT_FLOAT_EQ(channel == channels[0] ? 0.25f : 0.125f, volume) << "one-shots take their scale";
    }
}

TEST_F(SourceSettings, NegativePitchNeedsAClipThatDecodesToSamples)
{
    StartWithClips();
    AudioSource& source = MakeSource();
    AudioClip& compressed = NewClip();
    // The clip is given a compressed format and a load type that keeps it compressed in memory, so
    // it has no decoded samples to play backwards.
    compressed.m_CompressionFormat = 2;
    compressed.m_LoadType = SampleClip::kCompressedInMemory;
    source.SetClip(&compressed);
    source.SetPitch(-1.0f);
    // The negative pitch is refused as a whole: the old value of 1 stays, it is not clamped to 0,
    // and a warning is logged.
    EXPECT_EQ(1.0f, source.GetPitch());
    EXPECT_EQ(std::vector<std::string>{kNegativePitch}, Warnings());

    source.SetClip(&NewClip());
    source.SetPitch(-1.0f);
    EXPECT_EQ(-1.0f, source.GetPitch());
    source.CheckConsistency();
    EXPECT_EQ(-1.0f, source.GetPitch());
    // For a clip like this the lower limit is applied by CheckConsistency, which brings -4 to -3.
    // The limit is silent, so the count below is still the one warning from the compressed clip.
    source.SetPitch(-4.0f);
    source.CheckConsistency();
    EXPECT_EQ(-3.0f, source.GetPitch());
    EXPECT_EQ(1u, Warnings().size());
}

// A clip fed from memory clamps the pitch to 0..3 without a word; a clip
// read from data keeps what it is given.
TEST_F(SourceSettings, AClipFedFromMemoryKeepsThePitchWithinZeroToThree)
{
    struct Case
    {
        bool fromMemory;
        float pitch;
        float stored;
    };
    const Case cases[] = {
        {true, 5.0f, 3.0f}, {true, -1.0f, 0.0f}, {true, 2.5f, 2.5f}, {false, 5.0f, 5.0f}, {false, -1.0f, -1.0f},
    };
    StartWithClips();
    int memory = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.fromMemory ? "memory " : "data ") << c.pitch);
        AudioSource& source = MakeSource();
        AudioClip& clip = NewClip();
        if (c.fromMemory)
        {
            // The clip is tied to memory before the source gets it, because SetPitch judges by the
            // clip the source has at that moment.
            ASSERT_TRUE(clip.InitStream(nullptr, &memory, false, false, 0));
        }
        source.SetClip(&clip);
        source.SetPitch(c.pitch);
        // From memory, 5 is stored as 3 and -1 as 0; from data, both are stored as given. SetPitch
        // alone puts no upper limit on a data clip.
        EXPECT_EQ(c.stored, source.GetPitch());
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(SourceSettings, PanLevelIsOneAfterConstructionAndZeroAfterReset)
{
    // The source has no game object and the kit is not started, so the values come from
    // construction and Reset alone. Nothing else owns the object, so the test destroys it itself.
    AudioSource* source = ProduceObject<AudioSource>();
    EXPECT_EQ(1.0f, source->GetPanLevelCurve().GetKey(0).value);
    EXPECT_EQ(0, source->GetRolloffCurve().GetKeyCount());
    // Volume and rolloff mode are moved off their defaults first, otherwise the checks after Reset
    // could not tell a reset value from an untouched one.
    source->SetVolume(0.5f);
    source->SetRolloffMode(AudioSource::kRolloffLinear);
    source->Reset();
    EXPECT_EQ(1, source->GetPanLevelCurve().GetKeyCount());
    EXPECT_EQ(0.0f, source->GetPanLevelCurve().GetKey(0).value);
    EXPECT_EQ(1.0f, source->GetReverbZoneMixCurve().GetKey(0).value);
    // The rolloff curve has no keys after construction; Reset gives it two, falling from 1 to 0.
    ASSERT_EQ(2, source->GetRolloffCurve().GetKeyCount());
    EXPECT_EQ(1.0f, source->GetRolloffCurve().GetKey(0).value);
    EXPECT_EQ(0.0f, source->GetRolloffCurve().GetKey(1).value);
    EXPECT_EQ(1.0f, source->GetVolume());
    EXPECT_EQ(AudioSource::kRolloffLogarithmic, source->GetRolloffMode());
    DestroySingleObject(source);
}

TEST_F(SourceSettings, CheckConsistencyClampsSingleKeysAndGivesNumbersTheirDefaults)
{
    AudioSource* source = ProduceObject<AudioSource>();
    // An empty range removes the key the constructor made. The other two curves are given a single
    // key each through a pointer range of length one.
    source->GetPanLevelCurve().Assign(nullptr, nullptr);
    Keyframe loud(0.0f, 3.0f);
    source->GetReverbZoneMixCurve().Assign(&loud, &loud + 1);
    Keyframe bad(0.0f, kNaN);
    source->GetSpreadCurve().Assign(&bad, &bad + 1);
    source->CheckConsistency();
    EXPECT_EQ(0.0f, source->GetPanLevelCurve().GetKey(0).value) << "an empty pan curve gets (0, 0)";
    // The value of 3 is cut to this curve's upper limit of 1.1, while the NaN in the spread curve
    // becomes 0.
    EXPECT_FLOAT_EQ(1.1f, source->GetReverbZoneMixCurve().GetKey(0).value);
    EXPECT_EQ(0.0f, source->GetSpreadCurve().GetKey(0).value);
    // The maximum distance has to stay slightly above the minimum and may not equal it.
    EXPECT_GE(source->GetMaxDistance() - source->GetMinDistance(), 0.000001f);
    DestroySingleObject(source);
}

AnimationCurve OneKeyCurve(float time, float value)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(time, value));
    return curve;
}

TEST_F(SourceSettings, AVersionTwoSourceReadsItsCurvesOverNormalizedDistance)
{
    // Version 2 stored key times as distances, and reading divides them by the maximum distance:
    // 50 / 100 = 0.5 for the rolloff key and 20 / 100 = 0.2 for the spread key. The second round
    // stores a maximum of 0, which would make that division infinite.
    for (float maxDistance : {100.0f, 0.0f})
    {
        SCOPED_TRACE(maxDistance);
        StoredOldSource stored;
        stored.maxDistance = maxDistance;
        stored.rolloff.AddKey(Keyframe(0.0f, 1.0f));
        stored.rolloff.AddKey(Keyframe(50.0f, 0.5f));
        stored.panLevel = OneKeyCurve(0.0f, 1.0f);
        stored.spread = OneKeyCurve(20.0f, 0.0f);
        stored.reverbMix = OneKeyCurve(30.0f, 1.0f);
        AudioSource* source = ProduceObject<AudioSource>();
        const ManagerReadResult result =
            ReadSingleObjectFile(WriteSingleObjectFile(stored, AudioSource::kClassID), *source);
        ASSERT_TRUE(result.read);
        // Tells that the data was recognised as an older form and went through the upgrade, and
        // was not read as the current one.
        EXPECT_TRUE(result.converted);
        source->CheckConsistency();
        const float keyTime = source->GetRolloffCurve().GetKey(1).time;
        EXPECT_TRUE(std::isfinite(keyTime)) << "a stored distance of 0 is raised before the rescale";
        // Exact times are checked for 100 alone; with a stored 0 they depend on the small distance
        // it is raised to, so being finite is what counts.
        if (maxDistance == 100.0f)
        {
            EXPECT_FLOAT_EQ(0.5f, keyTime);
            EXPECT_FLOAT_EQ(0.2f, source->GetSpreadCurve().GetKey(0).time);
            EXPECT_EQ(30.0f, source->GetReverbZoneMixCurve().GetKey(0).time) << "the reverb curve is left as read";
        }
        DestroySingleObject(source);
    }
}

TEST_F(SourceSettings, AVersionOneSourceGetsItsRolloffFromTheLegacyFactor)
{
    // Version 1 has a rolloff factor and volume limits in place of a curve; reading it builds the
    // curve from these numbers and the volume.
    StoredOldSource stored;
    stored.version = 1;
    stored.volume = 0.8f;
    stored.rolloffFactor = 1.0f;
    stored.minVolume = 0.1f;
    stored.maxVolume = 0.9f;
    stored.loop = true;
    AudioSource* source = ProduceObject<AudioSource>();
    ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(stored, AudioSource::kClassID), *source).read);
    // The mode has to become custom, or the curve built from the old factor would not be the one
    // in use.
    EXPECT_EQ(AudioSource::kRolloffCustom, source->GetRolloffMode());
    EXPECT_TRUE(source->GetLoop());
    AnimationCurve& curve = source->GetRolloffCurve();
    // v(t) = 0.8 ÷ t within [0.1, 0.9]: 0.1, 0.2, 0.4, … then the maximum distance.
    ASSERT_GE(curve.GetKeyCount(), 3);
    EXPECT_EQ(0.0f, curve.GetKey(0).time);
    EXPECT_FLOAT_EQ(0.8f, curve.GetKey(0).value) << "no positive divisor: the volume itself";
    EXPECT_FLOAT_EQ(0.1f, curve.GetKey(1).time);
    // At 0.1 the formula gives 0.8 / 0.1 = 8, far above the limit, so the key holds 0.9.
    EXPECT_FLOAT_EQ(0.9f, curve.GetKey(1).value) << "limited to the maximum volume";
    EXPECT_FLOAT_EQ(0.2f, curve.GetKey(2).time);
    const Keyframe& last = curve.GetKey(curve.GetKeyCount() - 1);
    EXPECT_EQ(source->GetMaxDistance(), last.time);
    // 0.8 / t falls below 0.1 as soon as t passes 8, so from there on the minimum volume holds.
    EXPECT_FLOAT_EQ(0.1f, last.value) << "raised to the minimum volume";
    // Times must rise strictly. This also covers the closing key at the maximum distance, which is
    // not one of the doubled times and must not land on or before the key ahead of it.
    for (int i = 1; i < curve.GetKeyCount(); ++i)
        EXPECT_LT(curve.GetKey(i - 1).time, curve.GetKey(i).time);
    DestroySingleObject(source);
}

TEST_F(SourceSettings, AnOlderSourceOfA2DClipStays2D)
{
    StartWithClips();
    for (bool legacy3D : {false, true})
    {
        AudioClip& clip = NewClip();
        clip.m_Legacy3D = legacy3D;
        StoredOldSource stored;
        // Both curves are stored at 1, so a 0 afterwards can only come from the upgrade. A clip
        // without the legacy 3D flag turns pan level and reverb mix to 0; a clip with it leaves
        // both at 1.
        stored.panLevel = OneKeyCurve(0.0f, 1.0f);
        stored.reverbMix = OneKeyCurve(0.0f, 1.0f);
        AudioSource* source = ProduceObject<AudioSource>();
        ASSERT_TRUE(ReadSingleObjectFile(WriteSingleObjectFile(stored, AudioSource::kClassID), *source).read);
        // The read cannot settle this by itself, since the clip is not set until now.
        // CheckConsistency follows with both the old data and the clip at hand.
        source->SetClip(&clip);
        source->CheckConsistency();
        const float expected = legacy3D ? 1.0f : 0.0f;
        EXPECT_EQ(expected, source->GetPanLevelCurve().GetKey(0).value) << legacy3D;
        EXPECT_EQ(expected, source->GetReverbZoneMixCurve().GetKey(0).value) << legacy3D;
        DestroySingleObject(source);
    }
}

TEST_F(SourceSettings, TheCurrentFormReadsBackInBothByteOrders)
{
    // Values such as volume 0.5 and pitch 2 differ from those of a new source, so a field that was
    // skipped in reading would show up as its default.
    AudioSource* written = ProduceObject<AudioSource>();
    written->SetVolume(0.5f);
    written->SetPitch(2.0f);
    written->SetLoop(true);
    written->SetPriority(12);
    written->SetMinDistance(2.0f);
    written->SetMaxDistance(30.0f);
    written->SetRolloffMode(AudioSource::kRolloffLinear);
    written->SetBypassReverbZones(true);
    written->SetPlayOnAwake(false);
    // A new source's rolloff curve is empty, so this is the one key the reader must find.
    written->GetRolloffCurve().AddKey(Keyframe(0.25f, 0.75f));
    // The checks are passed as a function so that the same ones run on the source read back from
    // either byte order.
    ReadBackInBothByteOrders(*written, AudioSource::kClassID, [](AudioSource& read) {
        EXPECT_EQ(0.5f, read.GetVolume());
        EXPECT_EQ(2.0f, read.GetPitch());
        EXPECT_TRUE(read.GetLoop());
        EXPECT_EQ(12, read.GetPriority());
        EXPECT_EQ(30.0f, read.GetMaxDistance());
        EXPECT_EQ(AudioSource::kRolloffLinear, read.GetRolloffMode());
        EXPECT_FALSE(read.GetPlayOnAwake());
        ASSERT_EQ(1, read.GetRolloffCurve().GetKeyCount());
        EXPECT_EQ(0.75f, read.GetRolloffCurve().GetKey(0).value);
    });
    DestroySingleObject(written);
}

TEST_F(SourceSettings, TheTypeTreeHoldsTheFieldsInOrder)
{
    AudioSource* source = ProduceObject<AudioSource>();
    TypeTree tree;
    GenerateTypeTree(*source, tree, 0);
    std::vector<std::string> names;
    // Keeps the lines at depth 1, the direct fields of the source, and leaves out what is nested
    // in curves and pointers. The inner find starts after the depth and stops at the space behind
    // the type, the outer one at the space behind the name, so the line is cut to depth, type and
    // name.
    for (const std::string& line : TypeTreeLines(tree))
        if (line.rfind("1 ", 0) == 0)
            names.push_back(line.substr(0, line.find(' ', line.find(' ', 2) + 1)));
    // These names, types and their order are the stored layout, odd spellings and mixed prefixes
    // included. Renaming or moving a field changes the form that existing data is matched against.
    const std::vector<std::string> expected = {
        "1 PPtr<GameObject> m_GameObject",
        "1 UInt8 m_Enabled",
        "1 PPtr<AudioMixerGroup> OutputAudioMixerGroup",
        "1 PPtr<AudioClip> m_audioClip",
        "1 bool m_PlayOnAwake",
        "1 float m_Volume",
        "1 float m_Pitch",
        "1 bool Loop",
        "1 bool Mute",
        "1 int Priority",
        "1 float DopplerLevel",
        "1 float MinDistance",
        "1 float MaxDistance",
        "1 float Pan2D",
        "1 int rolloffMode",
        "1 bool BypassEffects",
        "1 bool BypassListenerEffects",
        "1 bool BypassReverbZones",
        "1 AnimationCurve rolloffCustomCurve",
        "1 AnimationCurve panLevelCustomCurve",
        "1 AnimationCurve spreadCustomCurve",
        "1 AnimationCurve reverbZoneMixCustomCurve",
    };
    EXPECT_EQ(expected, names);
    DestroySingleObject(source);
}

TEST_F(SourceSettings, GroupsRouteAroundTheFilterChainWhenEffectsAreBypassed)
{
    StartWithClips();
    AudioSource& source = MakeSource();
    Add<Behaviour>(source.GetGameObject(), kLowPassFilterClassID);
    source.SetClip(&NewClip());
    // Playing builds the group chain: the dry group hangs under the wet group, and the wet group
    // under the manager's effects group.
    source.Play(0.0);
    FMOD::ChannelGroup* parent = nullptr;
    source.GetDryGroup()->getParentGroup(&parent);
    EXPECT_EQ(source.GetWetGroup(), parent);
    source.GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(Manager().GetChannelGroup_FX_UseVolume(), parent);
    // The object carries a single filter, so the first entry in the fixture's map is its unit.
    FMOD::DSP* unit = m_FilterUnits.begin()->second;
    bool active = false;
    unit->getActive(&active);
    EXPECT_TRUE(active);

    source.SetBypassEffects(true);
    // The routing is applied by hand here, without running a frame. The dry group then skips the
    // wet group and goes straight to the target, and the filter's unit is switched off.
    source.ApplyGroupRouting();
    source.GetDryGroup()->getParentGroup(&parent);
    EXPECT_EQ(Manager().GetChannelGroup_FX_UseVolume(), parent) << "the dry group hangs under the target";
    unit->getActive(&active);
    EXPECT_FALSE(active);

    // The effects bypass is taken back first, so that the wet group is in the path again and its
    // parent shows the effect of the listener bypass alone: it moves to the group without listener
    // effects.
    source.SetBypassEffects(false);
    source.SetBypassListenerEffects(true);
    source.ApplyGroupRouting();
    source.GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(Manager().GetChannelGroup_NoFX_UseVolume(), parent);
    EXPECT_TRUE(Errors().empty()) << testing::PrintToString(Errors());
}
}  // namespace
