// LogMessage and its dispatch: the preprocess hook, the per-thread re-entry
// guard, the console text and the choice of console level by mode.
#include "Runtime/Core/LogMessage.h"

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogPreprocessHook.h"
#include "Runtime/Core/StaticInitCleanup.h"
#include "Runtime/Core/ThreadId.h"

namespace
{
LogPreprocessHook g_PreprocessHook = nullptr;

// The dispatch flag lives in a thread-local slot created by the init pass.
// Before that, dispatch runs unguarded.
pthread_key_t g_DispatchFlagKey;
std::atomic<bool> g_DispatchFlagCreated{false};

void DeleteDispatchFlagSlot()
{
    g_DispatchFlagCreated.store(false);
    pthread_key_delete(g_DispatchFlagKey);
}

void CreateDispatchFlagSlot(void*)
{
    if (g_DispatchFlagCreated.load() || pthread_key_create(&g_DispatchFlagKey, nullptr) != 0)
        return;
    g_DispatchFlagCreated.store(true);
    // Kept past the clean-up pass: messages may still be reported at exit.
    atexit(DeleteDispatchFlagSlot);
}

StaticInitCleanupEntry g_DispatchFlagEntry(CreateDispatchFlagSlot, nullptr, 0);

bool IsDispatching()
{
    return g_DispatchFlagCreated.load(std::memory_order_acquire) && pthread_getspecific(g_DispatchFlagKey) != nullptr;
}

void SetDispatching(bool dispatching)
{
    static int marker = 1;
    if (g_DispatchFlagCreated.load(std::memory_order_acquire))
        pthread_setspecific(g_DispatchFlagKey, dispatching ? &marker : nullptr);
}

using ConsoleWriter = void (*)(const char* format, ...);

constexpr int kLogLevelMask = 0x404;
constexpr int kWarningLevelMask = 0x280;
constexpr int kAssertLevelMask = 0x200002;

// The log mask is tested first, so a message with both log and warning bits
// is a log.
ConsoleWriter ChooseConsoleWriter(int mode)
{
    if (mode & kLogLevelMask)
        return &ConsoleLog;
    if (mode & kWarningLevelMask)
        return &ConsoleWarning;
    if (mode & kAssertLevelMask)
        return &ConsoleAssert;
    return &ConsoleError;
}

const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }
}

void SetLogPreprocessHook(LogPreprocessHook hook)
{
    MOXEL_ASSERT_MAIN_THREAD();
    g_PreprocessHook = hook;
}

void LogMessage(const char* message, int errorNumber, const char* file, int line, int mode, int instanceID,
                int identifier, int64_t extra)
{
    message = TextOrEmpty(message);
    file = TextOrEmpty(file);
    LogPreprocessHook hook = g_PreprocessHook;
    if (hook == nullptr)
    {
        LogMessageDispatch(message, "", "", errorNumber, file, line, mode, instanceID, identifier, extra);
        return;
    }

    std::string messageCopy(message);
    std::string postprocessedStackTrace;
    std::string stackTrace;
    std::string fileString(file);
    int lineCopy = line;
    hook(messageCopy, postprocessedStackTrace, stackTrace, errorNumber, fileString, &lineCopy, mode, instanceID);
    LogMessageDispatch(message, postprocessedStackTrace.c_str(), stackTrace.c_str(), errorNumber,
                       fileString.c_str(), lineCopy, mode, instanceID, identifier, extra);
}

void LogMessageDispatch(const char* message, const char*, const char* stackTrace, int errorNumber,
                        const char* file, int line, int mode, int, int, int64_t)
{
    if (IsDispatching())
        return;
    SetDispatching(true);

    // The line feed is there even without a stack trace, so the console text
    // always holds at least one line break.
    std::string text(TextOrEmpty(message));
    text += '\n';
    text += TextOrEmpty(stackTrace);

    ConsoleWriter write = ChooseConsoleWriter(mode);
    if (errorNumber != 0)
        write("%s \n(Error: %i Filename: %s Line: %i)\n\n", text.c_str(), errorNumber, TextOrEmpty(file), line);
    else
        write("%s \n(Filename: %s Line: %i)\n\n", text.c_str(), TextOrEmpty(file), line);

    SetDispatching(false);
}
