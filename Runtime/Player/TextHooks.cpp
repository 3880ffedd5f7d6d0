/*
 * Ties the font system to two process-wide hooks that work on its text meshes. Set-up starts the
 * system before it installs them, and clean-up removes both before it stops the system, so neither
 * hook is left installed once the system is down.
 */
#include "Runtime/Player/TextHooks.h"

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/TextRendering/Module/FontFaceCache.h"
#include "Runtime/TextRendering/Module/TextMeshGenerator.h"

void InitializeFontWithHooks()
{
    InitFontSystem();
    GetPlayerLoopCallbacks().FontCacheCleanup = &PurgeTextMeshGenerators;
    // One entry however often the class starts: the list is process-wide.
    CallbackArray<>& destroyed = GetGlobalCallbacks().didDestroySceneObjects;
    destroyed.Unregister(&FlushTextMeshGenerators);
    destroyed.Register(&FlushTextMeshGenerators);
}

void CleanupFontWithHooks()
{
    GetGlobalCallbacks().didDestroySceneObjects.Unregister(&FlushTextMeshGenerators);
    GetPlayerLoopCallbacks().FontCacheCleanup = nullptr;
    CleanupFontSystem();
}
