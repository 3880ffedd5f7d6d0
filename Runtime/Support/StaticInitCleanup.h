// The start-up/shutdown registry: translation units register (init,
// clean-up) pairs from static constructors; the runtime runs the inits in
// ascending order once memory exists and the clean-ups in reverse at shutdown.
#pragma once

using StaticInitCleanupFunction = void (*)(void* userData);

void RegisterStaticInitCleanup(StaticInitCleanupFunction init, StaticInitCleanupFunction cleanup, int order,
                               void* userData);
void ExecuteStaticInitializations();
void ExecuteStaticCleanups();

// Declared at namespace scope in a translation unit to register one pair.
struct StaticInitCleanupEntry
{
    StaticInitCleanupEntry(StaticInitCleanupFunction init, StaticInitCleanupFunction cleanup, int order,
                           void* userData = nullptr)
    {
        RegisterStaticInitCleanup(init, cleanup, order, userData);
    }
};
