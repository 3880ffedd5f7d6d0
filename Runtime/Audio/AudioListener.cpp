// The listener's registration, its per-update placement of the kit
// listener and its filter units.
#include "Runtime/Audio/AudioListener.h"

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioFilterUnits.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioPlayerQueries.h"
#include "Runtime/Audio/AudioResultCheck.h"
#include "Runtime/Audio/AudioSpace.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
constexpr char kSharedScriptFilter[] =
    "GameObject has both an AudioSource and an AudioListener attached. While built-in filters like lowpass are "
    "instantiated separately, the custom script DSP filter components may only be used by either the AudioSource or "
    "AudioListener at a time. In this case it was attached to the AudioListener first, so it remains connected to "
    "this.";
}  // namespace

template <class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(AudioListener)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(AudioListener);

// Registers a handler that runs ApplyFilters again over the whole game object, not just for the
// added component. The unary plus turns the captureless lambda into a plain function pointer.
void AudioListener::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnDidAddComponent,
        +[](Object* receiver, int, MessageData&) { static_cast<AudioListener*>(receiver)->ApplyFilters(); },
        kOnDidAddComponent.parameterType);
}

void AudioListener::AddToManager()
{
    // Gives the first Apply3DAttributes a real starting point. Otherwise a listener placed at x =
    // 100 would seem to have moved 100 units from the origin in its first frame.
    if (Transform* transform = GetGameObject().QueryTransform())
        m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioListener(this);
    ApplyFilters();
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioListener(this);
}

// Zero means that no mode is chosen yet. A nonzero mode is kept, so the parent walk in
// GetAutomaticUpdateMode is not repeated every frame.
void AudioListener::ChooseVelocityUpdateMode()
{
    if (m_VelocityUpdateMode != 0 || GetGameObjectPtr() == nullptr)
        return;
    if (AudioManager* manager = GetAudioManagerPtr())
        m_VelocityUpdateMode = manager->GetAutomaticUpdateMode(GetGameObject());
}

// Update and FixedUpdate both settle the mode first and then act only on their own value, so one
// of the two loops places the listener and its velocity is measured over that loop's steps.
void AudioListener::Update()
{
    ChooseVelocityUpdateMode();
    if (m_VelocityUpdateMode == AudioManager::kVelocityUpdateDynamic)
        Apply3DAttributes();
}

void AudioListener::FixedUpdate()
{
    ChooseVelocityUpdateMode();
    if (m_VelocityUpdateMode == AudioManager::kVelocityUpdateFixed)
        Apply3DAttributes();
}

void AudioListener::Apply3DAttributes()
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    if (transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    // Needs the previous position, which is why m_LastPosition is overwritten only at the end.
    // Storing it earlier would make every move zero.
    m_LastVelocity = VelocityFromMove(position, m_LastPosition, AudioFrameDeltaTime());
    const Vector3f up = UnitOrZero(transform->TransformDirection(Vector3f(0.0f, 1.0f, 0.0f)));
    const Vector3f forward = UnitOrZero(transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetListenerAttributes(position, m_LastVelocity, up, forward);
    m_LastPosition = position;
}

// Can run repeatedly: on adding to the manager, on a new component and after an audio reset. It
// returns before any unit is made when there is no group to put it in.
void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetChannelGroup_FX_IgnoreVolume() == nullptr || GetGameObjectPtr() == nullptr)
        return;
    DynamicArray<FMOD::DSP*> units(kMemAudioId);
    CollectFilterUnits(GetGameObject(), true, units);
    const AudioFilterUnitQueries& queries = GetAudioFilterUnitQueries();
    for (FMOD::DSP* dsp : units)
    {
        // A null filter marks a built-in unit, which needs no ownership test and goes straight to
        // the group.
        if (void* filter = ScriptFilterOf(dsp))
        {
            // The skip comes before the removal below, so a script filter that a source is playing
            // keeps its place in that source's chain.
            if (queries.isPlayedBySource != nullptr && queries.isPlayedBySource(filter))
            {
                LogWarning(kSharedScriptFilter, 0, GetInstanceID());
                continue;
            }
            if (queries.setHeldByListener != nullptr)
                queries.setHeldByListener(filter, true);
        }
        // Detaching first lets a unit that is already in the group from an earlier call be added
        // again without being connected twice.
        FMOD_CHECK(dsp->remove(), kSourcePath, "dsp->remove()");
        FMOD_CHECK(manager->GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, nullptr), kSourcePath,
                   "GetAudioManager().GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, 0)");
    }
}

// Asks for no audio manager, only for the game object whose components hold the units.
void AudioListener::ReleaseFilterDSPs()
{
    if (GetGameObjectPtr() != nullptr)
        ReleaseFilterUnits(GetGameObject());
}
