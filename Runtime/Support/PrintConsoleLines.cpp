// PrintConsoleLines: one PrintConsole call per line of a text.
#include "Runtime/Support/PrintConsoleLines.h"

#include <string>

#include "Runtime/Core/ConsoleOutput.h"

namespace
{
constexpr int kDefaultLineWidth = 1023;

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

const char* SkipLineBreaks(const char* p)
{
    while (IsLineBreak(*p))
        ++p;
    return p;
}
}

void PrintConsoleLines(const char* text, int width)
{
    if (text == nullptr)
        return;
    // A width of 0 or below would never make progress.
    size_t maxLength = static_cast<size_t>(width > 0 ? width : kDefaultLineWidth);

    std::string line;
    const char* p = SkipLineBreaks(text);
    while (*p != '\0')
    {
        const char* end = p;
        while (*end != '\0' && !IsLineBreak(*end) && static_cast<size_t>(end - p) < maxLength)
            ++end;
        line.assign(p, end);
        PrintConsole("%s\n", line.c_str());
        p = IsLineBreak(*end) ? SkipLineBreaks(end) : end;
    }
}
