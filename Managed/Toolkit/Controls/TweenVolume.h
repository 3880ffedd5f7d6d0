// TweenVolume: tweens the volume of the audio source on its object (or a
// child), playing the source only while it is audible.
#pragma once

#include "Managed/Toolkit/Controls/UITweener.h"

namespace toolkit
{
class TweenVolume : public UITweener
{
public:
    // At or below this volume the source is switched off.
    static constexpr float kSilentVolume = 0.01f;
    static constexpr char kNoSourceError[] = "TweenVolume needs an AudioSource to work with";

    float from = 0.0f;
    float to = 1.0f;

    // None (the error logged and the tween disabled) without a source.
    const Ref<AudioSource>& audioSource();
    float volume();
    void set_volume(float value);
    float currentValue() { return volume(); }

    static Ref<TweenVolume> Begin(GameObject* go, float duration, float targetVolume);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    OSTRAC_REGISTRATION_ACCESS;

    Ref<AudioSource> mSource;
};
}  // namespace toolkit
