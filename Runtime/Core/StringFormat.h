// printf-style formatting into library strings. Results longer than 10,239
// characters are cut there without notice.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list arguments);

// The formatting behind every string form: any string type constructible from
// (characters, length), so labelled strings above this area share the cut.
constexpr int kFormatBufferSize = 10240;
template <class String>
String FormatIntoString(const char* format, va_list arguments);

// The standard bounded formatting (vsnprintf) into the caller's buffer; the
// count the full output would need, negative on an encoding error.
int FormatToBufferV(char* buffer, size_t size, const char* format, va_list arguments);

// The value printed with "%i".
std::string IntToString(int value);

// Through a stack buffer, so callers on any thread need no allocation beyond
// the result.
template <class String>
String FormatIntoString(const char* format, va_list arguments)
{
    char buffer[kFormatBufferSize];
    int length = FormatToBufferV(buffer, sizeof(buffer), format, arguments);
    if (length < 0)
        return String();
    if (length >= kFormatBufferSize)
        length = kFormatBufferSize - 1;
    return String(buffer, static_cast<size_t>(length));
}
