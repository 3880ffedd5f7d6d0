// Per-thread memory set-up for the calling thread with the default stack size
// (the main thread's first call also creates the standard allocators).
#pragma once

void InitializeThreadMemory();
void CleanupThreadMemory();
