/*
 * Shows the tap marker and lets it fade while it widens. SetActive resets colour, place and scale,
 * and Update then changes them frame by frame. The material's alpha is the only sign that a marker
 * is showing, so a new tap during a fade simply starts it over.
 */
#include "Managed/Game/Player/ActiveTouchScreen.h"

#include "Managed/Game/Extensions.h"

namespace bookstore
{
namespace
{
// Opaque to transparent in 0.25 s.
constexpr float kFadePerSecond = 4.0f;
// Scale units: in the 0.25 s of the fade, x and z grow from 1 to about 3.5.
constexpr float kWidenPerSecond = 10.0f;
}  // namespace

void ActiveTouchScreen::Start()
{
    trans = transform();
    trans->set_parent(nullptr);
}

void ActiveTouchScreen::SetActive(Vector3 pos)
{
    if (!mat || !trans)
    {
        Debug::LogError("The tap marker has no material or has not started; nothing is shown");
        return;
    }
    Color color = mat->color();
    color.a = 1.0f;
    mat->set_color(color);
    trans->set_position(pos);
    trans->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
}

void ActiveTouchScreen::Update()
{
    if (!mat || !trans)
        return;
    Color color = mat->color();
    // The last step may take alpha below 0, hence the test for less or equal.
    if (color.a <= 0.0f)
        return;
    const float frameTime = Time::deltaTime();
    color.a -= kFadePerSecond * frameTime;
    mat->set_color(color);
    const Vector3 scale = trans->localScale();
    Extensions::SetLocalScaleX(trans, scale.x + kWidenPerSecond * frameTime);
    Extensions::SetLocalScaleZ(trans, scale.z + kWidenPerSecond * frameTime);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::ActiveTouchScreen, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(mat, trans); }
