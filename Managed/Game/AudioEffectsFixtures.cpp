/*
 * Stops one source on waking, starts another after a count of frames and scales samples in a
 * filter; the three scripts share no state.
 */
#include "Managed/Game/AudioEffectsFixtures.h"

#include "Managed/Engine/GameObject.h"

namespace bookstore
{
void MusicSilencer::Awake()
{
    if (Ref<GameObject> music = GameObject::Find(String::Create("BGM")))
        if (Ref<AudioSource> source = music->GetComponent<AudioSource>())
            source->Stop();
}

void PlayAtFrame::Update()
{
    // With startFrame 3, three updates pass and the fourth plays; zero or less plays in the first.
    if (m_Played || m_Frames++ < startFrame)
        return;
    // Set before the source is looked up, so an object without one is not tried again.
    m_Played = true;
    if (Ref<AudioSource> source = GetComponent<AudioSource>())
        source->Play();
}

void HalfGain::OnAudioFilterRead(ostrac::Array<float> data, int32_t)
{
    // Works in place on every sample, whatever its channel.
    for (float& sample : data)
        sample *= 0.5f;
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::MusicSilencer, MoxelEngine::MonoBehaviour) {}
OSTRAC_GAME_CLASS(bookstore::PlayAtFrame, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(startFrame); }
OSTRAC_GAME_CLASS(bookstore::HalfGain, MoxelEngine::MonoBehaviour) {}
