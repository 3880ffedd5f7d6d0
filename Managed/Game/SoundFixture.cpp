#include "Managed/Game/SoundFixture.h"

#include "Managed/Game/ServiceBell.h"

namespace bookstore
{
void SoundFixture::Awake()
{
    if (keepAcrossScenes)
        Object::DontDestroyOnLoad(gameObject());
}

// A stored call in the bell's event cannot reach this script, which is read
// after the bell's: the listener is added at run time.
void SoundFixture::Start()
{
    if (Ref<ServiceBell> bell = GetComponent<ServiceBell>())
        bell->onRing->AddListener(MoxelAction<>::Create(this, &SoundFixture::PlayServeSound));
}

void SoundFixture::PlayServeSound()
{
    Ref<AudioSource> source = GetComponent<AudioSource>();
    if (!source)
        return;
    if (Ref<AudioClip> clip = source->clip())
        source->PlayOneShot(clip.Get(), 1.0f);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::SoundFixture, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELD(keepAcrossScenes);
    OSTRAC_METHOD(PlayServeSound);
}
