/*
 * Brings the process-wide services up and takes them down in roughly mirrored order, with one flag
 * that makes a repeated start or an unmatched stop return at once.
 */
#include "Runtime/Startup/RuntimeStartup.h"

#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/FileSystem/FileFunctions.h"
#include "Runtime/FileSystem/FileSystem.h"
#include "Runtime/Memory/MemoryHub.h"

namespace
{
bool g_RuntimeStarted = false;
}  // namespace

void StartRuntime()
{
    if (g_RuntimeStarted)
        return;
    g_RuntimeStarted = true;
    RecordMainThreadID();
    InitializeThreadMemory();
    CreateFileSystem();
    ExecuteStaticInitializations();
}

void StopRuntime()
{
    if (!g_RuntimeStarted)
        return;
    // Cleanups run first, while the file system and thread memory still exist.
    ExecuteStaticCleanups();
    DestroyFileSystem();
    ResetCurrentDirectory();
    GetMemoryHub().FrameMaintenance(true);
    CleanupThreadMemory();
    g_RuntimeStarted = false;
}
