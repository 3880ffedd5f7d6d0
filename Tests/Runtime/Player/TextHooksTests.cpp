// The Font class's part in the frame: its set-up puts the purge of unused
// text meshes into the frame's font slot and the flush after a scene's
// objects were destroyed, once however often it runs; its clean-up takes
// both out.
#include <gtest/gtest.h>

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Player/TextHooks.h"
#include "Runtime/TextRendering/Module/TextMeshGenerator.h"

namespace
{
int CountFlushes()
{
    int count = 0;
    const CallbackArray<>& destroyed = GetGlobalCallbacks().didDestroySceneObjects;
    for (int i = 0; i < CallbackArray<>::kCapacity; ++i)
        count += destroyed[i] == &FlushTextMeshGenerators ? 1 : 0;
    return count;
}

TEST(TextHooks, TheFontClassInstallsThePurgeAndTheFlushOnce)
{
    InitializeFontWithHooks();
    InitializeFontWithHooks();
    EXPECT_EQ(GetPlayerLoopCallbacks().FontCacheCleanup, &PurgeTextMeshGenerators);
    EXPECT_EQ(CountFlushes(), 1);
    CleanupFontWithHooks();
    EXPECT_EQ(GetPlayerLoopCallbacks().FontCacheCleanup, nullptr);
    EXPECT_EQ(CountFlushes(), 0);
}
}  // namespace
