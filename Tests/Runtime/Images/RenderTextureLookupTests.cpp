// The map from texture ID to the render texture that owns it.
#include <gtest/gtest.h>

#include "Runtime/Images/RenderTextureLookup.h"

// Entries live in a map shared by the whole process, so the test removes both IDs it adds. Setting
// an existing ID replaces its entry, removing one ID leaves the other, and removing an absent ID
// does nothing.
TEST(RenderTextureLookup, EntriesAreFoundReplacedAndRemoved)
{
    // Made-up addresses are enough, as the test just compares these pointers.
    auto* owner = reinterpret_cast<RenderTexture*>(0x1000);
    auto* other = reinterpret_cast<RenderTexture*>(0x2000);
    EXPECT_EQ(nullptr, FindRenderTextureForID(41));
    SetRenderTextureForID(41, owner, 2);
    SetRenderTextureForID(42, other, 11);
    ASSERT_NE(nullptr, FindRenderTextureForID(41));
    EXPECT_EQ(owner, FindRenderTextureForID(41)->owner);
    EXPECT_EQ(2, FindRenderTextureForID(41)->format);
    SetRenderTextureForID(41, other, 14);
    EXPECT_EQ(14, FindRenderTextureForID(41)->format);
    RemoveRenderTextureForID(41);
    EXPECT_EQ(nullptr, FindRenderTextureForID(41));
    ASSERT_NE(nullptr, FindRenderTextureForID(42));
    EXPECT_EQ(11, FindRenderTextureForID(42)->format);
    RemoveRenderTextureForID(42);
    RemoveRenderTextureForID(42);
    EXPECT_EQ(nullptr, FindRenderTextureForID(42));
}
