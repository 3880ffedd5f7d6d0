// The audio source's values and play requests.
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
constexpr char kInfinitePitch[] = "Attempt to set pitch to infinite value from script ignored!";
constexpr char kNaNPitch[] = "Attempt to set pitch to NaN value from script ignored!";
constexpr char kDelayedPlayDeprecated[] =
    "Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!";
constexpr char kDisabledSource[] = "Can not play a disabled audio source";
}  // namespace

template <class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_TRANSFERS(AudioSource)

void AudioSource::SetVolume(float volume)
{
    // Written so that a value that is not a number fails the test and gives 0.
    m_Volume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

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
    m_Pitch = pitch;
}

Object* AudioSource::GetClip() const { return Object::IDToPointer(m_ClipInstanceID); }

void AudioSource::SetClip(Object* clip) { m_ClipInstanceID = clip != nullptr ? clip->GetInstanceID() : 0; }

void AudioSource::Play(uint64_t delaySamples)
{
    if (delaySamples != 0)
        LogWarning(kDelayedPlayDeprecated, 0, GetInstanceID());
    if (!IsAddedToManager())
    {
        LogWarning(kDisabledSource, 0, GetInstanceID());
        return;
    }
    m_Playing = true;
    m_Paused = false;
    m_PlayDelay = static_cast<double>(delaySamples) / kDelaySampleRate;
}

void AudioSource::Stop()
{
    m_Playing = false;
    m_Paused = false;
    m_PlayDelay = 0.0;
}

void AudioSource::Pause()
{
    if (m_Playing)
        m_Paused = true;
}

void AudioSource::PlayOneShot(Object* clip, float volumeScale)
{
    if (clip != nullptr)
        m_OneShots.push_back({clip->GetInstanceID(), volumeScale});
}

void AudioSource::UpdatePauseState()
{
    AudioManager* manager = GetAudioManagerPtr();
    m_ChannelPaused = m_Paused || (manager != nullptr && manager->ShouldPause(false));
}
