// ConsoleCapture: records every console write through the console output
// hook while it is alive, for tests that pin exact console texts.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

class ConsoleCapture
{
public:
    struct Write
    {
        int level;
        std::string format;
        std::string text;
    };

    // The hook's answer: 0 keeps the writes off standard output.
    explicit ConsoleCapture(int hookResult = 0);
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::vector<Write>& Writes() const { return m_Writes; }
    std::vector<std::string> Texts() const;
    // While set, the hook calls this from inside each write.
    void SetDuringWrite(void (*action)()) { m_DuringWrite = action; }

private:
    static int Hook(int level, const char* format, va_list arguments);

    std::vector<Write> m_Writes;
    int m_HookResult;
    void (*m_DuringWrite)() = nullptr;
};

// Runs an action with standard output sent to a temporary file and returns
// what was written.
std::string CaptureStandardOutput(void (*action)());
