#include "Managed/Game/Clerk.h"

namespace bookstore
{
void Clerk::Serve(int32_t counter) { Debug::Log("{} serves counter {}", gameObject()->name(), counter); }
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::Clerk, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(Serve);
}
