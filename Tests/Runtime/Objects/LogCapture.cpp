// Log capture through the preprocess hook; a console hook swallows the text.
#include "LogCapture.h"

#include <cstdarg>

#include "Runtime/Support/ConsoleOutput.h"
#include "Runtime/Support/LogPreprocessHook.h"

namespace
{
// Routes log messages into the living LogCapture through one global pointer to its list. Because
// there is a single target, two captures must not overlap.
std::vector<LogCapture::Entry>* g_Entries = nullptr;

void Record(std::string& message, std::string&, std::string&, int, std::string&, int* line, int mode, int instanceID)
{
    if (g_Entries != nullptr)
        g_Entries->push_back(LogCapture::Entry{message, mode, *line, instanceID});
}

int Swallow(int, const char*, va_list) { return 0; }
}  // namespace

LogCapture::LogCapture()
{
    // The target is set before the hooks go in, and the destructor clears it after they are out,
    // so Record finds a valid list while hooked.
    g_Entries = &m_Entries;
    SetLogPreprocessHook(&Record);
    SetConsoleOutputHook(&Swallow);
}

LogCapture::~LogCapture()
{
    SetConsoleOutputHook(nullptr);
    SetLogPreprocessHook(nullptr);
    g_Entries = nullptr;
}

std::vector<std::string> LogCapture::Messages() const
{
    std::vector<std::string> messages;
    for (const Entry& entry : m_Entries)
        messages.push_back(entry.message);
    return messages;
}
