// The installed persistent manager.
#include "Runtime/Objects/PersistentManagerInterface.h"

namespace
{
// Holds one process-wide pointer, null until a manager is set; setting replaces it without
// deleting the former one.
PersistentManagerInterface* g_PersistentManager = nullptr;
}

void SetPersistentManagerInterface(PersistentManagerInterface* manager) { g_PersistentManager = manager; }

PersistentManagerInterface* GetPersistentManagerInterface() { return g_PersistentManager; }
