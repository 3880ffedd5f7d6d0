// Placeholder until the registry is built.
#include "Runtime/Support/StaticInitCleanup.h"

void RegisterStaticInitCleanup(StaticInitCleanupFunction, StaticInitCleanupFunction, int, void*) {}
void ExecuteStaticInitializations() {}
void ExecuteStaticCleanups() {}
