/*
 * Reads and writes go through cachedCamera, so the tween needs no Awake and does nothing without a
 * camera.
 */
#include "Managed/Toolkit/Controls/TweenFOV.h"

#include "Managed/Engine/Camera.h"

namespace toolkit
{
const Ref<Camera>& TweenFOV::cachedCamera()
{
    if (!Alive(mCam))
        mCam = GetComponent<Camera>();
    return mCam;
}

float TweenFOV::fov()
{
    const Ref<Camera>& camera = cachedCamera();
    return Alive(camera) ? camera->fieldOfView() : 0.0f;
}

void TweenFOV::set_fov(float value)
{
    if (const Ref<Camera>& camera = cachedCamera(); Alive(camera))
        camera->set_fieldOfView(value);
}

// The factor is not clamped here: from 60 to 30, a factor of 0.5 gives 45 and 1.1 overshoots to
// 27.
void TweenFOV::OnUpdate(float factor, bool) { set_fov(from * (1.0f - factor) + to * factor); }

Ref<TweenFOV> TweenFOV::Begin(GameObject* go, float duration, float to)
{
    return BeginTowards<TweenFOV>(go, duration, to);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::TweenFOV, toolkit::UITweener) { OSTRAC_FIELDS(from, to); }
