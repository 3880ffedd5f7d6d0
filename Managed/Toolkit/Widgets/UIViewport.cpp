/*
 * Each frame, projects two markers through the source camera and sets this object's camera to the
 * screen rectangle between them.
 */
#include "Managed/Toolkit/Widgets/UIViewport.h"

#include "Managed/Engine/Screen.h"

namespace toolkit
{
void UIViewport::Start()
{
    mCam = GetComponent<Camera>();
    if (!Alive(sourceCamera))
        sourceCamera = Camera::main();
}

// Runs after the frame's Update calls, so markers moved there are seen at once.
void UIViewport::LateUpdate()
{
    if (!Alive(topLeft) || !Alive(bottomRight) || !Alive(mCam) || !Alive(sourceCamera))
        return;
    const Vector3 tl = sourceCamera->WorldToScreenPoint(topLeft->position());
    const Vector3 br = sourceCamera->WorldToScreenPoint(bottomRight->position());
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    // Fractions of the screen from the bottom left, so y comes from the lower marker: x at 250 and
    // 750 on 1000 pixels gives 0.25 and a width of 0.5.
    const Rect rect(tl.x / width, br.y / height, (br.x - tl.x) / width, (tl.y - br.y) / height);
    if (mCam->rect() != rect)
        mCam->set_rect(rect);
    // Shrinks the view with the rectangle, so content keeps its size on screen.
    const float size = fullSize * rect.height();
    if (mCam->orthographicSize() != size)
        mCam->set_orthographicSize(size);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UIViewport, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(sourceCamera, topLeft, bottomRight, fullSize);
}
