// Unbinding destroyed managers from the manager context.
#include "Runtime/Objects/GameManager.h"

#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"

void GameManager::CleanupBeforeDestroy()
{
    Object::CleanupBeforeDestroy();
    for (int slot = 0; slot < ManagerContext::kSlotCount; ++slot)
    {
        if (GetManagerFromContext(slot) == this)
            SetManagerPtrInContext(slot, nullptr);
    }
}

Object* FindManagerInContext(int slot) { return GetManagerFromContext(slot); }

IMPLEMENT_OBJECT_TRANSFERS(GameManager)
IMPLEMENT_OBJECT_TRANSFERS(GlobalGameManager)
IMPLEMENT_OBJECT_TRANSFERS(LevelGameManager)
