/*
 * Turns HTML into a title and plain text in one pass over the source, without building a tree.
 * PlainPageFromHTML splits markup from text and gathers title and body apart, with a line break
 * for each block tag. Character references are decoded after that, so an escaped angle bracket
 * ends up as text and is not taken for a tag. TidyLines comes last and cleans up blanks and empty
 * lines, including those that decoding brought in. EscapeHTML goes the other way, from text to
 * markup.
 */
#include "Classes/Shell/WebView/PlainPageText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace
{
constexpr const char* kBlockTags[] = {"br", "p", "div", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6",
                                      "center", "table", "ul", "ol", "hr", "blockquote", "pre"};
// Elements whose content is never shown.
constexpr const char* kHiddenTags[] = {"script", "style"};

struct NamedReference
{
    const char* name;
    const char* text;
};

// Names stand without '&' and ';'. A non-breaking space becomes a plain one, so TidyLines merges
// it with its neighbours.
constexpr NamedReference kNamedReferences[] = {
    {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "},
};

constexpr size_t LongestReferenceName()
{
    // Starts from the numeric limit of 9, which beats the longest name in the table, "quot" with
    // 4. A longer name added there raises the limit by itself.
    size_t longest = kLongestNumericReferenceName;
    for (const NamedReference& reference : kNamedReferences)
        longest = std::max(longest, std::char_traits<char>::length(reference.name));
    return longest;
}

std::string Lower(std::string text)
{
    // The cast matters: std::tolower is undefined for negative values, which a plain char may hold
    // for bytes from 0x80 up.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The tag's name in lower case, without a leading "/".
std::string TagName(const std::string& html, size_t open, bool* closing)
{
    size_t at = open + 1;
    *closing = at < html.size() && html[at] == '/';
    if (*closing)
        ++at;
    size_t end = at;
    // The name ends at the first character that is no letter or digit, so "br/" gives "br". A
    // doctype starts with '!' and gives an empty name, which matches no list.
    while (end < html.size() && (std::isalnum(static_cast<unsigned char>(html[end])) != 0))
        ++end;
    return Lower(html.substr(at, end - at));
}

template <size_t Count>
bool IsOneOf(const std::string& name, const char* const (&names)[Count])
{
    for (const char* candidate : names)
        if (name == candidate)
            return true;
    return false;
}

void AppendCodePoint(unsigned long code, std::string* out)
{
    // Zero, surrogates and values past the last code point become U+FFFD, so that what is written
    // stays valid UTF-8. For example, 0x20AC passes and takes the three-byte branch as E2 82 AC.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80)
        *out += static_cast<char>(code);
    else if (code < 0x800)
    {
        *out += static_cast<char>(0xC0 | (code >> 6));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        *out += static_cast<char>(0xE0 | (code >> 12));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        *out += static_cast<char>(0xF0 | (code >> 18));
        *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes the reference at text[at] ('&') into out; answers the characters it took (1 when it is none).
size_t DecodeReference(const std::string& text, size_t at, std::string* out)
{
    // Only as far as the longest reference reaches: a page of '&' without
    // ';' would otherwise be scanned to its end once per '&'.
    const size_t reach = std::min(text.size(), at + 1 + kLongestReferenceName + 1);
    const size_t semicolon = std::string_view(text).substr(0, reach).find(';', at);
    if (semicolon == std::string_view::npos)
    {
        *out += '&';
        return 1;
    }
    const std::string name = text.substr(at + 1, semicolon - at - 1);
    if (name.size() > 1 && name[0] == '#')
    {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const char* digits = name.c_str() + (hex ? 2 : 1);
        char* end = nullptr;
        const unsigned long code = std::strtoul(digits, &end, hex ? 16 : 10);
        // The number must have digits and run right up to the ';'. "&#x;" and "&#12a;" fail here,
        // match no name below either, and keep their '&' as text.
        if (end != digits && *end == '\0')
        {
            AppendCodePoint(code, out);
            return semicolon - at + 1;
        }
    }
    for (const NamedReference& reference : kNamedReferences)
    {
        if (name == reference.name)
        {
            *out += reference.text;
            return semicolon - at + 1;
        }
    }
    *out += '&';
    return 1;
}

std::string DecodeText(const std::string& text)
{
    std::string decoded;
    // Decoded output is not looked at again: "&amp;lt;" gives "&lt;" and stays that way.
    for (size_t at = 0; at < text.size();)
    {
        if (text[at] == '&')
            at += DecodeReference(text, at, &decoded);
        else
            decoded += text[at++];
    }
    return decoded;
}

// Line breaks in the source are blanks like any other; only elements break lines.
std::string CollapsedWhitespace(std::string text)
{
    for (char& c : text)
        if (std::isspace(static_cast<unsigned char>(c)) != 0)
            c = ' ';
    return text;
}

// Runs of blanks become one space; lines are trimmed; empty lines go.
std::string TidyLines(const std::string& text)
{
    std::string tidy;
    std::string line;
    auto endLine = [&] {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        // The break goes in front of each line but the first, so the result has none at its end.
        if (!line.empty())
            tidy += (tidy.empty() ? "" : "\n") + line;
        line.clear();
    };
    for (char c : text)
    {
        if (c == '\n')
            endLine();
        else if (std::isspace(static_cast<unsigned char>(c)) != 0)
        {
            // A blank at the start of a line or after another blank is dropped here; one left at
            // the end goes in endLine.
            if (!line.empty() && line.back() != ' ')
                line += ' ';
        }
        else
            line += c;
    }
    endLine();
    return tidy;
}
}  // namespace

const size_t kLongestReferenceName = LongestReferenceName();

PlainPage PlainPageFromHTML(const std::string& html)
{
    PlainPage page;
    std::string text;
    std::string title;
    bool inTitle = false;
    std::string hiddenUntil;
    for (size_t at = 0; at < html.size();)
    {
        if (html[at] != '<')
        {
            // Without a further '<' find gives npos, which min turns into the end of the page.
            const size_t next = std::min(html.find('<', at), html.size());
            if (hiddenUntil.empty())
                (inTitle ? title : text) += CollapsedWhitespace(html.substr(at, next - at));
            at = next;
            continue;
        }
        if (html.compare(at, 4, "<!--") == 0)
        {
            const size_t end = html.find("-->", at + 4);
            // An unclosed comment swallows the rest of the page, and so does an unclosed tag
            // below. Either way the position moves on, so the loop ends.
            at = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        bool closing = false;
        const std::string name = TagName(html, at, &closing);
        const size_t end = html.find('>', at);
        at = end == std::string::npos ? html.size() : end + 1;
        // Inside a script or style other tags are ignored, so markup in a script string adds no
        // line breaks. The matching closing tag ends the hidden part.
        if (!hiddenUntil.empty())
        {
            if (closing && name == hiddenUntil)
                hiddenUntil.clear();
            continue;
        }
        if (name == "title")
            inTitle = !closing;
        else if (!closing && IsOneOf(name, kHiddenTags))
            hiddenUntil = name;
        else if (IsOneOf(name, kBlockTags))
            text += '\n';
    }
    page.title = TidyLines(DecodeText(title));
    page.text = TidyLines(DecodeText(text));
    return page;
}

std::string EscapeHTML(const std::string& text)
{
    std::string escaped;
    for (char c : text)
    {
        // Each character is replaced once, so the '&' of a reference just written is not escaped
        // again: "a<b" gives "a&lt;b".
        switch (c)
        {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}
