// Per-thread memory set-up and tear-down for the calling thread.
#include "Runtime/Memory/ThreadMemory.h"

#include "Runtime/Memory/MemoryHub.h"

void InitializeThreadMemory() { GetMemoryHub().ThreadInitialize(0); }

void CleanupThreadMemory() { GetMemoryHub().ThreadCleanup(); }
