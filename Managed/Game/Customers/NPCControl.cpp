#include "Managed/Game/Customers/NPCControl.h"

OSTRAC_GAME_CLASS(bookstore::NPCControl, MoxelEngine::MonoBehaviour) { OSTRAC_FIELDS(npcName); }
