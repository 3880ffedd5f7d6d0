// Log and console capture through the engine's two output hooks.
#include "Tests/Support/LogCapture.h"

#include <cstdio>

#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogPreprocessHook.h"

namespace
{
// The hooks are plain functions, so they find the live capture here.
LogCapture* g_Active = nullptr;
}

LogCapture::LogCapture(LogCaptureHooks hooks) : m_Hooks(hooks)
{
    g_Active = this;
    if (m_Hooks == LogCaptureHooks::kConsoleAndPreprocess)
        SetLogPreprocessHook(&RecordEntry);
    SetConsoleOutputHook(&RecordWrite);
}

LogCapture::~LogCapture()
{
    SetConsoleOutputHook(nullptr);
    if (m_Hooks == LogCaptureHooks::kConsoleAndPreprocess)
        SetLogPreprocessHook(nullptr);
    g_Active = nullptr;
}

void LogCapture::RecordEntry(std::string& message, std::string&, std::string&, int, std::string&, int* line, int mode,
                             int instanceID)
{
    std::lock_guard<std::mutex> lock(g_Active->m_Mutex);
    g_Active->m_Entries.push_back(Entry{message, mode, *line, instanceID});
}

int LogCapture::RecordWrite(int level, const char* format, va_list arguments)
{
    std::string text = FormatConsoleText(format, arguments);
    std::lock_guard<std::mutex> lock(g_Active->m_Mutex);
    g_Active->m_Writes.push_back(Write{level, format, std::move(text)});
    return 0;
}

std::vector<LogCapture::Entry> LogCapture::Entries() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Entries;
}

std::vector<std::string> LogCapture::Messages() const
{
    std::vector<std::string> messages;
    for (const Entry& entry : Entries())
        messages.push_back(entry.message);
    return messages;
}

std::vector<LogCapture::Write> LogCapture::Writes() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Writes;
}

std::vector<std::string> LogCapture::Texts() const
{
    std::vector<std::string> texts;
    for (const Write& write : Writes())
        texts.push_back(write.text);
    return texts;
}

std::string LogCapture::Text() const
{
    std::string text;
    for (const Write& write : Writes())
        text += write.text;
    return text;
}

size_t LogCapture::Count(const std::string& fragment) const
{
    const std::string text = Text();
    size_t count = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Entries.clear();
    m_Writes.clear();
}

std::string FormatConsoleText(const char* format, va_list arguments)
{
    va_list copy;
    va_copy(copy, arguments);
    const int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}
