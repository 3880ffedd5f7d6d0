// The built-in filters: their stored forms, kept ranges, units and the
// parameters each pushes.
#include "Runtime/Audio/AudioFilter.h"

#include <algorithm>
#include <type_traits>

#include "Platform/AudioKit/BuiltInEffects.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioFilterUnits.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbPresets.h"
#include "Runtime/Audio/AudioSettingValues.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/CurveTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Upper bound of both pass filters' cutoff and also the divisor of the default curve key, so
// changing it moves the key values new low-pass curves start with.
constexpr float kMaximumCutoff = 22000.0f;
constexpr float kMinimumCutoff = 10.0f;

// The default curve: one flat key at the stored cutoff.
void AddDefaultLowpassKey(AnimationCurve& curve, float cutoff)
{
    // A curve that already has keys is left alone, so this can run on every consistency check
    // without touching an edited curve. A cutoff of 5000 gives the key 1 - 5000 / 22000 = 0.773,
    // which CutoffForCurveValue turns back into about 5008, because that mapping spans 21990
    // rather than 22000.
    if (curve.GetKeyCount() == 0)
        curve.AddKey(AnimationCurve::Key(0.0f, 1.0f - cutoff / kMaximumCutoff));
}
}  // namespace

void AudioFilter::InitializeClass() { InstallFilterUnitQueries(); }

// Reads the current table, replaces two entries and writes it back, so entries set by others
// survive.
void AudioFilter::InstallFilterUnitQueries()
{
    AudioFilterUnitQueries queries = GetAudioFilterUnitQueries();
    // The unary plus turns the captureless lambda into a plain function pointer. The cast has no
    // runtime check, so callers must pass a component that really is an AudioFilter. With create
    // false the result is null when no unit has been made yet.
    queries.builtInUnit = +[](Moxel::Component& component, bool create) -> FMOD::DSP* {
        auto& filter = static_cast<AudioFilter&>(component);
        return create ? filter.GetOrCreateDSP() : filter.GetDSP();
    };
    queries.releaseBuiltIn = +[](Moxel::Component& component) {
        static_cast<AudioFilter&>(component).ReleaseDSP();
    };
    SetAudioFilterUnitQueries(queries);
}

void AudioFilter::CleanupBeforeDestroy()
{
    // The unit goes before the base class tears down the component. The pointer is null
    // afterwards, so a late PushParameter or second release does nothing.
    ReleaseDSP();
    Super::CleanupBeforeDestroy();
}

void AudioFilter::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Virtual, so the concrete filter pushes its own settings. A filter loaded before it has a
    // unit pushes nothing here; AddToManager repeats the push once the unit exists.
    Update();
}

void AudioFilter::AddToManager()
{
    if (IsAudioUnavailable())
        return;
    // The order matters: make the unit, fill in its settings, then lift the bypass, so it is not
    // heard with parameters it was not given. After a disable and re-enable CreateDSP keeps the
    // existing unit and returns early, which is why the bypass has to be lifted explicitly below.
    CreateDSP();
    Update();
    if (m_DSP != nullptr)
        m_DSP->setBypass(false);
}

void AudioFilter::RemoveFromManager()
{
    // Disabling only bypasses the unit. It stays allocated for the next enable and is released in
    // CleanupBeforeDestroy or through the releaseBuiltIn query.
    if (m_DSP != nullptr)
        m_DSP->setBypass(true);
}

FMOD::DSP* AudioFilter::GetOrCreateDSP()
{
    if (m_DSP == nullptr)
        CreateDSP();
    return m_DSP;
}

void AudioFilter::CreateDSP()
{
    // An existing unit is never replaced, which would leak it. FMOD_DSP_TYPE_FORCEINT is the
    // field's initial value and means that no concrete constructor has set a type, so there is
    // nothing to create.
    if (IsAudioUnavailable() || m_DSP != nullptr || m_DSPType == FMOD_DSP_TYPE_FORCEINT)
        return;
    FMOD::DSP* unit = nullptr;
    if (GetAudioManager().GetFMODSystem()->createDSPByType(m_DSPType, &unit) != FMOD_OK || unit == nullptr)
        return;
    m_DSP = unit;
    // A unit can be requested through GetOrCreateDSP while the filter is disabled; it then starts
    // bypassed and stays so until AddToManager.
    m_DSP->setBypass(!GetEnabled());
}

void AudioFilter::ReleaseDSP()
{
    if (m_DSP == nullptr)
        return;
    m_DSP->release();
    // Clearing the pointer makes repeated calls harmless and lets CreateDSP build a new unit
    // later.
    m_DSP = nullptr;
}

void AudioFilter::PushParameter(int index, float value)
{
    // Without a unit the value is simply not sent. It is not lost, since the setting stays in its
    // field and the next Update with a unit sends it.
    if (m_DSP != nullptr)
        m_DSP->setParameter(index, value);
}

IMPLEMENT_OBJECT_TRANSFERS(AudioFilter)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(AudioFilter);

// Chorus.

AudioChorusFilter::AudioChorusFilter(MemLabelIdentifier label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    // Only records the type; the unit itself is made later, by CreateDSP.
    SetDSPType(FMOD_DSP_TYPE_CHORUS);
}

template <class TransferFunction> void AudioChorusFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_DryMix);
    TRANSFER(m_WetMix1);
    TRANSFER(m_WetMix2);
    TRANSFER(m_WetMix3);
    TRANSFER(m_Delay);
    TRANSFER(m_Rate);
    TRANSFER(m_Depth);
}

void AudioChorusFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // The last argument of each call repeats the default used by Reset and the header's
    // initializer, here and in the other filters, so the three places must change together.
    KeepInRange(m_DryMix, 0.0f, 1.0f, 0.5f);
    KeepInRange(m_WetMix1, 0.0f, 1.0f, 0.5f);
    KeepInRange(m_WetMix2, 0.0f, 1.0f, 0.5f);
    KeepInRange(m_WetMix3, 0.0f, 1.0f, 0.5f);
    KeepInRange(m_Delay, 0.1f, 100.0f, 40.0f);
    KeepInRange(m_Rate, 0.0f, 20.0f, 0.8f);
    KeepInRange(m_Depth, 0.0f, 1.0f, 0.03f);
}

void AudioChorusFilter::Reset()
{
    Super::Reset();
    m_DryMix = m_WetMix1 = m_WetMix2 = m_WetMix3 = 0.5f;
    m_Delay = 40.0f;
    m_Rate = 0.8f;
    m_Depth = 0.03f;
}

void AudioChorusFilter::Update()
{
    PushParameter(FMOD_DSP_CHORUS_DRYMIX, m_DryMix);
    PushParameter(FMOD_DSP_CHORUS_WETMIX1, m_WetMix1);
    PushParameter(FMOD_DSP_CHORUS_WETMIX2, m_WetMix2);
    PushParameter(FMOD_DSP_CHORUS_WETMIX3, m_WetMix3);
    PushParameter(FMOD_DSP_CHORUS_DELAY, m_Delay);
    PushParameter(FMOD_DSP_CHORUS_RATE, m_Rate);
    PushParameter(FMOD_DSP_CHORUS_DEPTH, m_Depth);
}

// The header only declares this filter's Transfer template and its body is in this file, so the
// instantiations other code links against have to come from here. The same holds for the other
// concrete filters.
IMPLEMENT_OBJECT_TRANSFERS(AudioChorusFilter)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(AudioChorusFilter);

// Distortion.

AudioDistortionFilter::AudioDistortionFilter(MemLabelIdentifier label, ObjectCreationMode mode)
    : AudioFilter(label, mode)
{
    SetDSPType(FMOD_DSP_TYPE_DISTORTION);
}

template <class TransferFunction> void AudioDistortionFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_DistortionLevel);
}

void AudioDistortionFilter::CheckConsistency()
{
    Super::CheckConsistency();
    KeepInRange(m_DistortionLevel, 0.0f, 1.0f, 0.5f);
}

void AudioDistortionFilter::Reset()
{
    Super::Reset();
    m_DistortionLevel = 0.5f;
}

void AudioDistortionFilter::Update() { PushParameter(FMOD_DSP_DISTORTION_LEVEL, m_DistortionLevel); }

IMPLEMENT_OBJECT_TRANSFERS(AudioDistortionFilter)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(AudioDistortionFilter);

// Echo.

AudioEchoFilter::AudioEchoFilter(MemLabelIdentifier label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    SetDSPType(FMOD_DSP_TYPE_ECHO);
}

template <class TransferFunction> void AudioEchoFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Delay);
    TRANSFER(m_DecayRatio);
    TRANSFER(m_WetMix);
    TRANSFER(m_DryMix);
}

// The delay is a whole number and needs no fallback for non-finite input. A stored 4294967295
// casts to -1 and becomes 10, while 8000 becomes 5000.
void AudioEchoFilter::CheckConsistency()
{
    Super::CheckConsistency();
    // Signed, so a stored value of 2^31 or more counts as below the range.
    m_Delay = static_cast<uint32_t>(std::clamp(static_cast<int32_t>(m_Delay), 10, 5000));
    KeepInRange(m_DecayRatio, 0.0f, 1.0f, 0.5f);
    KeepInRange(m_WetMix, 0.0f, 1.0f, 1.0f);
    KeepInRange(m_DryMix, 0.0f, 1.0f, 1.0f);
}

void AudioEchoFilter::Reset()
{
    Super::Reset();
    m_Delay = 500;
    m_DecayRatio = 0.5f;
    m_DryMix = 1.0f;
    m_WetMix = 1.0f;
}

void AudioEchoFilter::Update()
{
    // Kit parameters are floats; the kept range of 10 to 5000 converts exactly.
    PushParameter(FMOD_DSP_ECHO_DELAY, static_cast<float>(m_Delay));
    PushParameter(FMOD_DSP_ECHO_DECAYRATIO, m_DecayRatio);
    PushParameter(FMOD_DSP_ECHO_DRYMIX, m_DryMix);
    PushParameter(FMOD_DSP_ECHO_WETMIX, m_WetMix);
}

IMPLEMENT_OBJECT_TRANSFERS(AudioEchoFilter)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(AudioEchoFilter);

// High-pass.

AudioHighPassFilter::AudioHighPassFilter(MemLabelIdentifier label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    SetDSPType(FMOD_DSP_TYPE_HIGHPASS);
}

template <class TransferFunction> void AudioHighPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_CutoffFrequency);
    TRANSFER(m_HighpassResonanceQ);
}

void AudioHighPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    KeepInRange(m_CutoffFrequency, kMinimumCutoff, kMaximumCutoff, 5000.0f);
    KeepInRange(m_HighpassResonanceQ, 1.0f, 10.0f, 1.0f);
}

void AudioHighPassFilter::Reset()
{
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_HighpassResonanceQ = 1.0f;
}

void AudioHighPassFilter::Update()
{
    PushParameter(FMOD_DSP_HIGHPASS_CUTOFF, m_CutoffFrequency);
    PushParameter(FMOD_DSP_HIGHPASS_RESONANCE, m_HighpassResonanceQ);
}

IMPLEMENT_OBJECT_TRANSFERS(AudioHighPassFilter)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(AudioHighPassFilter);

// Low-pass.

AudioLowPassFilter::AudioLowPassFilter(MemLabelIdentifier label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    SetDSPType(FMOD_DSP_TYPE_LOWPASS);
}

template <class TransferFunction> void AudioLowPassFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    // Only a converting read can meet older data, so other transfers leave the flag as it is. The
    // check is discarded at compile time for them, so their types need no IsStoredVersionAtMost.
    // Reading version 3 data clears the flag again.
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        m_NeedToNormalizeCurve = transfer.IsStoredVersionAtMost(2);
    TRANSFER(m_CutoffFrequency);
    TRANSFER(m_LowpassResonanceQ);
    TRANSFER(lowpassLevelCustomCurve);
}

void AudioLowPassFilter::CheckConsistency()
{
    Super::CheckConsistency();
    KeepInRange(m_CutoffFrequency, kMinimumCutoff, kMaximumCutoff, 5000.0f);
    KeepInRange(m_LowpassResonanceQ, 1.0f, 10.0f, 1.0f);
    // Must follow the cutoff clamp, as the key is derived from the cutoff. A stored cutoff of
    // 44000 would otherwise give the key -1 instead of 0.
    AddDefaultLowpassKey(lowpassLevelCustomCurve, m_CutoffFrequency);
}

void AudioLowPassFilter::Reset()
{
    Super::Reset();
    m_CutoffFrequency = 5000.0f;
    m_LowpassResonanceQ = 1.0f;
    // The curve is rebuilt below, so no old time units remain to convert.
    m_NeedToNormalizeCurve = false;
    lowpassLevelCustomCurve.RemoveKeys(0, lowpassLevelCustomCurve.GetKeyCount());
    // Gives the emptied curve its default key again, derived from the 5000 set above.
    CheckConsistency();
}

void AudioLowPassFilter::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // When the game object or its audio source is missing the flag stays set, so a later awake
    // tries again and NeedsCurveNormalization keeps reporting it.
    if (!m_NeedToNormalizeCurve || GetGameObjectPtr() == nullptr)
        return;
    auto* source = static_cast<AudioSource*>(GetGameObject().QueryComponentDerivedFrom(AudioSource::kClassID));
    if (source == nullptr)
        return;
    // Cleared so that the conversion happens once; a second pass would shrink the times again.
    // With a maximum distance of 500, a key at 250 moves to 0.5.
    m_NeedToNormalizeCurve = false;
    // The source keeps its maximum distance positive and finite.
    ScaleCurveTime(lowpassLevelCustomCurve, 1.0f / source->GetMaxDistance());
}

void AudioLowPassFilter::SetCutoffFrequency(float cutoff)
{
    // The fallback is the current cutoff, unlike in CheckConsistency, which falls back to 5000.
    m_CutoffFrequency = ClampFinite(cutoff, kMinimumCutoff, kMaximumCutoff, m_CutoffFrequency);
    Update();
}

// The custom curve is not sent to the unit. It acts only through the cutoff that
// SetCutoffFrequency stores.
void AudioLowPassFilter::Update()
{
    PushParameter(FMOD_DSP_LOWPASS_CUTOFF, m_CutoffFrequency);
    PushParameter(FMOD_DSP_LOWPASS_RESONANCE, m_LowpassResonanceQ);
}

IMPLEMENT_OBJECT_TRANSFERS(AudioLowPassFilter)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(AudioLowPassFilter);

// Reverb.

AudioReverbFilter::AudioReverbFilter(MemLabelIdentifier label, ObjectCreationMode mode) : AudioFilter(label, mode)
{
    SetDSPType(FMOD_DSP_TYPE_SFXREVERB);
}

template <class TransferFunction> void AudioReverbFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_DryLevel);
    TRANSFER(m_Room);
    TRANSFER(m_RoomHF);
    TRANSFER(m_RoomRolloff);
    TRANSFER(m_DecayTime);
    TRANSFER(m_DecayHFRatio);
    TRANSFER(m_ReflectionsLevel);
    TRANSFER(m_ReverbLevel);
    TRANSFER(m_ReverbDelay);
    TRANSFER(m_Diffusion);
    TRANSFER(m_Density);
    TRANSFER(m_HFReference);
    TRANSFER(m_RoomLF);
    TRANSFER(m_LFReference);
    TRANSFER(m_ReflectionsDelay);
    TRANSFER(m_ReverbPreset);
}

void AudioReverbFilter::CheckConsistency()
{
    Super::CheckConsistency();
    KeepInRange(m_DryLevel, -10000.0f, 0.0f, 0.0f);
    KeepInRange(m_Room, -10000.0f, 0.0f, 0.0f);
    KeepInRange(m_RoomHF, -10000.0f, 0.0f, 0.0f);
    KeepInRange(m_RoomRolloff, 0.0f, 10.0f, 10.0f);
    KeepInRange(m_DecayTime, 0.1f, 20.0f, 1.0f);
    KeepInRange(m_DecayHFRatio, 0.1f, 2.0f, 0.5f);
    KeepInRange(m_ReflectionsLevel, -10000.0f, 1000.0f, -10000.0f);
    KeepInRange(m_ReverbLevel, -10000.0f, 2000.0f, 0.0f);
    KeepInRange(m_ReverbDelay, 0.0f, 0.1f, 0.04f);
    KeepInRange(m_Diffusion, 0.0f, 100.0f, 100.0f);
    KeepInRange(m_Density, 0.0f, 100.0f, 100.0f);
    KeepInRange(m_HFReference, 20.0f, 20000.0f, 5000.0f);
    KeepInRange(m_RoomLF, -10000.0f, 0.0f, 0.0f);
    KeepInRange(m_LFReference, 20.0f, 10000.0f, 250.0f);
    // Not clamped, but a value that is no number would reach the kit.
    m_ReflectionsDelay = FiniteOr(m_ReflectionsDelay, 0.0f);
}

void AudioReverbFilter::Reset()
{
    Super::Reset();
    m_DryLevel = m_Room = m_RoomHF = m_RoomLF = 0.0f;
    m_RoomRolloff = 10.0f;
    m_DecayTime = 1.0f;
    m_DecayHFRatio = 0.5f;
    m_ReflectionsLevel = -10000.0f;
    m_ReflectionsDelay = 0.0f;
    m_ReverbLevel = 0.0f;
    m_ReverbDelay = 0.04f;
    m_Diffusion = m_Density = 100.0f;
    m_HFReference = 5000.0f;
    m_LFReference = 250.0f;
    // This value lies outside the preset table, so ApplyPreset leaves the fields above as they
    // are.
    m_ReverbPreset = kAudioReverbUserPreset;
}

void AudioReverbFilter::ApplyPreset()
{
    // The preset number is stored data and CheckConsistency does not limit it, so it is checked
    // here before it is used as an index.
    if (m_ReverbPreset < 0 || m_ReverbPreset >= kAudioReverbPresetCount)
        return;
    const FMOD_REVERB_PROPERTIES& preset = GetAudioReverbPreset(m_ReverbPreset);
    m_Room = static_cast<float>(preset.Room);
    m_RoomHF = static_cast<float>(preset.RoomHF);
    m_RoomLF = static_cast<float>(preset.RoomLF);
    m_ReflectionsLevel = static_cast<float>(preset.Reflections);
    m_ReverbLevel = static_cast<float>(preset.Reverb);
    m_DecayTime = preset.DecayTime;
    m_DecayHFRatio = preset.DecayHFRatio;
    m_ReverbDelay = preset.ReverbDelay;
    m_HFReference = preset.HFReference;
    m_LFReference = preset.LFReference;
    m_Diffusion = preset.Diffusion;
    m_Density = preset.Density;
}

void AudioReverbFilter::Update()
{
    // Has to come first, so that the pushes below send the preset's values. It runs on every
    // Update, so while a table preset is selected, hand-set values in the fields it covers are
    // overwritten. To keep such values, m_ReverbPreset must be the user preset.
    ApplyPreset();
    PushParameter(FMOD_DSP_SFXREVERB_DRYLEVEL, m_DryLevel);
    PushParameter(FMOD_DSP_SFXREVERB_ROOM, m_Room);
    PushParameter(FMOD_DSP_SFXREVERB_ROOMHF, m_RoomHF);
    PushParameter(FMOD_DSP_SFXREVERB_DECAYTIME, m_DecayTime);
    PushParameter(FMOD_DSP_SFXREVERB_DECAYHFRATIO, m_DecayHFRatio);
    PushParameter(FMOD_DSP_SFXREVERB_REFLECTIONSLEVEL, m_ReflectionsLevel);
    PushParameter(FMOD_DSP_SFXREVERB_REFLECTIONSDELAY, m_ReflectionsDelay);
    PushParameter(FMOD_DSP_SFXREVERB_REVERBLEVEL, m_ReverbLevel);
    PushParameter(FMOD_DSP_SFXREVERB_REVERBDELAY, m_ReverbDelay);
    PushParameter(FMOD_DSP_SFXREVERB_DIFFUSION, m_Diffusion);
    PushParameter(FMOD_DSP_SFXREVERB_DENSITY, m_Density);
    PushParameter(FMOD_DSP_SFXREVERB_HFREFERENCE, m_HFReference);
    PushParameter(FMOD_DSP_SFXREVERB_ROOMLF, m_RoomLF);
    PushParameter(FMOD_DSP_SFXREVERB_LFREFERENCE, m_LFReference);
}

IMPLEMENT_OBJECT_TRANSFERS(AudioReverbFilter)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(AudioReverbFilter);
