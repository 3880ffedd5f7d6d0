/*
 * A tap restarts the sparkle, if there is one, and then invokes the ring event, so listeners run
 * last.
 */
#include "Managed/Game/ServiceBell.h"

namespace bookstore
{
void ServiceBell::OnMouseUpAsButton()
{
    Debug::Log("The service bell rings");
    if (sparkle)
    {
        sparkle->SetActive(false);
        sparkle->SetActive(true);
    }
    onRing->Invoke();
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::ServiceBell, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(onRing, sparkle); }
