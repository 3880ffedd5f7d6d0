// Unbinding destroyed managers from the manager context.
#include "Runtime/Objects/GameManager.h"

#include "Runtime/Objects/ManagerContext.h"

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
