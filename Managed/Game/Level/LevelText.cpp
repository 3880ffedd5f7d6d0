/*
 * Stateless text helpers for level play: each answers a new value and leaves its argument's source
 * untouched, with std::nullopt where a text is no line count or a name has no picture.
 */
#include "Managed/Game/Level/LevelText.h"

#include <algorithm>
#include <charconv>

namespace bookstore
{
std::string LowerCase(const Ref<String>& text)
{
    std::string lower = ostrac::Utf8(text);
    // Only A-Z change, so the bytes of multi-byte UTF-8 characters pass through intact.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}
std::optional<int32_t> ParseDialogLineCount(const std::string& text)
{
    int32_t count = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    // from_chars stops at the first character that is no digit, so "12 " leaves stop before end
    // and is refused; " 12", "+12" and an overflow fail too, while "-3" gives -3.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return count;
}

std::string FillMoneyMark(std::string line, int32_t amount)
{
    static const std::string kMoneyMark = "[money]";
    const std::string value = std::to_string(amount);
    // The search resumes behind the inserted digits, so replaced text is not scanned again.
    for (size_t at = line.find(kMoneyMark); at != std::string::npos; at = line.find(kMoneyMark, at + value.size()))
        line.replace(at, kMoneyMark.size(), value);
    return line;
}

std::optional<PortraitPicture> FindPortrait(const std::string& name)
{
    static const struct
    {
        const char* name;
        PortraitPicture picture;
    } kPortraits[] = {{"Zidi0", {false, 0}},
                      {"Zidi1", {false, 1}},
                      {"Zidi2", {false, 2}},
                      {"Jill0", {true, 0}},
                      {"Jill1", {true, 1}}};
    for (const auto& portrait : kPortraits)
        if (name == portrait.name)
            return portrait.picture;
    return std::nullopt;
}
}  // namespace bookstore
