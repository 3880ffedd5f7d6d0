#include "Managed/Game/StoreHud.h"

namespace bookstore
{
void StoreHud::PanelTapped() { Debug::Log("Stock panel tapped"); }
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::StoreHud, MoxelEngine::MonoBehaviour) { OSTRAC_METHOD(PanelTapped); }
