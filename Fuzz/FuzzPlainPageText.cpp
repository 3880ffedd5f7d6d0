// Fuzz target: the plain page reader on any page. The text it gives has
// tidy lines (no blank line, no blank at either end of a line, no run of
// blanks), and any text escaped with EscapeHTML reads back as itself when it
// holds no blank. Selector bit 0 opens a title, so mutations reach it; bit 1
// escapes the input and reads it back. Run with a large -max_len and a
// short -timeout: a reader that rescans the page per character shows up as
// a slow input.
#include <cctype>
#include <string>

#include "Classes/Shell/WebView/PlainPageText.h"
#include "Fuzz/FuzzHarness.h"

namespace
{
void CheckTidy(const std::string& text)
{
    char previous = '\n';
    for (char c : text)
    {
        FuzzCheck(!(c == ' ' && (previous == ' ' || previous == '\n')));
        FuzzCheck(!(c == '\n' && (previous == ' ' || previous == '\n')));
        FuzzCheck(c == ' ' || c == '\n' || std::isspace(static_cast<unsigned char>(c)) == 0);
        previous = c;
    }
    FuzzCheck(text.empty() || (previous != ' ' && previous != '\n'));
}

bool HoldsBlank(const std::string& text)
{
    for (char c : text)
        if (c == '\0' || std::isspace(static_cast<unsigned char>(c)) != 0)
            return true;
    return false;
}
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    const std::string bytes(reinterpret_cast<const char*>(input.bytes), input.size);
    if ((input.selector & 2) != 0)
    {
        const std::string escaped = EscapeHTML(bytes);
        FuzzCheck(escaped.find_first_of("<>\"'") == std::string::npos);
        if (!HoldsBlank(bytes))
            FuzzCheck(PlainPageFromHTML(escaped).text == bytes);
        return;
    }
    const PlainPage page = PlainPageFromHTML(((input.selector & 1) != 0 ? "<title>" : "") + bytes);
    CheckTidy(page.title);
    CheckTidy(page.text);
}
