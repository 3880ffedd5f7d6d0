// Text as the platform layer hands it over: a platform string is UTF-16, as
// the system's own strings were; engine text is UTF-8 in a CoreString.
// Conversions refuse what has no form on the other side rather than guess.
#pragma once

#include <string>

#include "Runtime/Support/CoreString.h"

using PlatformString = std::u16string;

// Lowers 'A'-'Z' in place; every other byte stays.
void ToLowerASCII(CoreString& text);

// The UTF-8 text; empty for an absent string or one with an unpaired
// surrogate, which has no UTF-8 form.
CoreString PlatformStringToString(const PlatformString* text);

// The UTF-16 form; an absent text or one that is not valid UTF-8 (cut-off
// and overlong sequences, encoded surrogates included) gives the empty string.
PlatformString StringToPlatformString(const char* utf8);
PlatformString StringToPlatformString(const CoreString& utf8);
