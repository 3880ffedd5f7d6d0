// ManagerContext: the 24 slots through which the engine reaches its singleton
// managers (slots 0-18 global, 19-23 level). Slot numbers are the caller's
// duty. The loading of managers into the slots belongs to the player.
#pragma once

class Object;

struct ManagerContext
{
    static constexpr int kSlotCount = 24;
    static constexpr int kGlobalSlotCount = 19;

    Object* managers[kSlotCount];
    int classIDs[kSlotCount];
};

ManagerContext& GetManagerContext();
Object* GetManagerFromContext(int slot);
void SetManagerPtrInContext(int slot, Object* manager);
inline bool IsManagerAvailable(int slot) { return GetManagerFromContext(slot) != nullptr; }
