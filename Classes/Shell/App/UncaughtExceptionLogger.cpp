/*
 * Describes the exception being handled, using the C++ runtime for its type and a rethrow for its
 * text, and logs that from the terminate handler to both syslog and the engine's log. Installing
 * keeps the earlier handler, which gets control after the logging; if there is none, or it
 * returns, the process aborts.
 */
#include "Classes/Shell/App/UncaughtExceptionLogger.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <syslog.h>

#include <cstdlib>
#include <typeinfo>

#include "Classes/Shell/App/ShellCallRecorder.h"
#include "Runtime/Core/LogMessage.h"

namespace
{
constexpr int kMaximumFrames = 64;

std::terminate_handler g_PreviousHandler = nullptr;
bool g_Installed = false;

std::string DemangledName(const std::type_info* type)
{
    if (type == nullptr)
        return "unknown";
    int status = 0;
    char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    // Falls back to the raw type name when demangling fails. The demangled buffer comes from
    // malloc, hence the free, which accepts null.
    std::string name = status == 0 && demangled != nullptr ? demangled : type->name();
    std::free(demangled);
    return name;
}

std::string WhatOf(const std::exception_ptr& exception)
{
    try
    {
        // An exception_ptr gives no access to its object, so it is thrown again here and caught by
        // type.
        std::rethrow_exception(exception);
    }
    catch (const std::exception& caught)
    {
        return caught.what();
    }
    catch (...)
    {
    }
    return std::string();
}

std::string Backtrace()
{
    void* frames[kMaximumFrames];
    const int count = backtrace(frames, kMaximumFrames);
    // The texts share one malloc block, so a single free releases them all. On failure the result
    // is null and the loop does not run.
    char** symbols = backtrace_symbols(frames, count);
    std::string text;
    for (int i = 0; symbols != nullptr && i < count; ++i)
    {
        text += symbols[i];
        text += '\n';
    }
    std::free(symbols);
    return text;
}
}  // namespace

std::string DescribeCurrentException()
{
    const std::exception_ptr exception = std::current_exception();
    if (!exception)
        return std::string();
    return "Uncaught exception: " + DemangledName(abi::__cxa_current_exception_type()) + ": " + WhatOf(exception) +
           "\n" + Backtrace();
}

void MoxelInstallUncaughtExceptionHandler()
{
    RecordShellCall("MoxelInstallUncaughtExceptionHandler");
    // Without this check a second call would store our own handler as the previous one, and it
    // would then call itself without end.
    if (g_Installed)
        return;
    g_Installed = true;
    g_PreviousHandler = std::set_terminate(&MoxelUncaughtExceptionHandler);
}

void MoxelUncaughtExceptionHandler()
{
    const std::string description = DescribeCurrentException();
    // Empty when terminate was called with no exception in flight, for instance by destroying a
    // joinable std::thread; nothing is logged then.
    if (!description.empty())
    {
        // The "%s" keeps percent signs in the exception's text from being read as formats.
        syslog(LOG_ERR, "%s", description.c_str());
        LogError(description.c_str());
    }
    if (g_PreviousHandler != nullptr)
        g_PreviousHandler();
    std::abort();
}
