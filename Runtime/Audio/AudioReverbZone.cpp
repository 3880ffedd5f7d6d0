// The reverb zone's stored form, kept ranges, presets and its kit reverb.
#include "Runtime/Audio/AudioReverbZone.h"

#include <algorithm>

#include "Platform/AudioKit/Reverb.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioResultCheck.h"
#include "Runtime/Audio/AudioReverbPresets.h"
#include "Runtime/Audio/AudioSettingValues.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Used for the user's own properties alone; a table preset brings the flags of its row.
constexpr unsigned int kUserPresetFlags = 0x33F;

// Gives the manager only when audio is enabled and the kit system exists, so callers may use
// GetFMODSystem() on the result without another test.
AudioManager* RunningAudioManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && !manager->IsAudioDisabled() && manager->GetFMODSystem() != nullptr ? manager : nullptr;
}

void KeepIntegerInRange(int32_t& value, int32_t minimum, int32_t maximum)
{
    value = std::clamp(value, minimum, maximum);
}

// Presets 0 to 26 have a table row. Both 27 and values outside the range, such as -1, count as the
// user's.
bool IsTablePreset(int preset) { return preset >= 0 && preset < kAudioReverbPresetCount; }
}  // namespace

AudioReverbZone::AudioReverbZone(MemLabelIdentifier label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    // The property fields start at 0 in the class; this fills them from the default preset 1
    // before anything reads them.
    ApplyPreset();
}

template <class TransferFunction> void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_MinDistance);
    TRANSFER(m_MaxDistance);
    // The properties that follow are stored even for a table preset, but AwakeFromLoad then
    // overwrites them from the table.
    TRANSFER(m_ReverbPreset);
    TRANSFER(m_Room);
    TRANSFER(m_RoomHF);
    TRANSFER(m_DecayTime);
    TRANSFER(m_DecayHFRatio);
    TRANSFER(m_Reflections);
    TRANSFER(m_ReflectionsDelay);
    TRANSFER(m_Reverb);
    TRANSFER(m_ReverbDelay);
    TRANSFER(m_HFReference);
    TRANSFER(m_RoomRolloffFactor);
    TRANSFER(m_Diffusion);
    TRANSFER(m_Density);
    TRANSFER(m_LFReference);
    TRANSFER(m_RoomLF);
}

IMPLEMENT_OBJECT_TRANSFERS(AudioReverbZone)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(AudioReverbZone);

void AudioReverbZone::CleanupBeforeDestroy()
{
    // The reverb and the list node go before the base class cleans up, so the manager's list keeps
    // no entry for a dying zone.
    ReleaseReverb();
    m_ManagerNode.RemoveFromList();
    Super::CleanupBeforeDestroy();
}

void AudioReverbZone::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // The fields are brought in line with the loaded preset first, then sent to the kit. Without a
    // kit reverb the second step does nothing, and Init applies the values later.
    ApplyPreset();
    ApplyToReverb();
}

void AudioReverbZone::CheckConsistency()
{
    Super::CheckConsistency();
    // The minimum first, so the maximum is raised to the kept minimum.
    m_MinDistance = std::max(FiniteOr(m_MinDistance, 10.0f), 0.0f);
    // A stored minimum of 20 with a maximum of 15 ends as 20 and 20; a minimum of -5 becomes 0 and
    // leaves 15 alone.
    m_MaxDistance = std::max(FiniteOr(m_MaxDistance, 15.0f), m_MinDistance);
    KeepIntegerInRange(m_Room, -10000, 0);
    KeepIntegerInRange(m_RoomHF, -10000, 0);
    KeepInRange(m_DecayTime, 0.1f, 20.0f, 1.49f);
    KeepInRange(m_DecayHFRatio, 0.1f, 2.0f, 0.83f);
    KeepIntegerInRange(m_Reflections, -10000, 1000);
    KeepInRange(m_ReflectionsDelay, 0.0f, 0.3f, 0.007f);
    KeepIntegerInRange(m_Reverb, -10000, 2000);
    KeepInRange(m_ReverbDelay, 0.0f, 0.1f, 0.011f);
    KeepInRange(m_HFReference, 1000.0f, 20000.0f, 5000.0f);
    KeepInRange(m_RoomRolloffFactor, 0.0f, 10.0f, 0.0f);
    KeepInRange(m_Diffusion, 0.0f, 100.0f, 100.0f);
    KeepInRange(m_Density, 0.0f, 100.0f, 100.0f);
    KeepInRange(m_LFReference, 20.0f, 1000.0f, 250.0f);
    KeepIntegerInRange(m_RoomLF, -10000, 0);
}

// Changes the stored values only; a live kit reverb keeps its old settings until ApplyToReverb
// runs.
void AudioReverbZone::Reset()
{
    Super::Reset();
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    m_ReverbPreset = 1;
    ApplyPreset();
}

// Does nothing without a kit reverb, a game object or a transform, so the reverb then stays where
// it was last placed. The radii are sent along with the position, which lets a changed distance
// take effect on the next Update.
void AudioReverbZone::PlaceReverb()
{
    if (m_FMODReverb == nullptr || GetGameObjectPtr() == nullptr)
        return;
    Transform* transform = GetGameObject().QueryTransform();
    if (transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    const FMOD_VECTOR at{position.x, position.y, position.z};
    m_FMODReverb->set3DAttributes(&at, m_MinDistance, m_MaxDistance);
}

void AudioReverbZone::Update()
{
    if (RunningAudioManager() != nullptr)
        PlaceReverb();
}

// The zone joins the manager's list even when Init could not make a reverb; its updates then do
// nothing.
void AudioReverbZone::AddToManager()
{
    Init();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioReverbZone(this);
}

// The reverb is switched off but kept, so enabling the zone again reuses it through Init.
// ReleaseReverb is what frees it.
void AudioReverbZone::RemoveFromManager()
{
    if (m_FMODReverb != nullptr)
        m_FMODReverb->setActive(false);
    m_ManagerNode.RemoveFromList();
}

// Can be called repeatedly: an existing reverb is kept, switched on and given the current settings
// again.
void AudioReverbZone::Init()
{
    AudioManager* manager = RunningAudioManager();
    if (manager == nullptr)
        return;
    if (m_FMODReverb == nullptr)
    {
        const FMOD_RESULT result = manager->GetFMODSystem()->createReverb(&m_FMODReverb);
        if (result != FMOD_OK)
        {
            // Null marks the reverb as missing, so the other methods skip it and a later Init
            // tries again.
            m_FMODReverb = nullptr;
            LogError(FMOD_ErrorString(result), 0, GetInstanceID());
            return;
        }
    }
    m_FMODReverb->setActive(true);
    manager->RerouteSFXReverb();
    ApplyToReverb();
    manager->GetFMODSystem()->update();
}

void AudioReverbZone::ApplyToReverb()
{
    if (m_FMODReverb == nullptr)
        return;
    PlaceReverb();
    // Taken through GetReverbProperties and not straight from the fields, so a table preset sends
    // its row unchanged, including values that have no field here, such as the flags.
    const FMOD_REVERB_PROPERTIES properties = GetReverbProperties(m_ReverbPreset);
    m_FMODReverb->setProperties(&properties);
}

// Returns a copy, either of the table row or of a set built from the fields. Properties the zone
// does not store get the constants below, and the rest stay zero.
FMOD_REVERB_PROPERTIES AudioReverbZone::GetReverbProperties(int preset) const
{
    if (IsTablePreset(preset))
        return GetAudioReverbPreset(preset);
    FMOD_REVERB_PROPERTIES user{};
    user.Environment = -1;
    user.EnvDiffusion = 1.0f;
    user.Room = m_Room;
    user.RoomHF = m_RoomHF;
    user.RoomLF = m_RoomLF;
    user.DecayTime = m_DecayTime;
    user.DecayHFRatio = m_DecayHFRatio;
    user.DecayLFRatio = 1.0f;
    user.Reflections = m_Reflections;
    user.ReflectionsDelay = m_ReflectionsDelay;
    user.Reverb = m_Reverb;
    user.ReverbDelay = m_ReverbDelay;
    user.ModulationTime = 0.25f;
    user.HFReference = m_HFReference;
    user.LFReference = m_LFReference;
    user.Diffusion = m_Diffusion;
    user.Density = m_Density;
    user.Flags = kUserPresetFlags;
    return user;
}

// For a table preset this overwrites the fields. For a user preset the values come from the same
// fields and return unchanged, apart from the rolloff factor, which the kit properties do not
// supply and which is set to 0 in both cases.
void AudioReverbZone::ApplyPreset()
{
    const FMOD_REVERB_PROPERTIES properties = GetReverbProperties(m_ReverbPreset);
    m_Room = properties.Room;
    m_RoomHF = properties.RoomHF;
    m_RoomLF = properties.RoomLF;
    m_DecayTime = properties.DecayTime;
    m_DecayHFRatio = properties.DecayHFRatio;
    m_Reflections = properties.Reflections;
    m_ReflectionsDelay = properties.ReflectionsDelay;
    m_Reverb = properties.Reverb;
    m_ReverbDelay = properties.ReverbDelay;
    m_HFReference = properties.HFReference;
    m_LFReference = properties.LFReference;
    m_Diffusion = properties.Diffusion;
    m_Density = properties.Density;
    m_RoomRolloffFactor = 0.0f;
}

void AudioReverbZone::ReleaseReverb()
{
    if (m_FMODReverb == nullptr)
        return;
    m_FMODReverb->release();
    m_FMODReverb = nullptr;
}
