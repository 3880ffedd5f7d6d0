// Reverb zones: their presets against their stored properties, kept
// ranges, and the kit reverb each keeps while enabled, disabled, moved and
// across a kit restart.
#include <gtest/gtest.h>

#include <limits>

#include "Platform/AudioKit/Reverb.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Tests/Runtime/Audio/AudioSourceFixture.h"
#include "Tests/Support/NonFiniteFloats.h"

namespace
{

class ReverbZones : public AudioSourceTest
{
protected:
    // The position is set before the component is added, because on a running kit adding the zone
    // already makes its reverb. Tests that need the reverb must therefore call StartWithClips
    // first.
    AudioReverbZone& MakeZone(const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        Moxel::GameObject& gameObject = MakeObject("Zone");
        gameObject.QueryTransform()->SetPosition(position);
        return Add<AudioReverbZone>(gameObject);
    }
    static FMOD_REVERB_PROPERTIES KitProperties(const AudioReverbZone& zone)
    {
        // EXPECT is used because a fatal assertion cannot sit in a function that returns a value.
        // The reverb is used without a null test, so the zone must already have one.
        FMOD_REVERB_PROPERTIES properties{};
        EXPECT_EQ(FMOD_OK, zone.GetReverb()->getProperties(&properties));
        return properties;
    }
};

TEST_F(ReverbZones, ANewZoneHasTheGenericPreset)
{
    // The kit is not started, so these values come from constructing the component and not from
    // anything the kit reports.
    AudioReverbZone& zone = MakeZone();
    EXPECT_EQ(1, zone.m_ReverbPreset);
    EXPECT_EQ(-1000, zone.m_Room);
    EXPECT_EQ(-100, zone.m_RoomHF);
    EXPECT_FLOAT_EQ(1.49f, zone.m_DecayTime);
    EXPECT_EQ(-2602, zone.m_Reflections);
    EXPECT_EQ(10.0f, zone.m_MinDistance);
    EXPECT_EQ(15.0f, zone.m_MaxDistance);
}

TEST_F(ReverbZones, ATablePresetWinsOverStoredPropertiesAndTheUserPresetPassesThem)
{
    StartWithClips();
    AudioReverbZone& zone = MakeZone();
    // Values that differ from the table row are stored first, so the checks show AwakeFromLoad
    // overwriting them: the decay time goes from 7.0 to 2.91 and RoomHF from -5000 to 0, in the
    // zone's own fields as well as in the kit.
    zone.m_ReverbPreset = 9;
    zone.m_DecayTime = 7.0f;
    zone.m_RoomHF = -5000;
    zone.AwakeFromLoad(0);
    EXPECT_EQ(0, zone.m_RoomHF);
    EXPECT_FLOAT_EQ(2.91f, zone.m_DecayTime);
    EXPECT_FLOAT_EQ(1.30f, zone.m_DecayHFRatio);
    EXPECT_FLOAT_EQ(2.91f, KitProperties(zone).DecayTime);
    EXPECT_EQ(8, KitProperties(zone).Environment) << "the cave row itself reaches the kit";

    // Preset 27 takes the stored fields instead of a table row, so the decay time of 5.0 reaches
    // the kit unchanged and the environment is reported as -1.
    zone.m_ReverbPreset = 27;
    zone.m_DecayTime = 5.0f;
    zone.m_RoomRolloffFactor = 3.0f;
    zone.AwakeFromLoad(0);
    EXPECT_EQ(5.0f, zone.m_DecayTime);
    // The room rolloff factor is the exception: the stored 3.0 is set to 0 even under the user
    // preset.
    EXPECT_EQ(0.0f, zone.m_RoomRolloffFactor);
    const FMOD_REVERB_PROPERTIES user = KitProperties(zone);
    EXPECT_EQ(5.0f, user.DecayTime);
    EXPECT_EQ(-1, user.Environment);
    EXPECT_EQ(0x33Fu, user.Flags);
}

struct ZoneKeptCase
{
    const char* name;
    // A pointer to member lets one loop write and read a different float field for each row.
    float AudioReverbZone::*field;
    float stored;
    float kept;
};

TEST_F(ReverbZones, StoredValuesAreKeptInRange)
{
    // Finite values move to the nearer limit, such as 500 to 1000 for the HF reference. A NaN has
    // no nearer limit, so the decay time returns to 1.49, the value a new zone has.
    const ZoneKeptCase cases[] = {
        {"HF reference below", &AudioReverbZone::m_HFReference, 500.0f, 1000.0f},
        {"reflections delay above", &AudioReverbZone::m_ReflectionsDelay, 0.5f, 0.3f},
        {"LF reference above", &AudioReverbZone::m_LFReference, 5000.0f, 1000.0f},
        {"decay not a number", &AudioReverbZone::m_DecayTime, kNaN, 1.49f},
        {"rolloff above", &AudioReverbZone::m_RoomRolloffFactor, 12.0f, 10.0f},
    };
    AudioReverbZone& zone = MakeZone();
    for (const ZoneKeptCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        zone.*c.field = c.stored;
        zone.CheckConsistency();
        EXPECT_FLOAT_EQ(c.kept, zone.*c.field);
    }
    // These two fields are integers and cannot go through the table of float members. 500 is cut
    // to 0 and -20000 is raised to -10000.
    zone.m_Room = 500;
    zone.m_Reverb = -20000;
    zone.CheckConsistency();
    EXPECT_EQ(0, zone.m_Room);
    EXPECT_EQ(-10000, zone.m_Reverb);

    // The minimum is settled first and the maximum is then raised to it: (8, 5) becomes (8, 8),
    // and (-2, -3) becomes (0, 0).
    const std::pair<float, float> radii[] = {{8.0f, 5.0f}, {-2.0f, -3.0f}};
    const std::pair<float, float> kept[] = {{8.0f, 8.0f}, {0.0f, 0.0f}};
    for (size_t i = 0; i < 2; ++i)
    {
        zone.m_MinDistance = radii[i].first;
        zone.m_MaxDistance = radii[i].second;
        zone.CheckConsistency();
        EXPECT_EQ(kept[i].first, zone.m_MinDistance);
        EXPECT_EQ(kept[i].second, zone.m_MaxDistance);
    }
}

TEST_F(ReverbZones, ADisabledZoneKeepsItsInactiveReverbAndEnablingMakesNoSecond)
{
    StartWithClips();
    AudioReverbZone& zone = MakeZone(Vector3f(1.0f, 2.0f, 3.0f));
    // The pointer is kept so the later checks can tell the same reverb switched off and on from a
    // new one made in its place.
    FMOD::Reverb* reverb = zone.GetReverb();
    ASSERT_NE(nullptr, reverb);
    bool active = false;
    reverb->getActive(&active);
    EXPECT_TRUE(active);
    zone.SetEnabled(false);
    EXPECT_EQ(reverb, zone.GetReverb());
    reverb->getActive(&active);
    EXPECT_FALSE(active);
    zone.SetEnabled(true);
    EXPECT_EQ(reverb, zone.GetReverb());
    reverb->getActive(&active);
    EXPECT_TRUE(active);
}

TEST_F(ReverbZones, TheManagerMovesListedZonesEveryFrameAndRemakesThemAfterARestart)
{
    StartWithClips();
    AudioReverbZone& zone = MakeZone(Vector3f(1.0f, 2.0f, 3.0f));
    // Moving the transform does not have to reach the kit by itself; the manager's update in the
    // next frame passes the new position on, together with the default radii of 10 and 15.
    zone.GetGameObject().QueryTransform()->SetPosition(Vector3f(4.0f, 5.0f, 6.0f));
    Frame(0.02);
    FMOD_VECTOR position{};
    float minimum = 0.0f, maximum = 0.0f;
    zone.GetReverb()->get3DAttributes(&position, &minimum, &maximum);
    EXPECT_EQ(4.0f, position.x);
    EXPECT_EQ(6.0f, position.z);
    EXPECT_EQ(10.0f, minimum);
    EXPECT_EQ(15.0f, maximum);

    // The reverb is fetched anew after the restart instead of through an earlier pointer, since
    // the zone makes another one. Its y of 5 shows that it starts at the zone's current position.
    Manager().ResetAudioSystem();
    ASSERT_NE(nullptr, zone.GetReverb()) << "a listed zone makes its reverb again";
    zone.GetReverb()->get3DAttributes(&position, nullptr, nullptr);
    EXPECT_EQ(5.0f, position.y);
}

TEST_F(ReverbZones, WithAudioDisabledAZoneMakesNoReverb)
{
    // Audio must be disabled before the kit starts. Update and Init are then called directly, as
    // both have to cope with there being no reverb and must not make one.
    Manager().SetDisableAudio(true);
    Start();
    AudioReverbZone& zone = MakeZone();
    zone.Update();
    zone.Init();
    EXPECT_EQ(nullptr, zone.GetReverb());
    Manager().SetDisableAudio(false);
}
}  // namespace
