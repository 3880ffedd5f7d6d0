// Console capture through the console output hook.
#include "ConsoleCapture.h"

#include <cstdarg>
#include <cstdio>

#include "Runtime/Support/ConsoleOutput.h"

namespace
{
// Collects the formatted console texts of the living ConsoleCapture. The hook is a plain function,
// so this one pointer tells it where to store them, and only one capture may exist at a time.
std::vector<std::string>* g_Texts = nullptr;

int Keep(int, const char* format, va_list arguments)
{
    // Longer texts are cut to 4095 characters plus the terminator.
    char text[4096];
    vsnprintf(text, sizeof(text), format, arguments);
    if (g_Texts != nullptr)
        g_Texts->push_back(text);
    return 0;
}
}  // namespace

ConsoleCapture::ConsoleCapture()
{
    g_Texts = &m_Texts;
    SetConsoleOutputHook(&Keep);
}

ConsoleCapture::~ConsoleCapture()
{
    SetConsoleOutputHook(nullptr);
    g_Texts = nullptr;
}

bool ConsoleCapture::Contains(const std::string& fragment) const
{
    for (const std::string& text : m_Texts)
    {
        if (text.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}
