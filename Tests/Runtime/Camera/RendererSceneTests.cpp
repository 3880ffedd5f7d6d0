// The renderer scene's end-of-frame list: each entry once, in order.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Camera/RendererScene.h"

namespace
{
std::string g_Flushed;

void Append(void* userData) { g_Flushed += static_cast<const char*>(userData); }

// An entry added while the list is flushed waits for the next flush.
void AppendAndQueueAnother(void* userData)
{
    Append(userData);
    GetRendererScene().AddEndOfFrameCallback(&Append, const_cast<char*>("later"));
}
}  // namespace

TEST(RendererScene, TheEndOfFrameListRunsEachEntryOnceInOrderAndEmpties)
{
    RendererScene& scene = GetRendererScene();
    g_Flushed.clear();
    scene.AddEndOfFrameCallback(&Append, const_cast<char*>("a"));
    scene.AddEndOfFrameCallback(&AppendAndQueueAnother, const_cast<char*>("b"));
    scene.FlushEndOfFrameList();
    EXPECT_EQ("ab", g_Flushed);
    scene.FlushEndOfFrameList();
    EXPECT_EQ("ablater", g_Flushed);
    scene.FlushEndOfFrameList();
    EXPECT_EQ("ablater", g_Flushed);
}
