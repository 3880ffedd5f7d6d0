#include "Managed/Game/TapToWalk.h"

#include "Managed/Engine/Camera.h"
#include "Managed/Engine/Debug.h"
#include "Managed/Engine/GameObject.h"
#include "Managed/Engine/Input.h"
#include "Managed/Engine/Physics.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/RuntimeContainers.h"

namespace bookstore
{
void TapToWalk::Update()
{
    if (MoxelEngine::Input::touchCount() == 0)
        return;
    const MoxelEngine::Touch touch = MoxelEngine::Input::GetTouch(0);
    if (touch.phase() != MoxelEngine::TouchPhase::Began)
        return;
    const ostrac::Ref<MoxelEngine::Camera> camera = MoxelEngine::Camera::main();
    if (!camera)
        return;
    const MoxelEngine::Ray ray = camera->ScreenPointToRay(touch.position());
    MoxelEngine::RaycastHit hit{};
    if (!MoxelEngine::Physics::Raycast(ray, hit, MoxelEngine::Physics::kInfinity))
        return;
    ostrac::Utf8String line("Walk target: ");
    line += hit.collider()->gameObject()->name()->ToUtf8();
    MoxelEngine::Debug::Log(line.c_str());
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::TapToWalk, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(Update);
}
