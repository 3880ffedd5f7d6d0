// The shelf's registration in the game's assembly.
#include "Managed/Game/Shelf.h"

OSTRAC_GAME_CLASS(bookstore::Shelf, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELD(capacity);
    OSTRAC_FIELD(pricePerBook);
    OSTRAC_FIELD(genre);
    OSTRAC_FIELD(titles);
    OSTRAC_FIELD(sign);
}
