// Stack trace extraction and post-processing through StackTraceUtility.
#include "Runtime/Mono/ScriptingStackTrace.h"

#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/String.h"
#include "Platform/ScriptRuntime/Thread.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Core/ThreadId.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
// Main thread only, like the hook.
bool g_ProjectFolderSet = false;
// Script code run by the hook may log; those messages get no script stack trace.
bool g_InStackTraceHook = false;

// The UTF-8 text of a string result; a result of another class reads as empty.
std::string StringResult(const ScriptingObjectRef& result)
{
    if (!result || result->GetClass() != ostrac::ClassOf<ostrac::String>())
        return std::string();
    return ScriptingStringToUTF8(static_cast<ScriptingStringPtr>(result.Get()));
}

const CommonScriptingClasses* GetCommonClassesIfLoaded()
{
    const ScriptingManager* manager = GetScriptingManager();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

void SetProjectFolderOnce(const CommonScriptingClasses& common)
{
    if (g_ProjectFolderSet)
        return;
    g_ProjectFolderSet = true;
    if (common.setProjectFolder == nullptr)
        return;
    ostrac::Ref<ostrac::String> folder = CreateScriptingString("OstracTOBEIMPLEMENTED");
    ScriptingArguments arguments;
    arguments.AddObject(folder.Get());
    // A failure here only loses the shortened paths; the exception is dropped.
    ScriptingInvokeMethod(common.setProjectFolder, nullptr, arguments, nullptr);
}

// The text of ExtractStackTrace; false when it is absent or failed.
bool ExtractScriptStackTrace(std::string& stackTrace)
{
    ScriptingClassPtr utility = GetScriptingClassByName("MoxelEngine.dll", "MoxelEngine", "StackTraceUtility");
    ScriptingMethodPtr extract =
        FindScriptingMethod(utility, "ExtractStackTrace", -1, kScriptingMethodStaticOnly | kScriptingMethodNoParameters);
    if (extract == nullptr)
        return false;
    ostrac::Ref<ostrac::Exception> exception;
    ScriptingObjectRef result = ScriptingInvokeMethod(extract, nullptr, ScriptingArguments(), &exception);
    if (exception)
    {
        PrintConsole("Failed to extract ostrac stacktrace from Log message\n");
        return false;
    }
    stackTrace = StringResult(result);
    return true;
}
}  // namespace

void PostprocessStackTrace(const std::string& stackTrace, std::string& out)
{
    const CommonScriptingClasses* common = GetCommonClassesIfLoaded();
    if (common == nullptr)
        return;
    SetProjectFolderOnce(*common);
    if (common->postprocessStacktrace == nullptr)
        return;
    ostrac::Ref<ostrac::String> text = CreateScriptingString(stackTrace.c_str());
    ScriptingArguments arguments;
    arguments.AddObject(text.Get());
    arguments.AddBoolean(true);
    ostrac::Ref<ostrac::Exception> exception;
    ScriptingObjectRef result = ScriptingInvokeMethod(common->postprocessStacktrace, nullptr, arguments, &exception);
    if (exception)
    {
        PrintConsole("Failed to postprocess stacktrace\n");
        return;
    }
    out = StringResult(result);
}

void ExtractStackTraceForLogMessage(std::string&, std::string& postprocessedStackTrace, std::string& stackTrace, int,
                                    std::string& file, int* line, int mode, int)
{
    if (!CurrentThreadIsMainThread() || ostrac::ThreadCurrent() == nullptr || (mode & kLogModeNoStackTrace) != 0 ||
        g_InStackTraceHook)
        return;
    g_InStackTraceHook = true;
    std::string extracted;
    if (ExtractScriptStackTrace(extracted))
    {
        // A native message logged without a file has no location to show: a
        // "[ line 0]" under the script's stack would read as an empty message.
        if (!extracted.empty() && !file.empty() && (mode & kLogModeNoStackTraceLocation) == 0)
            extracted = FormatString("%s\n[%s line %d]", extracted.c_str(), file.c_str(), *line);
        stackTrace = extracted;
        PostprocessStackTrace(stackTrace, postprocessedStackTrace);
    }
    g_InStackTraceHook = false;
}
