// TweenFOV: tweens the vertical field of view of its object's camera.
#pragma once

#include "Managed/Toolkit/Controls/UITweener.h"

namespace toolkit
{
class TweenFOV : public UITweener
{
public:
    // Degrees.
    float from = 0.0f;
    float to = 0.0f;

    // Looked up again when the cached one is gone.
    const Ref<Camera>& cachedCamera();
    float fov();
    void set_fov(float value);
    float currentValue() { return fov(); }

    static Ref<TweenFOV> Begin(GameObject* go, float duration, float to);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    OSTRAC_REGISTRATION_ACCESS;

    Ref<Camera> mCam;
};
}  // namespace toolkit
