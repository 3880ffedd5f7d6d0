// The audio source in space: the choice of the per-frame or fixed-step
// update, the velocity of an update, the push of position, velocity and
// cone orientation to every channel (of one source, or of all the sources
// of an update in one batch), the distance-driven pan level, reverb
// send and spread, and the distance attenuation the kit asks for.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/AudioKit/Channel.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioPlayerQueries.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioSpace.h"
#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/Numerics/EulerAngles.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Floor for the divisor of the logarithmic rolloff: a source at distance 0 divides by this and not
// by zero.
constexpr float kMinimumRolloffDistance = 0.000001f;

// A curve of one key gives that key's value; any other is evaluated at t
// clamped to its key range; 0 for a value that is no finite number.
float CurveLookup(AnimationCurve& curve, float t)
{
    const int count = curve.GetKeyCount();
    if (count == 1)
        return curve.GetKey(0).value;
    if (count == 0)
        return 0.0f;
    // The range of the keys, read here rather than through a call in every lookup.
    const float first = curve.GetKey(0).time, last = curve.GetKey(count - 1).time;
    // std::clamp lets a NaN through, so a NaN t (0 / 0 at a MaxDistance of 0) is replaced by the
    // first key's time. With keys from 0 to 1, a t of 1.5 is evaluated at 1.
    const float value = curve.Evaluate(std::clamp(std::isnan(t) ? first : t, first, last));
    // Keys read from a file may hold slopes that no number survives.
    return std::isfinite(value) ? value : 0.0f;
}
}  // namespace

void AudioSource::ChooseVelocityUpdateMode()
{
    // Mode 0 means not chosen yet. A nonzero mode is kept, while a source without a game object or
    // manager stays at 0 and tries again at its next update.
    if (m_VelocityUpdateMode != 0 || GetGameObjectPtr() == nullptr)
        return;
    if (AudioManager* manager = GetAudioManagerPtr())
        m_VelocityUpdateMode = manager->GetAutomaticUpdateMode(GetGameObject());
}

void AudioSource::Update()
{
    ChooseVelocityUpdateMode();
    if (m_VelocityUpdateMode == AudioManager::kVelocityUpdateDynamic)
        Update3D();
}

void AudioSource::FixedUpdate()
{
    ChooseVelocityUpdateMode();
    if (m_VelocityUpdateMode == AudioManager::kVelocityUpdateFixed)
        Update3D();
}

// A rigid body on the object or above it takes precedence. Otherwise the velocity comes from the
// move since m_LastPosition: 1 unit in 0.02 s gives 50 units per second. HandPlacement overwrites
// m_LastPosition, so this must run before it.
Vector3f AudioSource::ComputeVelocity(const Vector3f& position)
{
    if (Object* body = FindRigidbodyInHierarchy(GetGameObject()))
        return RigidbodyPointVelocity(*body, position);
    return VelocityFromMove(position, m_LastPosition, AudioFrameDeltaTime());
}

void AudioSource::Update3D()
{
    if (!IsAddedToManager() || GetGameObjectPtr() == nullptr)
        return;
    Transform* transform = GetGameObject().QueryTransform();
    if (transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    const Vector3f velocity = ComputeVelocity(position);
    // One placement for every channel of the source: they share its position and curves.
    Placement placement;
    ComputePlacement(position, rotation, placement);
    HandPlacement(position, velocity, placement);
}

// Batch form of Update3D, in passes over parallel arrays: gather each source, compute the
// distances, read the curves, then hand the results to the channels. Index i means the same source
// in every array. The frame belongs to the caller and its old contents are dropped at entry.
void AudioSource::Update3DOfSources(List<AudioSource>& sources, int mode, AudioSpatialFrame& frame)
{
    frame.Clear();
    for (auto* node = sources.begin(); node != sources.end(); node = node->GetNext())
    {
        AudioSource& source = *node->GetOwner();
        source.ChooseVelocityUpdateMode();
        // Both this test and the transform test come before the first push_back, so a skipped
        // source leaves no entry and the arrays keep equal lengths.
        if (source.m_VelocityUpdateMode != mode || !source.IsAddedToManager() || source.GetGameObjectPtr() == nullptr)
            continue;
        Transform* transform = source.GetGameObject().QueryTransform();
        if (transform == nullptr)
            continue;
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        frame.sources.push_back(&source);
        frame.positions.push_back(position);
        frame.velocities.push_back(source.ComputeVelocity(position));
        // The reference from emplace_back is used only during this call, because adding the next
        // source may move the elements. The returned filter, often null, is kept for the distance
        // pass.
        frame.lowPasses.push_back(source.GatherPlacement(position, rotation, frame.placements.emplace_back()));
        frame.maxDistances.push_back(source.MaxDistance);
    }
    const size_t count = frame.sources.size();
    AudioManager* manager = GetAudioManagerPtr();
    AudioListener* listener = manager != nullptr ? manager->GetAudioListener() : nullptr;
    if (listener != nullptr)
    {
        // The expression ComputePlacement uses, so that each source gets the same bits.
        const Vector3f ears = listener->GetLastPosition();
        // The elements start without values, which is fine because the next loop writes all of
        // them before any is read.
        frame.normalized.resize_uninitialized(count);
        for (size_t i = 0; i < count; ++i)
            frame.normalized[i] = Magnitude(frame.positions[i] - ears) / frame.maxDistances[i];
        for (size_t i = 0; i < count; ++i)
            frame.sources[i]->PlaceAtDistance(frame.normalized[i], frame.lowPasses[i], frame.placements[i]);
    }
    // This runs without a listener too: position, velocity and orientation still reach the
    // channels, only the values that depend on distance are left out.
    for (size_t i = 0; i < count; ++i)
        frame.sources[i]->HandPlacement(frame.positions[i], frame.velocities[i], frame.placements[i]);
}

void AudioSpatialFrame::Clear()
{
    sources.clear();
    lowPasses.clear();
    placements.clear();
    positions.clear();
    velocities.clear();
    maxDistances.clear();
    normalized.clear();
}

// Last step of an update: pushes one placement to the one-shot channels and then to the main
// channel. It also keeps the velocity, which UpdateChannel3D reuses for a single channel.
void AudioSource::HandPlacement(const Vector3f& position, const Vector3f& velocity, Placement& placement)
{
    m_UpdateVelocity = velocity;
    placement.velocity = ToKitVector(velocity);
    for (auto* node = m_OneShots.begin(); node != m_OneShots.end();)
    {
        // Read before the channel is touched, so the walk does not need the node to be still
        // linked afterwards.
        auto* next = node->GetNext();
        if (SoundChannelInstance* channel = node->GetOwner()->channel.Get())
            ApplyPlacement(*channel, placement);
        node = next;
    }
    if (SoundChannelInstance* main = m_Channel.Get())
        ApplyPlacement(*main, placement);
    // Stored even when no channel plays, so the next velocity covers one step and not the whole
    // silent time.
    m_LastPosition = position;
}

const FMOD_VECTOR& AudioSource::OrientationOf(const Quaternionf& rotation)
{
    // Compares the raw bits, so the Euler conversion is repeated only for a changed rotation. The
    // flag covers the first call, when there is no earlier rotation to compare with.
    if (!m_HasOrientation || std::memcmp(&rotation, &m_OrientedRotation, sizeof(Quaternionf)) != 0)
    {
        m_Orientation = ToKitVector(UnitOrZero(QuaternionToEuler(rotation)));
        m_OrientedRotation = rotation;
        m_HasOrientation = true;
    }
    return m_Orientation;
}

// Fills everything but the velocity, which the callers set themselves. Without a listener, only
// the part from GatherPlacement is filled.
void AudioSource::ComputePlacement(const Vector3f& position, const Quaternionf& rotation, Placement& placement)
{
    AudioLowPassFilter* lowPass = GatherPlacement(position, rotation, placement);
    AudioManager* manager = GetAudioManagerPtr();
    AudioListener* listener = manager != nullptr ? manager->GetAudioListener() : nullptr;
    if (listener != nullptr)
        PlaceAtDistance(Magnitude(position - listener->GetLastPosition()) / MaxDistance, lowPass, placement);
}

AudioLowPassFilter* AudioSource::GatherPlacement(const Vector3f& position, const Quaternionf& rotation,
                                                 Placement& placement)
{
    placement.position = ToKitVector(position);
    placement.orientation = OrientationOf(rotation);
    // Without a clip, PlaceAtDistance leaves the spread alone.
    placement.spreads = GetClip() != nullptr;
    // A one-key low-pass curve is never evaluated: its filter keeps its own cutoff.
    auto* lowPass =
        static_cast<AudioLowPassFilter*>(GetGameObject().QueryComponentDerivedFrom(AudioLowPassFilter::kClassID));
    // Null stands for no filter as well as for a curve with fewer than two keys, so
    // PlaceAtDistance needs just one test. An empty curve would otherwise read as 0 and overwrite
    // the cutoff.
    return lowPass != nullptr && lowPass->GetCustomLowpassLevelCurve().GetKeyCount() >= 2 ? lowPass : nullptr;
}

// Takes the distance as a fraction of MaxDistance: 25 units with a maximum of 100 is 0.25. The
// low-pass cutoff goes straight to the filter component, the other results into the placement.
void AudioSource::PlaceAtDistance(float normalized, AudioLowPassFilter* lowPass, Placement& placement)
{
    placement.heard = true;
    placement.panLevel = CurveLookup(panLevelCustomCurve, normalized);
    if (lowPass != nullptr)
        lowPass->SetCutoffFrequency(
            AudioLowPassFilter::CutoffForCurveValue(CurveLookup(lowPass->GetCustomLowpassLevelCurve(), normalized)));
    // A bypassed send counts as mix 0, which ReverbRoomLevel turns into its lowest level.
    const float mix = BypassReverbZones ? 0.0f : CurveLookup(reverbZoneMixCustomCurve, normalized);
    placement.room = ReverbRoomLevel(mix);
    if (placement.spreads)
        placement.spread =
            std::clamp(CurveLookup(spreadCustomCurve, normalized) * kAudioFullCircle, 0.0f, kAudioFullCircle);
}

// False only for a channel handle the kit no longer accepts; other kit errors still count as
// applied.
bool AudioSource::ApplyPlacement(SoundChannelInstance& channel, const Placement& placement)
{
    return channel.Set3DPlacement(placement) != FMOD_ERR_INVALID_HANDLE;
}

// Places one channel outside the regular update. It uses the velocity of the last update and
// leaves m_LastPosition alone, so the next computed velocity is not disturbed. False means no
// transform or a dead channel handle.
bool AudioSource::UpdateChannel3D(SoundChannelInstance& channel)
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    if (transform == nullptr)
        return false;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    Placement placement;
    placement.velocity = ToKitVector(m_UpdateVelocity);
    ComputePlacement(position, rotation, placement);
    return ApplyPlacement(channel, placement);
}

float AudioSource::ComputeRolloff(float distance)
{
    AudioManager* manager = GetAudioManagerPtr();
    const float scale = manager != nullptr ? manager->GetRolloffScale() : AudioManager::kDefaultRolloffScale;
    float gain = 1.0f;
    switch (rolloffMode)
    {
    case kRolloffLogarithmic:
        // Only the part beyond MinDistance is scaled: with a minimum of 1, a scale of 2 and a
        // distance of 5, the distance becomes 1 + 2 × 4 = 9 and the gain 1/9 instead of 1/5.
        if (MinDistance < distance && scale != 1.0f)
            distance = MinDistance + scale * (distance - MinDistance);
        gain = MinDistance / std::max(distance, kMinimumRolloffDistance);
        break;
    case kRolloffLinear:
        // From 1 to 11, a distance of 6 gives 0.5. Nearer than the minimum exceeds 1 and farther
        // than the maximum goes negative; the return line limits both. An empty range gives full
        // gain.
        gain = MaxDistance - MinDistance <= 0.0f ? 1.0f : (MaxDistance - distance) / (MaxDistance - MinDistance);
        break;
    case kRolloffCustom:
        gain = MaxDistance <= 0.0f ? 1.0f : rolloffCustomCurve.Evaluate(distance / MaxDistance);
        break;
    default:
        break;
    }
    // Written so that a gain that is no number gives silence.
    return gain > 0.0f ? std::min(gain, 1.0f) : 0.0f;
}

// Goes from the kit's channel through its user data to the sound instance and its source. If any
// link is missing the gain is 1, so the sound plays unattenuated.
float AudioSource::RolloffCallback(void* channel, float distance)
{
    void* userData = nullptr;
    if (channel == nullptr || static_cast<FMOD::Channel*>(channel)->getUserData(&userData) != FMOD_OK ||
        userData == nullptr)
        return 1.0f;
    SoundChannelInstance* instance = SoundUserDataGeneric::OwnerOf<SoundChannelInstance>(userData);
    if (instance == nullptr || instance->m_OwnerSource == nullptr)
        return 1.0f;
    return instance->m_OwnerSource->ComputeRolloff(distance);
}
