// Script exceptions. Script code and internal calls throw them as C++
// exceptions (Raise, Throw); every entry from the engine into script code
// catches them at its boundary (CatchScriptException) and keeps the
// exception object, so they never unwind through engine frames.
#pragma once

#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace ostrac
{
class Exception : public Object
{
public:
    // A new exception of the class with the message; a class that is no
    // exception class gives a System.Exception (logged).
    static Ref<Exception> Create(Class* exceptionClass, const char* message, Exception* innerException = nullptr);

    String* GetMessage() const { return m_Message.Get(); }
    // The runtime's text of the stack the exception was first thrown from.
    String* GetStackTrace() const { return m_StackTrace.Get(); }
    // The exception this one was raised for, if any.
    Exception* GetInnerException() const { return m_InnerException.Get(); }

    Ref<String> m_Message;
    Ref<String> m_StackTrace;
    Ref<Exception> m_InnerException;
    // The result code (HRESULT) the exception's class gives it.
    int32_t m_HResult = 0;
};

class SystemException : public Exception
{
};
class NullReferenceException : public SystemException
{
};
class ArgumentException : public SystemException
{
};
class ArgumentOutOfRangeException : public ArgumentException
{
};
class ArgumentNullException : public ArgumentException
{
};
class IndexOutOfRangeException : public SystemException
{
};
class InvalidOperationException : public SystemException
{
};
class MissingMethodException : public SystemException
{
};
class InvalidCastException : public SystemException
{
};
class SecurityException : public SystemException
{
};
class NotSupportedException : public SystemException
{
};
class NotImplementedException : public SystemException
{
};
class FormatException : public SystemException
{
};
class KeyNotFoundException : public SystemException
{
};
class IOException : public SystemException
{
};
class FileNotFoundException : public IOException
{
};
class DirectoryNotFoundException : public IOException
{
};

// The C++ exception that carries a script exception to the nearest boundary.
struct ThrownException
{
    Ref<Exception> exception;
};

// Throws the exception; null throws a NullReferenceException, as throwing
// null does. An exception thrown for the first time gets the stack trace.
[[noreturn]] void Throw(Ref<Exception> exception);
// Throws a new exception of the class with the message.
[[noreturn]] void Raise(Class* exceptionClass, const char* message);
template <class E>
[[noreturn]] void Raise(const char* message = "")
{
    Raise(ClassOf<E>(), message);
}
// Throws a System.ArgumentNullException naming the missing parameter.
[[noreturn]] void RaiseArgumentNull(const char* parameterName);

// Inside a catch (...) at a boundary: the script exception the caught C++
// exception stands for; any other C++ exception becomes a System.Exception
// with its text.
Ref<Exception> CatchScriptException() noexcept;

// Runs script code from engine code: its result, or a default result with
// the exception stored in *exception (dropped when exception is null).
template <class F>
auto CallScript(F&& call, Ref<Exception>* exception) noexcept -> decltype(call())
{
    if (exception != nullptr)
        *exception = nullptr;
    try
    {
        return call();
    }
    catch (...)
    {
        Ref<Exception> caught = CatchScriptException();
        if (exception != nullptr)
            *exception = std::move(caught);
    }
    return decltype(call())();
}

} // namespace ostrac
