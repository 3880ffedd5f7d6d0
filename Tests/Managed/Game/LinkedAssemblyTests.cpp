// The scripting layer's classes are found by name in a program that links
// its assemblies, although no code names them.
#include <gtest/gtest.h>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Image.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace
{
TEST(LinkedAssembly, AClassRegisteredOnlyInAnAssemblyIsFoundByName)
{
    ostrac::Image* game = ostrac::OpenAssembly(ostrac::kGameAssemblyFileName);
    ASSERT_NE(nullptr, game);
    ostrac::Class* script = game->FindClass("", "UnreferencedScript");
    ASSERT_NE(nullptr, script);
    EXPECT_NE(nullptr, script->FindField("visits"));
    EXPECT_NE(nullptr, script->FindMethod("Start", 0, ostrac::kMethodSearchInstanceOnly));
}
} // namespace
