#include "Managed/Game/TapToWalk.h"

namespace bookstore
{
void TapToWalk::Update()
{
    if (Input::touchCount() == 0)
        return;
    const Touch touch = Input::GetTouch(0);
    if (touch.phase() != TouchPhase::Began)
        return;
    const Ref<Camera> camera = Camera::main();
    if (!camera)
        return;
    RaycastHit hit{};
    if (!Physics::Raycast(camera->ScreenPointToRay(touch.position()), hit, Physics::kInfinity))
        return;
    Debug::Log("Walk target: {}", hit.collider()->gameObject()->name());
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::TapToWalk, MoxelEngine::MonoBehaviour) {}
