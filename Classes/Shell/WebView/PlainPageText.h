// What a plain page view shows of an HTML page: its title and its text,
// with tags dropped, block elements on lines of their own and character
// references decoded. Scripts and styles are not text.
#pragma once

#include <string>

struct PlainPage
{
    std::string title;
    std::string text;
};

PlainPage PlainPageFromHTML(const std::string& html);

// The text with &, <, >, " and ' as character references, so it stays text inside markup.
std::string EscapeHTML(const std::string& text);
