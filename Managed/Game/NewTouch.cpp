#include "Managed/Game/NewTouch.h"

namespace bookstore
{
bool NewTouchRay(Ref<Camera>& camera, Ray& ray)
{
    if (Input::touchCount() == 0)
        return false;
    const Touch touch = Input::GetTouch(0);
    if (touch.phase() != TouchPhase::Began)
        return false;
    camera = Camera::main();
    if (!camera)
        return false;
    ray = camera->ScreenPointToRay(touch.position());
    return true;
}
}  // namespace bookstore
