/*
 * Runs one GameManager member function, update or reset, on the managers in two fixed context
 * slots, 13 before 14.
 */
#include "Runtime/Player/NetworkManagers.h"

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"

namespace
{
constexpr int kNetworkManagerSlots[] = {13, 14};

void ForEachNetworkManager(void (GameManager::*operation)())
{
    for (int slot : kNetworkManagerSlots)
    {
        // An empty slot is skipped, so either manager may be absent.
        if (Object* manager = GetManagerFromContext(slot))
            (static_cast<GameManager*>(manager)->*operation)();
    }
}
}  // namespace

void UpdateNetworkManagers() { ForEachNetworkManager(&GameManager::NetworkUpdate); }

void ResetNetworkManagers() { ForEachNetworkManager(&GameManager::NetworkReset); }
