// Number and hex conversions that never fail: they stop at the first
// character they do not accept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The standard long conversion, held to the int range.
int StringToInt(const char* text);

// Optional sign, digits, optionally "." and more digits; no exponent. The
// count of characters taken (a trailing "." included) goes to consumed.
float StringToFloat(const char* text, int* consumed = nullptr);

// Reads count pairs of characters into count bytes, high digit first. Digits
// are not validated; a text shorter than 2 * count fills the rest with 0.
void HexStringToBytes(const char* text, size_t count, void* bytes);

// Two lower-case hex digits per byte, high nibble first, no terminator.
void BytesToHexChars(const void* bytes, size_t count, char* out);
std::string BytesToHexString(const void* bytes, size_t count);

// Lowers only 'A'-'Z' in place, whatever the locale.
void LowerASCIIInPlace(char* text, size_t length);

// A copy with only 'A'-'Z' lowered, whatever the locale; every other byte
// (non-ASCII ones included) stays as it is.
std::string ToLowerCopy(std::string_view text);
