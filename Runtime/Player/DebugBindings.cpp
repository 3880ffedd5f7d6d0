// The Debug bindings over the engine log.
#include "Runtime/Player/DebugBindings.h"

#include "Runtime/Core/LogMessage.h"
#include "Runtime/InternalCalls/DebugCalls.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerBindings.h"

namespace
{
// Where script messages say they come from.
constexpr char kScriptLogFile[] = "artifacts/generated/common/runtime/MoxelEngineDebugBindings.gen";
constexpr int kScriptLogLine = 65;

// The text is the message itself, never a format.
void Internal_Log(int32_t level, ScriptingStringPtr message, ScriptingObjectPtr context)
{
    const std::string text = ICallString{message}.ToUTF8();
    LogMessage(text.c_str(), 0, kScriptLogFile, kScriptLogLine, ScriptLogLevelToMode(level),
               ScriptingObjectToInstanceID(context));
}

void Internal_LogException(ScriptingExceptionPtr exception, ScriptingObjectPtr context)
{
    LogScriptingException(exception, "", ScriptingObjectToInstanceID(context));
}

// The player draws no debug lines.
void DrawLine(MoxelEngine::Vector3*, MoxelEngine::Vector3*, MoxelEngine::Color*, float, bool) {}

bool IsDebugBuild()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr && settings->isDebugBuild;
}
}  // namespace

int ScriptLogLevelToMode(int level)
{
    switch (level)
    {
        case 0: return kLogModeScriptLog;
        case 1: return kLogModeScriptWarning;
        case 2: return kLogModeScriptError;
        default: return kLogModeScriptAssert;
    }
}

void RegisterDebugBindings()
{
    RegisterBinding(Calls::Debug::Internal_Log, &Internal_Log);
    RegisterBinding(Calls::Debug::Internal_LogException, &Internal_LogException);
    RegisterBinding(Calls::Debug::INTERNAL_CALL_DrawLine, &DrawLine);
    RegisterBinding(Calls::Debug::get_isDebugBuild, &IsDebugBuild);
}
