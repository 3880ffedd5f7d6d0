/*
 * Looks only at touch 0 and only in its Began phase, so a held or second finger gives no new tap.
 */
#include "Managed/Game/NewTouch.h"

namespace bookstore
{
bool FindNewTouch(NewTouch& touch)
{
    if (Input::touchCount() == 0)
        return false;
    const Touch first = Input::GetTouch(0);
    if (first.phase() != TouchPhase::Began)
        return false;
    touch.camera = Camera::main();
    if (!touch.camera)
        return false;
    touch.point = first.position();
    touch.ray = touch.camera->ScreenPointToRay(touch.point);
    return true;
}
}  // namespace bookstore
