/*
 * Logs the counter being served, then fires the "Serve" trigger; without an Animator the log line
 * is the only effect.
 */
#include "Managed/Game/Clerk.h"

#include "Managed/Engine/Animator.h"

namespace bookstore
{
void Clerk::Serve(int32_t counter)
{
    Debug::Log("{} serves counter {}", gameObject()->name(), counter);
    if (Ref<Animator> animator = GetComponent<Animator>())
        animator->SetTrigger(String::Create("Serve"));
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::Clerk, MoxelEngine::MonoBehaviour)
{
    OSTRAC_METHOD(Serve);
}
