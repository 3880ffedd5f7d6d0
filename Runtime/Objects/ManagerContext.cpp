// The manager context record: zero when the program is loaded.
#include "Runtime/Objects/ManagerContext.h"

namespace
{
constinit ManagerContext g_Context = {};
}

ManagerContext& GetManagerContext() { return g_Context; }

Object* GetManagerFromContext(int slot) { return g_Context.managers[slot]; }

void SetManagerPtrInContext(int slot, Object* manager) { g_Context.managers[slot] = manager; }
