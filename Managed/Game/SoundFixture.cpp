/*
 * Keeps its object across scene loads when keepAcrossScenes is set, and plays the clip of its own
 * audio source on request.
 */
#include "Managed/Game/SoundFixture.h"

namespace bookstore
{
void SoundFixture::Awake()
{
    if (keepAcrossScenes)
        Object::DontDestroyOnLoad(gameObject());
}

void SoundFixture::PlayServeSound()
{
    Ref<AudioSource> source = GetComponent<AudioSource>();
    if (!source)
        return;
    // A source without a clip plays nothing.
    if (Ref<AudioClip> clip = source->clip())
        source->PlayOneShot(clip.Get(), 1.0f);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::SoundFixture, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(keepAcrossScenes);
    OSTRAC_METHOD(PlayServeSound);
}
