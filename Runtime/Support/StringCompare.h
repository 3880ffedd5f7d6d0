// Byte-wise text comparison, with a case-insensitive form that folds only
// 'A'-'Z' (no locale). Command-line names are compared with StrICmp.
#pragma once

#include <string>
#include <string_view>

// True when the text starts with the prefix; an empty prefix matches.
bool StringBeginsWith(std::string_view text, std::string_view prefix);

// Unsigned byte of a minus byte of b at the first difference (0 if equal).
int StrCmp(const char* a, const char* b);
int StrICmp(const char* a, const char* b);

// A copy with ASCII 'a'-'z' turned to 'A'-'Z', other bytes unchanged.
std::string ToUpper(std::string_view text);
