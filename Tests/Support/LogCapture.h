// LogCapture: while alive, records what the engine logs (through the log
// preprocess hook) and prints (through the console output hook), and keeps
// both off standard output. Safe to feed from worker threads.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/LogMessage.h"

// Which hooks a capture takes over. The scripting glue owns the preprocess
// hook while a script manager is loaded; its tests capture the console only.
enum class LogCaptureHooks
{
    kConsoleAndPreprocess,
    kConsole,
};

class LogCapture
{
public:
    struct Entry
    {
        std::string message;
        int mode;  // the kLogMode flags
        int line;
        int instanceID;
    };

    struct Write
    {
        int level;
        std::string format;
        std::string text;
    };

    explicit LogCapture(LogCaptureHooks hooks = LogCaptureHooks::kConsoleAndPreprocess);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Copies, so a worker thread may still be logging while a test reads.
    std::vector<Entry> Entries() const;
    std::vector<std::string> Messages() const;
    std::vector<Write> Writes() const;
    std::vector<std::string> Texts() const;
    // All console text so far, in order, as standard output would have shown it.
    std::string Text() const;

    size_t Count(const std::string& fragment) const;
    bool Contains(const std::string& fragment) const { return Count(fragment) > 0; }
    void Clear();

private:
    static void RecordEntry(std::string& message, std::string&, std::string&, int, std::string&, int* line,
                            int mode, int instanceID);
    static int RecordWrite(int level, const char* format, va_list arguments);

    mutable std::mutex m_Mutex;
    std::vector<Entry> m_Entries;
    std::vector<Write> m_Writes;
    LogCaptureHooks m_Hooks;
};

// The text a console write produces from its format and arguments.
std::string FormatConsoleText(const char* format, va_list arguments);
