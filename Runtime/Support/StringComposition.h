// Building texts from pieces: concatenation, joining, trimming, splitting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Memory/TempString.h"

// a followed by b; a null text counts as empty.
std::string ConcatCStrings(const char* a, const char* b);

// left, the separator only when both sides are non-empty, then right.
TempString TempStringJoin(std::string_view left, std::string_view separator, std::string_view right);

// The text without leading and trailing characters found in the set.
std::string TrimString(std::string_view text, std::string_view set);

// Appends the non-empty pieces between separators. Once limit - 1 pieces are
// appended, the rest of the text (separators included) is the last piece;
// a limit of 0 or below splits without limit.
void SplitString(std::string_view text, char separator, std::vector<std::string>& pieces, int limit = 0);
