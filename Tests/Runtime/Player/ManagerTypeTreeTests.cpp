// The type trees of the stored managers: node order, types, versions,
// sizes and the alignment marks that the binary transfers rely on.
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Player/BuildSettingsTransfer.h"
#include "Runtime/Player/PlayerSettingsTransfer.h"
#include "Runtime/Player/TimeManagerTransfer.h"
#include "Tests/Runtime/Player/ManagerTestSupport.h"

namespace
{
// Compares whole lines, so depth, type, name, size, flags and version all have to agree.
bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ManagerTypeTrees, TimeManagerHoldsThreeFloats)
{
    // Each line gives depth, type, name, byte size, flags and version. Names may contain spaces,
    // as in "Fixed Timestep". The root's 12 bytes are the three floats of 4 bytes each.
    const std::vector<std::string> expected = {
        "0 TimeManager Base 12 0x0 v1",
        "1 float Fixed Timestep 4 0x0 v1",
        "1 float Maximum Allowed Timestep 4 0x0 v1",
        "1 float m_TimeScale 4 0x0 v1",
    };
    EXPECT_EQ(expected, ManagerTreeLines<TimeManager>());
}

TEST(ManagerTypeTrees, BuildSettingsShape)
{
    const std::vector<std::string> lines = ManagerTreeLines<BuildSettings>();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("0 BuildSettings Base -1 0x8000 v2", lines[0]);
    // Nodes of variable length have size -1, while a pair of fixed-size members has their sum: 4 +
    // 16 = 20 for an int and a hash, and 32 for the pair that starts with a 16-byte hash.
    const char* const expected[] = {
        "1 vector scenes -1 0x8000 v1",
        "2 Array Array -1 0x8000 v1 array",
        "3 string data -1 0x8000 v1",
        "1 bool keptFlag0 1 0x0 v1",
        "1 bool hasShadows 1 0x0 v1",
        "1 bool hasClusterRendering 1 0x4000 v1",
        "1 string m_Version -1 0x8000 v1",
        "1 map runtimeClassHashes -1 0x0 v1",
        "3 pair data 20 0x0 v1",
        "4 int first 4 0x0 v1",
        "4 Hash128 second 16 0x0 v1",
        "1 map scriptHashes -1 0x0 v1",
        "3 pair data 32 0x0 v1",
        "4 Hash128 first 16 0x0 v1",
        "1 vector m_GraphicsAPIs -1 0x0 v1",
        "3 int data 4 0x0 v1",
    };
    // Checks presence, not order or number, so a field that moves within the tree still passes
    // here. The root line is pinned separately by its index.
    for (const char* line : expected)
        EXPECT_TRUE(Contains(lines, line)) << line;
}

TEST(ManagerTypeTrees, PlayerSettingsShape)
{
    const std::vector<std::string> lines = ManagerTreeLines<PlayerSettings>();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("0 PlayerSettings Base -1 0x8000 v7", lines[0]);
    EXPECT_EQ("1 bool AndroidProfiler 1 0x4000 v1", lines[1]);
    // A reference takes 12 bytes, the 4 of its file ID and the 8 of its path ID, and the cursor
    // hotspot takes 8 for two floats.
    const char* const expected[] = {
        "1 PPtr<Texture2D> defaultCursor 12 0x0 v1",
        "2 int m_FileID 4 0x1 v1",
        "2 SInt64 m_PathID 8 0x1 v1",
        "1 Vector2f cursorHotspot 8 0x200000 v1",
        "2 float x 4 0x200000 v1",
        "1 bool keptByte0 1 0x4000 v1",
        "1 bool Override IPod Music 1 0x0 v1",
        "1 bool keptByte1 1 0x0 v1",
        "1 unsigned int xboxSpeechDB 4 0x0 v1",
        "1 PPtr<Texture2D> ps3SplashScreen 12 0x0 v1",
        "1 AspectRatios m_SupportedAspectRatios 5 0x8000 v1",
        "2 bool 16:10 1 0x0 v1",
        "2 bool Others 1 0x4000 v1",
        "1 vector preloadedAssets -1 0x0 v1",
        "3 PPtr<Object> data 12 0x0 v1",
        "1 bool virtualRealitySupported 1 0x4000 v1",
        "1 string cloudProjectId -1 0x8000 v1",
    };
    for (const char* line : expected)
        EXPECT_TRUE(Contains(lines, line)) << line;
    // Together with the checks of the first two lines this pins both ends of the tree: a field
    // added after cloudEnabled fails here.
    EXPECT_EQ("1 bool cloudEnabled 1 0x0 v1", lines.back());
}
}  // namespace
