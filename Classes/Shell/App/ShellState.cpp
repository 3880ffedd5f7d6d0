/*
 * Holds the one process-wide ShellState and sets its version flags by comparing dotted version
 * strings number by number.
 */
#include "Classes/Shell/App/ShellState.h"

#include <cstdlib>

namespace
{
ShellState g_ShellState;

// The next dot-separated number of the text, 0 when the text has ended.
long NextVersionPart(const char*& text)
{
    // An ended or null text keeps giving 0, so "8" equals "8.0" and a null version leaves all
    // three flags false.
    if (text == nullptr || *text == '\0')
        return 0;
    char* end = nullptr;
    const long part = std::strtol(text, &end, 10);
    text = end;
    // Skips whatever strtol left before the next dot, so a part without digits counts as 0 and the
    // loop still advances.
    while (*text != '\0' && *text != '.')
        ++text;
    if (*text == '.')
        ++text;
    return part;
}
}  // namespace

ShellState& GetShellState() { return g_ShellState; }

void ResetShellState() { g_ShellState = ShellState(); }

int CompareVersionStrings(const char* a, const char* b)
{
    // Runs until both texts have ended: "8.0.2" against "8.1" finds 8 = 8, then 0 < 1, and gives
    // -1.
    while ((a != nullptr && *a != '\0') || (b != nullptr && *b != '\0'))
    {
        const long left = NextVersionPart(a);
        const long right = NextVersionPart(b);
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

void ComputeOSVersionFlags(const char* systemVersion)
{
    ShellState& state = GetShellState();
    state.iOS7OrNewer = CompareVersionStrings(systemVersion, "7.0") >= 0;
    state.iOS8OrNewer = CompareVersionStrings(systemVersion, "8.0") >= 0;
    state.iOS81OrNewer = CompareVersionStrings(systemVersion, "8.1") >= 0;
}
