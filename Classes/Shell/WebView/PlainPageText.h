// What a plain page view shows of an HTML page: its title and its text,
// with tags dropped, block elements on lines of their own and character
// references decoded. Scripts and styles are not text.
#pragma once

#include <cstddef>
#include <string>

struct PlainPage
{
    std::string title;
    std::string text;
};

// The longest text between '&' and ';' a numeric reference may use: "#"
// and eight digits, room for every code point ("#1114111", "#x10FFFF")
// with leading zeros.
inline constexpr size_t kLongestNumericReferenceName = 9;
// The longest text between '&' and ';' taken for a reference, named or
// numeric; a ';' further away leaves the '&' as it is.
extern const size_t kLongestReferenceName;

PlainPage PlainPageFromHTML(const std::string& html);

// The text with &, <, >, " and ' as character references, so it stays text inside markup.
std::string EscapeHTML(const std::string& text);
