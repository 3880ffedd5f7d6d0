// The GI module's start-up and its runtime manager.
#include <gtest/gtest.h>

#include "Platform/GIKit/GeoMemory.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GISceneManager.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"

TEST(GIModuleStartupTest, StartsWithTheEngineAndStopsInReverse)
{
    // The engine's start-up ran the module: the manager exists and its frame
    // hook is the player loop's GI entry.
    ASSERT_TRUE(HasGISceneManager());
    EXPECT_NE(GetPlayerLoopCallbacks().GlobalIlluminationUpdate, nullptr);
    Geo::GeoMemoryAllocator* installed = &Geo::GetMemoryAllocator();

    StopEnlightenRuntime();
    EXPECT_FALSE(HasGISceneManager());
    EXPECT_NE(&Geo::GetMemoryAllocator(), installed);
    StopEnlightenRuntime();

    void (*frameHook)() = nullptr;
    StartEnlightenRuntime(&frameHook);
    EXPECT_TRUE(HasGISceneManager());
    EXPECT_NE(frameHook, nullptr);
    GISceneManager* manager = GetGISceneManager();
    StartEnlightenRuntime(&frameHook);
    EXPECT_EQ(GetGISceneManager(), manager);
}
