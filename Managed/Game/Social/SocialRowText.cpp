/*
 * Turns names and delays into short texts for the rows. Names are handled as UTF-16 views over the
 * strings, cut through Prefix, and made into new strings by FromChars; the strings passed in are
 * never changed.
 */
#include "Managed/Game/Social/SocialRowText.h"

#include <cstdio>
#include <string_view>

namespace bookstore
{
namespace
{
constexpr int32_t kInboxWordCharacters = 7;
constexpr int32_t kInboxFirstWordLimit = 9;
constexpr int32_t kInboxLongName = 16;
constexpr char16_t kCutMark[] = u"..";

// The view owns nothing: it is valid only while the string lives.
std::u16string_view CharsOf(const Ref<String>& text)
{
    if (!text)
        return {};
    return {text->GetChars(), static_cast<size_t>(text->GetLength())};
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// At most `count` units from the start, one fewer when the last would be
// the first half of a surrogate pair.
std::u16string_view Prefix(std::u16string_view text, size_t count)
{
    if (count >= text.size())
        return text;
    if (count > 0 && IsHighSurrogate(text[count - 1]))
        --count;
    return text.substr(0, count);
}

Ref<String> FromChars(const std::u16string& text)
{
    return String::CreateUtf16(text.data(), static_cast<int32_t>(text.size()));
}
}  // namespace

Ref<String> BoardRowName(const Ref<String>& firstName, const Ref<String>& lastName)
{
    std::u16string name(CharsOf(firstName));
    name += u' ';
    name += CharsOf(lastName);
    // Exactly 20 units stay whole; 21 become 20 and "..", or 19 and ".." when the cut would split
    // a pair.
    if (name.size() > static_cast<size_t>(kBoardNameCharacters))
        name = std::u16string(Prefix(name, kBoardNameCharacters)) + kCutMark;
    return FromChars(name);
}

Ref<String> TwoLineName(const Ref<String>& name)
{
    const std::u16string_view text = CharsOf(name);
    const size_t space = text.find(u' ');
    if (space == std::u16string_view::npos)
        return FromChars(std::u16string(text) + u"\n");
    // "Butterscotch Marmalade" has its space at 12 and 22 units in all, so it becomes "Butters.."
    // over "Marmala..".
    std::u16string first = space < static_cast<size_t>(kInboxFirstWordLimit)
                               ? std::u16string(text.substr(0, space))
                               : std::u16string(Prefix(text, kInboxWordCharacters)) + kCutMark;
    const std::u16string_view rest = text.substr(space + 1);
    std::u16string second;
    if (text.size() <= static_cast<size_t>(kInboxLongName))
        second = rest;
    else if (rest.size() >= static_cast<size_t>(kInboxWordCharacters))
        second = std::u16string(Prefix(rest, kInboxWordCharacters)) + kCutMark;
    return FromChars(first + u"\n" + second);
}

// Two nulls are not the same text, but two empty strings are.
bool SameText(const Ref<String>& a, const Ref<String>& b) { return a && b && CharsOf(a) == CharsOf(b); }

std::string DelayText(int32_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    char text[32];
    // Minutes do not roll over into hours: 3725 seconds give "62:05".
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}
}  // namespace bookstore
