// StackTraceUtility: the script stack in the engine's own text
// ("Namespace.Class:Method(String, Int32) (at file:line)"), the text of an
// exception with its inner exceptions, and the clean-up of the runtime's
// stack-trace text. The engine calls these by name from native code.
#pragma once

#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace ostrac
{
class StackTrace;
}

namespace MoxelEngine
{
class StackTraceUtility : public ostrac::Object
{
public:
    // The chain of inner exceptions is read this deep; the text says when
    // more were left out (a chain can be built to loop on itself).
    static constexpr int kMaxInnerExceptionDepth = 32;

    static void SetProjectFolder(const ostrac::Ref<ostrac::String>& folder);
    // The calling thread's script stack, without the utility's own frames.
    static ostrac::Ref<ostrac::String> ExtractStackTrace();
    static ostrac::Ref<ostrac::String> ExtractFormattedStackTrace(ostrac::StackTrace* stackTrace);
    // Whether the frame text belongs to the engine's or the class library's code.
    static bool IsSystemStacktraceType(const ostrac::Ref<ostrac::String>& name);
    // The message, "\n", and the stack trace of ExtractStringFromExceptionInternal.
    static ostrac::Ref<ostrac::String> ExtractStringFromException(ostrac::Object* exception);
    // The innermost exception's "Class: message", and the traces of the
    // whole chain, innermost first, each outer one after a "Rethrow as" line.
    static void ExtractStringFromExceptionInternal(ostrac::Object* exceptiono, ostrac::Ref<ostrac::String>& message,
                                                   ostrac::Ref<ostrac::String>& stackTrace);
    static ostrac::Ref<ostrac::String> PostprocessStacktrace(const ostrac::Ref<ostrac::String>& oldString,
                                                            bool stripEngineInternalInformation);

    // Removed from the front of file names; empty at start.
    static ostrac::Ref<ostrac::String> projectFolder;
};
}  // namespace MoxelEngine
