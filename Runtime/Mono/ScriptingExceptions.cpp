// Raising script exceptions and reading caught ones.
#include "Runtime/Mono/ScriptingExceptions.h"

#include <cstdarg>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/Image.h"
#include "Platform/ScriptRuntime/String.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
// The formatted message, cut to the fixed buffer.
struct ExceptionMessage
{
    // Part of the object itself, so formatting a message needs no heap memory, but each raising
    // function uses 5120 bytes of stack.
    char text[kScriptingExceptionMessageSize];

    void Format(const char* format, va_list arguments)
    {
        // On a formatting failure the text becomes empty, so that the raise does not read an unset
        // buffer.
        if (FormatToBufferV(text, sizeof(text), format, arguments) < 0)
            text[0] = '\0';
    }
};

// Declares `message` formatted from the enclosing function's variadic
// arguments after `format`.
#define FORMAT_EXCEPTION_MESSAGE(message, format) \
    ExceptionMessage message;                     \
    va_list message##Arguments;                   \
    va_start(message##Arguments, format);         \
    message.Format(format, message##Arguments);   \
    va_end(message##Arguments)

// Looks the class up in the core library at each raise. Classes of other assemblies cannot go this
// way, which is why RaiseEngineException does its own lookup.
[[noreturn]] void RaiseCore(const char* nameSpace, const char* className, const ExceptionMessage& message)
{
    ostrac::Raise(ostrac::GetCoreLibraryImage()->FindClass(nameSpace, className), message.text);
}
}  // namespace

void RaiseScriptingException(const char* nameSpace, const char* className, const char* format, ...)
{
    // Expanded in every variadic function because va_start works only in the function that
    // received the arguments; its cleanup is done before the raise leaves the function.
    FORMAT_EXCEPTION_MESSAGE(message, format);
    RaiseCore(nameSpace, className, message);
}

void RaiseNullException() { RaiseNullExceptionWithMessage("%s", ""); }

void RaiseNullExceptionWithMessage(const char* format, ...)
{
    FORMAT_EXCEPTION_MESSAGE(message, format);
    RaiseCore("System", "NullReferenceException", message);
}

void RaiseArgumentException(const char* format, ...)
{
    FORMAT_EXCEPTION_MESSAGE(message, format);
    RaiseCore("System", "ArgumentException", message);
}

void RaiseSecurityException(const char* format, ...)
{
    FORMAT_EXCEPTION_MESSAGE(message, format);
    RaiseCore("System.Security", "SecurityException", message);
}

void RaiseEngineException(const char* format, ...)
{
    FORMAT_EXCEPTION_MESSAGE(message, format);
    // Without the engine assembly the runtime makes a System.Exception (logged).
    const MonoManager* manager = GetMonoManager();
    // Assembly 0 is the engine's own. Manager and image may both be missing, for instance early in
    // start-up, and the raise then gets a null class.
    ScriptingImagePtr image = manager != nullptr ? manager->GetAssemblyImage(0) : nullptr;
    ostrac::Raise(image != nullptr ? image->FindClass("MoxelEngine", "MoxelException") : nullptr, message.text);
}

void ExtractScriptingExceptionInformation(ScriptingExceptionPtr exception, ScriptingExceptionInfo& info)
{
    // The record keeps its earlier contents, so the caller should pass a fresh one or check for
    // null first.
    if (exception == nullptr)
        return;
    ostrac::Ref<ostrac::String> message;
    ostrac::Ref<ostrac::String> stackTrace;
    const ScriptingManager* manager = GetScriptingManager();
    ScriptingMethodPtr extract =
        manager != nullptr ? manager->GetCommonClasses().extractStringFromExceptionInternal : nullptr;
    // The managed utility is preferred; the fields are read directly only when it is absent, not
    // when it fails.
    if (extract != nullptr)
    {
        ScriptingArguments arguments;
        arguments.AddObject(exception);
        // Both strings are passed by address, so the managed method writes its results into these
        // two references. Their order must match its parameters.
        arguments.AddValuePointer(&message);
        arguments.AddValuePointer(&stackTrace);
        ostrac::Ref<ostrac::Exception> thrown;
        // The null instance marks a static call. Passing `thrown` brings a script exception back
        // here as a value to be tested.
        ScriptingInvokeMethod(extract, nullptr, arguments, &thrown);
        if (thrown)
        {
            // Logged as plain text with the class name only: LogScriptingException would call this
            // function again and could fail the same way.
            LogError(("Couldn't extract exception string from exception (another exception of class '" +
                      std::string(thrown->GetClass()->GetName()) + "' was thrown while processing the stack trace)")
                         .c_str());
            return;
        }
    }
    else
    {
        // Without the utility the exception's own texts still tell what happened.
        message = exception->m_Message;
        stackTrace = exception->m_StackTrace;
    }
    info.message = ScriptingStringToUTF8(message.Get());
    info.rawStackTrace = ScriptingStringToUTF8(stackTrace.Get());
    // Starts as the raw text, so there is still a trace if the postprocessing writes nothing.
    info.stackTrace = info.rawStackTrace;
    PostprocessStackTrace(info.rawStackTrace, info.stackTrace);
    info.errorNumber = 0;
    info.file = "currently not available on ostrac";
    // No source position is extracted: -1 stands for an unknown line, and the file holds a fixed
    // note, not a path.
    info.line = -1;
}

void LogScriptingException(ScriptingExceptionPtr exception, const char* extraText, int instanceID)
{
    ScriptingExceptionInfo info;
    std::string text = "A null exception was reported";
    if (exception != nullptr)
    {
        ExtractScriptingExceptionInformation(exception, info);
        // A raised argument error reads "ArgumentException: Type cannot be null." If the
        // extraction failed, the message is empty and only the class name and colon remain.
        text = std::string(exception->GetClass()->GetName()) + ": " + info.message;
    }
    if (extraText != nullptr)
        text += extraText;
    // The processed trace goes before the raw one. Both are strings, so swapping them would
    // compile unnoticed.
    LogMessageDispatch(text.c_str(), info.stackTrace.c_str(), info.rawStackTrace.c_str(), info.errorNumber,
                       info.file.c_str(), info.line, kLogModeException, instanceID, 0, 0);
}
