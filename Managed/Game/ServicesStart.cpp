/*
 * Initialises the service framework when this behaviour's Awake is called.
 */
#include "Managed/Game/ServicesStart.h"

#include "Managed/Framework/TF.h"

namespace bookstore
{
void ServicesStart::Awake() { Tollfen::TF::Init(); }
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::ServicesStart, MoxelEngine::MonoBehaviour) {}
