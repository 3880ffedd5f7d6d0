// The shelf's registration in the game's assembly.
#include "Managed/Game/Shelf.h"

OSTRAC_GAME_CLASS(bookstore::Shelf, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(capacity, pricePerBook, genre, titles, sign);
}
