// Console capture through the hook, and standard-output capture through a
// temporary file.
#include "ConsoleCapture.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "Runtime/Support/ConsoleOutput.h"

namespace
{
// Records console writes through a hook and standard output through a redirected file descriptor.
// The hook is a static function without a context argument, so it finds its capture through this
// pointer, and only one capture may be alive at a time.
ConsoleCapture* g_Active = nullptr;
}

ConsoleCapture::ConsoleCapture(int hookResult) : m_HookResult(hookResult)
{
    g_Active = this;
    SetConsoleOutputHook(&Hook);
}

ConsoleCapture::~ConsoleCapture()
{
    SetConsoleOutputHook(nullptr);
    g_Active = nullptr;
}

std::vector<std::string> ConsoleCapture::Texts() const
{
    std::vector<std::string> texts;
    for (const Write& write : m_Writes)
        texts.push_back(write.text);
    return texts;
}

int ConsoleCapture::Hook(int level, const char* format, va_list arguments)
{
    va_list copy;
    // Measuring uses up a va_list, so it runs on a copy and the original is kept for the
    // formatting.
    va_copy(copy, arguments);
    int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    vsnprintf(text.data(), text.size() + 1, format, arguments);
    g_Active->m_Writes.push_back(Write{level, format, text});
    if (g_Active->m_DuringWrite != nullptr)
        g_Active->m_DuringWrite();
    return g_Active->m_HookResult;
}

std::string CaptureStandardOutput(void (*action)())
{
    // Text buffered earlier must leave before the switch, or it would land in the file.
    fflush(stdout);
    char path[] = "/tmp/moxel-stdout-XXXXXX";
    int file = mkstemp(path);
    int saved = dup(STDOUT_FILENO);
    dup2(file, STDOUT_FILENO);
    action();
    // Pushes the action's text into the file while the descriptor still points there.
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(file);
    std::ifstream stream(path, std::ios::binary);
    std::stringstream contents;
    contents << stream.rdbuf();
    unlink(path);
    return contents.str();
}
