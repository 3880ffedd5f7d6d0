#include "Managed/Game/ServiceBell.h"

#include "Managed/Engine/Debug.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace bookstore
{
void ServiceBell::OnMouseUpAsButton()
{
    MoxelEngine::Debug::Log("The service bell rings");
    onRing->Invoke();
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::ServiceBell, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELD(onRing);
    OSTRAC_METHOD(OnMouseUpAsButton);
}
