/*
 * Turns a raw header block into key and value entries, finds the charset name in a content type,
 * and makes such a name printable for the log. The parser hands each line to a visitor, which
 * stores it through a linear search that keeps keys in the order they first appeared. Helpers pass
 * views into the caller's text, and results are copied into strings of their own, so they outlive
 * that text. The functions share no changing state and can be called in any order.
 */
#include "Managed/Engine/WWWHeaderText.h"

#include <cctype>

namespace
{
constexpr std::string_view kStatusKey = "STATUS";
constexpr std::string_view kCharset = "charset";
constexpr std::string_view kBlanks = " \t\r\n\v\f";
constexpr char kHexDigits[] = "0123456789abcdef";

std::string_view TrimAny(std::string_view text, std::string_view characters)
{
    const size_t first = text.find_first_not_of(characters);
    // Empty text or text made only of trimmed characters ends here; substr would throw on npos.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

std::string UpperASCII(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Only the text is lowered, so the needle must already be lower case. Adding the needle's size to
// i, instead of subtracting it from the text's, keeps a text shorter than the needle from wrapping
// below zero.
size_t FindIgnoringCase(std::string_view text, std::string_view lowerNeedle)
{
    for (size_t i = 0; i + lowerNeedle.size() <= text.size(); ++i)
    {
        size_t j = 0;
        while (j < lowerNeedle.size() &&
               static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + j]))) == lowerNeedle[j])
            ++j;
        if (j == lowerNeedle.size())
            return i;
    }
    return std::string_view::npos;
}

void SetEntry(HTTPHeaderEntries& entries, std::string key, std::string_view value)
{
    for (auto& entry : entries)
    {
        if (entry.first == key)
        {
            entry.second = value;
            return;
        }
    }
    entries.emplace_back(std::move(key), value);
}

template <class F>
void ForEachLine(std::string_view text, F&& visit)
{
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
        {
            visit(text.substr(start));
            return;
        }
        visit(text.substr(start, end - start));
        // A "\r\n" pair counts as one break, so it yields no extra empty line between its two
        // characters.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}
}  // namespace

HTTPHeaderEntries ParseHTTPHeaderLines(std::string_view text)
{
    HTTPHeaderEntries entries;
    bool first = true;
    ForEachLine(text, [&](std::string_view line) {
        const bool isFirst = first;
        // Cleared before the test, so a later line that starts with "HTTP" is treated as an
        // ordinary header.
        first = false;
        if (isFirst && line.rfind("HTTP", 0) == 0)
        {
            SetEntry(entries, std::string(kStatusKey), line);
            return;
        }
        const size_t separator = line.find(": ");
        if (separator != std::string_view::npos)
            SetEntry(entries, UpperASCII(line.substr(0, separator)), line.substr(separator + 2));
    });
    return entries;
}

std::optional<std::string> CharsetNameFromContentType(std::string_view contentType)
{
    const size_t charset = FindIgnoringCase(contentType, kCharset);
    if (charset == std::string_view::npos)
        return std::nullopt;
    // Searching from the charset match skips the "=" of earlier parameters, as in "boundary=x;
    // charset=utf-8".
    const size_t equals = contentType.find('=', charset);
    if (equals == std::string_view::npos)
        return std::nullopt;
    std::string_view name = TrimAny(contentType.substr(equals + 1), kBlanks);
    name = TrimAny(TrimAny(name, "'\""), kBlanks);
    // With no ";" find returns npos and the whole name is kept. Nothing after the "=" gives an
    // empty string, not nullopt.
    return std::string(name.substr(0, name.find(';')));
}

std::string EncodingNameForLog(std::string_view name)
{
    if (name.size() > kLoggedEncodingNameLength)
    {
        size_t cut = kLoggedEncodingNameLength;
        // name[cut] is the first byte dropped. If it continues a UTF-8 character, the cut moves
        // back to that character's lead byte: a three-byte character starting at 63 leaves 63
        // bytes.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name = name.substr(0, cut);
    }
    std::string safe;
    for (char c : name)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
        {
            // Escaping follows the cut, so the result can exceed the limit: each control byte
            // becomes four characters, 0x0A giving \x0a.
            safe += "\\x";
            safe.push_back(kHexDigits[byte >> 4]);
            safe.push_back(kHexDigits[byte & 0xF]);
        }
        else
            safe.push_back(c);
    }
    return safe;
}
