// Script exception objects, throwing them, and catching them at boundaries.
#include "Platform/ScriptRuntime/Exception.h"

#include <exception>

#include "Platform/ScriptRuntime/ArithmeticExceptions.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Registration.h"
#include "Platform/ScriptRuntime/StackTrace.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace ostrac
{
Ref<Exception> Exception::Create(Class* exceptionClass, const char* message, Exception* innerException)
{
    Class* baseClass = ClassOf<Exception>();
    if (exceptionClass == nullptr || !exceptionClass->IsSubclassOf(baseClass))
    {
        // A null class takes this path too and is logged as "(null)"; the caller still gets an
        // exception object to throw.
        LogError(FormatString("%s is no exception class; a System.Exception is made instead",
                              exceptionClass != nullptr ? exceptionClass->GetName() : "(null)")
                     .c_str());
        exceptionClass = baseClass;
    }
    if (exceptionClass == nullptr)
        return nullptr;
    Ref<Object> object = exceptionClass->Instantiate();
    if (!object)
        return nullptr;
    Ref<Exception> exception(static_cast<Exception*>(object.Get()));
    // A null message is stored as an empty string.
    exception->m_Message = String::Create(message != nullptr ? message : "");
    exception->m_InnerException = innerException;
    return exception;
}

void Throw(Ref<Exception> exception)
{
    if (!exception)
        exception = Exception::Create(ClassOf<NullReferenceException>(), "");
    // An exception that already has a trace keeps it, so catching and throwing it again still
    // reports the place of the first throw.
    if (exception && !exception->m_StackTrace)
    {
        if (Ref<StackTrace> trace = StackTrace::Capture(0))
            exception->m_StackTrace = FormatRuntimeStackTrace(*trace);
    }
    // The wrapper is thrown by value and holds a counted reference, which keeps the script
    // exception alive while the stack unwinds to CatchScriptException.
    throw ThrownException{std::move(exception)};
}

void Raise(Class* exceptionClass, const char* message) { Throw(Exception::Create(exceptionClass, message)); }

void RaiseArgumentNull(const char* parameterName)
{
    // RaiseArgumentNull("bytes") gives "Value cannot be null.", a line break, then "Parameter
    // name: bytes".
    Utf8String message("Value cannot be null.\nParameter name: ");
    message += parameterName;
    Raise(ClassOf<ArgumentNullException>(), message.c_str());
}

Ref<Exception> CatchScriptException() noexcept
{
    try
    {
        // Throws the exception now being handled again, so that the handlers below can sort it by
        // type. This needs an active catch block: with none, a bare throw ends the process through
        // std::terminate.
        throw;
    }
    catch (const ThrownException& thrown)
    {
        return thrown.exception;
    }
    catch (const std::exception& error)
    {
        // Standard exceptions land here, such as the std::bad_alloc a coroutine frame raises when
        // memory runs out; only their text survives.
        return Exception::Create(ClassOf<Exception>(), error.what());
    }
    catch (...)
    {
        return Exception::Create(ClassOf<Exception>(), "An unknown C++ exception was thrown by script code");
    }
}

} // namespace ostrac

// Registered here, beside Raise, so that every program that can raise them
// links their classes.
OSTRAC_CLASS(ostrac::ArithmeticException, ostrac::SystemException, "mscorlib.dll", "System", "ArithmeticException") {}
OSTRAC_CLASS(ostrac::OverflowException, ostrac::ArithmeticException, "mscorlib.dll", "System", "OverflowException") {}
