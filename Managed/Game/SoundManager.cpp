/*
 * Plays and stops effects on sources the callers hand in, and sets the music's volume from
 * soundOn. The switch is a plain static: after changing it, call SetSound, or the music keeps its
 * volume until the next scene load.
 */
#include "Managed/Game/SoundManager.h"

namespace bookstore
{
namespace
{
constexpr const char* kMusicObjectName = "BGM";
// Every scene load asks again; one report of a missing music object is enough.
bool s_ReportedNoMusic = false;
}  // namespace

bool SoundManager::soundOn = true;

void SoundManager::PlaySound(const Ref<AudioSource>& source, const Ref<AudioClip>& clip, bool loop)
{
    // Comes before the source check, so a missing source is logged only while the sound is on.
    if (!soundOn)
        return;
    if (!Object::Exists(source.Get()))
    {
        Debug::LogError("SoundManager.PlaySound: no audio source was given; the effect is not played.");
        return;
    }
    source->set_loop(loop);
    source->set_clip(clip.Get());
    source->Play();
}

void SoundManager::SetSound()
{
    const Ref<GameObject> music = GameObject::Find(String::Create(kMusicObjectName));
    const Ref<AudioSource> source = Object::Exists(music.Get()) ? music->GetComponent<AudioSource>() : nullptr;
    if (!Object::Exists(source.Get()))
    {
        if (!s_ReportedNoMusic)
            Debug::LogError("SoundManager.SetSound: there is no object 'BGM' with an audio source; the music's "
                            "volume is unchanged.");
        s_ReportedNoMusic = true;
        return;
    }
    // The music is silenced by volume and not stopped, so switching the sound on again needs no
    // new Play.
    source->set_volume(soundOn ? 1.0f : 0.0f);
}

void SoundManager::OnLevelWasLoaded(int32_t) { SetSound(); }

void SoundManager::StopSound(const Ref<AudioSource>& source)
{
    if (!Object::Exists(source.Get()))
    {
        Debug::LogError("SoundManager.StopSound: no audio source was given.");
        return;
    }
    source->Stop();
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::SoundManager, MoxelEngine::MonoBehaviour) { OSTRAC_STATIC_FIELD(soundOn); }
