// Files of the system's fonts, found through fontconfig.
#pragma once

#include <string>

// The file of the font whose family is exactly the name (letter case
// aside), at size 12; the empty text when no installed font has that family,
// since fontconfig would otherwise substitute another.
std::string GetFontPathForName(const char* fontName);
