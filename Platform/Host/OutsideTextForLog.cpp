/*
 * Limits the text's length first, then escapes control bytes, so escapes can make the result
 * longer than the limit.
 */
#include "Platform/Host/OutsideTextForLog.h"

namespace
{
constexpr char kLogHexDigits[] = "0123456789abcdef";

bool IsUTF8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string OutsideTextForLog(std::string_view text)
{
    size_t shown = text.size();
    if (shown > kLoggedOutsideTextLength)
    {
        shown = kLoggedOutsideTextLength;
        // text[shown] is the first byte dropped. For a three-byte character at 255 to 257 the cut
        // moves from 256 back to 255.
        while (shown > 0 && IsUTF8Continuation(text[shown]))
            --shown;
    }
    std::string safe;
    safe.reserve(shown + kLoggedTextCutMark.size());
    for (char c : text.substr(0, shown))
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
        {
            safe += "\\x";
            safe += kLogHexDigits[byte >> 4];
            safe += kLogHexDigits[byte & 0xF];
        }
        else
            safe += c;
    }
    if (shown < text.size())
        safe += kLoggedTextCutMark;
    return safe;
}
