// The managed classes' tests run without the engine's bindings; Debug's
// log call reaches the engine log through this stand-in, so code that logs
// (pools, transforms) is tested as it runs in the player.
#include <gtest/gtest.h>

#include "Platform/ScriptRuntime/String.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/InternalCalls/DebugCalls.h"

namespace
{
int ModeOfLevel(int32_t level)
{
    switch (level)
    {
        case 0: return kLogModeScriptLog;
        case 1: return kLogModeScriptWarning;
        case 2: return kLogModeScriptError;
        default: return kLogModeScriptAssert;
    }
}

void StandInLog(int32_t level, ostrac::String* message, ostrac::Object*)
{
    LogMessage(ostrac::StringToUtf8(message).c_str(), 0, "", 0, ModeOfLevel(level));
}

class ScriptLogStandIn : public testing::Environment
{
public:
    void SetUp() override { MoxelEngine::Calls::Debug::Internal_Log.Register(&StandInLog); }
};

testing::Environment* const s_ScriptLog = testing::AddGlobalTestEnvironment(new ScriptLogStandIn);
}  // namespace
