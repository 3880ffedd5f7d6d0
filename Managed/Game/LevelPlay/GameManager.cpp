#include "Managed/Game/LevelPlay/GameManager.h"

namespace bookstore
{
float GameManager::gameTimeScale = 1.0f;
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::GameManager, MoxelEngine::MonoBehaviour) { OSTRAC_STATIC_FIELD(gameTimeScale); }
