// The script runtime runs for the whole test program, as it runs for the
// whole player; at the end no script object may be left alive.
#include <gtest/gtest.h>

#include "Platform/ScriptRuntime/Domain.h"
#include "Platform/ScriptRuntime/Object.h"

namespace
{
class ScriptRuntimeEnvironment : public testing::Environment
{
public:
    void SetUp() override { ostrac::InitializeRuntime("Ostrac Root Domain"); }
    void TearDown() override { ostrac::CleanupRuntime(); }
};

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new ScriptRuntimeEnvironment);
} // namespace
