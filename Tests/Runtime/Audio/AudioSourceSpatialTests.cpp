// Audio sources and listeners in space: the three rolloff modes, the
// distance curves with and without a listener, the reverb send's room
// level, velocities by move or by rigid body in the update each picks, and
// the listener the sources measure to.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Audio/AudioSpace.h"
#include "Tests/Runtime/Audio/AudioSourceFixture.h"
#include "Tests/Runtime/Audio/AudioTestBody.h"
#include "Tests/Support/PhysicsStandIn.h"

namespace
{
constexpr char kSharedScriptFilter[] =
    "GameObject has both an AudioSource and an AudioListener attached. While built-in filters like lowpass are "
    "instantiated separately, the custom script DSP filter components may only be used by either the AudioSource or "
    "AudioListener at a time. In this case it was attached to the AudioListener first, so it remains connected to "
    "this.";

using SourceSpace = AudioSourceTest;

// A physics module whose bodies all move at one velocity; it records where it was asked.
class MovingBodies : public PhysicsStandIn
{
public:
    Vector3f GetRigidbodyPointVelocity(Object&, const Vector3f& point) override
    {
        askedAt.push_back(point);
        return velocity;
    }
    Vector3f velocity{3.0f, 0.0f, 0.0f};
    std::vector<Vector3f> askedAt;
};

struct RolloffCase
{
    int mode;
    float minDistance, maxDistance, rolloffScale, distance, gain;
};

TEST_F(SourceSpace, TheRolloffModesGiveTheirGains)
{
    const RolloffCase cases[] = {
        {AudioSource::kRolloffLogarithmic, 1, 500, 1, 0.5f, 1.0f},
        {AudioSource::kRolloffLogarithmic, 1, 500, 1, 2, 0.5f},
        {AudioSource::kRolloffLogarithmic, 1, 500, 1, 10, 0.1f},
        {AudioSource::kRolloffLogarithmic, 1, 500, 2, 2, 1.0f / 3.0f},
        {AudioSource::kRolloffLinear, 1, 11, 1, 6, 0.5f},
        {AudioSource::kRolloffLinear, 1, 11, 1, 12, 0.0f},
        {AudioSource::kRolloffLinear, 3, 3, 1, 100, 1.0f},
        {AudioSource::kRolloffLinear, 3, 3, 1, 0, 1.0f},
        {7, 1, 11, 1, 6, 1.0f},
    };
    StartWithClips();
    for (const RolloffCase& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.mode << " at " << test.distance << " scale " << test.rolloffScale);
        AudioSource& source = MakeSource();
        source.SetRolloffMode(test.mode);
        source.SetMinDistance(test.minDistance);
        source.SetMaxDistance(test.maxDistance);
        Manager().SetRolloffScale(test.rolloffScale);
        EXPECT_FLOAT_EQ(test.gain, source.ComputeRolloff(test.distance));
    }
}

TEST_F(SourceSpace, ACustomRolloffUsesTheCurvesOwnWrap)
{
    StartWithClips();
    AudioSource& source = MakeSource();
    source.SetRolloffMode(AudioSource::kRolloffCustom);
    source.SetMaxDistance(10.0f);
    AnimationCurve& curve = source.GetRolloffCurve();
    const Keyframe keys[] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
    curve.Assign(keys, keys + 2);
    curve.SetPostInfinity(kWrapRepeat);
    EXPECT_FLOAT_EQ(curve.EvaluateWithoutCache(0.5f), source.ComputeRolloff(5.0f));
    EXPECT_FLOAT_EQ(curve.EvaluateWithoutCache(0.25f), source.ComputeRolloff(12.5f)) << "repeated, not clamped";
    EXPECT_GT(source.ComputeRolloff(12.5f), 0.5f);
}

TEST_F(SourceSpace, TheKitAsksTheSourceForItsRolloffInsideItsUpdate)
{
    StartWithClips();
    MakeListener();
    AudioSource& source = PlayingSource(Vector3f(0.0f, 0.0f, 10.0f));
    source.SetRolloffMode(AudioSource::kRolloffLinear);
    source.SetMinDistance(0.0f);
    source.SetMaxDistance(20.0f);
    Keyframe full(0.0f, 1.0f);
    source.GetPanLevelCurve().Assign(&full, &full + 1);
    Step(0.02f);
    EXPECT_FLOAT_EQ(0.5f, source.GetMainChannel()->GetFMODChannel()->GetMixGain())
        << "pan level 1: the source's own gain at 10 of 20";
}

struct ReverbCase
{
    float mix;
    bool bypass;
    int room;
};

TEST_F(SourceSpace, TheReverbSendGivesItsRoomLevel)
{
    const ReverbCase cases[] = {
        {1.0f, false, 0}, {0.1f, false, -2000}, {1.1f, false, 1000}, {1.0f, true, -10000}, {0.0f, false, -10000}};
    StartWithClips();
    MakeListener();
    for (const ReverbCase& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.mix << (test.bypass ? " bypassed" : ""));
        AudioSource& source = PlayingSource(Vector3f(0.0f, 0.0f, 5.0f));
        Keyframe key(0.0f, test.mix);
        source.GetReverbZoneMixCurve().Assign(&key, &key + 1);
        source.SetBypassReverbZones(test.bypass);
        Step(0.02f);
        FMOD_REVERB_CHANNELPROPERTIES properties{};
        source.GetMainChannel()->getReverbProperties(&properties);
        EXPECT_EQ(test.room, properties.Room);
        source.Stop(true);
    }
}

// A curve of several keys is not clamped by CheckConsistency; its level still is.
TEST(AudioSpace, TheRoomLevelStaysWithinItsRange)
{
    const std::pair<float, int> cases[] = {{1e30f, 1000},
                                           {std::numeric_limits<float>::infinity(), 1000},
                                           {std::numeric_limits<float>::quiet_NaN(), -10000},
                                           {-5.0f, -10000},
                                           {1e-30f, -10000}};
    for (const auto& [mix, room] : cases)
        EXPECT_EQ(room, ReverbRoomLevel(mix)) << mix;
}

TEST_F(SourceSpace, CurvesSetPanLevelAndSpreadByTheDistanceToTheListener)
{
    StartWithClips();
    MakeListener();
    AudioSource& source = PlayingSource(Vector3f(0.0f, 0.0f, 50.0f));
    source.SetMaxDistance(100.0f);
    const Keyframe pan[] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)};
    source.GetPanLevelCurve().Assign(pan, pan + 2);
    const Keyframe spread[] = {Keyframe(0.0f, 0.0f), Keyframe(0.25f, 0.5f)};
    source.GetSpreadCurve().Assign(spread, spread + 2);
    Step(0.02f);
    const SoundChannelInstance::ParameterBuffer& buffer = source.GetMainChannel()->GetBuffer();
    EXPECT_NEAR(0.5f, buffer.panlevel, 1e-5f);
    EXPECT_FLOAT_EQ(180.0f, buffer.spread) << "clamped to the curve's last key";
}

TEST_F(SourceSpace, WithoutAListenerOnlyThePlacementIsPushed)
{
    StartWithClips();
    AudioSource& source = PlayingSource(Vector3f(1.0f, 2.0f, 3.0f));
    Keyframe pan(0.0f, 0.25f);
    source.GetPanLevelCurve().Assign(&pan, &pan + 1);
    source.GetGameObject().QueryTransform()->SetPosition(Vector3f(1.0f, 2.0f, 4.0f));
    Step(0.02f);
    const SoundChannelInstance::ParameterBuffer& buffer = source.GetMainChannel()->GetBuffer();
    EXPECT_EQ(4.0f, buffer.pos.z);
    EXPECT_FLOAT_EQ(50.0f, buffer.vel.z);
    EXPECT_NE(0.25f, buffer.panlevel) << "the pan level stays as it was";
    EXPECT_EQ(0.0f, buffer.spread);
}

TEST_F(SourceSpace, AStoppedClockGivesNoVelocity)
{
    StartWithClips();
    AudioSource& source = PlayingSource();
    Step(0.02f);
    source.GetGameObject().QueryTransform()->SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    Step(0.0f);
    const FMOD_VECTOR velocity = source.GetMainChannel()->GetBuffer().vel;
    EXPECT_EQ(0.0f, velocity.x) << "a paused game moves nothing, and no Doppler shift turns into NaN";
    float frequency = 0.0f;
    source.GetMainChannel()->GetFMODChannel()->getFrequency(&frequency);
    EXPECT_TRUE(std::isfinite(frequency));
}

TEST_F(SourceSpace, ASourceUnderABodyUsesTheFixedStepAndTheBodysPointVelocity)
{
    StartWithClips();
    MovingBodies physics;
    SetIPhysics(&physics);
    Moxel::GameObject& body = MakeObject("Body");
    Add<AudioTestBody>(body);
    AudioSource& source = MakeSource(Vector3f(0.0f, 2.0f, 0.0f), &body);
    source.SetClip(&NewClip());
    source.Play(0.0);
    source.PlayOneShot(NewClip(), 1.0f);
    Step(0.02f);
    EXPECT_EQ(AudioManager::kVelocityUpdateFixed, source.GetVelocityUpdateMode());
    EXPECT_TRUE(physics.askedAt.empty()) << "the frame's pass leaves it alone";
    Manager().FixedUpdate();
    ASSERT_EQ(1u, physics.askedAt.size()) << "one velocity per update for every channel";
    EXPECT_EQ(2.0f, physics.askedAt[0].y) << "at the source's world position";
    EXPECT_EQ(3.0f, source.GetMainChannel()->GetBuffer().vel.x);
    EXPECT_EQ(3.0f, source.GetOneShots().front().GetOwner()->channel->GetBuffer().vel.x);
    SetIPhysics(nullptr);
}

TEST_F(SourceSpace, AMovedListenerReportsItsVelocityAndSourcesMeasureToTheLastAdded)
{
    StartWithClips();
    AudioListener& first = MakeListener();
    first.GetGameObject().QueryTransform()->SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    Step(0.02f);
    EXPECT_EQ(AudioManager::kVelocityUpdateDynamic, first.GetVelocityUpdateMode());
    EXPECT_FLOAT_EQ(50.0f, first.GetLastVelocity().x);
    FMOD_VECTOR position{}, velocity{};
    Manager().GetFMODSystem()->get3DListenerAttributes(0, &position, &velocity, nullptr, nullptr);
    EXPECT_FLOAT_EQ(50.0f, velocity.x);

    AudioListener& second = MakeListener(Vector3f(0.0f, 0.0f, 100.0f));
    EXPECT_EQ(&second, Manager().GetAudioListener());
    AudioSource& source = PlayingSource(Vector3f(0.0f, 0.0f, 100.0f));
    source.SetMaxDistance(100.0f);
    const Keyframe pan[] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)};
    source.GetPanLevelCurve().Assign(pan, pan + 2);
    Step(0.02f);
    EXPECT_EQ(0.0f, source.GetMainChannel()->GetBuffer().panlevel) << "distance 0 to the second listener";
}

TEST_F(SourceSpace, AListenerUnderABodyUpdatesInTheFixedStepOnly)
{
    StartWithClips();
    Moxel::GameObject& body = MakeObject("Body");
    Add<AudioTestBody>(body);
    Moxel::GameObject& head = MakeObject("Head", &body);
    AudioListener& listener = Add<AudioListener>(head);
    body.QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 2.0f));
    Step(0.02f);
    FMOD_VECTOR position{};
    Manager().GetFMODSystem()->get3DListenerAttributes(0, &position, nullptr, nullptr, nullptr);
    EXPECT_EQ(0.0f, position.z);
    EXPECT_EQ(AudioManager::kVelocityUpdateFixed, listener.GetVelocityUpdateMode());
    Manager().FixedUpdate();
    Manager().GetFMODSystem()->get3DListenerAttributes(0, &position, nullptr, nullptr, nullptr);
    EXPECT_EQ(2.0f, position.z);
}

// A script filter held by one of the two components on a game object is refused by the other.
struct ScriptFilterRecord
{
    bool playedBySource = false;
    bool heldByListener = false;
};

TEST_F(SourceSpace, AListenerSkipsAScriptFilterThatASourcePlays)
{
    StartWithClips();
    static ScriptFilterRecord s_Filter;
    s_Filter = {true, false};
    AudioFilterUnitQueries queries = GetAudioFilterUnitQueries();
    queries.scriptFilterOf = +[](FMOD::DSP*) -> void* {
        return &s_Filter;
    };
    queries.isPlayedBySource = +[](void* filter) {
        return static_cast<ScriptFilterRecord*>(filter)->playedBySource;
    };
    queries.setHeldByListener = +[](void* filter, bool held) {
        static_cast<ScriptFilterRecord*>(filter)->heldByListener = held;
    };
    SetAudioFilterUnitQueries(queries);
    Moxel::GameObject& gameObject = MakeObject("Both");
    Add<AudioListener>(gameObject);
    Add<Behaviour>(gameObject, kLowPassFilterClassID);
    EXPECT_EQ(std::vector<std::string>{kSharedScriptFilter}, Warnings());
    EXPECT_FALSE(s_Filter.heldByListener);
}

TEST_F(SourceSpace, AFilterAddedToTheListenersGameObjectJoinsTheListenerGroup)
{
    StartWithClips();
    AudioListener& listener = MakeListener();
    Add<Behaviour>(listener.GetGameObject(), kLowPassFilterClassID);
    FMOD::DSP* head = nullptr;
    Manager().GetChannelGroup_FX_IgnoreVolume()->getDSPHead(&head);
    EXPECT_EQ(m_FilterUnits.begin()->second, head);
}
}  // namespace
