// Property names given as script strings become stable property IDs.
#include <gtest/gtest.h>

#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Shaders/MaterialBindings.h"
#include "ScriptComponentFixtures.h"

namespace
{
// Turns script strings into property IDs and compares them: null gives -1, equal text gives one ID
// even from two separate string objects, and different text gives another.
TEST_F(ScriptComponentTest, PropertyIDsOfANullAndOfARepeatedName)
{
    EXPECT_EQ(-1, ScriptingStringToPropertyID(nullptr));
    const ostrac::Ref<ostrac::String> first = CreateScriptingString("_ShelfTint");
    const ostrac::Ref<ostrac::String> again = CreateScriptingString("_ShelfTint");
    const ostrac::Ref<ostrac::String> other = CreateScriptingString("_ShelfGloss");
    // The first use of the name settles its ID, and the later lookup must agree.
    const int32_t id = ScriptingStringToPropertyID(first.Get());
    EXPECT_NE(-1, id);
    EXPECT_EQ(id, ScriptingStringToPropertyID(again.Get()));
    EXPECT_NE(id, ScriptingStringToPropertyID(other.Get()));
}
}  // namespace
