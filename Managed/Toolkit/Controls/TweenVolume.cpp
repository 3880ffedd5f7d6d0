/*
 * Fades an audio source by blending two volumes. Reads, writes and tween steps all get the source
 * through audioSource(), which looks it up when the kept one is not alive.
 */
#include "Managed/Toolkit/Controls/TweenVolume.h"

namespace toolkit
{
const Ref<AudioSource>& TweenVolume::audioSource()
{
    if (Alive(mSource))
        return mSource;
    mSource = GetComponent<AudioSource>();
    if (!Alive(mSource))
        mSource = GetComponentInChildren<AudioSource>();
    if (!Alive(mSource))
    {
        Debug::LogError(String::Create(kNoSourceError).Get(), this);
        set_enabled(false);
    }
    return mSource;
}

float TweenVolume::volume()
{
    const Ref<AudioSource>& source = audioSource();
    return Alive(source) ? source->volume() : 0.0f;
}

// Writes the volume alone; switching the source on or off is left to OnUpdate.
void TweenVolume::set_volume(float value)
{
    if (const Ref<AudioSource>& source = audioSource(); Alive(source))
        source->set_volume(value);
}

void TweenVolume::OnUpdate(float factor, bool)
{
    const Ref<AudioSource>& source = audioSource();
    if (!Alive(source))
        return;
    source->set_volume(from * (1.0f - factor) + to * factor);
    // Tested on every step: fading from 0 to 1, a factor of 0.005 leaves the source off and 0.5
    // turns it on.
    source->set_enabled(source->volume() > kSilentVolume);
}

Ref<TweenVolume> TweenVolume::Begin(GameObject* go, float duration, float targetVolume)
{
    return BeginTowards<TweenVolume>(go, duration, targetVolume);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::TweenVolume, toolkit::UITweener) { OSTRAC_FIELDS(from, to); }
