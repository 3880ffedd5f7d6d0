// ManagerContext: the 24 slots through which the engine reaches its singleton
// managers (slots 0-18 global, 19-23 level), each bound to one manager class
// by name. Slot numbers are the caller's duty. Loading the managers from the
// main data file belongs to the player; rebinding the slots from the objects
// in memory is here.
#pragma once
#include <string>
#include "Runtime/Objects/Object.h"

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

// The class name bound to a slot.
const char* GetManagerSlotClassName(int slot);
// Each slot's class ID from the registry by name; -1 for an unregistered class.
void InitializeManagerContext();

// A new manager of the class with a runtime instance ID, reset, woken and
// named after its class; null when the class cannot be produced.
Object* CreateManagerFromCode(int classID);

// Binds every slot to the one object in memory whose class derives from the
// slot's class; answers " Missing <class>" and " Too many instances of
// <class>" for the global slots that found none or several.
std::string ValidateGlobalManagers();

// After a scene load: wakes the waiting managers (awake mode 3, in instance
// ID order) and empties the list, then binds each slot to the one object of
// exactly its class, creating a missing manager from code. With several, the
// error is logged and the one with the lowest instance ID is used.
void RebindManagerContext(InstanceIDList& waitingManagers);

// Appends the instance IDs of the level managers in the context.
void CollectLevelGameManagerIDs(InstanceIDList& instanceIDs);
