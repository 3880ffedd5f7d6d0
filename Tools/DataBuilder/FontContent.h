// Fonts in content text. A dynamic font names the installed family whose
// file the builder copies into its data, so the player never reads fonts
// from the machine it runs on:
//   fontFile: {family: "DejaVu Sans"}
//   m_ConvertCase: -2
// The family's face then puts its name first in m_FontNames and gives the
// ascent and line spacing at m_FontSize. A static font gives its glyph
// records and kerning in the text; the kerning entries are written in the
// order the engine's lookup searches them.
#pragma once

#include <string>

#include <yaml-cpp/node/node.h>

class Font;

// The object key that names the family.
inline constexpr const char* kFontFileKey = "fontFile";

// The font's fields the family's file fills.
bool IsFieldOfFontFile(const std::string& field);
// False, reported at the place in `part`, when the description is refused
// or no installed font has the family.
bool FillFontFromFamily(const std::string& part, const YAML::Node& fontFile, Font& font);
// Sorts the kerning entries into the lookup's order; false, reported at
// the object, when two entries are one key to the lookup.
bool OrderFontKerning(const std::string& part, const YAML::Node& object, Font& font);
