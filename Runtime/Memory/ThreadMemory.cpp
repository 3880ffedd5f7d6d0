// Placeholder until the memory hub exists.
#include "Runtime/Memory/ThreadMemory.h"

void InitializeThreadMemory() {}
void CleanupThreadMemory() {}
