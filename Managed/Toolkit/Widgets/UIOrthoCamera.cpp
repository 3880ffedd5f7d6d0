/*
 * Switches the camera to orthographic once, then recomputes its size each update, so changes of
 * screen height, viewport or scale are followed.
 */
#include "Managed/Toolkit/Widgets/UIOrthoCamera.h"

#include "Managed/Engine/Screen.h"

namespace toolkit
{
void UIOrthoCamera::Start()
{
    mCam = GetComponent<Camera>();
    mTrans = transform();
    if (Alive(mCam))
        mCam->set_orthographic(true);
}

void UIOrthoCamera::Update()
{
    if (!Alive(mCam))
        return;
    const Rect viewport = mCam->rect();
    const float screenHeight = static_cast<float>(Screen::height());
    // Orthographic size is half the visible height: a full viewport on 800 pixels at scale 1 gives
    // 400.
    const float size =
        (viewport.yMax() * screenHeight - viewport.yMin() * screenHeight) * 0.5f * mTrans->lossyScale().y;
    if (!Mathf::Approximately(mCam->orthographicSize(), size))
        mCam->set_orthographicSize(size);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UIOrthoCamera, MoxelEngine::MonoBehaviour) {}
