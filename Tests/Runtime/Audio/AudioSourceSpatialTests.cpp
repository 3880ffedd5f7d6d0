// Audio sources and listeners in space: the three rolloff modes, the
// distance curves with and without a listener, the reverb send's room
// level, velocities by move or by rigid body in the update each picks, and
// the listener the sources measure to.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioSpace.h"
#include "Runtime/Numerics/EulerAngles.h"
#include "Tests/Runtime/Audio/AudioSourceFixture.h"
#include "Tests/Runtime/Audio/AudioTestBody.h"
#include "Tests/Support/PhysicsStandIn.h"

namespace
{
// AListenerSkipsAScriptFilterThatASourcePlays compares this with the logged warning as a whole
// string, so a change of one character in the wording, spacing or punctuation must be made on both
// sides.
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
    // Ignores which body is meant and answers with the one velocity. Each call adds one entry to
    // askedAt, so its size counts the queries and its entries show the points.
    Vector3f GetRigidbodyPointVelocity(Object&, const Vector3f& point) override
    {
        askedAt.push_back(point);
        return velocity;
    }
    Vector3f velocity{3.0f, 0.0f, 0.0f};
    std::vector<Vector3f> askedAt;
};

// One row of the table below: the settings of a source, the distance asked for and the gain
// expected there.
struct RolloffCase
{
    int mode;
    float minDistance, maxDistance, rolloffScale, distance, gain;
};

TEST_F(SourceSpace, TheRolloffModesGiveTheirGains)
{
    // The logarithmic rows fit min / (min + scale * (distance - min)): at distance 2 with scale 2
    // that is 1 / (1 + 2 * 1) = 1/3, and below the minimum distance the gain stays 1. The linear
    // rows fit (max - distance) / (max - min): (11 - 6) / 10 = 0.5, and 0 beyond the maximum. With
    // both distances at 3 that division would be by zero, and the gain is 1 on either side. Mode 7
    // matches none of the named modes and leaves the sound at full gain.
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
        // The scale belongs to the manager, not to the source, so every row sets it; otherwise the
        // 2 of the fourth row would carry over into the rows after it.
        Manager().SetRolloffScale(test.rolloffScale);
        EXPECT_FLOAT_EQ(test.gain, source.ComputeRolloff(test.distance));
    }
}

TEST_F(SourceSpace, ACustomRolloffUsesTheCurvesOwnWrap)
{
    StartWithClips();
    AudioSource& source = MakeSource();
    source.SetRolloffMode(AudioSource::kRolloffCustom);
    // The curve's time is the distance over this maximum: 5 / 10 = 0.5, and 12.5 / 10 = 1.25,
    // which the repeat wrap brings back to 0.25.
    source.SetMaxDistance(10.0f);
    AnimationCurve& curve = source.GetRolloffCurve();
    const Keyframe keys[] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
    curve.Assign(keys, keys + 2);
    curve.SetPostInfinity(kWrapRepeat);
    EXPECT_FLOAT_EQ(curve.EvaluateWithoutCache(0.5f), source.ComputeRolloff(5.0f));
    EXPECT_FLOAT_EQ(curve.EvaluateWithoutCache(0.25f), source.ComputeRolloff(12.5f)) << "repeated, not clamped";
    // Rules out a clamp without relying on the curve's own evaluation: a clamped time would give
    // the last key's 0, while 0.25 lies close to the first key's 1.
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
    // A curve with a single key has the same value at every distance, so the pan level is 1
    // throughout and the distance affects only the rolloff.
    Keyframe full(0.0f, 1.0f);
    source.GetPanLevelCurve().Assign(&full, &full + 1);
    // ComputeRolloff is not called by the test here. The gain read below has to come from the
    // kit's own update, which this step runs.
    Step(0.02f);
    EXPECT_FLOAT_EQ(0.5f, source.GetMainChannel()->GetFMODChannel()->GetMixGain())
        << "pan level 1: the source's own gain at 10 of 20";
}

// A row of the reverb table: the value of the zone mix curve, the bypass switch and the room level
// expected, in hundredths of a decibel as FMOD counts it.
struct ReverbCase
{
    float mix;
    bool bypass;
    int room;
};

TEST_F(SourceSpace, TheReverbSendGivesItsRoomLevel)
{
    // Up to a mix of 1 the level is 2000 * log10(mix): 0.1 gives -2000 and 1 gives 0. Above 1 the
    // level climbs much faster, since 1.1 reaches the top of 1000 where the logarithm alone would
    // give about 83. A mix of 0 has no finite logarithm and gets the floor of -10000, and
    // bypassing the zones gives the same floor even at full mix.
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
        // Every row makes a source of its own; stopping it keeps the channels of finished rows
        // from playing on through the later ones.
        source.Stop(true);
    }
}

// A curve of several keys is not clamped by CheckConsistency; its level still is.
TEST(AudioSpace, TheRoomLevelStaysWithinItsRange)
{
    // These inputs would leave the range of -10000 to 1000 or have no usable logarithm. 1e-30
    // works out at 2000 * -30 = -60000 and is raised to the floor. NaN fails every ordered
    // comparison, so an ordinary clamp could let it through to the conversion to int; it has to
    // end at the floor, as silence.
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
    // Both curves take the distance as a share of this maximum, here 50 / 100 = 0.5.
    source.SetMaxDistance(100.0f);
    const Keyframe pan[] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)};
    source.GetPanLevelCurve().Assign(pan, pan + 2);
    // The last key lies at 0.25, before the time of 0.5 that is asked for, so the curve holds that
    // key's 0.5. The spread is stored in degrees, and 0.5 * 360 = 180.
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
    // Without a listener there is no distance to evaluate the curves at. This key would give 0.25
    // at any distance, so finding 0.25 in the buffer would mean that the curve had been read after
    // all.
    Keyframe pan(0.0f, 0.25f);
    source.GetPanLevelCurve().Assign(&pan, &pan + 1);
    source.GetGameObject().QueryTransform()->SetPosition(Vector3f(1.0f, 2.0f, 4.0f));
    Step(0.02f);
    const SoundChannelInstance::ParameterBuffer& buffer = source.GetMainChannel()->GetBuffer();
    EXPECT_EQ(4.0f, buffer.pos.z);
    // One unit along z in a step of 0.02 seconds: 1 / 0.02 = 50.
    EXPECT_FLOAT_EQ(50.0f, buffer.vel.z);
    EXPECT_NE(0.25f, buffer.panlevel) << "the pan level stays as it was";
    EXPECT_EQ(0.0f, buffer.spread);
}

TEST_F(SourceSpace, AStoppedClockGivesNoVelocity)
{
    StartWithClips();
    AudioSource& source = PlayingSource();
    // Gives the source a last position to measure from, so that the jump to x = 5 below is a real
    // move that meets a time step of zero.
    Step(0.02f);
    source.GetGameObject().QueryTransform()->SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    // Velocity is distance over time, and 5 / 0 would be infinite. The update has to give zero
    // instead, or the bad value would reach the kit's Doppler shift and from there the channel's
    // frequency.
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
    // Installs the module before the source plays, so that every velocity query made for the body
    // ends up in askedAt.
    SetIPhysics(&physics);
    Moxel::GameObject& body = MakeObject("Body");
    Add<AudioTestBody>(body);
    AudioSource& source = MakeSource(Vector3f(0.0f, 2.0f, 0.0f), &body);
    source.SetClip(&NewClip());
    source.Play(0.0);
    // Gives the source a second channel beside the one of its clip, to show that both receive the
    // result of a single query.
    source.PlayOneShot(NewClip(), 1.0f);
    Step(0.02f);
    // The test never sets a mode: the body above the source is what makes it settle on the fixed
    // update.
    EXPECT_EQ(AudioManager::kVelocityUpdateFixed, source.GetVelocityUpdateMode());
    EXPECT_TRUE(physics.askedAt.empty()) << "the frame's pass leaves it alone";
    // The fixed pass is called by hand, because Step runs only the frame's pass, as the empty
    // askedAt has just shown.
    Manager().FixedUpdate();
    ASSERT_EQ(1u, physics.askedAt.size()) << "one velocity per update for every channel";
    EXPECT_EQ(2.0f, physics.askedAt[0].y) << "at the source's world position";
    // The source itself has not moved, so a velocity taken from its positions would be 0; the 3
    // can only come from the body.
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
    // The listener moved one unit in 0.02 seconds, which makes 50. The same value must also arrive
    // in the kit's listener attributes, checked next.
    EXPECT_FLOAT_EQ(50.0f, first.GetLastVelocity().x);
    FMOD_VECTOR position{}, velocity{};
    Manager().GetFMODSystem()->get3DListenerAttributes(0, &position, &velocity, nullptr, nullptr);
    EXPECT_FLOAT_EQ(50.0f, velocity.x);

    // A later listener takes over from an earlier one that still exists. The source placed on it
    // below is at distance 0 from it but about 100 from the first, so the rising pan curve gives 0
    // for the right listener and 1 for the wrong one.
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
    // Only the body moves. The listener sits on the child and reaches z = 2 through its parent.
    body.QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, 2.0f));
    Step(0.02f);
    FMOD_VECTOR position{};
    Manager().GetFMODSystem()->get3DListenerAttributes(0, &position, nullptr, nullptr, nullptr);
    // The frame's pass has run, but the kit still holds the old position: a listener under a body
    // is pushed in the fixed pass only.
    EXPECT_EQ(0.0f, position.z);
    EXPECT_EQ(AudioManager::kVelocityUpdateFixed, listener.GetVelocityUpdateMode());
    Manager().FixedUpdate();
    Manager().GetFMODSystem()->get3DListenerAttributes(0, &position, nullptr, nullptr, nullptr);
    EXPECT_EQ(2.0f, position.z);
}

// Everything a channel holds of its placement and the mix the kit made of
// it, bit for bit.
void RecordChannel(const SoundChannelInstance& channel, std::vector<uint32_t>& record)
{
    const SoundChannelInstance::ParameterBuffer& buffer = channel.GetBuffer();
    // The order of the values is part of the record. Two records are compared entry by entry, so
    // both runs must write the same fields at the same places.
    const float values[] = {buffer.pos.x,         buffer.pos.y,    buffer.pos.z,         buffer.vel.x,
                            buffer.vel.y,         buffer.vel.z,    buffer.orientation.x, buffer.orientation.y,
                            buffer.orientation.z, buffer.panlevel, buffer.spread};
    for (float value : values)
        record.push_back(std::bit_cast<uint32_t>(value));
    record.push_back(static_cast<uint32_t>(buffer.reverbproperties.Room));
    // A channel without a kit channel adds three entries fewer, so if only one of the two runs had
    // one, the records would differ in length and the comparison would still fail.
    if (FMOD::Channel* kit = channel.GetFMODChannel())
        for (float value : {kit->GetMixGain(), kit->GetMixPan(), kit->GetDopplerFactor()})
            record.push_back(std::bit_cast<uint32_t>(value));
}

// Sources that differ in everything the placement reads: each mode of
// rolloff, curves of one and of several keys, a paused one, one with only a
// one-shot and no clip, one under a body, one at the listener with a
// low-pass filter, one turning and one bypassing the reverb; they and the
// listener move every frame. The same frames run through the manager's
// batched update and through each source's own update must leave every
// channel with the same bits.
class BatchedPlacement : public AudioSourceTest
{
protected:
    static constexpr int kFrames = 6;
    static constexpr float kStep = 0.02f;
    // The index in m_Sources of the source that Move keeps on the listener. It must follow the
    // order in which Build pushes the sources.
    static constexpr size_t kAtListener = 5;

    // Runs once for each Run and must build the same sources in the same order, since records are
    // compared by position. The turning source has to be pushed last, because Move and Run reach
    // it through m_Sources.back().
    void Build()
    {
        m_Listener = &MakeListener(Vector3f(0.5f, 0.0f, -1.0f));
        // On the second run the list still points at the destroyed sources of the first.
        m_Sources.clear();
        const Keyframe rising[] = {Keyframe(0.0f, 0.2f), Keyframe(1.0f, 1.0f)};
        const Keyframe falling[] = {Keyframe(0.0f, 0.9f), Keyframe(0.3f, 0.1f)};
        const Keyframe send[] = {Keyframe(0.0f, 1.1f), Keyframe(0.5f, 0.05f)};

        AudioSource& logarithmic = PlayingSource(Vector3f(3.0f, 1.0f, 4.0f));
        logarithmic.SetMinDistance(2.0f);
        logarithmic.SetMaxDistance(40.0f);
        logarithmic.GetPanLevelCurve().Assign(rising, rising + 2);
        m_Sources.push_back(&logarithmic);

        AudioSource& linear = PlayingSource(Vector3f(-6.0f, 0.0f, 2.0f));
        linear.SetRolloffMode(AudioSource::kRolloffLinear);
        linear.SetMaxDistance(30.0f);
        linear.GetPanLevelCurve().Assign(rising, rising + 2);
        linear.GetSpreadCurve().Assign(falling, falling + 2);
        linear.GetReverbZoneMixCurve().Assign(send, send + 2);
        m_Sources.push_back(&linear);

        AudioSource& custom = PlayingSource(Vector3f(0.0f, 8.0f, -3.0f));
        custom.SetRolloffMode(AudioSource::kRolloffCustom);
        custom.SetMaxDistance(20.0f);
        custom.GetRolloffCurve().Assign(falling, falling + 2);
        // The source starts about 8.3 units from the listener, a time of 8.3 / 20 = 0.41. That is
        // past the last key at 0.3, so the repeat wrap is in use from the start.
        custom.GetRolloffCurve().SetPostInfinity(kWrapRepeat);
        custom.GetPanLevelCurve().Assign(rising, rising + 2);
        // Pausing comes after the play, so the source has a channel whose placement can be
        // compared while it is held.
        custom.Pause();
        m_Sources.push_back(&custom);

        // Never gets a clip, so it may have no main channel; Record checks for that and still
        // takes its one-shots.
        AudioSource& clipless = MakeSource(Vector3f(2.0f, -1.0f, 9.0f));
        clipless.GetSpreadCurve().Assign(falling, falling + 2);
        clipless.PlayOneShot(NewClip(), 0.5f);
        m_Sources.push_back(&clipless);

        Moxel::GameObject& body = MakeObject("Body");
        Add<AudioTestBody>(body);
        // Placed under the body, so its velocity comes from the physics module and its update from
        // the fixed pass. Both kinds of run must therefore call FixedUpdate.
        AudioSource& carried = MakeSource(Vector3f(1.0f, 2.0f, 3.0f), &body);
        carried.SetClip(&NewClip());
        carried.SetLoop(true);
        carried.Play(0.0);
        carried.GetReverbZoneMixCurve().Assign(send, send + 2);
        m_Sources.push_back(&carried);

        AudioSource& atListener = PlayingSource(m_Listener->GetGameObject().QueryTransform()->GetPosition());
        atListener.GetPanLevelCurve().Assign(falling, falling + 2);
        m_LowPass = &Add<AudioLowPassFilter>(atListener.GetGameObject());
        AnimationCurve& cutoff = m_LowPass->GetCustomLowpassLevelCurve();
        // Empties the curve first, so that the two keys added next are the only ones that decide
        // its shape.
        cutoff.RemoveKeys(0, cutoff.GetKeyCount());
        cutoff.AddKey(Keyframe(0.0f, 0.0f));
        cutoff.AddKey(Keyframe(0.1f, 1.0f));
        m_Sources.push_back(&atListener);

        AudioSource& turning = PlayingSource(Vector3f(-2.0f, 0.5f, -7.0f));
        turning.SetBypassReverbZones(true);
        turning.SetConeInsideAngle(60.0f);
        turning.SetConeOutsideAngle(120.0f);
        turning.SetConeOutsideVolume(0.25f);
        turning.GetPanLevelCurve().Assign(rising, rising + 2);
        // Adds a second channel to the turning source, so that a one-shot beside a clip is
        // compared as well.
        turning.PlayOneShot(NewClip(), 1.0f);
        m_Sources.push_back(&turning);
        // Starts the scheduled plays, so that every channel is live before the frames compared.
        Step(kStep);
    }

    // Moves everything for frame; the turning source faces one way, then
    // another, then back, so a kept orientation would show.
    void Move(int frame)
    {
        const float t = static_cast<float>(frame);
        const Vector3f ears(0.5f + 0.1f * t, 0.0f, -1.0f);
        m_Listener->GetGameObject().QueryTransform()->SetPosition(ears);
        for (size_t i = 0; i < m_Sources.size(); ++i)
        {
            Transform* transform = m_Sources[i]->GetGameObject().QueryTransform();
            // For a source under a body the parent is moved, so that the child follows through the
            // hierarchy as it would in a scene.
            if (transform->GetParent() != nullptr)
                transform = transform->GetParent();
            const Vector3f offset(0.3f * t, -0.2f * t * static_cast<float>(i % 3), 0.7f * t);
            transform->SetPosition(i == kAtListener ? ears : transform->GetPosition() + offset);
        }
        // Frames 1 and 4 face 1.2, the others 0.3. Over six frames the rotation changes, changes
        // back and, from 2 to 3 and from 5 to 6, stays as it was, which covers both a fresh
        // conversion and a kept one.
        const float yaw = (frame % 3 == 1) ? 1.2f : 0.3f;
        m_Sources.back()->GetGameObject().QueryTransform()->SetRotation(EulerToQuaternion(Vector3f(0.1f, yaw, 0.0f)));
    }

    std::vector<uint32_t> Record()
    {
        std::vector<uint32_t> record;
        for (AudioSource* source : m_Sources)
        {
            if (const SoundChannelInstance* main = source->GetMainChannel().Get())
                RecordChannel(*main, record);
            // The count goes in before the one-shots, so that a one-shot missing from one run
            // shows even if the entries after it happen to match.
            record.push_back(static_cast<uint32_t>(source->CountOneShots()));
            for (auto* node = source->GetOneShots().begin(); node != source->GetOneShots().end();
                 node = node->GetNext())
                if (const SoundChannelInstance* oneShot = node->GetOwner()->channel.Get())
                    RecordChannel(*oneShot, record);
        }
        // The cutoff is held by the filter component and not by a channel, so RecordChannel does
        // not see it.
        record.push_back(std::bit_cast<uint32_t>(m_LowPass->m_CutoffFrequency));
        return record;
    }

    // Each frame: the batched update of the manager, or each component's own.
    std::vector<std::vector<uint32_t>> Run(bool batched)
    {
        MovingBodies physics;
        SetIPhysics(&physics);
        Build();
        std::vector<std::vector<uint32_t>> frames;
        for (int frame = 1; frame <= kFrames; ++frame)
        {
            Move(frame);
            if (batched)
            {
                // The fixed pass comes before the frame's, as in the other branch; a different
                // order would give the two runs different positions and velocities to work from.
                Manager().FixedUpdate();
                Step(kStep);
            }
            else
            {
                // The listener goes before the sources in both passes, because they measure their
                // distance to it. The kit's update comes last, since the gains, pans and Doppler
                // factors that Record reads are made from what the components have pushed by then.
                m_Listener->FixedUpdate();
                for (AudioSource* source : m_Sources)
                    source->FixedUpdate();
                m_Clock.Advance(kStep);
                m_Listener->Update();
                for (AudioSource* source : m_Sources)
                    source->Update();
                Manager().GetFMODSystem()->update();
            }
            frames.push_back(Record());
            // Both paths keep the last orientation of a rotation that did not change: check it
            // against the plain conversion, as it turns and turns back.
            const AudioSource& turning = *m_Sources.back();
            // The expected orientation is the vector of Euler angles scaled to length one, worked
            // out afresh from the current rotation. It is compared bit for bit, so a stale value
            // or one reached by another calculation fails.
            const Vector3f facing =
                UnitOrZero(QuaternionToEuler(turning.GetGameObject().QueryTransform()->GetRotation()));
            const FMOD_VECTOR& orientation = turning.GetMainChannel()->GetBuffer().orientation;
            EXPECT_EQ(std::bit_cast<uint32_t>(facing.x), std::bit_cast<uint32_t>(orientation.x)) << frame;
            EXPECT_EQ(std::bit_cast<uint32_t>(facing.y), std::bit_cast<uint32_t>(orientation.y)) << frame;
            EXPECT_EQ(std::bit_cast<uint32_t>(facing.z), std::bit_cast<uint32_t>(orientation.z)) << frame;
        }
        // The module is a local of this method, so the global pointer has to be cleared before it
        // goes out of scope.
        SetIPhysics(nullptr);
        return frames;
    }

    // These pointers own nothing. Build sets them anew, and between the two runs they point at
    // destroyed objects.
    AudioListener* m_Listener = nullptr;
    AudioLowPassFilter* m_LowPass = nullptr;
    std::vector<AudioSource*> m_Sources;
};

TEST_F(BatchedPlacement, GivesEachSourceWhatItsOwnUpdateGives)
{
    StartWithClips();
    const std::vector<std::vector<uint32_t>> batched = Run(true);
    // Removes the first set of objects, so that the second run starts with one listener and seven
    // sources again. Only roots are destroyed, since each takes its children along; an id whose
    // object is already gone gives a null pointer and is passed over.
    for (int32_t id : m_Created)
        if (auto* gameObject = static_cast<Moxel::GameObject*>(Object::IDToPointer(id)))
            if (gameObject->QueryTransform()->GetParent() == nullptr)
                DestroyGameObjectHierarchy(*gameObject);
    // The ids now belong to destroyed objects and must not be used again; the second Run fills the
    // list with its own.
    m_Created.clear();
    const std::vector<std::vector<uint32_t>> alone = Run(false);
    // Ends the test on a mismatch, because the loop below indexes both lists by the length of one.
    ASSERT_EQ(alone.size(), batched.size());
    for (size_t frame = 0; frame < alone.size(); ++frame)
        EXPECT_EQ(alone[frame], batched[frame]) << "frame " << frame + 1;
    // Compares frames 2 and 3, which share the same yaw, so the difference has to come from the
    // movement and its effects on the mix.
    EXPECT_NE(batched[1], batched[2]) << "the frames differ, so equal records mean something";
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
    // Static because the lambdas below are turned into plain function pointers and so cannot
    // capture a local variable. It is set again on the next line, since a static keeps its value
    // when the test is repeated in one process.
    static ScriptFilterRecord s_Filter;
    s_Filter = {true, false};
    // Starts from the queries in place and replaces three of them, so the others keep working as
    // before.
    AudioFilterUnitQueries queries = GetAudioFilterUnitQueries();
    // Reports the same record for every unit, so whichever unit the added filter brings is taken
    // for a script filter that a source already plays.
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
    // The listener is added before the filter, so it is the arrival of the filter that makes the
    // listener look at its units.
    Add<AudioListener>(gameObject);
    Add<Behaviour>(gameObject, kLowPassFilterClassID);
    // Expects exactly one warning; a second one, or other wording, fails the comparison.
    EXPECT_EQ(std::vector<std::string>{kSharedScriptFilter}, Warnings());
    EXPECT_FALSE(s_Filter.heldByListener);
}

TEST_F(SourceSpace, AFilterAddedToTheListenersGameObjectJoinsTheListenerGroup)
{
    StartWithClips();
    AudioListener& listener = MakeListener();
    Add<Behaviour>(listener.GetGameObject(), kLowPassFilterClassID);
    FMOD::DSP* head = nullptr;
    // The filter's unit has to sit at the head of this group's chain, where it acts on everything
    // the group mixes.
    Manager().GetChannelGroup_FX_IgnoreVolume()->getDSPHead(&head);
    // Only one filter has been added in this test, so the first entry of m_FilterUnits is its
    // unit.
    EXPECT_EQ(m_FilterUnits.begin()->second, head);
}
}  // namespace
