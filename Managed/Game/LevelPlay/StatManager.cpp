/*
 * Passes the event name straight to the framework's analytics; the null means no parameters.
 */
#include "Managed/Game/LevelPlay/StatManager.h"

#include "Managed/Framework/Analytic.h"

namespace bookstore
{
void StatManager::LogEvent(const Ref<String>& name) { Tollfen::Analytic::LogEvent(name, nullptr); }
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::StatManager, ostrac::Object) {}
