// The audio source's settings: defaults, the stored form with its upgrades,
// the clamped parameter operations, the consistency rules, the channel
// groups with their routing and filter units, and the lifecycle.
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioClipLegacyData.h"
#include "Runtime/Audio/AudioFilterUnits.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioMixerHooks.h"
#include "Runtime/Audio/AudioResultCheck.h"
#include "Runtime/Audio/AudioSettingValues.h"
#include "Runtime/Audio/AudioSpace.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/CurveTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
constexpr char kInfinitePitch[] = "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!";
constexpr char kNaNPitch[] = "Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!";
constexpr char kNegativePitch[] =
    "Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is only supported for "
    "AudioClips which are stored in an uncompressed format or will be decompressed at load time.";

constexpr float kMaximumPriority = 256.0f;
constexpr float kMaximumPitch = 3.0f;
constexpr float kMaximumDopplerLevel = 5.0f;
constexpr float kMaximumReverbZoneMix = 1.1f;
// Keeps the maximum distance above zero when both stored distances are 0, so the division by it in
// Transfer stays finite.
constexpr float kMinimumDistanceSpan = 0.000001f;
constexpr int kDefaultPriority = 128;
constexpr float kDefaultMaxDistance = 500.0f;
// AwakeFromLoad modes after which the last position is the current one.
constexpr int kAwakeModesThatPlace = 0x1 | 0x4 | 0x8;
// What a version-1 file lacking the legacy rolloff fields stood for: full
// volume range and the old default factor.
constexpr float kLegacyDefaultRolloffFactor = 0.1f;

// The one key of a single-key curve keeps its value within [minimum, maximum];
// a key that is no number takes the fallback.
void ClampSingleKey(AnimationCurve& curve, float minimum, float maximum, float fallback)
{
    // Curves with several keys are left as they are; only a lone key, which stands for a constant
    // setting, is held in range.
    if (curve.GetKeyCount() != 1)
        return;
    Keyframe key = curve.GetKey(0);
    key.value = ClampFinite(key.value, minimum, maximum, fallback);
    curve.Assign(&key, &key + 1);
}

// The curve must have a key at index 0; the caller checks for exactly one. Time and slopes are
// kept, the value alone changes.
void SetSingleKeyValue(AnimationCurve& curve, float value)
{
    Keyframe key = curve.GetKey(0);
    key.value = value;
    curve.Assign(&key, &key + 1);
}

// Keys of a curve whose values are no numbers take the fallback.
void MakeKeyValuesFinite(AnimationCurve& curve, float fallback)
{
    // Looks for the first bad key, then rebuilds the whole list once and returns. A curve with
    // finite values is not touched.
    for (int i = 0; i < curve.GetKeyCount(); ++i)
    {
        if (std::isfinite(curve.GetKey(i).value))
            continue;
        DynamicArray<Keyframe> keys;
        for (int k = 0; k < curve.GetKeyCount(); ++k)
        {
            Keyframe key = curve.GetKey(k);
            key.value = FiniteOr(key.value, fallback);
            keys.push_back(key);
        }
        curve.Assign(keys.begin(), keys.end());
        return;
    }
}

// Affects empty curves alone, so later code can count on at least one key.
void GiveDefaultKey(AnimationCurve& curve, float value)
{
    if (curve.GetKeyCount() == 0)
        curve.AddKey(Keyframe(0.0f, value));
}

void ClearKeys(AnimationCurve& curve)
{
    if (curve.GetKeyCount() > 0)
        curve.RemoveKeys(0, curve.GetKeyCount());
}

// The legacy gain at distance t of ConvertLegacyRolloff.
struct LegacyRolloff
{
    float volume;
    float factor;
    float minVolume;
    float maxVolume;
    float operator()(float t) const
    {
        // The gain is 1 at distance 1 and falls beyond it: with factor 0.1, distance 11 gives a
        // divisor of 2 and a gain of 0.5. Close to the source a large factor can push the divisor
        // to zero or below, as factor 2 at distance 0 gives -1; the gain is then 1.
        const float divisor = (t - 1.0f) * factor + 1.0f;
        const float gain = divisor > 0.0f ? 1.0f / divisor : 1.0f;
        // The minimum is applied last, so it wins if it is larger than the maximum.
        return std::max(std::min(volume * gain, maxVolume), minVolume);
    }
};
}  // namespace

// Gives three curves a constant key. A version 1 file does not store them, so these values are
// what such a source keeps after reading. The rolloff curve gets no key here;
// ConvertLegacyRolloff, a read or CheckConsistency fills it.
AudioSource::AudioSource(MemLabelIdentifier label, ObjectCreationMode mode) : AudioBehaviour(label, mode)
{
    panLevelCustomCurve.AddKey(Keyframe(0.0f, 1.0f));
    reverbZoneMixCustomCurve.AddKey(Keyframe(0.0f, 1.0f));
    spreadCustomCurve.AddKey(Keyframe(0.0f, 0.0f));
}

AudioSource::~AudioSource()
{
    // Leaves both lists before anything else is torn down, so neither can lead to a half-destroyed
    // source.
    m_ScheduleNode.RemoveFromList();
    m_ManagerNode.RemoveFromList();
    // Channel instances that outlive the source no longer reach it.
    if (SoundChannelInstance* main = m_Channel.Get())
        main->m_OwnerSource = nullptr;
    m_Channel = SoundChannel();
    // Each pass unlinks the front record before deleting it, because the node lives inside the
    // record; that also shortens the list and ends the loop.
    while (!m_OneShots.empty())
    {
        OneShot* record = m_OneShots.front().GetOwner();
        if (SoundChannelInstance* instance = record->channel.Get())
            instance->m_OwnerSource = nullptr;
        record->node.RemoveFromList();
        LabelDeleteObject(record, kMemAudioId);
    }
}

template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kStoredVersion);
    // The upgrade code is compiled for the converting read alone, the one transfer here that can
    // meet an older layout.
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // Remembered until CheckConsistency, where the clip decides whether an old source was 2D.
        m_NeedsUpgrade = !transfer.IsCurrentVersion();
        if (transfer.IsStoredVersion(1))
        {
            // These three values have no field in the class any more. They live in locals and
            // survive only as the shape of the rolloff curve.
            float minVolume = 0.0f;
            float maxVolume = 1.0f;
            float rolloffFactor = kLegacyDefaultRolloffFactor;
            TRANSFER(m_audioClip);
            transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", kMetaScriptVisible);
            transfer.Align();
            TRANSFER(m_Volume);
            TRANSFER(m_Pitch);
            transfer.Transfer(minVolume, "m_MinVolume");
            transfer.Transfer(maxVolume, "m_MaxVolume");
            transfer.Transfer(rolloffFactor, "m_RolloffFactor");
            TRANSFER(Loop);
            // Has to follow the reads above, since the conversion also uses m_Volume. The early
            // return then skips the fields that version 1 does not have.
            ConvertLegacyRolloff(rolloffFactor, minVolume, maxVolume);
            rolloffMode = kRolloffCustom;
            return;
        }
    }
    TRANSFER(OutputAudioMixerGroup);
    TRANSFER(m_audioClip);
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", kMetaScriptVisible);
    transfer.Align();
    TRANSFER(m_Volume);
    TRANSFER(m_Pitch);
    TRANSFER(Loop);
    TRANSFER(Mute);
    transfer.Align();
    TRANSFER(Priority);
    TRANSFER(DopplerLevel);
    TRANSFER(MinDistance);
    TRANSFER(MaxDistance);
    TRANSFER(Pan2D);
    TRANSFER(rolloffMode);
    TRANSFER(BypassEffects);
    TRANSFER(BypassListenerEffects);
    TRANSFER(BypassReverbZones);
    transfer.Align();
    TRANSFER(rolloffCustomCurve);
    TRANSFER(panLevelCustomCurve);
    TRANSFER(spreadCustomCurve);
    TRANSFER(reverbZoneMixCustomCurve);
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        // Runs after the curves and distances are read. With a maximum distance of 500, a key at
        // 250 moves to 0.5. The stored distances themselves are left for CheckConsistency to
        // correct.
        if (transfer.IsStoredVersion(2))
        {
            // Distances become normalized distances; the distance is the one
            // CheckConsistency will leave, so a stored 0 cannot make the times infinite.
            const float minimum = std::max(FiniteOr(MinDistance, 1.0f), 0.0f);
            const float maximum = std::max(FiniteOr(MaxDistance, kDefaultMaxDistance), minimum + kMinimumDistanceSpan);
            for (AnimationCurve* curve : {&rolloffCustomCurve, &panLevelCustomCurve, &spreadCustomCurve})
                ScaleCurveTime(*curve, 1.0f / maximum);
        }
    }
}

IMPLEMENT_OBJECT_TRANSFERS(AudioSource)

void AudioSource::InitializeClass()
{
    // When a component is added to the game object, the source collects its filter units again, so
    // a new filter joins the chain without a restart of the sound.
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnDidAddComponent,
        +[](Object* receiver, int, MessageData&) { static_cast<AudioSource*>(receiver)->ApplyFilters(); },
        kOnDidAddComponent.parameterType);
}
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(AudioSource);

// Samples the old gain formula into curve keys. After the key at 0 the distances double from 0.1,
// so the keys lie close together where the gain changes fastest; for a maximum of 500 they run
// 0.1, 0.2, 0.4 up to 409.6, and a last key sits at 500.
void AudioSource::ConvertLegacyRolloff(float factor, float minVolume, float maxVolume)
{
    const LegacyRolloff v{FiniteOr(m_Volume, 1.0f), FiniteOr(factor, kLegacyDefaultRolloffFactor),
                          FiniteOr(minVolume, 0.0f), FiniteOr(maxVolume, 1.0f)};
    const float maximum = FiniteOr(MaxDistance, kDefaultMaxDistance);
    ClearKeys(rolloffCustomCurve);
    rolloffCustomCurve.AddKey(Keyframe(0.0f, v(0.0f)));
    for (float t = 0.1f; t < maximum; t *= 2.0f)
    {
        // The slopes are measured a tenth of the distance to either side. Taking the sides
        // separately keeps the corner where the gain meets the minimum or maximum volume.
        const float step = t / 10.0f;
        Keyframe key(t, v(t));
        key.inSlope = (v(t) - v(t - step)) / step;
        key.outSlope = (v(t + step) - v(t)) / step;
        rolloffCustomCurve.AddKey(key);
    }
    rolloffCustomCurve.AddKey(Keyframe(maximum, v(maximum)));
}

// Resolves the reference on every call and gives null when the object is not there or is no
// AudioClip, so callers test the result.
AudioClip* AudioSource::GetClip() const
{
    return DynamicObjectCast<AudioClip>(InstanceIDToObject(m_audioClip.GetInstanceID()));
}

size_t AudioSource::CountOneShots() const
{
    size_t count = 0;
    // The list is walked through non-const nodes, hence the cast; nothing is changed. The cost
    // grows with the number of records.
    auto& records = const_cast<List<OneShot>&>(m_OneShots);
    for (auto* node = records.begin(); node != records.end(); node = node->GetNext())
        ++count;
    return count;
}

// Limits the value, stores it and hands it to the live channels. 1.5 becomes 1, while infinity and
// NaN take the fallback of 1.
void AudioSource::SetVolume(float volume)
{
    m_Volume = ClampFinite(volume, 0.0f, 1.0f, 1.0f);
    ForEachChannel([&](SoundChannelInstance& channel, bool) {
        channel.m_Volume = m_Volume;
        channel.UpdateVolume();
    });
}

// A refused pitch leaves both the stored value and the channels as they were. The tests for
// infinity and NaN come first, so the comparisons below work on a finite number.
void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch))
    {
        LogWarning(kInfinitePitch, 0, GetInstanceID());
        return;
    }
    if (std::isnan(pitch))
    {
        LogWarning(kNaNPitch, 0, GetInstanceID());
        return;
    }
    if (AudioClip* clip = GetClip())
    {
        // Backward play is refused for a clip that has a compression format and is not
        // decompressed on load. Without a clip a negative pitch is accepted, since there is
        // nothing to test it against.
        if (pitch < 0.0f && clip->m_CompressionFormat != 0 && clip->m_LoadType != SampleClip::kDecompressOnLoad)
        {
            LogWarning(kNegativePitch, 0, GetInstanceID());
            return;
        }
        // Queued bytes can only be read forwards, so a clip fed from memory
        // keeps to the forward half of the pitch range.
        const AudioClipLegacyData* legacy = clip->GetLegacyData();
        if (legacy != nullptr && legacy->memoryData != nullptr)
            pitch = std::clamp(pitch, 0.0f, kMaximumPitch);
    }
    m_Pitch = pitch;
    ForEachChannel([&](SoundChannelInstance& channel, bool) {
        channel.m_Pitch = m_Pitch;
        channel.UpdatePitch();
    });
}

void AudioSource::SetLoop(bool loop)
{
    Loop = loop;
    // Loop reaches the main channel alone; the others are set not to loop, whatever the setting
    // says, so a one-shot ends by itself.
    ForEachChannel([&](SoundChannelInstance& channel, bool main) { channel.SetLoop(main && Loop); });
}

void AudioSource::SetMute(bool mute)
{
    Mute = mute;
    ForEachChannel([&](SoundChannelInstance& channel, bool) { channel.setMute(Mute); });
}

void AudioSource::SetPriority(int priority)
{
    Priority = std::clamp(priority, 0, static_cast<int>(kMaximumPriority));
    ForEachChannel([&](SoundChannelInstance& channel, bool) { channel.setPriority(Priority); });
}

void AudioSource::SetDopplerLevel(float level)
{
    DopplerLevel = ClampFinite(level, 0.0f, kMaximumDopplerLevel, 1.0f);
    ForEachChannel([&](SoundChannelInstance& channel, bool) { channel.set3DDopplerLevel(DopplerLevel); });
}

// The kit takes both distances in one call, so a change of either sends the pair.
void AudioSource::PushDistances()
{
    ForEachChannel([&](SoundChannelInstance& channel, bool) { channel.set3DMinMaxDistance(MinDistance, MaxDistance); });
}

void AudioSource::SetMinDistance(float distance)
{
    MinDistance = std::max(FiniteOr(distance, 1.0f), 0.0f);
    PushDistances();
}

void AudioSource::SetMaxDistance(float distance)
{
    // Cannot fall below the minimum: with a minimum of 10, a request for 5 stores 10.
    MaxDistance = std::max(FiniteOr(distance, kDefaultMaxDistance), MinDistance);
    PushDistances();
}

void AudioSource::SetPan2D(float pan)
{
    Pan2D = ClampFinite(pan, -1.0f, 1.0f, 0.0f);
    ForEachChannel([&](SoundChannelInstance& channel, bool) { channel.setPan(Pan2D); });
}

// The three cone values travel together, as the kit takes them in one call; each cone setter
// stores its own value and then sends all three.
void AudioSource::PushCone()
{
    ForEachChannel([&](SoundChannelInstance& channel, bool) {
        channel.set3DConeSettings(m_ConeInsideAngle, m_ConeOutsideAngle, m_ConeOutsideVolume);
    });
}

void AudioSource::SetConeInsideAngle(float angle)
{
    m_ConeInsideAngle = FiniteOr(angle, kAudioFullCircle);
    PushCone();
}

void AudioSource::SetConeOutsideAngle(float angle)
{
    m_ConeOutsideAngle = FiniteOr(angle, kAudioFullCircle);
    PushCone();
}

void AudioSource::SetConeOutsideVolume(float volume)
{
    m_ConeOutsideVolume = ClampFinite(volume, 0.0f, 1.0f, 1.0f);
    PushCone();
}

// Sends the stored settings through their setters, so values that were loaded or edited directly
// are limited again and reach channels that are already playing. SetPitch may still refuse its
// value.
void AudioSource::ApplyParameters()
{
    ApplyGroupRouting();
    SetConeOutsideAngle(m_ConeOutsideAngle);
    SetConeInsideAngle(m_ConeInsideAngle);
    SetConeOutsideVolume(m_ConeOutsideVolume);
    SetDopplerLevel(DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(Priority);
    SetMinDistance(MinDistance);
    SetMaxDistance(MaxDistance);
    SetPan2D(Pan2D);
    SetVolume(m_Volume);
    SetLoop(Loop);
    SetMute(Mute);
}

// Creates whichever groups are missing and routes them, so it can be called again before each use.
// After a failed creation the pointer stays null and the routing below does nothing.
void AudioSource::SetupGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr)
        return;
    FMOD::System* system = manager->GetFMODSystem();
    if (m_dryGroup == nullptr)
        FMOD_CHECK(system->createChannelGroup("ASrcDryGroup", &m_dryGroup), kSourcePath,
                   "GetAudioManager().GetFMODSystem()->createChannelGroup(\"ASrcDryGroup\", &m_dryGroup)");
    if (m_wetGroup == nullptr)
        FMOD_CHECK(system->createChannelGroup("ASrcWetGroup", &m_wetGroup), kSourcePath,
                   "GetAudioManager().GetFMODSystem()->createChannelGroup(\"ASrcWetGroup\", &m_wetGroup)");
    // The wet group holds the source's filters: its voices reach the room
    // reverb as the filters leave them.
    if (m_wetGroup != nullptr)
        m_wetGroup->SetReverbSendTap(true);
    ApplyGroupRouting();
}

// Wires the groups as dry to wet to target, or dry straight to target when effects are bypassed.
// The target is the mixer group's channel group if there is one, otherwise one of the manager's
// two groups, chosen by BypassListenerEffects. A group is moved only when its parent differs, so
// repeated calls do not rewire anything.
void AudioSource::ApplyGroupRouting()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_dryGroup == nullptr || m_wetGroup == nullptr || manager == nullptr)
        return;
    IAudioMixers* mixers = GetAudioMixerHooks();
    FMOD::ChannelGroup* target = mixers != nullptr ? mixers->GroupChannelGroup(OutputAudioMixerGroup) : nullptr;
    if (target == nullptr)
        target =
            BypassListenerEffects ? manager->GetChannelGroup_NoFX_UseVolume() : manager->GetChannelGroup_FX_UseVolume();
    if (target == nullptr)
        return;
    FMOD::ChannelGroup* parentGroup = nullptr;
    if (BypassEffects)
    {
        // The filters sit on the wet group, so attaching the dry group directly to the target
        // takes the sound around them. The wet group keeps its old parent meanwhile.
        FMOD_CHECK(m_dryGroup->getParentGroup(&parentGroup), kSourcePath, "m_dryGroup->getParentGroup(&parentGroup)");
        if (parentGroup != target)
            FMOD_CHECK(target->addGroup(m_dryGroup), kSourcePath, "newParentGroup->addGroup(m_dryGroup)");
    }
    else
    {
        FMOD_CHECK(m_dryGroup->getParentGroup(&parentGroup), kSourcePath, "m_dryGroup->getParentGroup(&parentGroup)");
        if (parentGroup != m_wetGroup)
            FMOD_CHECK(m_wetGroup->addGroup(m_dryGroup), kSourcePath, "m_wetGroup->addGroup(m_dryGroup)");
        // Cleared so the second comparison does not rest on the answer of the first query.
        parentGroup = nullptr;
        FMOD_CHECK(m_wetGroup->getParentGroup(&parentGroup), kSourcePath, "m_wetGroup->getParentGroup(&parentGroup)");
        if (parentGroup != target)
            FMOD_CHECK(target->addGroup(m_wetGroup), kSourcePath, "newParentGroup->addGroup(m_wetGroup)");
    }
    // The routing is done by now; what remains needs the game object's components.
    if (!(GetGameObjectPtr() != nullptr))
        return;
    const Moxel::GameObject& gameObject = GetGameObject();
    // The built-in filter units are also switched off while effects are bypassed and on again
    // afterwards.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (FMOD::DSP* dsp = BuiltInFilterUnit(*gameObject.GetComponentPtrAtIndex(i), true))
            FMOD_CHECK(dsp->setActive(!BypassEffects), kSourcePath, "dsp->setActive(!BypassEffects)");
}

// Fills the list with the filter units of the game object. False means there is no game object or
// the list is empty.
bool AudioSource::GetFilterDSPs(DynamicArray<FMOD::DSP*>& dsps, bool create)
{
    if (!(GetGameObjectPtr() != nullptr))
        return false;
    CollectFilterUnits(GetGameObject(), create, dsps);
    return dsps.size() != 0;
}

// Takes each filter unit out of its present place and adds it to the wet group again, in the order
// of the collected list, so calling it after a change does not insert a unit twice. Does nothing
// before SetupGroups has made the wet group.
void AudioSource::ApplyFilters()
{
    if (m_wetGroup == nullptr)
        return;
    DynamicArray<FMOD::DSP*> dsps(kMemAudioId);
    GetFilterDSPs(dsps, true);
    for (FMOD::DSP* dsp : dsps)
    {
        // The unit this source is playing is a sound source in its own right here and must not be
        // moved into the filter chain.
        if (dsp == m_PlayingDSP)
            continue;
        FMOD_CHECK(dsp->remove(), kSourcePath, "dsp->remove()");
        FMOD_CHECK(m_wetGroup->addDSP(dsp, nullptr), kSourcePath, "m_wetGroup->addDSP(dsp, 0)");
    }
}

// Brings directly written fields back into range without touching the channels; ApplyParameters
// does that. The order matters: key values are made finite, empty curves get keys, lone keys are
// limited, and the 2D upgrade comes last.
void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    m_Volume = ClampFinite(m_Volume, 0.0f, 1.0f, 1.0f);
    Priority = std::clamp(Priority, 0, static_cast<int>(kMaximumPriority));
    m_Pitch = ClampFinite(m_Pitch, -kMaximumPitch, kMaximumPitch, 1.0f);
    DopplerLevel = ClampFinite(DopplerLevel, 0.0f, kMaximumDopplerLevel, 1.0f);
    MinDistance = std::max(FiniteOr(MinDistance, 1.0f), 0.0f);
    // Uses the corrected minimum from the line above. Two stored zeros end as 0 and 0.000001.
    MaxDistance = std::max(FiniteOr(MaxDistance, kDefaultMaxDistance), MinDistance + kMinimumDistanceSpan);
    Pan2D = ClampFinite(Pan2D, -1.0f, 1.0f, 0.0f);
    m_ConeInsideAngle = FiniteOr(m_ConeInsideAngle, kAudioFullCircle);
    m_ConeOutsideAngle = FiniteOr(m_ConeOutsideAngle, kAudioFullCircle);
    m_ConeOutsideVolume = ClampFinite(m_ConeOutsideVolume, 0.0f, 1.0f, 1.0f);

    MakeKeyValuesFinite(rolloffCustomCurve, 0.0f);
    MakeKeyValuesFinite(panLevelCustomCurve, 0.0f);
    MakeKeyValuesFinite(spreadCustomCurve, 0.0f);
    MakeKeyValuesFinite(reverbZoneMixCustomCurve, 1.0f);
    // The default falls from full volume at the source to silence at time 1, which is the maximum
    // distance, as curve times are normalized.
    if (rolloffCustomCurve.GetKeyCount() == 0)
    {
        rolloffCustomCurve.AddKey(Keyframe(0.0f, 1.0f));
        rolloffCustomCurve.AddKey(Keyframe(1.0f, 0.0f));
    }
    ClampSingleKey(rolloffCustomCurve, 0.0f, 1.0f, 1.0f);
    GiveDefaultKey(panLevelCustomCurve, 0.0f);
    ClampSingleKey(panLevelCustomCurve, 0.0f, 1.0f, 0.0f);
    GiveDefaultKey(spreadCustomCurve, 0.0f);
    ClampSingleKey(spreadCustomCurve, 0.0f, 1.0f, 0.0f);
    GiveDefaultKey(reverbZoneMixCustomCurve, 1.0f);
    ClampSingleKey(reverbZoneMixCustomCurve, 0.0f, kMaximumReverbZoneMix, 1.0f);

    // Old 2D sounds stay 2D.
    if (m_NeedsUpgrade && panLevelCustomCurve.GetKeyCount() == 1)
    {
        AudioClip* clip = GetClip();
        if (clip != nullptr && !clip->m_Legacy3D)
        {
            SetSingleKeyValue(panLevelCustomCurve, 0.0f);
            if (reverbZoneMixCustomCurve.GetKeyCount() == 1)
                SetSingleKeyValue(reverbZoneMixCustomCurve, 0.0f);
        }
    }
}

void AudioSource::Reset()
{
    Super::Reset();
    m_ConeInsideAngle = kAudioFullCircle;
    m_ConeOutsideAngle = kAudioFullCircle;
    m_ConeOutsideVolume = 1.0f;
    Priority = kDefaultPriority;
    DopplerLevel = 1.0f;
    MinDistance = 1.0f;
    MaxDistance = kDefaultMaxDistance;
    Pan2D = 0.0f;
    m_Pitch = 1.0f;
    m_Volume = 1.0f;
    rolloffMode = kRolloffLogarithmic;
    Loop = Mute = BypassEffects = BypassListenerEffects = BypassReverbZones = false;
    m_PlayOnAwake = true;
    // The curves are emptied so that CheckConsistency puts in its default keys: rolloff from 1 to
    // 0, pan level 0, spread 0 and reverb zone mix 1.
    for (AnimationCurve* curve :
         {&rolloffCustomCurve, &panLevelCustomCurve, &spreadCustomCurve, &reverbZoneMixCustomCurve})
        ClearKeys(*curve);
    CheckConsistency();
}

// Parameters are applied only while the source is registered; a source enabled later gets them on
// its way into play.
void AudioSource::AwakeFromLoad(int awakeMode)
{
    if (IsAddedToManager())
    {
        ApplyParameters();
        // Taking the current position as the last one keeps a load or placement from looking like
        // a movement.
        if ((awakeMode & kAwakeModesThatPlace) != 0 && (GetGameObjectPtr() != nullptr))
            if (Transform* transform = GetGameObject().QueryTransform())
                m_LastPosition = transform->GetPosition();
    }
    Super::AwakeFromLoad(awakeMode);
}

// Starts the sound without delay when the source is enabled, provided the world is playing;
// otherwise nothing is played or created here.
void AudioSource::AddToManager()
{
    if (m_PlayOnAwake && IsWorldPlaying())
        Play(0.0);
}

void AudioSource::RemoveFromManager()
{
    Stop(true);
    Cleanup();
}

// Stops playback before the filter units and groups it runs through are released. It stops by
// itself, although RemoveFromManager has just done so, so it can also be called alone.
void AudioSource::Cleanup()
{
    Stop(true);
    if ((GetGameObjectPtr() != nullptr))
        ReleaseFilterUnits(GetGameObject());
    if (m_dryGroup != nullptr)
        FMOD_CHECK(m_dryGroup->release(), kSourcePath, "m_dryGroup->release()");
    if (m_wetGroup != nullptr)
        FMOD_CHECK(m_wetGroup->release(), kSourcePath, "m_wetGroup->release()");
    // Null pointers make a second Cleanup skip the release, make routing and filter calls return
    // early, and let SetupGroups create new groups.
    m_dryGroup = nullptr;
    m_wetGroup = nullptr;
}
